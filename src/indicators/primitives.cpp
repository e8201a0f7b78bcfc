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
    for (int j = mean.top - 1; j >= mean.low; --j) mean.Step(j);
    mean.FillLeading();
}

namespace {

int ScanMax(const float* s, int from, int to) {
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

int ScanMin(const float* s, int from, int to) {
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

}  // namespace

void WindowMax(ViewState& view, const float* series) {
    if (view.winLast < view.winFirst) {
        view.winEmpty = 1;
        return;
    }
    view.winEmpty = 0;
    view.winMaxIndex = ScanMax(series, view.winFirst, view.winLast);
}

void WindowMin(ViewState& view, const float* series) {
    if (view.winLast < view.winFirst) {
        view.winEmpty = 1;
        return;
    }
    view.winEmpty = 0;
    view.winMinIndex = ScanMin(series, view.winFirst, view.winLast);
}

void WindowMax(ViewState& view, const FloatSeries& series) {
    const int from = std::max(view.winFirst, kSeriesFirst);
    const int to = std::min(view.winLast, kSeriesLast);
    if (to < from) {
        view.winEmpty = 1;
        return;
    }
    view.winEmpty = 0;
    view.winMaxIndex = ScanMax(series.Bar0(), from, to);
}

void WindowMin(ViewState& view, const FloatSeries& series) {
    const int from = std::max(view.winFirst, kSeriesFirst);
    const int to = std::min(view.winLast, kSeriesLast);
    if (to < from) {
        view.winEmpty = 1;
        return;
    }
    view.winEmpty = 0;
    view.winMinIndex = ScanMin(series.Bar0(), from, to);
}

namespace {

// The rolling extreme as the program computes it, from the end backwards: the entering bar
// wins when strictly better; a leaving extreme makes the window be searched again.
template <bool kMax>
void RollingPlain(ViewState& view, int first, int last, int n, const float* s, float* d) {
    auto search = [&](int from, int to) {
        view.winFirst = from;
        view.winLast = to;
        if constexpr (kMax) {
            WindowMax(view, s);
            return view.winMaxIndex;
        } else {
            WindowMin(view, s);
            return view.winMinIndex;
        }
    };
    int best = search(std::max(first, last - n + 1), last);
    d[last] = s[best];
    for (int i = last - 1; i >= first + n - 1; --i) {
        d[i] = d[i + 1];
        const int entering = i - n + 1;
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
void Rolling(ViewState& view, int first, int last, int n, const FloatSeries& src,
             FloatSeries& dst) {
    if (n < 1) return;
    first = std::max(first, kSeriesFirst);
    last = std::min(last, kSeriesLast);
    if (last < first) return;
    const float* s = src.Bar0();
    float* d = dst.Bar0();
    if (n == 1) {
        RollingPlain<kMax>(view, first, last, n, s, d);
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
            RollingPlain<kMax>(view, first, last, n, s, d);
        }
    }
    // The first full window, cut to last when the range is shorter than n.
    view.winFirst = first;
    view.winLast = std::min(lead + 1, last);
    int best = 0;
    if constexpr (kMax) {
        WindowMax(view, s);
        best = view.winMaxIndex;
    } else {
        WindowMin(view, s);
        best = view.winMinIndex;
    }
    const float value = s[best];
    for (int i = first; i <= lead; ++i) d[i] = value;
    if (last - first + 1 == n) d[last] = value;
}

}  // namespace

void RollingMax(ViewState& view, int first, int last, int n, const FloatSeries& src,
                FloatSeries& dst) {
    Rolling<true>(view, first, last, n, src, dst);
}

void RollingMin(ViewState& view, int first, int last, int n, const FloatSeries& src,
                FloatSeries& dst) {
    Rolling<false>(view, first, last, n, src, dst);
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
    if (meanSquare > kernels::kTenThousandth) {
        const float deviation = std::sqrt(meanSquare);
        for (int i = first; i <= last; ++i) array[i] = array[i] / deviation;
    } else {
        for (int i = first; i <= last; ++i) array[i] = 0.0F;
    }
}

float Correlation(float* x, float* y, int first, int last) {
    if (last < first) return 0.0F;
    Standardize(x, first, last);
    Standardize(y, first, last);
    float sum = 0.0F;
    for (int i = first; i <= last; ++i) sum += x[i] * y[i];
    return sum / static_cast<float>(last - first + 1);
}

}  // namespace wex
