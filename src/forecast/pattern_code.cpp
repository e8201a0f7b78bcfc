/*
 * Turns a security's close and volume averages into the codes that name a pattern database file
 * and a record key, and fills a record with what the price did in the bars after a coded bar.
 * ComputePatternAverages must run over the bars first: it caches rolling extremes for the long and
 * short windows, so PatternCode can read a window's minimum and maximum at bar q instead of
 * scanning it. PatternFileName and PatternKey both run PatternCode and then NormalizeCode, and
 * differ only in the window length. SetOutcomeFields reads 20 bars after q, so the caller keeps q
 * at least that far from the last bar.
 */
#include "forecast/pattern_code.h"

#include <algorithm>
#include <cmath>

#include "core/numeric.h"
#include "core/settings.h"
#include "indicators/primitives.h"

namespace wex {

PatternParams PatternParamsOf(const StatParams& stat) {
    const auto& s = stat.values;
    PatternParams p;
    // longerAverage is taken as the larger of [1] and [2]; s[3] itself is never read.
    p.longWindow = s[0];
    p.priceAverage = s[1];
    p.volumeAverage = s[2];
    p.longerAverage = std::max(s[1], s[2]);
    p.shortWindow = s[4];
    p.startPosition = s[13];
    p.step = s[14];
    return p;
}

// Example with levels 6: value 5 between 0 and 10 scales to 3.0, giving level 4; value == lo gives
// 1, and value == hi scales to 6, giving 7, which the last line folds into 6. A level of 0 makes
// PatternCode reject the whole code.
int QuantizeLevel(float value, float lo, float hi, int levels) {
    const float range = hi - lo;
    if (static_cast<double>(range) < 0.0001) return 0;
    const float scaled = (value - lo) * static_cast<float>(levels) / range;
    int nearest = 0;
    // At and above 2^23 every float is a whole number, so the truncation below is only used where
    // a fraction can exist; ties go to even, e.g. 2.5 gives level 3 and 3.5 gives level 5.
    // Negative or huge values take RoundHalfEven.
    if (scaled >= 0.0F && scaled < 8388608.0F) {
        // Half to even without a library call: the fraction of a float this small is exact.
        nearest = static_cast<int>(scaled);
        const float fraction = scaled - static_cast<float>(nearest);
        if (fraction > 0.5F || (fraction == 0.5F && (nearest & 1) != 0)) ++nearest;
    } else {
        nearest = RoundHalfEven(scaled);
    }
    const int level = nearest + 1;
    return level == levels + 1 ? levels : level;
}

// Levels 1..2 count as low and 5..6 as high; a bar with either level at 3 or 4 is in no corner.
int StateClass(int priceLevel, int volumeLevel) {
    if (volumeLevel <= 2 && priceLevel <= 2) return 1;
    if (volumeLevel <= 2 && priceLevel >= 5) return 2;
    if (volumeLevel >= 5 && priceLevel <= 2) return 3;
    if (volumeLevel >= 5 && priceLevel >= 5) return 4;
    return 99;
}

void ComputePatternAverages(const BarSeries& bars, int firstBar, int lastBar,
                            const PatternParams& params, PatternAverages& out) {
    MovingAverage(bars.close, firstBar, lastBar, params.priceAverage, out.price);
    MovingAverage(bars.volume, firstBar, lastBar, params.volumeAverage, out.volume);
    // Example: firstBar 1 with averages of 10 and 5 bars gives 10. The 1 keeps definedFrom at
    // firstBar when both lengths are 0.
    out.definedFrom = firstBar + std::max({params.priceAverage, params.volumeAverage, 1}) - 1;
    out.definedTo = lastBar;
    const int windows[2] = {params.longWindow, params.shortWindow};
    for (size_t k = 0; k < 2; ++k) {
        PatternAverages::Extremes& e = out.extremes[k];
        e.window = 0;
        const int n = windows[k];
        // Over the defined averages only, where a rolling extreme is the window's extreme.
        if (n < 1 || out.definedFrom + n - 1 > lastBar) continue;
        RollingMin(out.definedFrom, lastBar, n, out.price, e.loP);
        RollingMax(out.definedFrom, lastBar, n, out.price, e.hiP);
        RollingMin(out.definedFrom, lastBar, n, out.volume, e.loV);
        RollingMax(out.definedFrom, lastBar, n, out.volume, e.hiV);
        e.window = n;
    }
}

std::string PatternCode(const PatternAverages& averages, int q, int n) {
    const float* p = averages.price.Bar0();
    const float* v = averages.volume.Bar0();
    const int from = q - n + 1;
    // A window reaching before the first bar (a short window longer than the long one) has
    // no code.
    if (n < 1 || from < 1 || q > BarSeries::kLastSlot) return {};
    float loP = 0.0F;
    float hiP = 0.0F;
    float loV = 0.0F;
    float hiV = 0.0F;
    const PatternAverages::Extremes* kept = nullptr;
    for (const auto& e : averages.extremes)
        if (e.window == n) kept = &e;
    // Cached extremes are used only when the whole window lies inside the defined bars; otherwise
    // the window is scanned directly.
    if (kept != nullptr && from >= averages.definedFrom && q <= averages.definedTo) {
        loP = kept->loP[q];
        hiP = kept->hiP[q];
        loV = kept->loV[q];
        hiV = kept->hiV[q];
    } else {
        const auto [loPIt, hiPIt] = std::minmax_element(p + from, p + q + 1);
        const auto [loVIt, hiVIt] = std::minmax_element(v + from, v + q + 1);
        loP = *loPIt;
        hiP = *hiPIt;
        loV = *loVIt;
        hiV = *hiVIt;
    }

    std::string code;
    int current = 0;
    // Walks back from q. Bar q always gives two digits; an older bar gives two only when its class
    // is a corner and differs from the last one written. Example: classes 1, 1, 99, 4 give four
    // digits. At most four bars are written, and bars past that are not checked for undefined
    // levels.
    for (int i = q; i >= from && code.size() < 8; --i) {
        const int lp = QuantizeLevel(p[i], loP, hiP, kQuickLevels);
        const int lv = QuantizeLevel(v[i], loV, hiV, kQuickLevels);
        if (lp == 0 || lv == 0) return {};
        const int cls = StateClass(lp, lv);
        if (i != q && (cls == current || cls == 99)) continue;
        code.push_back(static_cast<char>('0' + lp));
        code.push_back(static_cast<char>('0' + lv));
        current = cls;
    }
    return code;
}

std::string NormalizeCode(const std::string& code) {
    if (code.size() < 4) return {};
    std::string out = code;
    // Only the third and fourth digit pairs are folded; 3 and 4 stay as they are. A code of two
    // digits (only bar q written) is rejected, so that bar gets no file.
    if (out.size() == 8 || out.size() == 6) {
        for (size_t k = 4; k < out.size(); ++k) {
            if (out[k] >= '5')
                out[k] = '6';
            else if (out[k] <= '2')
                out[k] = '1';
        }
    }
    return out;
}

std::string PatternFileName(const PatternAverages& averages, int q, const PatternParams& params) {
    const std::string code = NormalizeCode(PatternCode(averages, q, params.longWindow));
    return code.empty() ? code : code + ".DAT";
}

void SetKeyFields(const std::string& normalisedCode, PatternRecord& record) {
    // The sixteen nines keep every read below in range. Example: "6135" becomes 61, 13, 35, 59,
    // 99, 99, 99 in fields 3..9.
    const std::string text = normalisedCode + "9999999999999999";
    record.Field(2) = 0.0F;
    for (int k = 1; k <= 7; ++k) {
        const auto at = static_cast<size_t>(k - 1);
        const int value = (text[at] - '0') * 10 + (text[at + 1] - '0');
        record.Field(2 + k) = static_cast<float>(value);
    }
    record.Field(10) = 0.0F;
}

bool PatternKey(const PatternAverages& averages, int q, const PatternParams& params,
                PatternRecord& record) {
    const std::string code = NormalizeCode(PatternCode(averages, q, params.shortWindow));
    if (code.empty()) return false;
    SetKeyFields(code, record);
    return true;
}

int ChangeBucket(float before, float after) {
    // The +4 shift makes bucket b stand for b - 4 percent. Example: 10 to 10.2 is 2 %, giving 6.0
    // and bucket 6. A NaN from 0/0 gives bucket 0.
    const float percent = (after - before) / before * 100.0F + 4.0F;
    if (std::isnan(percent) || percent <= -0.5F) return 0;
    if (percent >= 9.5F) return 9;
    return std::clamp(RoundHalfEven(percent), 0, 9);
}

void SetOutcomeFields(const BarSeries& bars, int q, PatternRecord& record) {
    const float base = bars.close[q];
    auto relative = [base](float price) { return std::clamp((price - base) / base, -1.0F, 1.0F); };
    for (int i = 1; i <= kQuickHorizon; ++i) {
        record.Field(10 + i) = relative(bars.open[q + i]);
        record.Field(30 + i) = relative(bars.close[q + i]);
        record.Field(50 + i) = relative(bars.high[q + i]);
        record.Field(70 + i) = relative(bars.low[q + i]);
    }
    // Fields 91..140 hold five days of ten buckets each, one set per day. Example: day 2 in bucket
    // 6 sets field 90 + 10 + 7 = 107. Day 1 compares bar q+1 with bar q itself.
    for (int n = 91; n <= kRecordFields; ++n) record.Field(n) = 0.0F;
    for (int d = 1; d <= kChangeDays; ++d) {
        const int b = ChangeBucket(bars.close[q + d - 1], bars.close[q + d]);
        record.Field(90 + 10 * (d - 1) + b + 1) = 1.0F;
    }
}

}  // namespace wex
