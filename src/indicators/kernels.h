#pragma once
// Inner loops shared by the calculators. Each gives the same bits as the plain loop it replaces.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "session/indicator_state.h"

namespace wex::kernels {

inline constexpr int kSeriesFirst = BarSeries::kFirstSlot;
inline constexpr int kSeriesLast = BarSeries::kLastSlot;

// Periods are cut to 1..kMaxPeriod before any bar arithmetic: a zero or negative period would
// read before the series, a huge one would overflow the bar numbers.
inline constexpr int kMaxPeriod = 100000;
inline int Period(int p) {
    return std::clamp(p, 1, kMaxPeriod);
}

// Float forms of the decimal thresholds, exact for every float x, as no float lies between
// the decimal and its nearest float:
// - 0.001F lies just above 0.001: x > 0.001 is x >= kThousandth; x <= 0.001 is x < kThousandth.
// - 0.01F lies just below 0.01: x > 0.01 is x > kHundredth.
// - 0.0001F lies just below 0.0001: x > 0.0001 is x > kTenThousandth; the same for <=.
// - 0.2F lies just above 0.2: x >= 0.2 is x >= kFifth; x < 0.2 is x < kFifth.
inline constexpr float kThousandth = 0.001F;
inline constexpr float kHundredth = 0.01F;
inline constexpr float kTenThousandth = 0.0001F;
inline constexpr float kFifth = 0.2F;

// cond ? a : b, with both sides computed: a plain ?: lets the compiler move the unused side
// into a branch, which stops the loop from being vectorized.
inline float Select(bool cond, float a, float b) {
    const uint32_t mask = cond ? 0xFFFFFFFFU : 0U;
    return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & mask) |
                                (std::bit_cast<uint32_t>(b) & ~mask));
}

// Calculation range inside the series: first at least bar 1 (the spare slots below it are never
// written), last at most the last slot. last < first stays an empty range.
inline void ClipRange(int& first, int& last) {
    first = std::clamp(first, 1, kSeriesLast);
    last = std::min(last, kSeriesLast);
}

// a[from..to] = value, cut to the series.
void Fill(FloatSeries& a, int from, int to, float value);
inline void FillNoValue(FloatSeries& a, int from, int to) {
    Fill(a, from, to, NoValue);
}

// The result fields of the lines.
void SetResult(IndicatorLines& lines, int lineCount, int firstValid, int styleCode);

// One MovingAverage call taken apart, so that a calculator can run several side by side and
// let their running sums overlap in time; each gives the bits of its own call. All inline, so
// that the state stays in registers.
//   RunningMean m(src, first, last, n, dst);
//   for (int j = m.top - 1; j >= m.low; --j) m.Step(j);
//   m.FillLeading();
class RunningMean {
  public:
    RunningMean(const FloatSeries& src, int first, int last, int n, FloatSeries& dst)
        : src_(src.Bar0()),
          dst_(dst.Bar0()),
          dstSeries_(dst),
          first_(std::max(first, kSeriesFirst)),
          n_(n) {
        last = std::min(last, kSeriesLast);
        top = last;
        low = last + 1;  // nothing to step
        if (n < 1 || last - first_ + 1 < n) return;
        count_ = static_cast<float>(n);
        for (int k = last; k >= last - n + 1; --k) sum_ += src_[k];
        outgoing_ = src_[last];
        dst_[last] = sum_ / count_;
        low = first_ + n - 1;
    }
    // Bar j's mean, after bar j+1's (j from top-1 down to low).
    void Step(int j) {
        const float current = src_[j];  // dst may be src: read before it is overwritten
        sum_ = sum_ - outgoing_ + src_[j - n_ + 1];
        dst_[j] = sum_ / count_;
        outgoing_ = current;
    }
    // NoValue over first..first+n-2.
    void FillLeading() {
        if (n_ < 1) return;
        const int64_t end = static_cast<int64_t>(first_) + n_ - 2;
        FillNoValue(dstSeries_, first_, static_cast<int>(std::min<int64_t>(end, kSeriesLast)));
    }

    int top = 0;  // the last bar; its mean is set by the constructor
    int low = 0;  // the first bar with a mean; low > top - 1 when nothing is left to step

  private:
    const float* src_;
    float* dst_;
    FloatSeries& dstSeries_;
    int first_;
    int n_;
    float count_ = 1.0F;
    float sum_ = 0.0F;
    float outgoing_ = 0.0F;
};

// Steps running means of the same last bar together, each down to its own low bar.
template <typename... Means>
void StepTogether(Means&... means) {
    const int top = std::max({means.top...});
    const int low = std::min({means.low...});
    for (int j = top - 1; j >= low; --j) {
        ((j >= means.low ? means.Step(j) : void()), ...);
    }
    (means.FillLeading(), ...);
}

// line[j] = ratio(j) for j = from..to, except where keep(j) fails: there line[j] repeats the
// value before it (seed before `from`), as the calculators carry a value over a flat window.
// The ratios go in one pass; the bars are only walked again when something was carried.
template <typename Ratio, typename Keep>
void RatioCarried(float* line, int from, int to, float seed, Ratio ratio, Keep keep) {
    int carried = 0;
    for (int j = from; j <= to; ++j) {
        line[j] = ratio(j);
        carried += keep(j) ? 0 : 1;
    }
    if (carried == 0) return;
    float value = seed;
    for (int j = from; j <= to; ++j) {
        value = keep(j) ? line[j] : value;
        line[j] = value;
    }
}

// out[j] = 0 + v[j-n+1] + ... + v[j], added in that order, for j = from..to (from-n+1 >= the
// first readable index). Windows are summed side by side, each in its own order.
void WindowSums(const float* v, int from, int to, int n, float* out);

// True when every value of v[from..to] is finite, below 1e32 in size and not -0: then the
// largest or smallest value of a window has one bit pattern whichever equal entry is picked,
// and any grouping of the comparisons gives it.
bool OrdinaryValues(const float* v, int from, int to);

// out[i] = value found by the window search (WindowMax / WindowMin) over src[i-n+1..i], for
// i = from+n-1..to; out[from..from+n-2] may be overwritten. Exact for any data:
// a linear pass on ordinary values, the plain search otherwise. out must not be src.
void SlidingMaxValues(const float* src, int from, int to, int n, float* out);
void SlidingMinValues(const float* src, int from, int to, int n, float* out);

}  // namespace wex::kernels
