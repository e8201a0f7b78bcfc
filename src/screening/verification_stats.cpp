/*
 * Fills and summarizes the verification histograms. RecordOccurrence turns an occurrence's average
 * close, highest high and lowest low into percent bins relative to its close, clamped to -50..50.
 * It then counts every bin from the low through the high in the range histogram, whose element -51
 * holds the occurrence count. SummarizeStatistics reduces one histogram to up, flat and down
 * counts with percentages and average profit and loss, and the text functions format that summary
 * with the dialog texts.
 */
#include "screening/verification_stats.h"

#include <algorithm>
#include <cstdlib>

#include "core/numeric.h"

namespace wex {

namespace {

int ClampBin(int64_t b) {
    // Example: 73 becomes 50 and -80 becomes -50; the extra bin -51 is never a result.
    return static_cast<int>(std::clamp<int64_t>(b, kFirstStatBin, kLastStatBin));
}

// Percent of the close, in float as the holding series are.
float PercentOf(float value, float close) {
    return (value - close) / close * 100.0f;
}

}  // namespace

const StatHistogram& StatArray(const VerificationStats& stats, StatOption option) {
    // Range, or any other value, falls through to the range histogram.
    switch (option) {
        case StatOption::AvgClose:
            return stats.avgCloseHist;
        case StatOption::MaxHigh:
            return stats.maxHighHist;
        case StatOption::MinLow:
            return stats.minLowHist;
        case StatOption::Range:
            break;
    }
    return stats.rangeHist;
}

int32_t RecordOccurrence(VerificationStats& stats, const HoldingOutcome& o, int32_t expectedProfit,
                         StatBinWidth width) {
    const float close = o.close;
    int lowBin = 0;
    int highBin = 0;
    if (width == StatBinWidth::TwoPoints) {
        // Halving folded into the factor: 50 rather than 100, then one rounding.
        const float avgHalf = (o.avgClose - close) * 50.0f / close;
        ++StatBin(stats.avgCloseHist, ClampBin(RoundHalfEven(avgHalf)));
        // High and low are rounded to whole percent first, then halved and rounded again.
        const int64_t h = RoundHalfEven(PercentOf(o.highestHigh, close));
        // Example: close 10 and high 11.3 give 13 %, so h is 13, halved to 6.5 and rounded to bin
        // 6.
        highBin = ClampBin(RoundHalfEven(static_cast<double>(h) / 2.0));
        // A move smaller than the expected profit, either way, is no profit.
        ++StatBin(stats.maxHighHist, std::llabs(h) < expectedProfit ? 0 : highBin);
        const int64_t l = RoundHalfEven(PercentOf(o.lowestLow, close));
        lowBin = ClampBin(RoundHalfEven(static_cast<double>(l) / 2.0));
        ++StatBin(stats.minLowHist, lowBin);
    } else {
        ++StatBin(stats.avgCloseHist, ClampBin(RoundHalfEven(PercentOf(o.avgClose, close))));
        highBin = ClampBin(RoundHalfEven(PercentOf(o.highestHigh, close)));
        ++StatBin(stats.maxHighHist, highBin);
        lowBin = ClampBin(RoundHalfEven(PercentOf(o.lowestLow, close)));
        ++StatBin(stats.minLowHist, lowBin);
    }
    // Example: lowBin -2 and highBin 3 add one to each of the six bins -2..3.
    for (int b = lowBin; b <= highBin; ++b) ++StatBin(stats.rangeHist, b);
    // The extra bin of the range histogram is the occurrence count, returned after its increment.
    return ++StatBin(stats.rangeHist, kStatExtraBin);
}

StatSummary SummarizeStatistics(const VerificationStats& stats, StatOption option) {
    const StatHistogram& h = StatArray(stats, option);
    StatSummary s;
    int64_t profitSum = 0;
    int64_t lossSum = 0;
    int64_t up = 0;
    int64_t down = 0;
    // Only bins -50..50 are summed, so the extra bin -51 is left out.
    for (int b = kFirstStatBin; b <= kLastStatBin; ++b) {
        const int64_t n = StatBin(h, b);
        if (b < 0) {
            down += n;
            // Each bin is 2 points wide: bin -3 holding 4 occurrences adds -24 to the loss sum.
            lossSum += 2LL * b * n;
        } else if (b > 0) {
            up += n;
            profitSum += 2LL * b * n;
        }
    }
    s.up = static_cast<int32_t>(up);
    s.down = static_cast<int32_t>(down);
    s.flat = StatBin(h, 0);
    const int64_t total = up + down + s.flat;
    s.total = static_cast<int32_t>(total);
    // The percentage divides by total / 100 as a fraction, so it is truncated after that division.
    auto pct = [&](int64_t x) {
        // Example: up 2 of total 3 gives 2 / 0.03 = 66.67, truncated to 66; an empty histogram
        // gives 0.
        return total == 0 ? 0 : Fix(static_cast<double>(x) / (static_cast<double>(total) / 100.0));
    };
    s.upPct = pct(up);
    s.flatPct = pct(s.flat);
    s.downPct = pct(down);
    // Example: a profit sum of 24 over 4 up occurrences gives an average profit of 6.
    s.avgProfit = up == 0 ? 0 : Fix(static_cast<double>(profitSum) / static_cast<double>(up));
    s.avgLoss = down == 0 ? 0 : Fix(static_cast<double>(lossSum) / static_cast<double>(down));
    s.yearly = StatBin(stats.avgCloseHist, kStatExtraBin);
    return s;
}

std::vector<std::string> StatisticsSummaryLines(const std::vector<std::string>& texts,
                                                const StatSummary& s) {
    auto text = [&](int n) -> std::string {
        // A missing text entry gives an empty string, so a short table still yields seven lines.
        return n < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(n)] : std::string();
    };
    const std::string times = text(stat_text::kTimes);
    auto count = [&](int label, int32_t n, int32_t pct) {
        // Example: label, "12", the times text, then "(40%)".
        return text(label) + std::to_string(n) + times + "(" + std::to_string(pct) + "%)";
    };
    return {
        text(stat_text::kTotal) + std::to_string(s.total) + times,
        count(stat_text::kUp, s.up, s.upPct),
        text(stat_text::kAvgProfit) + std::to_string(s.avgProfit) + "%",
        count(stat_text::kFlat, s.flat, s.flatPct),
        count(stat_text::kDown, s.down, s.downPct),
        text(stat_text::kAvgLoss) + std::to_string(s.avgLoss) + "%",
        text(stat_text::kYearly) + std::to_string(s.yearly) + times,
    };
}

namespace {

std::string Join(const std::vector<std::string>& lines, size_t from, const char* separator) {
    std::string out;
    for (size_t i = from; i < lines.size(); ++i) {
        // The separator goes only between lines, never after the last.
        if (i > from) out += separator;
        out += lines[i];
    }
    return out;
}

}  // namespace

std::string StatisticsSummaryText(const std::vector<std::string>& texts,
                                  const VerificationStats& stats, StatOption option) {
    if (option == StatOption::Range) {
        // The range option shows only the see-picture text, or nothing when the table lacks it.
        return stat_text::kSeePicture < static_cast<int>(texts.size())
                   ? texts[stat_text::kSeePicture]
                   : std::string();
    }
    return Join(StatisticsSummaryLines(texts, SummarizeStatistics(stats, option)), 0, "\r");
}

std::string StatisticsSummaryTitle(const std::vector<std::string>& texts,
                                   const VerificationStats& stats, StatOption option) {
    // The seven lines are always present, so front() is the total line.
    return StatisticsSummaryLines(texts, SummarizeStatistics(stats, option)).front();
}

std::string StatisticsSummaryBody(const std::vector<std::string>& texts,
                                  const VerificationStats& stats, StatOption option) {
    // The body starts after the total line and uses CR LF, unlike the CR of the text beside the
    // picture.
    return Join(StatisticsSummaryLines(texts, SummarizeStatistics(stats, option)), 1, "\r\n");
}

}  // namespace wex
