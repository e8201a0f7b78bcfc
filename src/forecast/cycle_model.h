#pragma once
// The cycle model of one series: a window of it as a swing line (or as it is), a straight trend
// and up to a few periodic components, extended bar by bar to the last slot of the bar arrays.
// Plain functions on bar-indexed float series; 32-bit float arithmetic in the order written.
#include <array>
#include <cstdint>
#include <vector>

#include "session/indicator_state.h"

namespace wex {

inline constexpr int kForecastLastBar = BarSeries::kLastSlot;  // 2288
inline constexpr float kSwingThreshold = 10.0F;                // percent
inline constexpr int kSwingMinBars = 3;
inline constexpr int kMinPivotSpan = 9;
inline constexpr int kDefaultCyclePasses = 3;

// Swing flags per bar.
inline constexpr float kRising = 1.0F;
inline constexpr float kFalling = -1.0F;
inline constexpr float kTop = 2.0F;
inline constexpr float kBottom = -2.0F;

// Working series of the model; nothing is carried from one call to the next.
struct CycleScratch {
    FloatSeries flags;               // swing flags
    FloatSeries work;                // W: the series as modelled
    FloatSeries residual;            // demeaned in place by FindBestPeriod
    FloatSeries profile;             // the folded cycle, repeated
    FloatSeries ratio;               // variance ratio per trial period
    std::array<float, 15> levels{};  // 1..7 price levels, 8..14 their distances
    std::vector<int> periods;        // the periods the last cycle passes found, in order
};

// The loaded bars a projection works within.
struct BarRange {
    int firstBar = 1;
    int lastBar = 0;
};

// The nearest of the seven levels levels[1..7] to value (distances go to levels[8..14]); on a
// tie the lower-numbered level.
float SnapToLevel(std::array<float, 15>& levels, float value);

// Flags rising and falling legs of series over p..q, their extreme bars +2/-2. With fitLine,
// p and q move to the first and the last pivot and work holds the joint of the pivots snapped
// to the seven levels of the narrowed range. Returns whether any pivot was found.
bool MarkSwings(int& p, int& q, const FloatSeries& series, FloatSeries& work, float threshold,
                int minBars, FloatSeries& flags, bool fitLine, std::array<float, 15>& levels);

struct TrendLine {
    float slope = 0.0F;
    float intercept = 0.0F;
};

// Least squares of series against the bar number over start..end, sums in 32-bit floats.
TrendLine FitTrendLine(const FloatSeries& series, int start, int end);

// The trial period 2..maxPeriod whose phase means explain most of the residual's variance (the
// shortest of equal ratios); 0 when there is none. Leaves residual demeaned over p..q.
int FindBestPeriod(FloatSeries& residual, int p, int q, int maxPeriod, FloatSeries& ratio);

// Up to `passes` times: the best period of work - result over p..q, its folded profile
// repeated from p to the last slot and added to result.
void AddCyclePasses(int p, int q, const FloatSeries& work, FloatSeries& result, int passes,
                    CycleScratch& scratch);

// Models source over the window of `length` bars ending at `end` (`first`: the series' first
// bar with data). Success (0): result holds the source before the fitted window and the model
// from its start to the last slot. Failure (1): the source over the loaded bars and its value
// at lastBar repeated after it. `fittedStart`, when given, receives the fitted window's start.
int ProjectSeries(BarRange bars, int first, int end, int length, const FloatSeries& source,
                  FloatSeries& result, bool useSwings, int passes, CycleScratch& scratch,
                  int* fittedStart = nullptr);

// The window of the cycle forecast: it ends at lastBar, or at a marked bar (one mark), or
// spans two marks (two marks); with 0, 3 or 4 marks the default holds.
struct CycleWindow {
    int end = 0;
    int length = 0;
};
CycleWindow CycleWindowOf(BarRange bars, const std::array<int32_t, 4>& markBars, int markCount,
                          int length);

// The close-only forecast: the projected close from firstBar to the last slot, each value in
// 0.01..1000000 (NoValue before firstBar). status 0 when the model was built.
struct CloseForecast {
    int status = 1;
    int windowStart = 0;  // first bar of the window before it was narrowed to the pivots
    FloatSeries forecast;
};
void ForecastClose(const FloatSeries& close, BarRange bars, CycleWindow window, int passes,
                   CloseForecast& out, CycleScratch& scratch);
// The same with working series of its own.
CloseForecast ForecastClose(const FloatSeries& close, BarRange bars, CycleWindow window,
                            int passes = kDefaultCyclePasses);

}  // namespace wex
