#include <gtest/gtest.h>

#include "chart/alt_charts.h"
#include "chart/candle_fixture.h"

namespace wex {
namespace {

// Security at list position 1 of market 1, whose index (position 0) is cached as the
// reference: index closes 100, 105, 110 on the security's days 1, 2 and 4 (day 3 missing).
class RelativeBarsTest : public test::CandleChartTest {
  protected:
    RelativeBarsTest() {
        Market& m = ws.markets[0];
        m.enabled = 1;
        m.firstIndex = 0;
        m.lastIndex = 3;
        ws.securities.entries = {"000001 INDEX", "600000 STOCK", "600001 OTHER", "600002 MORE"};
        ws.securities.position = 1;

        LoadBars(4);
        BarSeries& b = ws.bars;
        const float closes[] = {10, 11, 11, 12.1F};
        const float highs[] = {10, 11.55F, 11.22F, 12.1F};
        const float lows[] = {10, 11, 11, 12.1F};
        for (int i = 1; i <= 4; ++i) {
            b.close[i] = closes[i - 1];
            b.high[i] = highs[i - 1];
            b.low[i] = lows[i - 1];
        }
        ws.view.redrawFlag = false;

        ReferenceIndex& ref = state.reference;
        ref.refFirst = 1;
        ref.refLast = 3;
        ref.refMarket = 1;
        ref.refPeriod = ws.view.dataPeriod;
        const int32_t days[] = {b.date[1], b.date[2], b.date[4]};
        const float refCloses[] = {100, 105, 110};
        for (int k = 1; k <= 3; ++k) {
            ref.refDates[k] = days[k - 1];
            ref.refClose[k] = refCloses[k - 1];
        }
    }
};

TEST_F(RelativeBarsTest, MatchesTheIndexBarOfTheSameDate) {
    EXPECT_EQ(MatchReferenceBar(ws, state.reference, 2), 2);
    EXPECT_EQ(MatchReferenceBar(ws, state.reference, 4), 3);
    EXPECT_EQ(MatchReferenceBar(ws, state.reference, 3), 1);  // no such date: the first bar
}

TEST_F(RelativeBarsTest, ChangesLessTheIndexChainedFrom100) {
    BuildRelativeBars(cx);
    const BarSeries& b = ws.bars;
    EXPECT_FLOAT_EQ(b.open[1], 100);
    EXPECT_FLOAT_EQ(b.close[1], 100);
    EXPECT_FLOAT_EQ(b.high[1], 100);
    EXPECT_FLOAT_EQ(b.low[1], 100);
    // Day 2: +10 % against +5 %; the day's 5 % range is all explained, no shadow.
    EXPECT_FLOAT_EQ(b.open[2], 100);
    EXPECT_FLOAT_EQ(b.close[2], 105);
    EXPECT_FLOAT_EQ(b.high[2], 105);
    EXPECT_FLOAT_EQ(b.low[2], 100);
    // Day 3: no index bar, the security's own 0 %; its 2 % range becomes a lower shadow.
    EXPECT_FLOAT_EQ(b.open[3], 105);
    EXPECT_FLOAT_EQ(b.close[3], 105);
    EXPECT_FLOAT_EQ(b.high[3], 105);
    EXPECT_NEAR(b.low[3], 105 - 105 * 0.02F, 1e-3);
    // Day 4: +10 % against the index's 105 -> 110.
    EXPECT_NEAR(b.close[4], 105 * (1 + 0.1F - 5.0F / 105), 1e-3);
    EXPECT_FLOAT_EQ(b.open[4], b.close[3]);
    EXPECT_TRUE(ws.view.redrawFlag);
}

// Nothing is built for the index itself, nor for a template number above 200.
TEST_F(RelativeBarsTest, LeavesTheIndexAndHighTemplateNumbersAlone) {
    ws.securities.position = 0;
    BuildRelativeBars(cx);
    EXPECT_FLOAT_EQ(ws.bars.close[2], 11);
    EXPECT_FALSE(ws.view.redrawFlag);

    ws.securities.position = 1;
    ws.view.selectedScore = 201;
    BuildRelativeBars(cx);
    EXPECT_FLOAT_EQ(ws.bars.close[2], 11);
    EXPECT_FALSE(ws.view.redrawFlag);
}

}  // namespace
}  // namespace wex
