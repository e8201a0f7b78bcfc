/*
 * Builds the per-bar series the screening conditions test on one security's bars.
 * HeldMisses::Count keeps running miss counts of a comparison, so Holds can check any duration
 * with two lookups; Count must cover a range before Holds is asked about bars in it.
 * ComputeGapSeries marks up and down gaps, which ExactGapCount and MinimumGapCount then walk back
 * over.
 */
#include "screening/screening_series.h"

#include <algorithm>

namespace wex {

namespace {

// A b value that is not below this, NaN included, has no value, and the comparison counts as a
// miss.
constexpr float kNoValue = 1e32F;

bool Compare(const float* a, const float* b, HeldOp op, int m) {
    if (!(b[m] < kNoValue)) return false;
    return op == HeldOp::AtLeast ? a[m] >= b[m] : a[m] <= b[m];
}

// Walks back from j counting gaps of `direction` until n are counted; returns the bar of the
// n-th, or -1 when a gap the other way or the start of the series comes first.
int NthGapBack(const int8_t* gap, int j, int n, int direction, int firstBar) {
    // Counting must start on a gap of the asked direction, so a bar j without one fails at once.
    if (gap[j] != direction) return -1;
    int counted = 0;
    for (int m = j; m >= firstBar; --m) {
        if (gap[m] == -direction) return -1;
        if (gap[m] == direction && ++counted >= n) return m;
    }
    return -1;
}

}  // namespace

// Example: over bars 5..8 with misses at bars 5 and 7, prefix_ is 0,1,1,2,2, so Holds(8, 3, f)
// sees At(8) - At(5) = 2 - 1 = 1 miss, which is 33 percent.
void HeldMisses::Count(const float* a, const float* b, HeldOp op, int firstBar, int lastBar) {
    firstBar_ = firstBar;
    // An empty or reversed range keeps only prefix_[0].
    const int n = std::max(lastBar - firstBar + 1, 0);
    prefix_.resize(static_cast<size_t>(n) + 1);
    prefix_[0] = 0;
    int32_t misses = 0;
    for (int m = firstBar; m <= lastBar; ++m) {
        misses += Compare(a, b, op, m) ? 0 : 1;
        prefix_[static_cast<size_t>(m - firstBar + 1)] = misses;
    }
}

void ComputeGapSeries(const BarSeries& bars, int firstBar, int lastBar, int8_t* gap) {
    if (lastBar < firstBar) return;
    // The first bar has no earlier bar to compare with, so it is never a gap.
    gap[firstBar] = 0;
    for (int m = firstBar + 1; m <= lastBar; ++m) {
        if (bars.low[m] > bars.high[m - 1]) {
            gap[m] = 1;
        } else if (bars.high[m] < bars.low[m - 1]) {
            gap[m] = -1;
        } else {
            gap[m] = 0;
        }
    }
}

bool ExactGapCount(const int8_t* gap, int j, int n, int direction, int firstBar) {
    const int nth = NthGapBack(gap, j, n, direction, firstBar);
    if (nth < 0) return false;
    // From the bar before the n-th gap, a further gap the same way means more than n. A gap the
    // other way, or reaching firstBar, confirms exactly n.
    for (int m = nth - 1; m >= firstBar; --m) {
        if (gap[m] == direction) return false;
        if (gap[m] == -direction) return true;
    }
    return true;
}

bool MinimumGapCount(const int8_t* gap, int j, int n, int direction, int firstBar) {
    return NthGapBack(gap, j, n, direction, firstBar) >= 0;
}

}  // namespace wex
