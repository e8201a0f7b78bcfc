#include "chart/layout.h"

#include <gtest/gtest.h>

#include "candle_fixture.h"

namespace wex::test {
namespace {

using LayoutTest = CandleChartTest;

// Hand-computed for the fixture's frame (0, 0)-(14985, 8985), letters 105 x 180, 15 twips per
// pixel, panes of 15 %.
TEST_F(LayoutTest, FullWindowWithVolumeAndTwoPanels) {
    ws.view.volumePane = true;
    ws.view.panelCount = 2;
    ws.view.panelHeightPercent = 15;
    ComputeLayout(ws);
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    EXPECT_EQ(v.chartRight, 14985);
    EXPECT_EQ(v.chartBottom, 8985);
    EXPECT_EQ(l.plotLeft, 1050);    // ten letters
    EXPECT_EQ(l.axisX, 990);        // nine letters and three pixels
    EXPECT_EQ(l.paneBottom, 8775);  // one text line and two pixels above the bottom
    EXPECT_EQ(l.dateStripBottom, 8985);
    EXPECT_EQ(l.volumeBottom, 8775);  // unit 88: the volume region starts at 8775 - 15 * 88
    EXPECT_EQ(l.panelsBottom, 7455);
    EXPECT_EQ(l.volumeTop, 7635);  // one text line lower; 76 pixels divide by 4
    EXPECT_EQ(l.panelsTop, 4815);  // two panels of 15 units
    EXPECT_EQ(l.priceBottom, 4815);
    EXPECT_EQ(l.priceTop, 315);  // 309 pixels below the header cut to 300
    EXPECT_EQ(l.plotRight, 14985);
    EXPECT_EQ(l.cumulativeRight, 14985);
    EXPECT_EQ(l.priceDivisions, 10);
    EXPECT_EQ(l.volumeDivisions, 4);
}

TEST_F(LayoutTest, WithoutVolumeOrPanelsThePricePaneReachesTheDateStrip) {
    ws.view.volumePane = false;
    ws.view.panelCount = 0;
    ComputeLayout(ws);
    const ChartLayout& l = ws.view.layout;
    EXPECT_EQ(l.panelsTop, l.paneBottom);
    EXPECT_EQ(l.priceBottom, 8775);
    EXPECT_EQ(l.priceTop, 8775 - 570 * 15);  // 573 pixels below the header cut to 570
}

TEST_F(LayoutTest, ColumnsOfPriceLevelsAndCumulativeVolume) {
    ws.menu.priceLevels = true;
    ws.menu.cumulative = true;
    ComputeLayout(ws);
    const ChartLayout& l = ws.view.layout;
    EXPECT_EQ(l.cumulativeRight, 14985 - 2341);  // 14985 / 6.4 = 2341.4
    EXPECT_EQ(l.plotRight, 14985 - 2341 - 315);  // three letters
    EXPECT_EQ(ws.view.visibleBars[5], (12329 - 1050) / 15 / 6);
}

TEST_F(LayoutTest, VisibleBarsPerZoomLevel) {
    ComputeLayout(ws);
    // 929 whole pixels between plotLeft and plotRight.
    const struct {
        int level;
        int bars;
    } cases[] = {{1, 929}, {2, 464}, {6, 154}, {7, 116}, {12, 46}, {20, 14}};
    for (const auto& c : cases)
        EXPECT_EQ(ws.view.visibleBars[static_cast<size_t>(c.level - 1)], c.bars) << c.level;
}

TEST_F(LayoutTest, HalvesOfTheWindow) {
    ws.menu.leftHalf = true;
    ComputeLayout(ws);
    EXPECT_EQ(ws.view.chartRight, 14985 - 7500 - 15);  // (14985 + 15) / 2 and one pixel

    ws.menu.leftHalf = false;
    ws.menu.upperHalf = true;
    ComputeLayout(ws);
    EXPECT_EQ(ws.view.chartRight, 14985);
    EXPECT_EQ(ws.view.chartBottom, 8985 - 4492 - 15);  // integer halving
    EXPECT_EQ(ws.view.layout.priceDivisions, 8);
    EXPECT_EQ(ws.view.layout.volumeDivisions, 2);
}

// Every grid line falls on a pixel: pane heights are whole pixels in multiples of the divisions.
TEST_F(LayoutTest, PaneHeightsDivideByTheirGridDivisions) {
    for (const bool upper : {false, true}) {
        for (int height = 300; height <= 1200; height += 37) {
            for (int panels = 0; panels <= 3; ++panels) {
                ws.menu.upperHalf = upper;
                ws.view.panelCount = panels;
                SetFullWindowFrame(ws, 900, height);
                ComputeLayout(ws);
                const ChartLayout& l = ws.view.layout;
                const int price = l.priceBottom - l.priceTop;
                const int volume = l.volumeBottom - l.volumeTop;
                const int n = upper ? 8 : 10;
                const int m = upper ? 2 : 4;
                EXPECT_EQ(price % (n * 15), 0) << height << " " << panels;
                EXPECT_EQ(volume % (m * 15), 0) << height << " " << panels;
                EXPECT_GE(l.priceTop, ws.view.chartTop + 180);
                EXPECT_GE(l.volumeTop, l.panelsBottom + 180);
            }
        }
    }
}

TEST_F(LayoutTest, TinyWindowGivesEmptyPanesNotInvertedOnes) {
    ws.view.panelCount = 3;
    SetFullWindowFrame(ws, 40, 30);
    ComputeLayout(ws);
    const ChartLayout& l = ws.view.layout;
    EXPECT_LE(l.priceTop, l.priceBottom);
    EXPECT_LE(l.volumeTop, l.volumeBottom);
    for (const int bars : ws.view.visibleBars) EXPECT_GE(bars, 1);
}

TEST_F(LayoutTest, HeaderLabelsMoveToTheBarArea) {
    ComputeLayout(cx);
    for (const OverlayLabel& label : state.overlay.label6) EXPECT_EQ(label.left, 1050);
}

TEST_F(LayoutTest, VisibleRangeFollowsTheRightEdge) {
    LoadBars(500);
    ComputeLayout(ws);
    ViewState& v = ws.view;
    v.zoomLevel = 6;  // 154 slots
    v.lastVisible = 400;
    v.cursorBar = 100;
    EXPECT_EQ(ApplyVisibleRange(v), 400);
    EXPECT_EQ(v.firstVisible, 247);
    EXPECT_EQ(v.cursorBar, 247);  // kept inside the visible range

    // Wider than the series: from the first bar, empty slots on the right.
    v.zoomLevel = 1;
    v.lastVisible = 520;
    v.cursorBar = 600;
    EXPECT_EQ(ApplyVisibleRange(v), 500);
    EXPECT_EQ(v.firstVisible, 1);
    EXPECT_EQ(v.cursorBar, 520);
}

}  // namespace
}  // namespace wex::test
