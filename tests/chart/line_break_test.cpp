#include <gtest/gtest.h>

#include <vector>

#include "chart/alt_charts.h"
#include "chart/candle_fixture.h"

namespace wex {
namespace {

struct Day {
    float open;
    float close;
};

class LineBreakTest : public test::CandleChartTest {
  protected:
    // Bars 1..n on consecutive days, volume 100 x the bar number.
    void Load(const std::vector<Day>& days) {
        LoadBars(static_cast<int>(days.size()));
        for (int i = 1; i <= static_cast<int>(days.size()); ++i) {
            ws.bars.open[i] = days[static_cast<size_t>(i - 1)].open;
            ws.bars.close[i] = days[static_cast<size_t>(i - 1)].close;
            ws.bars.volume[i] = 100.0F * static_cast<float>(i);
        }
        ws.view.redrawFlag = false;
    }
};

// Lines 1..5 rising by 0.1 from 10 (line 1 is the first bar, open = close), then one falling
// day to 10.05: it reaches the open of the oldest of the last three rising lines (10.1), not
// that of the oldest of four or five (10.0). A fall of 3.4 % is no 5 % fall.
TEST_F(LineBreakTest, TurnMustBreakTheOldestOfTheLastNLines) {
    const std::vector<Day> days = {{9.0F, 10.0F},  {10.0F, 10.1F}, {10.1F, 10.2F},
                                   {10.2F, 10.3F}, {10.3F, 10.4F}, {10.3F, 10.05F}};
    for (const int n : {3, 4, 5}) {
        Load(days);
        ws.view.breakCount = n;
        BuildLineBreakBars(cx);
        const BarSeries& b = ws.bars;
        EXPECT_FLOAT_EQ(b.open[1], 10.0F) << n;
        if (n == 3) {
            ASSERT_EQ(ws.view.lastBar, 6);
            EXPECT_FLOAT_EQ(b.open[6], 10.3F);  // from the open of the last line
            EXPECT_FLOAT_EQ(b.close[6], 10.05F);
            EXPECT_FLOAT_EQ(b.high[6], 10.3F);
            EXPECT_FLOAT_EQ(b.low[6], 10.05F);
        } else {
            EXPECT_EQ(ws.view.lastBar, 5) << n;
        }
    }
}

// A fall of 5 % or more makes a line whatever the count; the days without a line give their
// volume to the next line, which takes the date of the day that made it.
TEST_F(LineBreakTest, FivePercentFallAlwaysMakesALineCarryingTheVolume) {
    Load({{8.0F, 9.0F},
          {9.0F, 10.5F},    // line 2
          {10.6F, 10.3F},   // falls 1.9 %, not to the open 9.0: nothing
          {10.3F, 10.4F},   // rises, not above 10.5: nothing
          {10.4F, 9.9F}});  // 5.7 % below 10.5, still above 9.0: line 3
    ws.view.breakCount = 5;
    ws.view.markBars = {2, 4, 0, 0};
    ws.view.markCount = 2;
    BuildLineBreakBars(cx);

    const ViewState& v = ws.view;
    const BarSeries& b = ws.bars;
    EXPECT_EQ(v.lastBar, 3);
    EXPECT_EQ(v.lastVisible, 3);
    EXPECT_EQ(v.lastDisplayBar, 3);
    EXPECT_EQ(v.cursorBar, 3);
    EXPECT_FLOAT_EQ(b.open[3], 10.5F);
    EXPECT_FLOAT_EQ(b.close[3], 9.9F);
    EXPECT_FLOAT_EQ(b.volume[2], 200.0F);
    EXPECT_FLOAT_EQ(b.volume[3], 300.0F + 400.0F + 500.0F);
    EXPECT_EQ(b.date[3], AddDays(20200101, 4));
    EXPECT_EQ(v.markCount, 0);
    EXPECT_EQ(v.markBars[0], 0);
    EXPECT_TRUE(v.redrawFlag);
}

// A falling run is broken upwards only by a close at or above the open of its oldest line.
TEST_F(LineBreakTest, RisingDayAfterFallingLines) {
    Load({{9.0F, 10.0F},
          {10.0F, 9.8F},    // line 2 falls
          {9.8F, 9.7F},     // line 3 falls
          {9.6F, 9.95F},    // rises to 9.95: below the open of line 2 (10.0), nothing
          {9.9F, 10.0F}});  // reaches it: line 4 from the open of line 3
    ws.view.breakCount = 3;
    BuildLineBreakBars(cx);
    const BarSeries& b = ws.bars;
    ASSERT_EQ(ws.view.lastBar, 4);
    EXPECT_FLOAT_EQ(b.open[4], 9.8F);
    EXPECT_FLOAT_EQ(b.close[4], 10.0F);
    EXPECT_FLOAT_EQ(b.volume[4], 400.0F + 500.0F);
}

}  // namespace
}  // namespace wex
