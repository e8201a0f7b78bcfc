#pragma once
// Numeric primitives shared by the whole program: moving average, window and rolling extremes,
// sorting, standardization and correlation.
//
// Arithmetic rule of every calculator: 32-bit floats, one rounding per operation, in the order
// written (x * 100 / y is (x * 100) / y); sums start from 0 and add in the stated order. Decimal
// constants used in arithmetic are 32-bit floats (0.1F); thresholds are decided exactly against
// the decimal (x > 0.001 holds for 0.001F, which lies above 0.001).
#include <algorithm>
#include <optional>

#include "core/view_state.h"
#include "session/indicator_state.h"

namespace wex {

// dst[i] = mean of src[i-n+1..i] for i = first+n-1..last; dst[first..first+n-2] = NoValue.
// A range shorter than n computes nothing but still gets the NoValue fill. dst may be src.
// The running sum goes from last downwards, as the program always did, so results match to
// the bit. n below 1 does nothing; fills stop at the end of the series.
void MovingAverage(const FloatSeries& src, int first, int last, int n, FloatSeries& dst);

namespace detail {

inline int ScanMax(const float* s, int from, int to) {
    float best = s[from];
    int index = from;
    for (int i = from + 1; i <= to; ++i) {
        if (s[i] > best && s[i] < 1e32F) {
            best = s[i];
            index = i;
        }
    }
    return index;
}

inline int ScanMin(const float* s, int from, int to) {
    float best = s[from];
    int index = from;
    for (int i = from + 1; i <= to; ++i) {
        if (s[i] < best) {
            best = s[i];
            index = i;
        }
    }
    return index;
}

inline void NoteWindow(WindowTrace& trace, int from, int to, bool empty) {
    trace.searched = true;
    trace.first = from;
    trace.last = to;
    trace.empty = empty;
}

inline std::optional<int> NoteMax(WindowTrace& trace, int from, int to, std::optional<int> found) {
    NoteWindow(trace, from, to, !found);
    if (found) {
        trace.hasMax = true;
        trace.maxIndex = *found;
    }
    return found;
}

inline std::optional<int> NoteMin(WindowTrace& trace, int from, int to, std::optional<int> found) {
    NoteWindow(trace, from, to, !found);
    if (found) {
        trace.hasMin = true;
        trace.minIndex = *found;
    }
    return found;
}

}  // namespace detail

// The window searches are inline: a calculator may make one every few bars, and an optional
// returned from another unit costs more than the search of a short window.

// Earliest bar of the largest value in series[from..to]; none when the window is empty
// (to < from). Values of 1e32 or more never win, except the window's first bar, which is the
// unchecked start value. series is indexed by bar number (series[k] is bar k); the caller keeps
// the window inside it.
inline std::optional<int> WindowMax(const float* series, int from, int to) {
    if (to < from) return std::nullopt;
    return detail::ScanMax(series, from, to);
}
// Earliest bar of the smallest value. No NoValue test.
inline std::optional<int> WindowMin(const float* series, int from, int to) {
    if (to < from) return std::nullopt;
    return detail::ScanMin(series, from, to);
}
// The same on a bar series; a window reaching outside the series is cut to it.
inline std::optional<int> WindowMax(const FloatSeries& series, int from, int to) {
    return WindowMax(series.Bar0(), std::max(from, BarSeries::kFirstSlot),
                     std::min(to, BarSeries::kLastSlot));
}
inline std::optional<int> WindowMin(const FloatSeries& series, int from, int to) {
    return WindowMin(series.Bar0(), std::max(from, BarSeries::kFirstSlot),
                     std::min(to, BarSeries::kLastSlot));
}

// The searches as the view knows them: window view.winFirst..winLast -> view.winMaxIndex or
// winMinIndex. An empty window sets winEmpty and leaves the index as it was.
void WindowMax(ViewState& view, const float* series);
void WindowMin(ViewState& view, const float* series);
void WindowMax(ViewState& view, const FloatSeries& series);
void WindowMin(ViewState& view, const FloatSeries& series);

// A search of a bar series over from..to, also noted in trace as the view's form would have
// left the window fields.
inline std::optional<int> WindowMax(WindowTrace& trace, const FloatSeries& series, int from,
                                    int to) {
    return detail::NoteMax(trace, from, to, WindowMax(series, from, to));
}
inline std::optional<int> WindowMin(WindowTrace& trace, const FloatSeries& series, int from,
                                    int to) {
    return detail::NoteMin(trace, from, to, WindowMin(series, from, to));
}
// Leaves the view's window fields as the traced searches, made on the view, would have.
void ApplyWindowTrace(const WindowTrace& trace, ViewState& view);

// dst[i] = largest src value of the n bars ending at i, for i = first+n-1..last; the leading
// bars first..first+n-2 get the largest value of the first full window (cut to last). Reuses
// the previous window's maximum, rescanning only when it leaves. dst must not be src. The
// window searches made are noted in trace when one is given.
void RollingMax(int first, int last, int n, const FloatSeries& src, FloatSeries& dst,
                WindowTrace* trace = nullptr);
// The same with the smallest value.
void RollingMin(int first, int last, int n, const FloatSeries& src, FloatSeries& dst,
                WindowTrace* trace = nullptr);
// The same leaving the window fields of view as the last window search left them.
void RollingMax(ViewState& view, int first, int last, int n, const FloatSeries& src,
                FloatSeries& dst);
void RollingMin(ViewState& view, int first, int last, int n, const FloatSeries& src,
                FloatSeries& dst);

// Sorts array[first..last] ascending in place, with the exact result of the program's exchange
// sort (which decides where equal values of different bits, -0 and +0, and NaNs end up).
void SortAscending(float* array, int first, int last);

// Replaces array[first..last] by its z-scores (population deviation); a range whose mean
// square deviation is at most 0.0001 becomes all zeros. An empty range is left alone.
void Standardize(float* array, int first, int last);

// Standardizes x and y over first..last in place and returns the mean of x[i] * y[i]: the
// correlation coefficient, 0 when either series is flat or the range is empty.
float Correlation(float* x, float* y, int first, int last);

}  // namespace wex
