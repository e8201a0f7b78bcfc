#pragma once
// Pieces of the screening engine that work on one security's bars: the held comparison with
// duration and fuzziness, and the gap series with the gap-counting conditions. Each reads only
// its arguments, so a worker can run them on its own series.
#include <cstdint>
#include <vector>

#include "data/bar_series.h"

namespace wex {

enum class HeldOp { AtLeast, AtMost };  // "高于" a >= b, "低于" a <= b

// a against b held over the d bars ending at a bar j: with d > 1 the window must not start
// before firstBar, and the share of bars where the comparison misses, trunc(misses * 100 / d),
// must not exceed the fuzziness. A bar where b has no value is a miss. The misses are counted
// once for the whole range, so that each bar's test costs the same whatever its duration.
class HeldMisses {
  public:
    void Count(const float* a, const float* b, HeldOp op, int firstBar, int lastBar);
    // j in firstBar..lastBar of the last Count.
    bool Holds(int j, int duration, int fuzziness) const {
        if (duration <= 1) return At(j) == At(j - 1);
        const int start = j - duration + 1;
        if (start < firstBar_) return false;
        return (At(j) - At(start - 1)) * 100 / duration <= fuzziness;
    }

  private:
    int32_t At(int m) const { return prefix_[static_cast<size_t>(m - firstBar_ + 1)]; }
    int firstBar_ = 0;
    std::vector<int32_t> prefix_;  // [m - firstBar + 1]: misses over firstBar..m; [0] = 0
};

// gap[m] = +1 when low_m > high_(m-1), -1 when high_m < low_(m-1), else 0, over firstBar..lastBar;
// 0 at firstBar.
void ComputeGapSeries(const BarSeries& bars, int firstBar, int lastBar, int8_t* gap);

// Conditions 47..50 at bar j. `direction` is +1 for up gaps (47, 49) and -1 for down gaps (48,
// 50). Counting starts at j (which must be a gap of that direction) and walks back over bars
// without a gap; a gap the other way ends it as a failure.
// Exactly n: after the n-th gap the earlier bars may hold no further gap of that direction
// before a gap the other way or the start of the series.
bool ExactGapCount(const int8_t* gap, int j, int n, int direction, int firstBar);
// At least n: holds as soon as n gaps are counted.
bool MinimumGapCount(const int8_t* gap, int j, int n, int direction, int firstBar);

}  // namespace wex
