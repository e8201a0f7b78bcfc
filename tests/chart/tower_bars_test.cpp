#include <gtest/gtest.h>

#include "chart/alt_charts.h"
#include "chart/candle_fixture.h"

namespace wex {
namespace {

using TowerBarsTest = test::CandleChartTest;

// The six ways a close can follow a rising (10 -> 11) or falling (11 -> 10) previous bar.
TEST_F(TowerBarsTest, BarFollowsThePreviousBody) {
    struct Case {
        float prevOpen, prevClose, close;
        float open, newClose, high, low;
        const char* what;
    };
    const Case cases[] = {
        {10, 11, 11.5F, 11, 11.5F, 11.5F, 11, "rising on"},
        {10, 11, 10.5F, 10.5F, 11, 11, 10.5F, "inside a rising body: stays rising at 11"},
        {10, 11, 9.5F, 10, 9.5F, 11, 9.5F, "below the rising open: turns"},
        {11, 10, 9.5F, 10, 9.5F, 10, 9.5F, "falling on"},
        {11, 10, 10.5F, 10.5F, 10, 10.5F, 10, "inside a falling body: stays falling at 10"},
        {11, 10, 11.5F, 11, 11.5F, 11.5F, 10, "above the falling open: turns"},
    };
    for (const Case& c : cases) {
        LoadBars(2);
        BarSeries& b = ws.bars;
        b.open[1] = c.prevOpen;
        b.close[1] = c.prevClose;
        b.close[2] = c.close;
        ws.view.redrawFlag = false;
        BuildTowerBars(cx);
        EXPECT_FLOAT_EQ(b.high[1], std::max(c.prevOpen, c.prevClose)) << c.what;
        EXPECT_FLOAT_EQ(b.low[1], std::min(c.prevOpen, c.prevClose)) << c.what;
        EXPECT_FLOAT_EQ(b.open[2], c.open) << c.what;
        EXPECT_FLOAT_EQ(b.close[2], c.newClose) << c.what;
        EXPECT_FLOAT_EQ(b.high[2], c.high) << c.what;
        EXPECT_FLOAT_EQ(b.low[2], c.low) << c.what;
        EXPECT_TRUE(ws.view.redrawFlag) << c.what;
    }
}

// Each bar continues the converted one before it: after a close inside the body the next
// bar starts from the repeated close.
TEST_F(TowerBarsTest, ChainsOnTheConvertedBar) {
    LoadBars(3);
    BarSeries& b = ws.bars;
    b.open[1] = 10;
    b.close[1] = 11;
    b.close[2] = 10.5F;  // stays rising, close 11
    b.close[3] = 11.2F;  // rising on from 11, not from 10.5
    BuildTowerBars(cx);
    EXPECT_FLOAT_EQ(b.open[3], 11);
    EXPECT_FLOAT_EQ(b.low[3], 11);
    EXPECT_FLOAT_EQ(b.high[3], 11.2F);
}

}  // namespace
}  // namespace wex
