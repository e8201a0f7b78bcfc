// The panel list, the division of the panel band, the scales and reference lines, and what each
// style draws.
#include "chart/panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "chart/cursor_view.h"
#include "chart/header.h"
#include "panel_header_rig.h"

namespace wex {
namespace {

using Op = RecordingCanvas::Op;
using test::ChartRig;

// Each test gets a fresh ChartRig, so no panel list, line copy or recorded call carries over
// between tests.
class PanelsTest : public ::testing::Test {
  protected:
    ChartRig rig;
    Workspace& ws = rig.ws;
    ChartState& state = rig.state;
    ChartContext& cx = rig.cx;

    // Only list slots 1..3 hold panels.
    std::array<int, 3> List() const {
        return {state.panels.list[1], state.panels.list[2], state.panels.list[3]};
    }

    // One panel over the whole band 3510..7470: plot 3690..7455.
    static constexpr int kPlotTop = 3690;
    // The plot starts one caption height (180) below the band top 3510 and ends one pixel (15)
    // above the band bottom 7470, leaving 3765 twips of height.
    static constexpr int kPlotBottom = 7455;
    void OnePanel(int id) {
        rig.ShowPanels({id});
        // Clearing here leaves only the calls of the draw that follows.
        rig.canvas.calls.clear();
    }

    // A colour match is enough here because every colour role in the rig is distinct.
    std::vector<RecordingCanvas::Call> LinesIn(Rgb color) const {
        std::vector<RecordingCanvas::Call> out;
        for (const auto& c : rig.canvas.Of(Op::Line))
            if (c.color == color) out.push_back(c);
        return out;
    }
};

TEST_F(PanelsTest, ListFillsReplacesTheLastAndCompacts) {
    struct Step {
        bool add;
        int id;
        std::array<int, 3> list;
    };
    const Step steps[] = {
        {true, 1, {1, 0, 0}},  {true, 4, {1, 4, 0}},
        {true, 6, {1, 4, 6}},  {true, 9, {1, 4, 9}},   // a fourth replaces the third
        {false, 1, {4, 9, 0}},                         // removing panel 1 moves the others up
        {false, 7, {4, 9, 0}},                         // not shown: nothing changes
        {true, 0, {4, 9, 0}},  {true, 19, {4, 9, 0}},  // no such indicator
        {false, 9, {4, 0, 0}}, {false, 4, {0, 0, 0}},
    };
    for (const auto& s : steps) {
        if (s.add) {
            AddPanelIndicator(cx, s.id);
        } else {
            RemovePanelIndicator(cx, s.id);
        }
        const std::string where = (s.add ? "add " : "remove ") + std::to_string(s.id);
        // The saved setting is checked along with the list, so every add and remove must update
        // both.
        EXPECT_EQ(List(), s.list) << where;
        // The panel count must equal the number of non-zero slots after each step.
        const int count = static_cast<int>(
            std::count_if(s.list.begin(), s.list.end(), [](int id) { return id != 0; }));
        EXPECT_EQ(ws.view.panelCount, count) << where;
        EXPECT_EQ(ws.viewSettings.panelIndicators, s.list) << where;
    }
}

TEST_F(PanelsTest, LineCopiesMoveWithTheirPanels) {
    rig.ShowPanels({1, 4, 6});
    // The last argument 0 computes the lines afresh instead of reusing copies, so slot 2 holds a
    // real MACD copy.
    DrawPanels(cx, state.draw.priceHigh, state.draw.priceLow, 0);
    const float macdAtCursor = state.panels.lines[2].lines.line1[200];
    RemovePanelIndicator(cx, 1);
    EXPECT_EQ(state.panels.lines[1].id, 4);
    EXPECT_EQ(state.panels.lines[1].lines.line1[200], macdAtCursor);
    EXPECT_EQ(state.panels.lines[2].id, 6);
}

TEST_F(PanelsTest, LoadPanelListDropsEmptyAndUnknownIds) {
    ws.viewSettings.panelIndicators = {0, 17, 25};
    ws.view.panelCount = 3;
    LoadPanelList(cx);
    // 0 and 25 are dropped and 17 moves up to the first slot. The count and the saved setting are
    // rewritten to match.
    EXPECT_EQ(List(), (std::array<int, 3>{17, 0, 0}));
    EXPECT_EQ(ws.view.panelCount, 1);
    EXPECT_EQ(ws.viewSettings.panelIndicators, (std::array<int, 3>{17, 0, 0}));
}

TEST_F(PanelsTest, TablesHoldScalesAndTitles) {
    EXPECT_EQ(state.panels.titles[1], "I1");    // entry 211
    EXPECT_EQ(state.panels.titles[12], "I12");  // entry 222
    EXPECT_EQ(state.panels.titles[13], "I13");  // entry 226
    EXPECT_EQ(state.panels.titles[18], "I18");  // entry 231
    EXPECT_EQ(ws.texts.Caption(226), "I13");
    // These BIAS levels are the ones ReferenceLinesOnlyInsideTheScale expects to see as dotted
    // lines.
    EXPECT_EQ(state.panels.scales[6].levels, (std::array<float, 3>{0.0F, 7.0F, -7.0F}));
    EXPECT_EQ(state.panels.scales[9].low, -9990.0F);
    EXPECT_EQ(state.panels.scales[16].low, -9998.0F);
}

TEST_F(PanelsTest, BandIsDividedIntoWholePixelPanels) {
    // Band 3510..7475: three parts of 1321.67 become 1320, two of 1982.5 become 1980.
    struct Case {
        int count;
        int slot;
        int bottom;
    };
    // Panels are stacked up from the band bottom, so the 5 left-over twips go above the first
    // panel. With three panels the bottoms are 7475, 7475 - 1320 = 6155 and 6155 - 1320 = 4835.
    const Case cases[] = {{3, 1, 4835}, {3, 2, 6155}, {3, 3, 7475}, {2, 1, 5495}, {2, 2, 7475}};
    for (const auto& c : cases) {
        rig.ShowPanels(c.count == 3 ? std::initializer_list<int>{1, 3, 5}
                                    : std::initializer_list<int>{1, 3});
        // A band bottom of 7475 is set so that the band does not divide into whole pixels. It is
        // set again on every pass after ShowPanels.
        ws.view.layout.panelsBottom = 7475;
        rig.canvas.calls.clear();
        DrawPanels(cx, state.draw.priceHigh, state.draw.priceLow, 0);
        const int h = c.count == 3 ? 1320 : 1980;
        const std::string where = std::to_string(c.count) + "/" + std::to_string(c.slot);

        // Panel records follow the three fixed records, and titles follow label6 slot 0, hence the
        // offsets +2 and +1.
        const PaneRecord& r = state.overlay.paneRecords[static_cast<size_t>(c.slot + 2)];
        // The plot starts one caption height below the panel top. For three panels, slot 1 has top
        // 4835 - 1320 = 3515, so the record top is 3695.
        EXPECT_EQ(r.top, 180 + c.bottom - h) << where;
        EXPECT_EQ(r.bottom, c.bottom - 15) << where;
        EXPECT_EQ(r.kind, 1) << where;
        const OverlayLabel& title = state.overlay.label6[static_cast<size_t>(c.slot + 1)];
        EXPECT_EQ(title.top, c.bottom - h + 15) << where;
        EXPECT_EQ(title.left, ChartRig::kPlotLeft) << where;
        EXPECT_TRUE(title.visible) << where;

        // The separator one pixel below the panel.
        const auto axis = LinesIn(rig.Color(ColorScheme::axisColor));
        EXPECT_TRUE(std::any_of(axis.begin(), axis.end(), [&](const auto& l) {
            return l.x1 == 0 && l.x2 == ChartRig::kPlotRight && l.y1 == c.bottom + 15 &&
                   l.y2 == c.bottom + 15;
        })) << where;
    }
}

TEST_F(PanelsTest, MacdHistogramBaseIsClampedIntoTheScale) {
    struct Case {
        const char* name;
        float (*value)(int bar, int k);
        int base;
    };
    const Case cases[] = {
        // All positive: scale 1..3, the bars grow from the bottom.
        {"positive", [](int i, int k) { return k == 3 ? 1.0F + float(i % 3) : 4.0F - float(k); },
         kPlotBottom},
        // All negative: scale -3..-1, they hang from the top.
        {"negative", [](int i, int k) { return k == 3 ? -1.0F - float(i % 3) : float(k) - 4.0F; },
         kPlotTop},
        // Both signs, scale -2..2: from zero, half way down.
        {"mixed",
         [](int i, int k) { return k == 1   ? 2.0F
                                   : k == 2 ? -2.0F
                                            : (i % 2 ? 1.0F : -1.0F); },
         kPlotBottom - (kPlotBottom - kPlotTop) / 2},
    };
    for (const auto& c : cases) {
        OnePanel(4);
        rig.PlantLines(1, 4, 3, 0, c.value);
        // Reuse 1 draws the planted values instead of computing MACD.
        DrawPanel(cx, 1, 4, state.draw.priceHigh, state.draw.priceLow, 1);
        const auto up = LinesIn(rig.Color(ColorScheme::histUpColor));
        const auto down = LinesIn(rig.Color(ColorScheme::histDownColor));
        // There is one vertical line per visible bar, in either the up or the down colour.
        EXPECT_EQ(up.size() + down.size(), 155U) << c.name;  // bars 46..200
        for (const auto* set : {&up, &down}) {
            for (const auto& l : *set) {
                // In the mixed case zero sits at 7455 - 3765 / 2 = 5573. When zero lies outside
                // the scale, the base is clamped to the nearer plot edge.
                EXPECT_EQ(l.y1, c.base) << c.name;
                EXPECT_EQ(l.x1, l.x2) << c.name;
                // The bar is recovered from its slot: (x - 1050) / 90 slots past bar 46. This
                // holds as long as each line stays inside its own slot.
                const int bar = 46 + (l.x1 - ChartRig::kPlotLeft) / ChartRig::kSlotWidth;
                // A value of exactly zero counts as up.
                EXPECT_EQ(set == &up, c.value(bar, 3) >= 0.0F) << c.name << " bar " << bar;
            }
        }
    }
}

TEST_F(PanelsTest, ReferenceLinesOnlyInsideTheScale) {
    struct Level {
        int y;
        const char* label;
    };
    struct Case {
        const char* name;
        int id;
        float (*value)(int bar, int k);
        std::vector<Level> levels;
    };
    // One panel, plot 3690..7455 (3765 high); y = int(3690 + (high - v) / (high - low) * 3765).
    const std::vector<Case> cases = {
        {"BIAS -3..5",
         6,
         [](int i, int k) { return k == 1 ? (i % 2 ? 5.0F : -3.0F) : 0.0F; },
         {{6043, "0.00"}}},
        {"BIAS -10..10",
         6,
         [](int i, int k) { return k == 1 ? (i % 2 ? 10.0F : -10.0F) : 0.0F; },
         {{5572, "0.00"}, {4255, "7.00"}, {6890, "-7.00"}}},
        {"RSI",
         1,
         [](int i, int) { return float(30 + i % 40); },
         {{6702, "20.00"}, {4443, "80.00"}}},
        {"ARBR", 11, [](int i, int) { return float(i); }, {}},
    };
    // For example, RSI level 20 on the fixed 0..100 scale gives 3690 + 0.8 × 3765 = 6702. For BIAS
    // -3..5 only 0 falls inside the scale, at 3690 + 5/8 × 3765 = 6043; 7 and -7 lie outside it
    // and get no line.
    for (const auto& c : cases) {
        OnePanel(c.id);
        rig.PlantLines(1, c.id, 2, 1, c.value);
        DrawPanel(cx, 1, c.id, state.draw.priceHigh, state.draw.priceLow, 1);
        auto dotted = rig.canvas.Of(Op::DottedLine);
        ASSERT_FALSE(dotted.empty()) << c.name;
        EXPECT_EQ(dotted[0].y1, kPlotTop) << c.name;  // the panel's top frame
        // The frame line is removed first, so the remaining dotted lines line up with the expected
        // levels.
        dotted.erase(dotted.begin());
        ASSERT_EQ(dotted.size(), c.levels.size()) << c.name;
        const auto texts = rig.canvas.Of(Op::Text);
        for (size_t k = 0; k < c.levels.size(); ++k) {
            EXPECT_EQ(dotted[k].y1, c.levels[k].y) << c.name;
            EXPECT_EQ(dotted[k].y2, c.levels[k].y) << c.name;
            EXPECT_EQ(dotted[k].x1, ChartRig::kPlotLeft) << c.name;
            EXPECT_EQ(dotted[k].x2, ChartRig::kPlotRight) << c.name;
            EXPECT_EQ(dotted[k].color, rig.Color(ColorScheme::gridColor)) << c.name;
            // Its label ends at the right edge, centred on the line.
            const auto label = std::find_if(texts.begin(), texts.end(), [&](const auto& t) {
                // 90 is half the caption height of 180, which centres the label text on the line.
                return t.text == c.levels[k].label && t.y1 == c.levels[k].y - 90;
            });
            ASSERT_NE(label, texts.end()) << c.name << " " << c.levels[k].label;
            EXPECT_EQ(label->x1 + rig.canvas.TextWidth(label->text), ChartRig::kPlotRight);
        }
    }
}

TEST_F(PanelsTest, ScaleFollowsTheScaleTable) {
    const DrawState& d = state.draw;
    struct Case {
        const char* name;
        int id;
        int lineCount;
        int style;
        float (*value)(int bar, int k);
        float high;
        float low;
    };
    const Case cases[] = {
        {"fixed", 1, 2, 1, [](int, int) { return 150.0F; }, 100.0F, 0.0F},
        {"automatic over every line", 2, 2, 1,
         [](int i, int k) { return k == 1   ? float(i)
                                   : k == 2 ? -float(i)
                                            : 1e6F; }, 200.0F,
         -200.0F},
        {"automatic, nothing valid", 4, 3, 0, [](int, int) { return NoValue; }, 1.0F, 0.0F},
        {"automatic, flat", 8, 2, 1, [](int, int) { return 5.0F; }, 6.0F, 5.0F},
        {"columns: the volume scale", 18, 1, 2, [](int, int) { return 7.0F; }, d.volumeMax, 0.0F},
        {"price scale", 9, 1, 9, [](int, int) { return 1000.0F; }, d.priceHigh, d.priceLow},
        {"price scale widened by the bands", 12, 3, 7,
         [](int i, int k) { return k == 1   ? 40.0F + float(i % 5)
                                   : k == 3 ? 1.0F
                                            : 20.0F; }, 44.0F,
         1.0F},
        {"price scale, bands inside", 16, 1, 7, [](int, int) { return 20.0F; }, d.priceHigh,
         d.priceLow},
    };
    for (const auto& c : cases) {
        OnePanel(c.id);
        rig.PlantLines(1, c.id, c.lineCount, c.style, c.value);
        DrawPanel(cx, 1, c.id, d.priceHigh, d.priceLow, 1);
        const PaneRecord& r = state.overlay.paneRecords[3];
        EXPECT_EQ(r.high, c.high) << c.name;
        EXPECT_EQ(r.low, c.low) << c.name;
        EXPECT_EQ(r.top, kPlotTop) << c.name;
        EXPECT_EQ(r.bottom, kPlotBottom) << c.name;
    }
}

TEST_F(PanelsTest, SarDotsOverThePriceBars) {
    OnePanel(9);
    rig.PlantLines(1, 9, 1, 9, [](int i, int) {
        return i < 100 ? NoValue : 20.0F + (i % 2 ? 10.0F : -10.0F);  // above, below the close
    });
    // With firstValid at 100, bars 46..99 draw no dot, which leaves 101 circles.
    state.panels.lines[1].lines.firstValid = 100;
    DrawPanel(cx, 1, 9, state.draw.priceHigh, state.draw.priceLow, 1);
    const auto circles = rig.canvas.Of(Op::Circle);
    ASSERT_EQ(circles.size(), 101U);  // bars 100..200
    for (const auto& c : circles) {
        const int bar = 46 + (c.x1 - ChartRig::kPlotLeft) / ChartRig::kSlotWidth;
        // A Circle call carries its radius in x2: 90 / 3 = 30.
        EXPECT_EQ(c.x2, 30);  // radius: a third of the slot
        EXPECT_EQ(c.color,
                  rig.Color(bar % 2 ? ColorScheme::sarAboveColor : ColorScheme::sarBelowColor));
    }
    EXPECT_FALSE(rig.canvas.Of(Op::Rectangle).empty() && rig.canvas.Of(Op::FillRectangle).empty())
        << "price bars";
}

TEST_F(PanelsTest, ZwoColumnsFollowTheCursorBar) {
    OnePanel(18);
    // This must run before UpdateHeader, which draws the columns from the kept cursor source.
    KeepCursorSource(ViewOf(cx));  // as a full draw ends
    const Rgb up = rig.Color(ColorScheme::upColor);
    const Rgb down = rig.Color(ColorScheme::downColor);
    for (const int cursor : {150, 190}) {
        ws.view.cursorBar = cursor;
        rig.canvas.calls.clear();
        UpdateHeader(cx);  // the cursor layer shows the Zwo columns for the new cursor bar
        // UpdateHeader writes nothing to the canvas; it fills the cursor layer, and
        // RenderCursorLayer is what draws it.
        EXPECT_TRUE(rig.canvas.calls.empty());
        ASSERT_TRUE(state.cursorLayer.shown);
        RenderCursorLayer(rig.canvas, state.cursorLayer);
        std::vector<RecordingCanvas::Call> columns;
        for (const auto& c : rig.canvas.calls) {
            if ((c.op == Op::Rectangle && c.color == up) ||
                (c.op == Op::FillRectangle && c.color == down))
                columns.push_back(c);
        }
        ASSERT_GT(columns.size(), 10U) << cursor;
        int lastBar = 0;
        for (const auto& c : columns) {
            const int bar = 46 + (c.x1 - ChartRig::kPlotLeft) / ChartRig::kSlotWidth;
            lastBar = std::max(lastBar, bar);
            EXPECT_EQ(c.y2, kPlotBottom);
            // Hollow where the cursor bar's close is at or above the bar's close.
            EXPECT_EQ(c.op == Op::Rectangle, ws.bars.close[cursor] >= ws.bars.close[bar]) << bar;
        }
        EXPECT_LE(lastBar, cursor);  // nothing after the cursor bar has changed hands yet
        // The latest column lies less than 10 bars before the cursor bar.
        EXPECT_GT(lastBar, cursor - 10);
    }
}

TEST_F(PanelsTest, ReuseRestoresOnlyTheSameIndicator) {
    OnePanel(1);
    // Computing with reuse 0 stores the slot's copy that the reuse call restores.
    ComputePanelLines(cx, 1, 1, 0);
    const float rsi = ws.indicatorLines.line1[200];
    ws.indicatorLines.line1[200] = -1.0F;
    ComputePanelLines(cx, 1, 1, 1);
    EXPECT_EQ(ws.indicatorLines.line1[200], rsi);
    EXPECT_EQ(ws.view.calcLineCount, 2);

    // The panel now shows MACD: its old RSI copy is not restored.
    ComputePanelLines(cx, 1, 4, 1);
    EXPECT_EQ(ws.indicatorLines.styleCode, 0);
    EXPECT_EQ(state.panels.lines[1].id, 4);
}

TEST_F(PanelsTest, NoBarsDrawsAnEmptyPanel) {
    ws.view.firstBar = 0;
    ws.view.lastBar = 0;
    ws.view.firstVisible = 1;
    // firstVisible lies after lastVisible, so no bar is visible.
    ws.view.lastVisible = 0;
    state.draw.volumeMax = 0.0F;
    for (const int id : {1, 4, 9, 12, 18}) {
        OnePanel(id);
        DrawPanel(cx, 1, id, 0.0F, 0.0F, 0);
        EXPECT_TRUE(rig.canvas.Of(Op::Circle).empty()) << id;
        // Even with no bars and zero extremes, the scale keeps high above low, so the y mapping
        // never divides by a zero range.
        EXPECT_GT(state.overlay.paneRecords[3].high, state.overlay.paneRecords[3].low) << id;
    }
}

}  // namespace
}  // namespace wex
