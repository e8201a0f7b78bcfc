#include "screening/verification_stats.h"

#include <gtest/gtest.h>

#include "screening/condition_fixture.h"

namespace wex {
namespace {

using test::ConditionTest;

struct OccurrenceCase {
    const char* why;
    HoldingOutcome outcome;  // close, average close, highest high, lowest low
    int32_t expectedProfit;
    int avgBin, highBin, lowBin;  // the bin each array counts
    int rangeFrom, rangeTo;       // rangeHist counts every bin in between
};

void ExpectOneOccurrence(const OccurrenceCase& c, StatBinWidth width) {
    SCOPED_TRACE(c.why);
    VerificationStats stats;
    EXPECT_EQ(RecordOccurrence(stats, c.outcome, c.expectedProfit, width), 1);
    for (int b = kStatExtraBin; b <= kLastStatBin; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(StatBin(stats.avgCloseHist, b), b == c.avgBin ? 1 : 0);
        EXPECT_EQ(StatBin(stats.maxHighHist, b), b == c.highBin ? 1 : 0);
        EXPECT_EQ(StatBin(stats.minLowHist, b), b == c.lowBin ? 1 : 0);
        const bool inRange = b >= c.rangeFrom && b <= c.rangeTo;
        EXPECT_EQ(StatBin(stats.rangeHist, b), inRange || b == kStatExtraBin ? 1 : 0);
    }
}

TEST(VerificationStatsTest, TwoPointBinsRoundHalvesToEvenAndClamp) {
    const OccurrenceCase cases[] = {
        // avg 3 % * 50/100 = 1.5 -> 2; high 5 % -> 2.5 -> 2; low -3 % -> -1.5 -> -2
        {"halves", {100, 103, 105, 97}, 0, 2, 2, -2, -2, 2},
        // avg 7 % -> 3.5 -> 4; high 7 % -> 3.5 -> 4; low -1 % -> -0.5 -> 0
        {"odd halves", {100, 107, 107, 99}, 0, 4, 4, 0, 0, 4},
        // avg 1 % -> 0.5 -> 0; low -5 % -> -2.5 -> -2
        {"half below one bin", {100, 101, 102, 95}, 0, 0, 1, -2, -2, 1},
        // high 7 % < E = 10 counts in bin 0, the range still reaches round(3.5) = 4
        {"below the expected profit", {100, 100, 107, 100}, 10, 0, 0, 0, 0, 4},
        // high 12 % >= 10 -> 6
        {"above the expected profit", {100, 100, 112, 100}, 10, 0, 6, 0, 0, 6},
        // high exactly 10 % is not smaller than E -> 5
        {"at the expected profit", {100, 100, 110, 100}, 10, 0, 5, 0, 0, 5},
        // a high 8 % below the close is also smaller than E in size -> 0; its bin -4 still
        // ends the range; low -10 % -> -5
        {"falling high", {100, 95, 92, 90}, 10, -2, 0, -5, -5, -4},
        // avg and high +150 % -> 75 -> 50; low -100 % -> -50
        {"clamped at both ends", {100, 250, 250, 0}, 0, 50, 50, -50, -50, 50},
        // in float (1.87 - 1.36) / 1.36 * 100 is 37.5 -> 38 -> 19; in double 37.4999989 -> 37
        // -> 18.5 -> 18
        {"float high", {1.36f, 1.36f, 1.87f, 1.36f}, 0, 0, 19, 0, 0, 19},
        // in float (0.81 - 1) * 50 / 1 is -9.5 -> -10; in double -9.4999999 -> -9. The low:
        // -19 % -> -9.5 -> -10
        {"float average", {1, 0.81f, 1, 0.81f}, 0, -10, 0, -10, -10, 0},
        // a zero close: infinite ratios clamp to 50, 0/0 counts as 0
        {"zero close", {0, 1, 1, 0}, 0, 50, 50, 0, 0, 50},
    };
    for (const auto& c : cases) ExpectOneOccurrence(c, StatBinWidth::TwoPoints);
}

TEST(VerificationStatsTest, OnePointBinsIgnoreTheExpectedProfit) {
    const OccurrenceCase cases[] = {
        // avg 2.5 % -> 2; high 3.5 % -> 4 (E = 10 not applied); low -1.5 % -> -2
        {"halves", {100, 102.5f, 103.5f, 98.5f}, 10, 2, 4, -2, -2, 4},
        // avg 60 % and high 70 % -> 50; low -60 % -> -50: the range covers every bin
        {"clamped at both ends", {100, 160, 170, 40}, 0, 50, 50, -50, -50, 50},
    };
    for (const auto& c : cases) ExpectOneOccurrence(c, StatBinWidth::OnePoint);
}

TEST(VerificationStatsTest, OccurrencesAccumulateAndCount) {
    VerificationStats stats;
    for (int32_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(RecordOccurrence(stats, {100, 104, 104, 98}, 0, StatBinWidth::TwoPoints), n);
    }
    EXPECT_EQ(OccurrenceCount(stats), 3);
    EXPECT_EQ(StatBin(stats.avgCloseHist, 2), 3);
    EXPECT_EQ(StatBin(stats.rangeHist, -1), 3);
    EXPECT_EQ(StatBin(stats.rangeHist, 2), 3);
    EXPECT_EQ(StatBin(stats.avgCloseHist, kStatExtraBin), 0);  // the yearly estimate is the run's
}

// avgCloseHist: bin -3 twice, -1 once, 0 once, 2 three times, 5 once; yearly 1234.
VerificationStats SummaryFixture() {
    VerificationStats stats;
    StatBin(stats.avgCloseHist, -3) = 2;
    StatBin(stats.avgCloseHist, -1) = 1;
    StatBin(stats.avgCloseHist, 0) = 1;
    StatBin(stats.avgCloseHist, 2) = 3;
    StatBin(stats.avgCloseHist, 5) = 1;
    StatBin(stats.avgCloseHist, kStatExtraBin) = 1234;
    StatBin(stats.maxHighHist, 1) = 1;
    StatBin(stats.maxHighHist, 0) = 1;
    StatBin(stats.maxHighHist, -1) = 1;
    return stats;
}

TEST(VerificationStatsTest, SummaryTruncatesPercentagesAndAverages) {
    const VerificationStats stats = SummaryFixture();
    const StatSummary s = SummarizeStatistics(stats, StatOption::AvgClose);
    EXPECT_EQ(s.total, 8);
    EXPECT_EQ(s.up, 4);
    EXPECT_EQ(s.upPct, 50);     // 4 / 0.08
    EXPECT_EQ(s.flatPct, 12);   // 1 / 0.08 = 12.5
    EXPECT_EQ(s.downPct, 37);   // 3 / 0.08 = 37.5
    EXPECT_EQ(s.avgProfit, 5);  // (3 * 4 + 10) / 4 = 5.5
    EXPECT_EQ(s.avgLoss, -4);   // (2 * -6 - 2) / 3 = -4.67, cut towards zero
    EXPECT_EQ(s.yearly, 1234);

    const StatSummary high = SummarizeStatistics(stats, StatOption::MaxHigh);
    EXPECT_EQ(high.upPct, 33);  // 1 / 0.03 = 33.3
    EXPECT_EQ(high.flatPct, 33);
    EXPECT_EQ(high.avgProfit, 2);
    EXPECT_EQ(high.avgLoss, -2);
    EXPECT_EQ(high.yearly, 1234);  // always the element of avgCloseHist
}

TEST_F(ConditionTest, SummaryTextTitleAndBody) {
    const auto& texts = ws.texts.dialogTexts;
    const VerificationStats stats = SummaryFixture();
    EXPECT_EQ(StatisticsSummaryText(texts, stats, StatOption::AvgClose),
              "共 出 现:8次\r上    涨:4次(50%)\r平均盈利:5%\r平    盘:1次(12%)\r"
              "下    跌:3次(37%)\r平均亏损:-4%\r每年出现:1234次");
    EXPECT_EQ(StatisticsSummaryTitle(texts, stats, StatOption::MaxHigh), "共 出 现:3次");
    EXPECT_EQ(StatisticsSummaryBody(texts, stats, StatOption::MaxHigh),
              "上    涨:1次(33%)\r\n平均盈利:2%\r\n平    盘:1次(33%)\r\n"
              "下    跌:1次(33%)\r\n平均亏损:-2%\r\n每年出现:1234次");
    EXPECT_EQ(StatisticsSummaryText(texts, stats, StatOption::Range), "结果见上图");
}

TEST_F(ConditionTest, EmptyStatisticsShowZeros) {
    const VerificationStats empty;
    EXPECT_EQ(SummarizeStatistics(empty, StatOption::MinLow).total, 0);
    EXPECT_EQ(StatisticsSummaryText(ws.texts.dialogTexts, empty, StatOption::MinLow),
              "共 出 现:0次\r上    涨:0次(0%)\r平均盈利:0%\r平    盘:0次(0%)\r"
              "下    跌:0次(0%)\r平均亏损:0%\r每年出现:0次");
}

}  // namespace
}  // namespace wex
