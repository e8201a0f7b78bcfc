#include <gtest/gtest.h>

#include "chart/alt_charts.h"
#include "chart/candle_fixture.h"
#include "data/date_text.h"

namespace wex {
namespace {

using WeekdayCycleTest = test::CandleChartTest;

// Two weeks from Friday 3 January 2020, Wednesdays and Thursdays left out except one
// Wednesday: Mondays, Tuesdays and Fridays are seen twice, Wednesday once, Thursday never.
TEST_F(WeekdayCycleTest, AveragesPerWeekdayAndKeepsRareWeekdays) {
    const int32_t dates[] = {20200103, 20200106, 20200107, 20200108,
                             20200110, 20200113, 20200114, 20200117};
    const float closes[] = {10, 11, 10, 10.5F, 10.5F, 10.5F, 10.29F, 10.5F};
    const float opens[] = {10, 10.5F, 11, 10, 10.5F, 10.71F, 10.5F, 10.29F};
    LoadBars(8);
    BarSeries& b = ws.bars;
    for (int i = 1; i <= 8; ++i) {
        b.date[i] = dates[i - 1];
        b.close[i] = closes[i - 1];
        b.open[i] = opens[i - 1];
    }
    ASSERT_EQ(Weekday(20200106), 2);  // Monday
    // Weekday d takes bar d.
    const float bar3Open = b.open[3];
    const float bar4Close = b.close[4];
    ws.view.redrawFlag = false;
    BuildWeekdayCycleBars(cx);

    // Monday: from 10 to 11 (gap 5 %, change 10 %) and from 10.5 to 10.5 (gap 2 %, 0 %).
    EXPECT_NEAR(b.open[1], (0.05F + 0.02F) / 2 * 100, 1e-3);
    EXPECT_NEAR(b.close[1], (0.10F + 0.0F) / 2 * 100, 1e-3);
    EXPECT_FLOAT_EQ(b.high[1], 0.5F);
    EXPECT_FLOAT_EQ(b.low[1], -0.5F);
    EXPECT_EQ(b.date[1], 1);
    // Tuesday: 11 -> 10 and 10.5 -> 10.29, both down.
    EXPECT_FLOAT_EQ(b.high[2], 0.0F);
    EXPECT_FLOAT_EQ(b.low[2], -1.0F);
    EXPECT_EQ(b.date[2], 2);
    // Wednesday once, Thursday never: their bars stay as loaded.
    EXPECT_FLOAT_EQ(b.open[3], bar3Open);
    EXPECT_EQ(b.date[3], 20200107);
    EXPECT_FLOAT_EQ(b.close[4], bar4Close);
    // Friday: 10.5 -> 10.5 (the first Friday has no previous close) and 10.29 -> 10.5, one up.
    EXPECT_FLOAT_EQ(b.high[5], 0.5F);
    EXPECT_EQ(b.date[5], 5);

    const ViewState& v = ws.view;
    EXPECT_EQ(v.lastBar, 5);
    EXPECT_EQ(v.lastVisible, 5);
    EXPECT_EQ(v.lastDisplayBar, 5);
    EXPECT_EQ(v.cursorBar, 5);
    EXPECT_TRUE(v.redrawFlag);
    EXPECT_EQ(ws.templateDialogTab, 3);
}

// However short the history, the chart has five bars.
TEST_F(WeekdayCycleTest, AlwaysFiveBars) {
    LoadBars(2);
    BuildWeekdayCycleBars(cx);
    EXPECT_EQ(ws.view.lastBar, 5);
}

}  // namespace
}  // namespace wex
