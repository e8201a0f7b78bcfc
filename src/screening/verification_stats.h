#pragma once
// The verification histograms: filling them one occurrence at a time, and the summary the result
// tab shows beside the picture.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screening/condition_set.h"

namespace wex {

// Entries of the condition dialog's texts (section 212) used by the summary.
namespace stat_text {
inline constexpr int kRunning = 70;     // "　正运行:", the progress text
inline constexpr int kFound = 71;       // "　　　已找到:"
inline constexpr int kTotal = 90;       // "共 出 现:"
inline constexpr int kUp = 91;          // "上    涨:"
inline constexpr int kAvgProfit = 92;   // "平均盈利:"
inline constexpr int kFlat = 93;        // "平    盘:"
inline constexpr int kDown = 94;        // "下    跌:"
inline constexpr int kAvgLoss = 95;     // "平均亏损:"
inline constexpr int kYearly = 96;      // "每年出现:"
inline constexpr int kTimes = 97;       // "次"
inline constexpr int kSeePicture = 98;  // "结果见上图", the text of the cumulative option
inline constexpr int kAxisTitle = 99;   // "收益率"
}  // namespace stat_text

using StatHistogram = std::array<int32_t, kStatBins>;

// The options of the result tab, in the order of the arrays.
enum class StatOption { AvgClose = 0, MaxHigh = 1, MinLow = 2, Range = 3 };

inline constexpr int kFirstStatBin = -50;
inline constexpr int kLastStatBin = 50;
inline constexpr int kStatExtraBin = -51;  // yearly estimate / occurrence count

// Element `bin` (-51..50) of a histogram.
inline int32_t& StatBin(StatHistogram& h, int bin) {
    return h[static_cast<size_t>(bin + 51)];
}
inline int32_t StatBin(const StatHistogram& h, int bin) {
    return h[static_cast<size_t>(bin + 51)];
}

const StatHistogram& StatArray(const VerificationStats& stats, StatOption option);

// Verification counts 2-point bins and applies the expected profit to the highest high; the
// short-term trend run counts 1-point bins without it.
enum class StatBinWidth { TwoPoints, OnePoint };

// What the holding period after an occurrence bar did: its close, and over the following bars
// the average close, the highest high and the lowest low.
struct HoldingOutcome {
    float close = 0;
    float avgClose = 0;
    float highestHigh = 0;
    float lowestLow = 0;
};

// Counts one occurrence into the four arrays and returns the occurrence count it reached (the
// run stops at its limit). A zero close makes the ratios infinite: they clamp into the end bins.
int32_t RecordOccurrence(VerificationStats& stats, const HoldingOutcome& outcome,
                         int32_t expectedProfit, StatBinWidth width);

inline int32_t OccurrenceCount(const VerificationStats& stats) {
    return StatBin(stats.rangeHist, kStatExtraBin);
}

// The summary numbers of one non-cumulative array.
struct StatSummary {
    int32_t total = 0, up = 0, flat = 0, down = 0;
    int32_t upPct = 0, flatPct = 0, downPct = 0;
    int32_t avgProfit = 0, avgLoss = 0;  // percent; bins are 2 points wide
    int32_t yearly = 0;                  // element -51 of avgCloseHist, whatever the array
};
StatSummary SummarizeStatistics(const VerificationStats& stats, StatOption option);

// The seven summary lines ("共 出 现:" .. "每年出现:"), numbers without leading blanks.
std::vector<std::string> StatisticsSummaryLines(const std::vector<std::string>& dialogTexts,
                                                const StatSummary& summary);
// The text beside the picture: the lines separated by CR; for the cumulative array only
// "结果见上图".
std::string StatisticsSummaryText(const std::vector<std::string>& dialogTexts,
                                  const VerificationStats& stats, StatOption option);
// The first line kept as the set description's title, and the other lines joined with CR LF.
std::string StatisticsSummaryTitle(const std::vector<std::string>& dialogTexts,
                                   const VerificationStats& stats, StatOption option);
std::string StatisticsSummaryBody(const std::vector<std::string>& dialogTexts,
                                  const VerificationStats& stats, StatOption option);

}  // namespace wex
