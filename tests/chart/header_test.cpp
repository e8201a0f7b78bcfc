// The header texts, the marking lines, the crosshair with its labels, the user-drawn lines and
// the window caption.
#include "chart/header.h"
#include "chart/crosshair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/candle_renderer.h"
#include "chart/cursor_view.h"
#include "chart/header_view.h"
#include "chart/panels.h"
#include "chart/price_format.h"
#include "panel_header_rig.h"

namespace wex {
namespace {

using Op = RecordingCanvas::Op;
using test::ChartRig;

// Fixture over a ChartRig in which bar 200 carries a full set of prices, volume and amount, and
// bar 199 a close of 10. That gives the cursor bar's header a 10 % change against the previous
// close.
class HeaderTest : public ::testing::Test {
  protected:
    ChartRig rig;
    // Aliases into the rig, so each test reaches the same workspace, state and context that the
    // rig wires together.
    Workspace& ws = rig.ws;
    ChartState& state = rig.state;
    ChartContext& cx = rig.cx;
    Overlay& overlay = rig.state.overlay;

    void SetUp() override {
        BarSeries& b = ws.bars;
        b.date[200] = 20240105;
        b.open[200] = 10.0F;
        b.high[200] = 12.0F;
        b.low[200] = 9.0F;
        b.close[200] = 11.0F;
        b.volume[200] = 4321.0F;
        b.amount[200] = 98765.0F;
        b.close[199] = 10.0F;
        // Columns 0 to 2 hold the price averages 11, 12 and 13; columns 3 to 5 hold the volume
        // averages 3000, 4000 and 5000 that the volume title expects.
        for (size_t k = 0; k < 6; ++k)
            state.maTable.column[k][200] = k < 3 ? 11.0F + k : 1000.0F * k;
        // Called after the bar and average values are planted, so what it keeps for the crosshair
        // already holds them.
        KeepCursorSource(ViewOf(cx));  // what the crosshair's header reads, as a draw keeps it
    }
    // Expected texts go through the same formatters as the header, so the tests do not depend on
    // the decimal places the workspace chooses.
    std::string P(float v) const { return FormatPrice(ws, v); }
    std::string V(float v) const { return FormatVolume(ws, v); }
    // x in the middle of a bar's slot.
    static int XOf(int bar) { return ChartRig::kPlotLeft + (bar - 46) * ChartRig::kSlotWidth + 40; }
};

// Mode 0 shows no averages, mode 1 adds the price averages to the first title, and mode 2 also
// shows the volume title with its averages.
TEST_F(HeaderTest, TitleAndValuesFollowTheMovingAverageMode) {
    const std::string ohlc = "20240105 C191" + P(10) + " C192" + P(12) + " C193" + P(9) + " C194" +
                             P(11) + "(" + P(10) + ")";  // 10 % above 10
    const std::string priceMa = " MA5:" + P(11) + " MA10:" + P(12) + " MA30:" + P(13);
    const std::string volume = "C195" + V(4321) + " C196";
    const std::string volumeMa = " MA5:" + V(3000) + " MA10:" + V(4000) + " MA30:" + V(5000);
    for (const int mode : {0, 1, 2}) {
        ws.view.maMode = static_cast<MaMode>(mode);
        // Reset every round, so a visible second title can only come from this round's
        // ComputeHeader and not from the mode before.
        overlay.label6[1].visible = false;
        ComputeHeader(ViewOf(cx));
        // The value items run open, close, high, low, amount, volume; 12 is the date. Items 6 and
        // 8 hold the first and third price average, 9 and 11 the volume ones, and 13 the periods.
        const auto& v = overlay.label8;
        EXPECT_EQ(overlay.label6[0].text, ohlc + (mode > 0 ? priceMa : "")) << mode;
        EXPECT_EQ(overlay.label6[1].text, volume + (mode == 2 ? volumeMa : "")) << mode;
        EXPECT_EQ(overlay.label6[1].visible, mode == 2) << mode;
        EXPECT_EQ(v[0], P(10));
        EXPECT_EQ(v[1], P(11));
        EXPECT_EQ(v[2], P(12));
        EXPECT_EQ(v[3], P(9));
        EXPECT_EQ(v[4], V(98765));
        EXPECT_EQ(v[5], V(4321));
        EXPECT_EQ(v[12], "20240105");
        EXPECT_EQ(v[6], mode > 0 ? P(11) : "") << mode;
        EXPECT_EQ(v[8], mode > 0 ? P(13) : "") << mode;
        EXPECT_EQ(v[13], mode > 0 ? "5/10/30" : "") << mode;
        EXPECT_EQ(v[9], mode == 2 ? V(3000) : "") << mode;
        EXPECT_EQ(v[11], mode == 2 ? V(5000) : "") << mode;
    }
}

// A line-break chart with no averages gets only the date and the close; the open item stays empty.
TEST_F(HeaderTest, OnlyTheCloseForNewPriceLinesAndCycles) {
    ws.view.maMode = MaMode::None;
    ws.view.chartType = ChartType::LineBreak;
    ComputeHeader(ViewOf(cx));
    EXPECT_EQ(overlay.label6[0].text, "20240105 C194" + P(11));
    EXPECT_EQ(overlay.label8[1], P(11));
    EXPECT_EQ(overlay.label8[0], "");
}

TEST_F(HeaderTest, ChangePercentages) {
    BarSeries& b = ws.bars;
    b.close[120] = 8.0F;
    b.close[150] = 10.0F;
    b.close[190] = 12.0F;
    struct Case {
        int cursor;
        std::array<int, 4> marks;
        std::string day;   // item 26
        std::string mark;  // item 27
    };
    // The day change is the cursor close against the close before it: 11 against 10 gives 10. The
    // mark change runs from the earlier bar's close to the later one's: mark 120 at 8 to cursor 11
    // gives 37.5, and cursor 150 at 10 to mark 190 at 12 gives 20. With no marks it is 0.
    const Case cases[] = {
        {200, {0, 0, 0, 0}, P(10), P(0)},
        {200, {120, 0, 0, 0}, P(10), P(37.5F)},  // 8 -> 11
        {150, {190, 0, 120, 0}, "", P(20)},      // the latest mark, 190: 10 -> 12
        {1, {0, 0, 0, 0}, "", P(0)},             // the first loaded bar has no previous close
    };
    // Only the case with the cursor on 150 reads bar 149, so only that case loses its day change.
    b.close[149] = 0.0F;  // no base: no day change
    for (const auto& c : cases) {
        ws.view.cursorBar = c.cursor;
        ws.view.markBars = c.marks;
        // The count is kept equal to the non-zero entries, so the header sees the same marks the
        // array holds.
        ws.view.markCount = static_cast<int>(
            std::count_if(c.marks.begin(), c.marks.end(), [](int m) { return m != 0; }));
        ComputeHeader(ViewOf(cx));
        EXPECT_EQ(overlay.label8[26], c.day) << c.cursor;
        EXPECT_EQ(overlay.label8[27], c.mark) << c.cursor;
    }
}

// Three panels are shown; only the third, I1, gets line values below.
TEST_F(HeaderTest, PanelTitlesWithTheirValues) {
    rig.ShowPanels({15, 17, 1});
    DrawPanels(cx, state.draw.priceHigh, state.draw.priceLow, 0);
    // Zwr and Zws (panels over 3510..6150) have no lines: nothing in the line colours there.
    for (const auto& l : rig.canvas.Of(Op::Line)) {
        if (l.y1 < 6150 && l.y2 < 6150) {
            EXPECT_NE(l.color, rig.Color(ColorScheme::lineColor1));
            EXPECT_NE(l.color, rig.Color(ColorScheme::lineColor2));
        }
    }
    // Line values of 55.5 and 44.25 for the third panel, which the header joins with a slash after
    // its title.
    rig.PlantLines(3, 1, 2, 1, [](int, int k) { return k == 1 ? 55.5F : 44.25F; });
    ComputeHeader(ViewOf(cx));
    const auto& v = overlay.label8;
    EXPECT_EQ(overlay.label6[2].text, "I15 ");
    EXPECT_EQ(overlay.label6[3].text, "I17 ");
    EXPECT_EQ(overlay.label6[4].text, "I1 " + P(55.5F) + "/" + P(44.25F));
    // Each panel takes four items from 14 on: its title, then its values. They stay empty where
    // the panel has no lines.
    EXPECT_EQ(v[14], "I15");
    EXPECT_EQ(v[15], "");
    EXPECT_EQ(v[18], "I17");
    EXPECT_EQ(v[19], "");
    EXPECT_EQ(v[22], "I1");
    EXPECT_EQ(v[23], P(55.5F));
    EXPECT_EQ(v[24], P(44.25F));
    EXPECT_EQ(v[25], "");
}

// With no bars loaded, ComputeHeader leaves the previous texts as they were.
TEST_F(HeaderTest, NothingWithoutBars) {
    ws.view.lastBar = 0;
    overlay.label6[0].text = "old";
    overlay.label8[12] = "old";
    ComputeHeader(ViewOf(cx));
    EXPECT_EQ(overlay.label6[0].text, "old");
    EXPECT_EQ(overlay.label8[12], "old");
}

// Mark 10 lies left of the first visible bar 46, the 0 entry is no mark, and 200 lies past the
// last visible bar. Only the line of slot 0 is drawn; each line keeps the index of its mark slot.
TEST_F(HeaderTest, MarkingLinesOnVisibleBarsOnly) {
    ws.view.markBars = {150, 10, 0, 200};
    ws.view.markCount = 3;
    ws.view.lastVisible = 199;  // 200 is then not drawn
    ComputeHeader(ViewOf(cx));
    const auto& lines = overlay.line5;
    // plotLeft + 15 x (150 - 46) x 6 + 15 x 6 / 2 - 15
    EXPECT_TRUE(lines[0].visible);
    // With plotLeft at 1050: 1050 + 9360 + 45 - 15 = 10440.
    EXPECT_EQ(lines[0].x1, 10440);
    EXPECT_EQ(lines[0].x2, 10440);
    EXPECT_EQ(lines[0].y1, ChartRig::kPriceTop);
    EXPECT_EQ(lines[0].y2, 9000);
    EXPECT_EQ(lines[0].color, rig.Color(ColorScheme::markLineColor));
    for (const size_t k : {1, 2, 3, 4, 5, 6}) EXPECT_FALSE(lines[k].visible) << k;
}

// Line5(4) marks the date the selected row of a shown result list names, on that row's security.
TEST_F(HeaderTest, ResultRowMarksItsDate) {
    ws.securities.entries = {"600000 AAA", "600001 BBB"};
    ws.securities.position = 0;
    ws.bars.date[160] = ws.bars.date[150];  // the first bar of a date wins
    // Every list slot the cases name gets the same rows and tags, so only the shown slot, chart
    // type, score and row decide each case.
    for (const int slot : {2, 3, 16, 17, 18, 19}) {
        ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
        list.rows = {"600000 AAA", "600001 BBB", "600000 AAA", "600000 AAA"};
        // Rows 0 and 1 both name bar 150's date, but row 1 is another security.
        list.tag[0] = list.tag[1] = ws.bars.date[150];
        list.tag[2] = ws.bars.date[10];  // loaded, but left of the visible bars 46..200
        list.tag[3] = 20991231;          // not loaded
    }
    struct Case {
        const char* what;
        int slot, row, chartType, selectedScore;
        bool shown;
    };
    const Case cases[] = {
        {"screening results", 2, 0, 10, -1, true},
        {"classification results", 3, 0, 10, -1, true},
        {"last classification", 16, 0, 10, -1, true},
        {"general buffer", 18, 0, 10, -1, true},
        {"tower line", 2, 0, 12, -1, true},
        {"relative K-line", 2, 0, 13, -1, true},
        {"cycle chart", 2, 0, 14, -1, true},
        {"template search results", 17, 0, 10, -1, false},
        {"sector results", 19, 0, 10, -1, false},
        {"wizard hits", -1, 0, 10, -1, false},
        {"new price line", 2, 0, 11, -1, false},
        {"template view", 2, 0, 10, 3, false},
        {"row of another security", 2, 1, 10, -1, false},
        {"date before the visible bars", 2, 2, 10, -1, false},
        {"date not loaded", 2, 3, 10, -1, false},
        {"no row selected", 2, -1, 10, -1, false},
    };
    // A line appears only for slots 2, 3, 16 and 18, on chart types 10, 12, 13 and 14 (not 11),
    // with no score selected. The row must be selected, name the shown security, and carry a date
    // that is loaded and visible.
    for (const Case& c : cases) {
        // Preset to the opposite of the expectation, so the check proves that this ComputeHeader
        // set the flag.
        overlay.line5[4].visible = !c.shown;
        ws.sideList.shownSlot = c.slot;
        ws.sideList.rows = ws.resultLists.lists[2].rows;
        ws.sideList.selectedRow = c.row;
        ws.view.chartType = static_cast<ChartType>(c.chartType);
        ws.view.selectedScore = c.selectedScore;
        ComputeHeader(ViewOf(cx));
        const OverlayLine& line = overlay.line5[4];
        EXPECT_EQ(line.visible, c.shown) << c.what;
        if (!c.shown) continue;
        // Bar 150, as the first marking line above: plotLeft + 15 x 104 x 6 + 45 - 15.
        EXPECT_EQ(line.x1, 10440) << c.what;
        EXPECT_EQ(line.x2, 10440) << c.what;
        EXPECT_EQ(line.y1, ChartRig::kPriceTop) << c.what;
        EXPECT_EQ(line.y2, 9000) << c.what;
        EXPECT_EQ(line.color, rig.Color(ColorScheme::rowMarkColor)) << c.what;
    }
}

// Turning the crosshair on puts its horizontal line at the price top, its vertical line at the
// plot's right edge, and the cursor on bar 200.
TEST_F(HeaderTest, SwitchingTheCrosshairOnGoesToThePriceTop) {
    ws.viewSettings.crosshairOn = true;
    ws.view.cursorBar = 100;
    UpdateCrosshair(cx, -1, 0, false);
    EXPECT_EQ(overlay.line4[0].y1, ChartRig::kPriceTop);
    EXPECT_EQ(overlay.line4[0].y2, ChartRig::kPriceTop);
    EXPECT_EQ(overlay.line4[1].x1, ChartRig::kPlotRight);
    EXPECT_EQ(overlay.label2[0].text, P(state.draw.priceHigh));
    // The value label sits 90 twips above the horizontal line; the pane test below shows the same
    // offset for every y.
    EXPECT_EQ(overlay.label2[0].top, ChartRig::kPriceTop - 90);
    EXPECT_EQ(ws.view.cursorBar, 200);
    // The distance label is the cursor bar minus the last bar: 200 - 200 = 0.
    EXPECT_EQ(overlay.label4.text, "0");
    EXPECT_EQ(overlay.label4.top, ChartRig::kPriceTop);
    EXPECT_EQ(overlay.label8[12], "20240105");  // the header followed
    EXPECT_EQ(overlay.line4[0].color, rig.Color(ColorScheme::overlayColor));
    EXPECT_EQ(overlay.label2[0].backColor, rig.Color(ColorScheme::labelBackColor));
}

TEST_F(HeaderTest, CrosshairVisibilityByChartType) {
    struct Case {
        bool on;
        int chartType;
        bool lines, value, date, distance;
    };
    const Case cases[] = {
        {true, 10, true, true, true, true},  {true, 13, true, true, true, true},
        {true, 1, true, true, false, true},  {true, 2, true, false, false, false},
        {true, 3, true, true, false, false}, {false, 10, false, false, false, false},
    };
    for (const auto& c : cases) {
        // Reset each round, so any visible label comes from this call.
        overlay.label2[0].visible = overlay.label2[1].visible = overlay.label4.visible = false;
        ws.viewSettings.crosshairOn = c.on;
        ws.view.chartType = static_cast<ChartType>(c.chartType);
        ws.view.cursorBar = 100;
        UpdateCrosshair(cx, -1, 0, false);
        const std::string where = std::to_string(c.on) + "/" + std::to_string(c.chartType);
        EXPECT_EQ(overlay.line4[0].visible, c.lines) << where;
        EXPECT_EQ(overlay.line4[1].visible, c.lines) << where;
        EXPECT_EQ(overlay.label2[0].visible, c.value) << where;
        EXPECT_EQ(overlay.label2[1].visible, c.date) << where;
        EXPECT_EQ(overlay.label4.visible, c.distance) << where;
        // Only the candlestick family follows the mouse with its cursor bar.
        EXPECT_EQ(ws.view.cursorBar, c.chartType >= 10 ? 200 : 100) << where;
    }
}

TEST_F(HeaderTest, KeyboardStepPutsTheCrosshairOnTheCursorBar) {
    overlay.crossY = 2000;
    ws.view.cursorBar = 120;
    UpdateCrosshair(cx, -1, 0, true);
    // With 90-twip slots and a 30 gap, the body is 60 wide and its centre 30 in: 1050 + 6660 + 30
    // = 7740.
    const int centre = ChartRig::kPlotLeft + 90 * (120 - 46) + (90 - 30) / 2;
    EXPECT_EQ(overlay.line4[1].x1, centre);
    // A keyboard step keeps the crosshair's y and its cursor bar; the distance is 120 - 200 = -80.
    EXPECT_EQ(overlay.line4[0].y1, 2000);
    EXPECT_EQ(ws.view.cursorBar, 120);
    EXPECT_EQ(overlay.label4.text, "-80");
}

TEST_F(HeaderTest, MouseRightOfTheLastBarSelectsTheLastVisible) {
    struct Case {
        int firstVisible, lastVisible;
        const char* distance;
    };
    // Past the plot the x is held at its right edge; the slot there lies beyond lastVisible.
    const Case cases[] = {{46, 200, "0"}, {49, 203, "3"}};
    for (const auto& c : cases) {
        ws.view.firstVisible = c.firstVisible;
        ws.view.lastVisible = c.lastVisible;
        MouseMove(cx, 0, 16000, 1000);
        EXPECT_EQ(ws.view.cursorBar, c.lastVisible);
        EXPECT_EQ(overlay.crossX, ChartRig::kPlotRight);
        // The distance counts past the last bar: 203 - 200 = 3.
        EXPECT_EQ(overlay.label4.text, c.distance);
        // The distance label ends 30 twips left of the plot's right edge, and the date label ends
        // 15 twips past it.
        EXPECT_EQ(overlay.label4.left + rig.canvas.TextWidth(overlay.label4.text),
                  ChartRig::kPlotRight - 30);
        EXPECT_EQ(overlay.label2[1].left + rig.canvas.TextWidth(overlay.label2[1].text),
                  ChartRig::kPlotRight + 15);
    }
    // Left of the plot: the first visible bar.
    MouseMove(cx, 1, 10, 1000);
    // The first visible bar is still 49, left over from the last case above.
    EXPECT_EQ(ws.view.cursorBar, 49);
}

TEST_F(HeaderTest, CrosshairOffStillMovesTheCursor) {
    ws.viewSettings.crosshairOn = false;
    UpdateCrosshair(cx, -1, 0, false);
    MouseMove(cx, 0, XOf(100), 1000);
    EXPECT_EQ(ws.view.cursorBar, 100);
    // With the crosshair off, the header still follows the cursor bar and shows its date.
    EXPECT_EQ(overlay.label8[12], std::to_string(ws.bars.date[100]));
    EXPECT_FALSE(overlay.line4[0].visible);
    EXPECT_FALSE(overlay.line4[1].visible);
    EXPECT_FALSE(overlay.label2[0].visible);
    // The right button held: the crosshair stays.
    MouseMove(cx, 2, XOf(120), 1000);
    EXPECT_EQ(ws.view.cursorBar, 100);
}

TEST_F(HeaderTest, ValueLabelReadsThePaneUnderTheMouse) {
    rig.ShowPanels({1});
    DrawPanels(cx, state.draw.priceHigh, state.draw.priceLow, 0);  // RSI: plot 3690..7455, 0..100
    struct Case {
        int y;
        std::string text;
    };
    // The RSI plot is 7455 - 3690 = 3765 twips high. A fifth of that, 753, reads 100 - 20 = 80.
    // The volume pane at 7650 reads its maximum, and y 3600, between the panes, reads as a dash.
    const Case cases[] = {
        {3690 + 753, P(80)},  // a fifth down the RSI panel
        {7455, P(0)},
        {ChartRig::kPriceTop, P(state.draw.priceHigh)},
        {7650, V(state.draw.volumeMax)},
        {3600, "      --"},  // between the price pane and the panel
    };
    for (const auto& c : cases) {
        MouseMove(cx, 0, XOf(150), c.y);
        EXPECT_EQ(overlay.label2[0].text, c.text) << c.y;
        EXPECT_EQ(overlay.label2[0].top, c.y - 90) << c.y;
        EXPECT_EQ(overlay.line4[0].y1, c.y);
    }
}

TEST_F(HeaderTest, UserLines) {
    LineSlots& slots = overlay.lineSlots;
    // Outside the area, or on its edge: no line starts.
    MouseDown(cx, 1, ChartRig::kPlotLeft - 10, 2000);
    MouseDown(cx, 1, 5000, ChartRig::kPriceTop);
    MouseDown(cx, 2, 5000, 2000);  // the right button draws nothing
    // A slot state of 0 is empty; 2 marks a line being drawn and 1 a finished one.
    EXPECT_EQ(slots.state, (std::array<int, 9>{}));

    // Press, drag, release: a line across the area with slope 1/2.
    MouseDown(cx, 1, 5000, 2000);
    EXPECT_EQ(slots.state[0], 2);
    MouseMove(cx, 1, 6000, 2500);
    const OverlayLine& line = overlay.line1[0];
    EXPECT_TRUE(line.visible);
    // Left end: y = 2000 + (1050 - 5000) / 2 = 25 lies above the top, cut at 180 (x = 1360).
    EXPECT_EQ(line.x1, 1360);
    EXPECT_EQ(line.y1, ChartRig::kPriceTop);
    // Right end at the area's right edge: y = 2000 + (15000 - 5000) / 2.
    EXPECT_EQ(line.x2, 15000);
    // 2000 + 10000 / 2 = 7000.
    EXPECT_EQ(line.y2, 7000);
    EXPECT_EQ(line.color, rig.Color(ColorScheme::overlayColor));
    MouseUp(cx, 1, 6000, 2500);
    EXPECT_EQ(slots.state[0], 1);

    // The next line takes the next slot; a vertical move leaves it undrawn.
    MouseDown(cx, 1, 8000, 3000);
    EXPECT_EQ(slots.state[1], 2);
    MouseMove(cx, 1, 8000, 3500);
    EXPECT_FALSE(overlay.line1[1].visible);
    MouseUp(cx, 1, 8000, 3500);

    // A click without moving removes them all.
    MouseDown(cx, 1, 9000, 3000);
    MouseUp(cx, 1, 9000, 3000);
    // A click without moving clears all nine slots and hides the lines.
    EXPECT_EQ(slots.state, (std::array<int, 9>{}));
    EXPECT_FALSE(overlay.line1[0].visible);

    // The last release decides: after a left-button click it reports true, after a right-button
    // release false.
    EXPECT_TRUE(DoubleClickMarksBar(cx));
    MouseUp(cx, 2, 100, 100);
    EXPECT_FALSE(DoubleClickMarksBar(cx));
}

// The caption joins the program title, security, chart name, period, an optional adjusted note and
// the date range with the separator text. The range texts show without their surrounding spaces.
TEST_F(HeaderTest, CaptionNamesSecurityChartPeriodAndRange) {
    auto& caption = ws.texts.captionTexts;
    auto& message = ws.texts.messageTexts;
    for (int k = 27; k <= 37; ++k) caption[static_cast<size_t>(k)] = "N" + std::to_string(k);
    message[52] = "day";
    message[53] = "week";
    message[54] = "month";
    message[55] = " | ";
    message[56] = "from ";
    message[57] = " to ";
    message[58] = "quick";
    message[73] = "adjusted";
    ws.programTitle = "Wex";
    ws.securities.entries = {"600000 ABC"};
    ws.securities.position = 0;
    ws.bars.date[1] = 20230102;
    ws.bars.date[30] = 20230301;
    ws.bars.date[40] = 20230315;
    ws.view.winFirst = 30;
    ws.view.winLast = 40;

    struct Case {
        int mode, chartType, barStyle, breakCount, period, lastBar;
        std::string text;
        bool adjustMode = false;
    };
    const std::string range = "from20230102to20240105";
    // Modes 0 and 4 span bar 1 to bar 200; modes 2 and 3 span the window bars 30 to 40. A last bar
    // of 0 leaves the range empty, and mode 4 uses the quick text instead of a chart name.
    const Case cases[] = {
        {0, 10, 1, 3, 1, 200, "Wex | 600000 ABC | N27 | day | " + range},
        {0, 10, 3, 3, 2, 200, "Wex | 600000 ABC | N29 | week | " + range},
        {0, 11, 1, 4, 3, 200, "Wex | 600000 ABC | N33 | month | " + range},
        {0, 13, 1, 3, 1, 200, "Wex | 600000 ABC | N36 | day | " + range},
        {2, 2, 1, 3, 1, 200, "Wex | 600000 ABC | N31 | day | from20230301to20230315"},
        {3, 1, 1, 3, 1, 200, "Wex | 600000 ABC | N30 | day | from20230301to20230315"},
        {4, 3, 1, 3, 1, 200, "Wex | 600000 ABC | quick | day | " + range},
        {0, 10, 1, 3, 1, 0, "Wex | 600000 ABC | N27 | day | "},
        // Adjusted prices are named after the period, on every chart.
        {0, 10, 1, 3, 2, 200, "Wex | 600000 ABC | N27 | week | adjusted | " + range, true},
        {3, 1, 1, 3, 1, 200, "Wex | 600000 ABC | N30 | day | adjusted | from20230301to20230315",
         true},
    };
    for (const auto& c : cases) {
        ws.view.chartType = static_cast<ChartType>(c.chartType);
        ws.view.barStyle = static_cast<BarStyle>(c.barStyle);
        ws.view.breakCount = c.breakCount;
        ws.view.dataPeriod = static_cast<DataPeriod>(c.period);
        ws.view.lastBar = c.lastBar;
        ws.view.adjustMode = c.adjustMode;
        SetWindowCaption(cx, c.mode);
        EXPECT_EQ(overlay.caption, c.text);
    }
}

}  // namespace
}  // namespace wex
