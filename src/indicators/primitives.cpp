/*
 * Window, sort and statistics helpers for the calculators. MovingAverage drives a RunningMean
 * backwards from last. RollingMax and RollingMin fill each bar with its window's extreme, using a
 * linear sliding pass on ordinary values and a backward search otherwise, and note the searches
 * they make in a WindowTrace. The ViewState forms pass that trace through ApplyWindowTrace, so the
 * view's window fields end as the last noted search left them. Standardize and Correlation rewrite
 * the caller's arrays in place.
 */
#include "indicators/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "indicators/kernels.h"

namespace wex {

using kernels::kSeriesFirst;
using kernels::kSeriesLast;

void MovingAverage(const FloatSeries& src, int first, int last, int n, FloatSeries& dst) {
    kernels::RunningMean mean(src, first, last, n, dst);
    // Each mean comes from the next bar's sum by dropping that bar and adding the one entering at
    // the old end. With fewer than n bars in range, low exceeds top-1 and nothing steps.
    for (int j = mean.top - 1; j >= mean.low; --j) mean.Step(j);
    // Runs after the walk: first 1 and n 5 make bars 1..4 NoValue.
    mean.FillLeading();
}

void ApplyWindowTrace(const WindowTrace& trace, ViewState& view) {
    // A trace with no search leaves the view untouched. The indices are copied only when recorded,
    // so a max search keeps the view's min index.
    if (!trace.searched) return;
    view.winFirst = trace.first;
    view.winLast = trace.last;
    view.winEmpty = trace.empty;
    if (trace.hasMax) view.winMaxIndex = trace.maxIndex;
    if (trace.hasMin) view.winMinIndex = trace.minIndex;
}

void WindowMax(ViewState& view, const float* series) {
    WindowTrace trace;
    detail::NoteMax(trace, view.winFirst, view.winLast,
                    WindowMax(series, view.winFirst, view.winLast));
    ApplyWindowTrace(trace, view);
}

void WindowMin(ViewState& view, const float* series) {
    WindowTrace trace;
    detail::NoteMin(trace, view.winFirst, view.winLast,
                    WindowMin(series, view.winFirst, view.winLast));
    ApplyWindowTrace(trace, view);
}

void WindowMax(ViewState& view, const FloatSeries& series) {
    WindowTrace trace;
    WindowMax(trace, series, view.winFirst, view.winLast);
    ApplyWindowTrace(trace, view);
}

void WindowMin(ViewState& view, const FloatSeries& series) {
    WindowTrace trace;
    WindowMin(trace, series, view.winFirst, view.winLast);
    ApplyWindowTrace(trace, view);
}

namespace {

// The rolling extreme as the program computes it, from the end backwards: the entering bar
// wins when strictly better; a leaving extreme makes the window be searched again.
template <bool kMax>
void RollingPlain(WindowTrace& trace, int first, int last, int n, const float* s, float* d) {
    auto search = [&](int from, int to) {
        // Never empty here: from <= to.
        if constexpr (kMax) {
            return *detail::NoteMax(trace, from, to, WindowMax(s, from, to));
        } else {
            return *detail::NoteMin(trace, from, to, WindowMin(s, from, to));
        }
    };
    int best = search(std::max(first, last - n + 1), last);
    d[last] = s[best];
    // Going backwards, window i is i-n+1..i: bar i-n+1 enters and bar i+1 leaves.
    for (int i = last - 1; i >= first + n - 1; --i) {
        d[i] = d[i + 1];
        const int entering = i - n + 1;
        // Only a strictly better bar wins, so on a tie the later bar stays best, and a new search
        // is needed only when the best bar leaves. Example with n 3 and bars 1..4 = 4, 9, 3, 6:
        // window 2..4 gives 9 at bar 2; at i 3, bar 1 (4) does not win and bar 4 was not best, so
        // d[3] stays 9.
        const bool better = kMax ? s[entering] > s[best] : s[entering] < s[best];
        if (better) {
            best = entering;
            d[i] = s[entering];
        } else if (best == i + 1) {
            best = search(entering, i);
            d[i] = s[best];
        }
    }
}

template <bool kMax>
void Rolling(WindowTrace& trace, int first, int last, int n, const FloatSeries& src,
             FloatSeries& dst) {
    if (n < 1) return;
    first = std::max(first, kSeriesFirst);
    last = std::min(last, kSeriesLast);
    if (last < first) return;
    const float* s = src.Bar0();
    float* d = dst.Bar0();
    if (n == 1) {
        RollingPlain<kMax>(trace, first, last, n, s, d);
        return;
    }
    // The leading bars' window is searched last, so it also leaves the window fields as the
    // plain computation does.
    const int lead = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(first) + n - 2, last));
    if (last - first + 1 > n) {
        if (kernels::OrdinaryValues(s, first, last)) {
            // Same values as the plain computation: every window's extreme has one bit pattern.
            if constexpr (kMax) {
                kernels::SlidingMaxValues(s, first, last, n, d);
            } else {
                kernels::SlidingMinValues(s, first, last, n, d);
            }
        } else {
            RollingPlain<kMax>(trace, first, last, n, s, d);
        }
    }
    // The first full window, cut to last when the range is shorter than n.
    const int to = std::min(lead + 1, last);
    int best = 0;
    if constexpr (kMax) {
        best = *detail::NoteMax(trace, first, to, WindowMax(s, first, to));
    } else {
        best = *detail::NoteMin(trace, first, to, WindowMin(s, first, to));
    }
    const float value = s[best];
    // Leading bars take the first full window's extreme instead of NoValue, overwriting whatever
    // the sliding pass left there. Example with first 1, n 5, last 20: bars 1..4 take the extreme
    // of bars 1..5. With last 3, all three bars take the extreme of bars 1..3.
    for (int i = first; i <= lead; ++i) d[i] = value;
    // With exactly n bars no pass above ran, and last is that first window's end.
    if (last - first + 1 == n) d[last] = value;
}

}  // namespace

void RollingMax(int first, int last, int n, const FloatSeries& src, FloatSeries& dst,
                WindowTrace* trace) {
    WindowTrace unused;
    Rolling<true>(trace != nullptr ? *trace : unused, first, last, n, src, dst);
}

void RollingMin(int first, int last, int n, const FloatSeries& src, FloatSeries& dst,
                WindowTrace* trace) {
    WindowTrace unused;
    Rolling<false>(trace != nullptr ? *trace : unused, first, last, n, src, dst);
}

void RollingMax(ViewState& view, int first, int last, int n, const FloatSeries& src,
                FloatSeries& dst) {
    WindowTrace trace;
    RollingMax(first, last, n, src, dst, &trace);
    ApplyWindowTrace(trace, view);
}

void RollingMin(ViewState& view, int first, int last, int n, const FloatSeries& src,
                FloatSeries& dst) {
    WindowTrace trace;
    RollingMin(first, last, n, src, dst, &trace);
    ApplyWindowTrace(trace, view);
}

namespace {

// Without NaNs and -0, equal values have equal bits, so any ascending sort gives the exchange
// sort's result.
bool SortsPlainly(const float* a, int first, int last) {
    int bad = 0;
    for (int i = first; i <= last; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &a[i], sizeof bits);
        bad |= static_cast<int>(std::isnan(a[i])) | static_cast<int>(bits == 0x80000000U);
    }
    return bad == 0;
}

}  // namespace

void SortAscending(float* array, int first, int last) {
    if (last <= first) return;
    if (SortsPlainly(array, first, last)) {
        std::sort(array + first, array + last + 1);
        return;
    }
    // A swap needs array[i] > array[j], which is false whenever either is NaN, so NaNs are never
    // moved.
    for (int i = first; i <= last; ++i) {
        for (int j = i + 1; j <= last; ++j) {
            if (array[i] > array[j]) std::swap(array[i], array[j]);
        }
    }
}

void Standardize(float* array, int first, int last) {
    if (last < first) return;
    const auto count = static_cast<float>(last - first + 1);
    float sum = 0.0F;
    for (int i = first; i <= last; ++i) sum += array[i];
    const float mean = sum / count;
    float squares = 0.0F;
    for (int i = first; i <= last; ++i) {
        array[i] = array[i] - mean;
        squares += array[i] * array[i];
    }
    const float meanSquare = squares / count;
    // A near-constant array (mean square at most 0.0001) becomes all zeros. Example 1, 2, 3: mean
    // 2, mean square 2/3, deviation about 0.8165, giving about -1.2247, 0, 1.2247.
    if (meanSquare > kernels::kTenThousandth) {
        const float deviation = std::sqrt(meanSquare);
        for (int i = first; i <= last; ++i) array[i] = array[i] / deviation;
    } else {
        for (int i = first; i <= last; ++i) array[i] = 0.0F;
    }
}

float Correlation(float* x, float* y, int first, int last) {
    if (last < first) return 0.0F;
    // Both arrays are overwritten with their standardized values.
    Standardize(x, first, last);
    Standardize(y, first, last);
    float sum = 0.0F;
    for (int i = first; i <= last; ++i) sum += x[i] * y[i];
    // The mean product of standardized values. x = 1, 2, 3 with y = 2, 4, 6 gives (1.5+0+1.5)/3,
    // about 1; a near-constant side gives 0.
    return sum / static_cast<float>(last - first + 1);
}

}  // namespace wex
