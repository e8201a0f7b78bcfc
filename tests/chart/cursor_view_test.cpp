// The cursor layer: a cursor move draws nothing, computes no indicator and leaves the workspace
// as it was, and shows what a full draw with the cursor on that bar shows.
#include "chart/cursor_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "candle_fixture.h"
#include "chart/candle_renderer.h"
#include "chart/candle_view.h"
#include "chart/crosshair.h"
#include "chart/cumulative_view.h"
#include "chart/navigation.h"
#include "chart/panels.h"

namespace wex::test {
namespace {

class CursorLayerTest : public CandleChartTest {
  protected:
    // 400 bars whose volumes jump about, with a burst every 50 bars, so that the remaining
    // volume differs from one cursor bar to the next; MACD, Zwo and Zwc panels.
    void Prepare(bool cumulative, bool zwo, int room) {
        LoadBars(400);
        for (int i = 1; i <= 400; ++i) {
            ws.bars.volume[i] = 1000.0F + 900.0F * static_cast<float>((i * 37) % 11) +
                                (i % 50 < 3 ? 20000.0F : 0.0F);
        }
        ws.indicatorParams.p[3] = {12, 26, 9};
        ws.indicatorParams.p[12] = {10, 60, 120};
        ws.view.maMode = MaMode::PriceAndVolume;
        ws.view.volumePane = true;
        ws.view.zoomLevel = 3;
        ws.menu.cumulative = cumulative;
        BuildPanelTables(cx);
        state.panels.list = {};
        for (const int id : {4, zwo ? 18 : 1, 13}) AddPanelIndicator(cx, id);
        // Room right of the last bar, as a forecast leaves it.
        ws.view.lastVisible = ws.view.lastDisplayBar = 400 + room;
        DrawCandleChart(cx, 0);
    }

    // The header's titles and values.
    std::string Labels() const {
        std::ostringstream out;
        for (const OverlayLabel& l : state.overlay.label6) out << l.visible << l.text << '|';
        for (const std::string& v : state.overlay.label8) out << v << '|';
        return out.str();
    }

    // The calls that draw a layer's column and Zwo plots.
    static std::string Calls(const CursorLayer& layer) {
        RecordingCanvas canvas;
        if (layer.shown && layer.cumulativeShown) RenderCumulativeVolume(canvas, layer.cumulative);
        for (const VolumeColumnsData& panel : layer.zwoPanels) {
            const LineItem& c = panel.clearBox;
            canvas.ClearRectangle(c.x1, c.y1, c.x2, c.y2, c.color);
            DrawItems(canvas, panel.columns);
        }
        std::ostringstream out;
        for (const RecordingCanvas::Call& c : canvas.calls) {
            out << static_cast<int>(c.op) << ' ' << c.x1 << ' ' << c.y1 << ' ' << c.x2 << ' '
                << c.y2 << ' ' << int{c.color.r} << '.' << int{c.color.g} << '.' << int{c.color.b}
                << ' ' << c.text << '\n';
        }
        return out.str();
    }

    // The header of a full draw as the layer that would show it.
    static CursorLayer LayerOf(const HeaderRenderData& header) {
        CursorLayer layer;
        layer.shown = true;
        layer.cumulativeShown = header.cumulativeShown;
        layer.cumulative = header.cumulative;
        for (const PanelRenderData& panel : header.zwoPanels)
            if (panel.shown) layer.zwoPanels.push_back({panel.clearBox, panel.columns});
        return layer;
    }

    int XOf(int bar) const { return MapBars(ws.view, 15).CursorX(bar); }
};

// The workspace's series, lines and scratch, and the view's results of a calculation: what an
// indicator computed on the cursor's behalf would change.
std::string WorkspaceBytes(const Workspace& ws) {
    std::string bytes;
    auto add = [&bytes](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    add(ws.bars);
    add(ws.indicatorLines);
    add(ws.indicatorScratch.rv);
    add(ws.indicatorScratch.ma);
    add(ws.view.calcLineCount);
    add(ws.view.calcFirstValid);
    add(ws.view.calcStyle);
    add(ws.view.winFirst);
    add(ws.view.winLast);
    return bytes;
}

TEST_F(CursorLayerTest, MouseMovesDrawNothingAndComputeNothing) {
    Prepare(true, true, 0);
    const std::string before = WorkspaceBytes(ws);
    const std::string panelLines(reinterpret_cast<const char*>(&state.panels.lines),
                                 sizeof state.panels.lines);
    canvas.calls.clear();
    std::set<std::string> layers;
    std::set<std::string> dates;
    const ChartLayout& l = ws.view.layout;
    for (int k = 0; k < 100; ++k) {
        // Across the plot and a little past both ends, over every pane.
        const int x = l.plotLeft - 300 + (l.plotRight - l.plotLeft + 600) * k / 99;
        const int y = l.priceTop + (l.paneBottom - l.priceTop) * ((k * 7) % 10) / 9;
        MouseMove(cx, 0, x, y);
        ASSERT_TRUE(state.cursorLayer.shown) << k;
        layers.insert(Calls(state.cursorLayer));
        dates.insert(state.overlay.label8[12]);
    }
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(WorkspaceBytes(ws), before);
    EXPECT_EQ(std::memcmp(panelLines.data(), &state.panels.lines, panelLines.size()), 0);
    // The layer and the header followed the cursor.
    EXPECT_GT(layers.size(), 50U);
    EXPECT_GT(dates.size(), 50U);

    // A cursor key and a marking line are header steps too.
    EXPECT_EQ(HandleNavigationKey(cx, kKeyLeft, kShiftNone), RedrawNeed::Header);
    EXPECT_EQ(HandleNavigationKey(cx, kCommandMarkLine, kShiftNone), RedrawNeed::Header);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(WorkspaceBytes(ws), before);

    // What the draw kept is all the cursor reads: the workspace's series gone, the header and
    // the layer are the same.
    const int x = XOf(300);
    MouseMove(cx, 0, x, l.priceTop + 300);
    const std::string shown = Labels() + state.overlay.label2[1].text + Calls(state.cursorLayer);
    ws.bars = BarSeries{};
    MouseMove(cx, 0, x, l.priceTop + 300);
    EXPECT_EQ(Labels() + state.overlay.label2[1].text + Calls(state.cursorLayer), shown);
}

// For every kind of header that follows the cursor: moved onto a bar, the header and the layer
// are what a full draw with the cursor there computes.
TEST_F(CursorLayerTest, ACursorMoveShowsWhatAFullDrawShows) {
    const struct {
        bool cumulative, zwo;
        int room;
    } cases[] = {
        {true, true, 0}, {false, true, 0}, {true, false, 0}, {false, false, 0}, {true, true, 12}};
    for (const auto& c : cases) {
        const std::string what =
            std::to_string(c.cumulative) + std::to_string(c.zwo) + "/" + std::to_string(c.room);
        Prepare(c.cumulative, c.zwo, c.room);
        const int first = ws.view.firstVisible;
        const int last = ws.view.lastVisible;
        ASSERT_GT(last - first, 100) << what;
        for (int bar = first; bar <= last; bar += (last - first) / 9) {
            ws.view.cursorBar = last;
            DrawCandleChart(cx, 0);
            ASSERT_FALSE(state.cursorLayer.shown) << what;  // the image holds this draw's header
            MouseMove(cx, 0, XOf(bar), ws.view.layout.priceTop + 300);
            ASSERT_EQ(ws.view.cursorBar, bar) << what;
            const std::string moved = Labels() + Calls(state.cursorLayer);
            EXPECT_EQ(state.cursorLayer.shown, c.cumulative || c.zwo) << what;

            const CandleRenderData drawn = ComputeCandleChart(ViewOf(cx), 0);
            EXPECT_EQ(moved, Labels() + Calls(LayerOf(drawn.header))) << what << " bar " << bar;
        }
    }
}

}  // namespace
}  // namespace wex::test
