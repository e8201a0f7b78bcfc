/*
 * Tests for the candle renderer, each run through RedrawChart onto the fixture's RecordingCanvas
 * and checked by filtering the recorded calls by operation and colour. Coordinates are in twips,
 * 15 to a pixel, so a 90-twip slot is 6 pixels. Each test loads generated bars, sets
 * showNewestPending so the view scrolls to the newest bars, and then compares call positions with
 * the layout and DrawState the redraw left behind. When a test redraws a second time, it clears
 * canvas.calls first so only the second drawing is counted; the overlay test does not, because it
 * reads the overlay and not the calls.
 */
#include "chart/candle_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "candle_fixture.h"
#include "chart/chart_primitives.h"
#include "chart/price_format.h"
#include "chart/redraw.h"
#include "core/numeric.h"

namespace wex::test {
namespace {

using CandleRendererTest = CandleChartTest;

// The arguments are value, pane top, pane bottom, scale high and scale low. The last two cases
// show where the two mappings part: ValueY truncates and can land one twip lower than ExactY, and
// a value above the high maps above the pane.
TEST(ValueMappingTest, BarsRoundDownAveragesToTheNearestTwip) {
    const struct {
        float value;
        int bar;    // bottom - Int(share * height)
        int exact;  // top + (high - v) / range * height
    } cases[] = {
        {20.0F, 1000, 1000},  // top of a pane from 1000 to 2000 showing 10..20
        {10.0F, 2000, 2000},    {15.0F, 1500, 1500},
        {12.5F, 1750, 1750},    {10.0015F, 2000, 2000},  // share 0.00015: Int(0.15) = 0
        {19.9995F, 1001, 1000},  // share 0.99995: Int(999.95) = 999; exact 1000.05
        {25.0F, 500, 500},       // above the scale: outside the pane
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueY(c.value, 1000, 2000, 20.0F, 10.0F), c.bar) << c.value;
        EXPECT_EQ(ExactY(c.value, 1000, 2000, 20.0F, 10.0F), c.exact) << c.value;
    }
    // A scale of no height counts as one unit high: the value sits at the bottom.
    EXPECT_EQ(ValueY(7.0F, 1000, 2000, 7.0F, 7.0F), 2000);
}

// The fixture leaves the zoom level alone, so the 90-twip slot and 30-twip gap are what the
// default zoom gives. A body covers slotWidth minus bodyGap, 60 twips, from the slot's left edge.
// The slot of firstVisible+2 therefore starts 2 × 90 = 180 twips into the plot and its body ends
// at 240. The slot centre is 45 twips in.
TEST_F(CandleRendererTest, CandlesSitInTheirSlots) {
    LoadBars(300);
    state.showNewestPending = true;
    RedrawChart(cx);
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = state.draw;
    ASSERT_EQ(d.slotWidth, 90);  // zoom 6: 6 pixels
    ASSERT_EQ(d.bodyGap, 30);
    EXPECT_EQ(SlotLeft(cx, v.firstVisible + 2), l.plotLeft + 180);
    EXPECT_EQ(SlotRight(cx, v.firstVisible + 2), l.plotLeft + 240);
    EXPECT_EQ(SlotCentre(cx, v.firstVisible + 2), l.plotLeft + 225);

    // Bar 300: close 10.6 (300 % 7 = 6), open 10.65: falling, a filled body.
    const BarSeries& b = ws.bars;
    const int xL = SlotLeft(cx, 300);
    const auto bodies = Calls(Op::FillRectangle, Color(ColorScheme::downColor));
    // The falling body is found by its x range alone; its y1 comes from the close and its y2 from
    // the open.
    const auto body = std::find_if(bodies.begin(), bodies.end(),
                                   [&](const Call& c) { return c.x1 == xL && c.x2 == xL + 60; });
    ASSERT_NE(body, bodies.end());
    EXPECT_EQ(body->y1, ValueY(b.close[300], l.priceTop, l.priceBottom, d.priceHigh, d.priceLow));
    EXPECT_EQ(body->y2, ValueY(b.open[300], l.priceTop, l.priceBottom, d.priceHigh, d.priceLow));

    // Bar 299: close 10.5, open 10.45: rising, a hollow body and two shadows stopping at it.
    const int xL2 = SlotLeft(cx, 299);
    const auto outlines = Calls(Op::Rectangle, Color(ColorScheme::upColor));
    // y1 < y2 rules out an outline of no height, so only a real body of bar 299 matches.
    EXPECT_TRUE(std::any_of(outlines.begin(), outlines.end(), [&](const Call& c) {
        return c.x1 == xL2 && c.x2 == xL2 + 60 && c.y1 < c.y2;
    }));
    // The shadow sits at the middle of the 60-twip body, 30 twips from the slot's left edge, and
    // not at the slot centre (45).
    const int xM = xL2 + 30;
    const int yHigh = ValueY(b.high[299], l.priceTop, l.priceBottom, d.priceHigh, d.priceLow);
    const auto shadows = Calls(Op::Line, Color(ColorScheme::upColor));
    EXPECT_TRUE(std::any_of(shadows.begin(), shadows.end(), [&](const Call& c) {
        return c.x1 == xM && c.x2 == xM && c.y1 == yHigh;
    }));
}

// At zoom 1 the body gap is 15 twips, one pixel. Each outline then has x1 == x2, a single vertical
// line. Odd-numbered bars open 0.05 below their close and rise, so 50 of the 100 bars are rising;
// the bound is a loose lower one.
TEST_F(CandleRendererTest, AtZoomLevelOneABodyIsItsOutlineAtTheSlotEdge) {
    LoadBars(100);
    ws.view.zoomLevel = 1;
    state.showNewestPending = true;
    RedrawChart(cx);
    EXPECT_EQ(state.draw.bodyGap, 15);
    const auto outlines = Calls(Op::Rectangle, Color(ColorScheme::upColor));
    const int rising = static_cast<int>(std::count_if(outlines.begin(), outlines.end(),
                                                      [](const Call& c) { return c.x1 == c.x2; }));
    EXPECT_GT(rising, 40);  // every rising bar of the 100
}

// With every price at 8 the scale range would be zero and is counted as 1, as in ValueY. A flat
// bar opens at its close, so it is drawn as a rising outline, and every body sits at priceBottom.
TEST_F(CandleRendererTest, FlatRangeDrawsTheBarsAtTheBottom) {
    LoadBars(50);
    for (int i = 1; i <= 50; ++i)
        ws.bars.open[i] = ws.bars.close[i] = ws.bars.high[i] = ws.bars.low[i] = 8.0F;
    state.showNewestPending = true;
    RedrawChart(cx);
    EXPECT_FLOAT_EQ(state.draw.priceRange, 1.0F);
    int bodies = 0;
    for (const Call& c : Calls(Op::Rectangle, Color(ColorScheme::upColor))) {
        // Volume columns share the up colour, so anything below the price pane is skipped.
        if (c.y1 > ws.view.layout.priceBottom) continue;  // volume columns
        EXPECT_EQ(c.y1, ws.view.layout.priceBottom);
        ++bodies;
    }
    EXPECT_EQ(bodies, 50);
}

TEST_F(CandleRendererTest, BarAndCloseLineStyles) {
    LoadBars(60);
    ws.view.barStyle = BarStyle::Bar;
    state.showNewestPending = true;
    RedrawChart(cx);
    // Each bar: a vertical range line at xL and a close tick to xR.
    const auto up = Calls(Op::Line, Color(ColorScheme::barUpColor));
    const auto down = Calls(Op::Line, Color(ColorScheme::barDownColor));
    // 60 bars with two lines each give 120, split between the rising and falling colours.
    EXPECT_EQ(up.size() + down.size(), 120U);

    ws.view.barStyle = BarStyle::CloseLine;
    canvas.calls.clear();
    RedrawChart(cx);
    // The close-line style joins 60 closes with 59 segments and draws no candle bodies.
    EXPECT_EQ(Calls(Op::Line, Color(ColorScheme::closeLineColor)).size(), 59U);
    for (const Call& c : Calls(Op::Rectangle, Color(ColorScheme::upColor)))
        EXPECT_GT(c.y1, ws.view.layout.priceBottom);  // volume columns only
}

TEST_F(CandleRendererTest, GridLinesAndLabels) {
    LoadBars(300);
    ws.view.volumePane = true;
    state.showNewestPending = true;
    RedrawChart(cx);
    const ChartLayout& l = ws.view.layout;
    const DrawState& d = state.draw;
    const auto dotted = Calls(Op::DottedLine, Color(ColorScheme::gridColor));
    // Ten price divisions have nine inner lines; the volume pane's four lines are the labelled
    // ones.
    EXPECT_EQ(dotted.size(), 9U + 4U);  // nine inner price lines, four labelled volume lines

    // Axis labels start at x = 15, one pixel from the window's left edge. This helper returns the
    // text drawn at that point on row y.
    auto textAt = [&](int y) {
        for (const Call& c : canvas.Of(Op::Text))
            if (c.y1 == y && c.x1 == 15) return c.text;
        return std::string("(none)");
    };
    const int step = (l.priceBottom - l.priceTop) / 10;
    // A label is drawn 90 twips, half a letter, above its line so that it centres on it. The
    // bottom label is raised a whole letter (180 twips) so it stays above priceBottom. The third
    // label shows high − 3 × range / 10.
    EXPECT_EQ(textAt(l.priceTop - 90), FormatPrice(ws, d.priceHigh));
    EXPECT_EQ(textAt(l.priceTop + 3 * step - 90),
              FormatPrice(ws, d.priceHigh - 3.0F * d.priceRange / 10));
    EXPECT_EQ(textAt(l.priceBottom - 180), FormatPrice(ws, d.priceLow));
    EXPECT_EQ(textAt(l.volumeTop - 90), FormatVolume(ws, d.volumeMax));
}

TEST_F(CandleRendererTest, UpperHalfHasEightPriceAndTwoVolumeDivisions) {
    LoadBars(300);
    ws.menu.upperHalf = true;
    state.showNewestPending = true;
    RedrawChart(cx);
    const ChartLayout& l = ws.view.layout;
    const auto dotted = Calls(Op::DottedLine, Color(ColorScheme::gridColor));
    // Eight price divisions leave seven inner lines, and two volume divisions add two dotted
    // lines.
    EXPECT_EQ(dotted.size(), 7U + 2U);
    // Ticks on the axis at every division line: nine and three.
    const auto ticks = Calls(Op::Line, Color(ColorScheme::axisColor));
    EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(),
                            [&](const Call& c) { return c.x1 == l.axisX - 45 && c.x2 == l.axisX; }),
              12);
    // The pane heights divide evenly by their division counts, so every line falls on a whole
    // twip.
    EXPECT_EQ((l.priceBottom - l.priceTop) % 8, 0);
    EXPECT_EQ((l.volumeBottom - l.volumeTop) % 2, 0);
    // Only the chart rectangle is cleared, not the whole window.
    EXPECT_TRUE(canvas.Of(Op::Clear).empty());
    const auto cleared = canvas.Of(Op::ClearRectangle);
    ASSERT_EQ(cleared.size(), 1U);
    const ViewState& v = ws.view;
    EXPECT_EQ(std::tie(cleared[0].x1, cleared[0].y1, cleared[0].x2, cleared[0].y2),
              std::tie(v.chartLeft, v.chartTop, v.chartRight, v.chartBottom));
    EXPECT_EQ(cleared[0].color, Color(ColorScheme::backgroundColor));
}

// One year of weekly bars: a whole date at the start, then months, never two labels closer
// than one letter, none past the chart's right edge.
TEST_F(CandleRendererTest, DateStripLabelsKeepTheirDistance) {
    // Each zoom level reloads the bars and clears the calls, so each pass checks only its own
    // labels.
    for (const int zoom : {1, 2, 3, 4, 6, 8, 10, 20}) {
        LoadBars(52, 20230102, 7);
        ws.view.zoomLevel = zoom;
        canvas.calls.clear();
        state.showNewestPending = true;
        RedrawChart(cx);
        // The date strip row lies one pixel plus 30 twips below paneBottom. Only texts starting
        // inside the plot count as date labels.
        const int y = ws.view.layout.paneBottom + 15 + 30;
        std::vector<Call> labels;
        for (const Call& c : canvas.Of(Op::Text))
            if (c.y1 == y && c.x1 >= ws.view.layout.plotLeft) labels.push_back(c);
        ASSERT_FALSE(labels.empty()) << zoom;
        // The first label is a full eight-letter date; every later one is a two-letter month.
        EXPECT_EQ(labels.front().text.size(), 8U) << zoom;
        for (size_t i = 1; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i].text.size(), 2U) << zoom;
            const int end = labels[i - 1].x1 + canvas.TextWidth(labels[i - 1].text);
            // A label's end is its x plus its drawn width; the next label must start at least one
            // letter (105 twips) after that end.
            EXPECT_GE(labels[i].x1 - end, ws.screen.charWidth) << zoom << " " << labels[i].text;
        }
        EXPECT_LT(labels.back().x1 + canvas.TextWidth(labels.back().text), ws.view.chartRight);
        // Where the whole year fits with room, every month shows.
        if (zoom == 8 || zoom == 10) {
            EXPECT_EQ(labels.size(), 12U) << zoom;
        }
    }
}

TEST_F(CandleRendererTest, DateStripMarksEveryNewYearWithItsDate) {
    LoadBars(110, 20221003, 7);  // October 2022 .. November 2024
    ws.view.zoomLevel = 6;
    state.showNewestPending = true;
    RedrawChart(cx);
    std::vector<std::string> full;
    for (const Call& c : canvas.Of(Op::Text))
        if (c.text.size() == 8 && c.text[0] == '2') full.push_back(c.text);
    // 110 weekly bars from 20221003 cross two year boundaries. That gives the first date plus the
    // first bar of 2023 and of 2024 as full dates. The test only checks their years.
    ASSERT_EQ(full.size(), 3U);
    EXPECT_EQ(full[0], "20221003");
    EXPECT_EQ(full[1].substr(0, 4), "2023");
    EXPECT_EQ(full[2].substr(0, 4), "2024");
}

TEST_F(CandleRendererTest, AveragesOutsideThePriceScaleLeaveGaps) {
    LoadBars(200);
    // A high plateau before the visible range keeps the 30-bar average above it for a while.
    for (int i = 1; i <= 60; ++i) {
        ws.bars.close[i] = ws.bars.open[i] = 30.0F;
        ws.bars.high[i] = 30.5F;
        ws.bars.low[i] = 29.5F;
    }
    ws.view.zoomLevel = 12;  // 46 slots: bars 155..200 visible
    ws.view.maMode = MaMode::Price;
    ws.view.maPeriod3 = 100;
    state.showNewestPending = true;
    RedrawChart(cx);
    const ChartLayout& l = ws.view.layout;
    ASSERT_EQ(ws.view.firstVisible, 155);
    const auto ma3 = Calls(Op::Line, Color(ColorScheme::maColor3));
    const auto ma1 = Calls(Op::Line, Color(ColorScheme::maColor1));
    // The 5-bar average exists at every visible bar, so its 46 points give 45 segments.
    EXPECT_EQ(ma1.size(), 45U);  // joins all 46 visible bars
    EXPECT_LT(ma3.size(), 45U);  // the 100-bar average starts above the visible high
    EXPECT_GT(ma3.size(), 0U);
    // Drawn segments never reach outside the price pane; segments whose ends fall outside the
    // scale are left out.
    for (const Call& c : ma3) {
        EXPECT_GE(std::min(c.y1, c.y2), l.priceTop);
        EXPECT_LE(std::max(c.y1, c.y2), l.priceBottom);
    }
}

TEST_F(CandleRendererTest, GapColourFollowsTheCloseBeforeTheGapBar) {
    LoadBars(40);
    // Overlapping ranges 10..11, then from bar 21 on 11.5..12.5: one gap up, middle 11.25.
    BarSeries& b = ws.bars;
    // Bars 1..20 span 10..11 and bars 21..40 span 11.5..12.5. This leaves one gap from 11 to 11.5
    // between bars 20 and 21, with its middle at 11.25. Opens and closes shift with the ranges so
    // each bar stays inside its own range.
    for (int i = 1; i <= 40; ++i) {
        const float shift = i >= 21 ? 1.5F : 0.0F;
        b.low[i] = 10.0F + shift;
        b.high[i] = 11.0F + shift;
        b.open[i] += shift;
        b.close[i] += shift;
    }
    ws.view.gapsOn = true;
    const Rgb up = Color(ColorScheme::gapUpColor);
    const Rgb down = Color(ColorScheme::gapDownColor);

    b.close[19] = 11.2F;  // below the middle: a rising gap mark
    state.showNewestPending = true;
    RedrawChart(cx);
    auto discs = canvas.Of(Op::FillCircle);
    ASSERT_EQ(discs.size(), 1U);
    EXPECT_EQ(discs[0].color, up);
    // The disc is centred on the left edge of bar 21's slot, and x2 holds its radius, half a slot.
    EXPECT_EQ(discs[0].x1, SlotLeft(cx, 21));  // on the boundary of bars 20 and 21
    EXPECT_EQ(discs[0].x2, state.draw.slotWidth / 2);
    // One ring in the mark colour is drawn around the one disc.
    ASSERT_EQ(canvas.Of(Op::Circle).size(), 1U);
    EXPECT_EQ(canvas.Of(Op::Circle)[0].color, Color(ColorScheme::markRingColor));

    // Moving the close from 11.2 to 11.3 takes it across the 11.25 middle and turns the mark to
    // the falling colour.
    b.close[19] = 11.3F;  // above it
    canvas.calls.clear();
    RedrawChart(cx);
    discs = canvas.Of(Op::FillCircle);
    ASSERT_EQ(discs.size(), 1U);
    EXPECT_EQ(discs[0].color, down);
}

TEST_F(CandleRendererTest, PriceLevelColumnShowsPercentOfTheWholeHistory) {
    LoadBars(300);
    // The whole history then spans from 9.8, the low of any bar whose close is 10.0, up to 20. So
    // the column measures against H − L = 10.2 and not against the visible range.
    for (int i = 1; i <= 100; ++i) ws.bars.high[i] = 20.0F;  // the history reaches higher
    ws.menu.priceLevels = true;
    state.showNewestPending = true;
    RedrawChart(cx);
    const ChartLayout& l = ws.view.layout;
    const DrawState& d = state.draw;
    std::vector<std::string> labels;
    for (const Call& c : canvas.Of(Op::Text))
        if (c.x1 == l.plotRight + 45) labels.push_back(c.text);
    // Ten divisions give 11 labels at plotRight + 45, three pixels past the plot.
    ASSERT_EQ(labels.size(), 11U);
    // L = 9.8, H = 20: the visible high 10.8 lies at 9.8 %.
    EXPECT_EQ(labels.front(), std::to_string(RoundHalfEven((d.priceHigh - 9.8F) / 10.2F * 100)));
    // The visible low is also the history low, 9.8, so the bottom label reads 0.
    EXPECT_EQ(labels.back(), "0");

    // The whole history visible: "100" stays inside the three-letter column.
    ws.view.zoomLevel = 1;
    canvas.calls.clear();
    RedrawChart(cx);
    bool hundred = false;
    for (const Call& c : canvas.Of(Op::Text)) {
        if (c.text != "100") continue;
        hundred = true;
        EXPECT_GT(c.x1, l.plotRight);
        // Taking one pixel (15 twips) off the text width gives the x of its last pixel, which must
        // stay within cumulativeRight.
        EXPECT_LE(c.x1 + canvas.TextWidth(c.text) - 15, l.cumulativeRight);  // its last pixel
    }
    EXPECT_TRUE(hundred);
}

TEST_F(CandleRendererTest, VolumeColumnsScaleToTheVisibleMaximum) {
    LoadBars(300);
    state.showNewestPending = true;
    RedrawChart(cx);
    const ChartLayout& l = ws.view.layout;
    // Bar 300's volume is 1000 + 10 × 300 = 4000, the largest of the visible bars.
    EXPECT_FLOAT_EQ(state.draw.volumeMax, 4000.0F);  // bar 300
    // Rising columns are up-colour outlines and falling ones are down-colour fills, so both lists
    // are merged before looking for the tallest.
    auto columns = Calls(Op::Rectangle, Color(ColorScheme::upColor));
    auto filled = Calls(Op::FillRectangle, Color(ColorScheme::downColor));
    columns.insert(columns.end(), filled.begin(), filled.end());
    int tallest = 0;
    for (const Call& c : columns)
        if (c.y2 == l.volumeBottom) tallest = std::max(tallest, c.y2 - c.y1);
    // Only columns standing on volumeBottom count; the 4000 column fills the pane's whole height.
    EXPECT_EQ(tallest, l.volumeBottom - l.volumeTop);
}

TEST_F(CandleRendererTest, CrosshairAndPaneRecordsFollowTheLayout) {
    LoadBars(300);
    state.showNewestPending = true;
    RedrawChart(cx);
    const ChartLayout& l = ws.view.layout;
    const Overlay& o = state.overlay;
    // line4[1] is the vertical crosshair line, spanning from the price top to the pane bottom.
    // line4[0] is the horizontal one, spanning the plot.
    EXPECT_EQ(o.line4[1].y1, l.priceTop);
    EXPECT_EQ(o.line4[1].y2, l.paneBottom);
    EXPECT_EQ(o.line4[0].x1, l.plotLeft);
    EXPECT_EQ(o.line4[0].x2, l.plotRight);
    // Pane record 1 is the price pane and record 2 the volume pane (kind 2), each with its bounds
    // and scale high.
    EXPECT_EQ(o.paneRecords[1].top, l.priceTop);
    EXPECT_EQ(o.paneRecords[1].bottom, l.priceBottom);
    EXPECT_FLOAT_EQ(o.paneRecords[1].high, state.draw.priceHigh);
    EXPECT_EQ(o.paneRecords[2].kind, 2);
    EXPECT_FLOAT_EQ(o.paneRecords[2].high, state.draw.volumeMax);
    EXPECT_EQ(o.lineSlots.areaRight, ws.view.chartRight);
    EXPECT_EQ(o.label6[0].top, ws.view.chartTop);
    EXPECT_EQ(o.label6[1].top, l.panelsBottom + 15);

    // The second redraw turns the volume pane off. Its record's bottom then becomes -1 and its
    // label is hidden; the overlay is read again without clearing the calls.
    ws.view.volumePane = false;
    RedrawChart(cx);
    EXPECT_EQ(o.paneRecords[2].bottom, -1);
    EXPECT_FALSE(o.label6[1].visible);
}

// With no bars both scales stay 0 and no candle or column is drawn. The frame's two rectangles and
// the grid are still drawn, and the last status written is an empty string.
TEST_F(CandleRendererTest, WithoutBarsOnlyTheEmptyFrameIsDrawn) {
    LoadBars(0);
    state.showNewestPending = true;
    RedrawChart(cx);
    EXPECT_FLOAT_EQ(state.draw.priceHigh, 0.0F);
    EXPECT_FLOAT_EQ(state.draw.volumeMax, 0.0F);
    EXPECT_TRUE(Calls(Op::Rectangle, Color(ColorScheme::upColor)).empty());
    EXPECT_TRUE(Calls(Op::FillRectangle, Color(ColorScheme::downColor)).empty());
    EXPECT_EQ(Calls(Op::Rectangle, Color(ColorScheme::frameColor)).size(), 2U);
    EXPECT_FALSE(Calls(Op::DottedLine, Color(ColorScheme::gridColor)).empty());
    ASSERT_FALSE(ui.statuses.empty());
    EXPECT_EQ(ui.statuses.back(), "");
}

}  // namespace
}  // namespace wex::test
