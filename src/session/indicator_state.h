#pragma once
// Result lines and scratch series of the indicator calculators. Plain data: the workspace owns
// one set, and a whole-market worker can own its own.
#include <cstdint>

#include "data/bar_series.h"

namespace wex {

// Marks a bar where a line has no value. Values of 1e30 or more are never drawn.
inline constexpr float NoValue = 1e32F;

// A 32-bit float series indexed by bar number, with the bar arrays' range (-3..2288).
using FloatSeries = BarSeries::Array<float>;

// The result of the last indicator calculation.
struct IndicatorLines {
    FloatSeries line1;
    FloatSeries line2;
    FloatSeries line3;
    int32_t lineCount = 0;   // 0..3
    int32_t firstValid = 0;  // first bar where every line holds a value
    int32_t styleCode = 0;   // 0 MACD, 1 lines, 2 volume columns, 7 over the prices, 9 SAR dots
};

// The window fields of a view as a run of window searches leaves them: every search sets the
// window and whether it was empty, and, unless empty, the bar it found. The main window's view
// takes them over after a calculation, as it always has; a worker ignores them.
struct WindowTrace {
    bool searched = false;
    int32_t first = 0;
    int32_t last = 0;
    bool empty = false;
    bool hasMax = false;
    int32_t maxIndex = 0;
    bool hasMin = false;
    int32_t minIndex = 0;
};

// Working series of the calculators. They carry nothing from one call to the next, except rv,
// which the cumulative-volume display reads after RemainingVolume.
struct IndicatorScratch {
    FloatSeries ma;    // moving averages
    FloatSeries dev;   // true range, squared deviations
    FloatSeries ext1;  // rolling extremes, window terms and sums
    FloatSeries ext2;
    FloatSeries ext3;
    FloatSeries ext4;
    FloatSeries mav;     // moving average of the volume
    FloatSeries rv;      // remaining volume
    WindowTrace window;  // the window searches of the last calculation
};

}  // namespace wex
