#pragma once
// The accuracy test of the two automatic forecasts: for every chosen stock the last N bars are
// hidden, the forecast is made from the bars before them, and its closes are compared with the
// hidden real ones. A whole-market run: workers load and test the securities, the calling
// thread adds their results in list order, so the statistics are the same for any number of
// workers.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/ordered_run.h"
#include "forecast/cycle_model.h"
#include "forecast/quick_forecast.h"
#include "session/market_run.h"

namespace wex {

struct MarketCatalog;

enum class AccuracyMethod { Quick = 3, Cycle = 4 };

inline constexpr int kAccuracyMaxHorizon = 240;  // the table's horizons
inline constexpr int kQuickTestMaxHorizon = kQuickHorizon;
inline constexpr int kCycleTestMaxHorizon = 200;
inline constexpr int kCycleLengthMin = 10, kCycleLengthMax = 1024;

// The run's table, 32-bit floats summed in list and horizon order.
struct AccuracyStats {
    float right = 0.0F;       // (security, horizon) pairs whose direction was right
    float errorSum = 0.0F;    // sum of the pairs' absolute relative errors
    float securities = 0.0F;  // securities tested
    float pairs = 0.0F;       // pairs tested
    std::array<float, kAccuracyMaxHorizon + 1> hits{};  // [h]: securities right at horizon h
};

// One security's pairs, h = 1..horizon.
struct SecurityAccuracy {
    bool tested = false;
    int horizon = 0;
    std::array<float, kAccuracyMaxHorizon + 1> error{};
    std::array<bool, kAccuracyMaxHorizon + 1> right{};
};

// A pair compares the real close r with the forecast p at the horizon, from the real r0 and the
// forecast p0 at the last visible bar. No change on either side counts as right.
bool DirectionRight(float r0, float r, float p0, float p);
float RelativeError(float r, float p);

// Adds a tested security's pairs to the table.
void AddSecurity(AccuracyStats& stats, const SecurityAccuracy& result);

// Hides the last n bars of firstBar..lastBar and compares the close-only cycle forecast (window
// of `length` bars ending at the last visible bar, three passes) with them. Not tested when no
// bar stays visible or the model fails.
SecurityAccuracy TestCycleForecast(const BarSeries& bars, int firstBar, int lastBar, int n,
                                   int length, CloseForecast& forecast, CycleScratch& scratch);

// Codes the loaded bars (adjusted, in a copy), hides the last n and compares the quick forecast
// of the shortened series with them, over at most 20 - o horizons (o: the offset of the matched
// bar). Not tested with fewer than [0] + [3] + 5 + n bars or without a database record.
SecurityAccuracy TestQuickForecast(const BarSeries& bars, int firstBar, int lastBar, int n,
                                   int32_t limitPercent, const PatternParams& params,
                                   const std::string& dat0Dir, QuickScratch& scratch);

// The result texts' numbers: the direction hit rate Int(100 right / pairs) and the mean error
// Int(1000 errorSum / pairs) / 10 as text ("12.3", "12"). Both need pairs >= 1.
int DirectionPercent(const AccuracyStats& stats);
std::string MeanErrorText(const AccuracyStats& stats);

// The hit-rate chart in a picture of w x d pixels: line h at x(h), from the bottom up to top[h];
// the best horizon (the first of the largest hit counts) with its percentage.
struct AccuracyChart {
    int horizon = 0;
    std::array<int, kAccuracyMaxHorizon + 1> x{};
    std::array<int, kAccuracyMaxHorizon + 1> top{};
    int best = 1;
    int bestPercent = 0;
    int bestTop = 0;  // the top of the best line: the label sits on it
};
AccuracyChart LayoutAccuracyChart(const AccuracyStats& stats, int horizon, int w, int d);

struct AccuracyRequest {
    AccuracyMethod method = AccuracyMethod::Quick;
    int horizon = 5;
    int32_t cycleLength = 160;
};

struct AccuracyHooks {
    // After each security merged and while waiting, with the table so far.
    std::function<void(const RunProgress& progress, const AccuracyStats& stats)> progress;
};

struct AccuracyOutcome {
    AccuracyStats stats;
    int horizon = 0;  // the run's horizon: the quick forecast's can shrink
    bool stopped = false;
};

// Tests every stock the run chooses, in list order, over the run's span, on day data with the
// approximate ex-rights adjustment whatever the run's period. `stop` ends the run between two
// securities with what was added so far.
AccuracyOutcome RunAccuracyTest(const MarketCatalog& catalog, const RunSpec& spec,
                                const AccuracyRequest& request, const std::atomic<bool>& stop,
                                const AccuracyHooks& hooks = {});

}  // namespace wex
