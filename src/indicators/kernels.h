#pragma once
// Inner loops shared by the calculators. Each gives the same bits as the plain loop it replaces.
#include <algorithm>
#include <cstdint>

#include "core/indicator_state.h"
#include "core/view_state.h"

namespace wex::kernels {

inline constexpr int kSeriesFirst = BarSeries::kFirstSlot;
inline constexpr int kSeriesLast = BarSeries::kLastSlot;

// Periods are cut to 1..kMaxPeriod before any bar arithmetic: a zero or negative period would
// read before the series, a huge one would overflow the bar numbers.
inline constexpr int kMaxPeriod = 100000;
inline int Period(int p) {
    return std::clamp(p, 1, kMaxPeriod);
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

// The result fields, in the lines and in the view.
void SetResult(IndicatorLines& lines, ViewState& view, int lineCount, int firstValid,
               int styleCode);

// out[j] = 0 + v[j-n+1] + ... + v[j], added in that order, for j = from..to (from-n+1 >= the
// first readable index). Windows are summed side by side, each in its own order.
void WindowSums(const float* v, int from, int to, int n, float* out);

// True when every value of v[from..to] is finite, below 1e32 in size and not -0: then the
// largest or smallest value of a window has one bit pattern whichever equal entry is picked,
// and any grouping of the comparisons gives it.
bool OrdinaryValues(const float* v, int from, int to);

// out[i] = value found by the window search (WindowMax / WindowMin) over src[i-n+1..i], for
// i = from+n-1..to; out[from..from+n-2] are overwritten with partial results. Exact for any data:
// a linear pass on ordinary values, the plain search otherwise. out must not be src.
void SlidingMaxValues(const float* src, int from, int to, int n, float* out);
void SlidingMinValues(const float* src, int from, int to, int n, float* out);

}  // namespace wex::kernels
