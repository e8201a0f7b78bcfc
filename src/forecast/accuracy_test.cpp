/*
 * Scores the two automatic forecasts against hidden real closes and runs that scoring over the
 * chosen stocks. Each per-security test hides the last n bars, forecasts from the bar before them
 * and fills a SecurityAccuracy. AddSecurity folds that into AccuracyStats, from which the
 * percentage, the mean error text and the chart layout are derived. RunAccuracyTest lets workers
 * test securities with a horizon they read from a shared atomic. The merge on the calling thread
 * adds results in list order and retests any result made with a horizon that has since shrunk.
 */
#include "forecast/accuracy_test.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/numeric.h"
#include "data/bar_loader.h"
#include "data/loader_cache.h"
#include "data/periods.h"
#include "session/market_catalog.h"

namespace wex {

// The product is positive when real and forecast moved the same way, and zero when either did not
// move, so both count as right. Example: r0 = 10, r = 11, p0 = 10, p = 10.5 gives (-1)(-0.5) =
// 0.5, right; p = 9.5 gives -0.5, wrong.
bool DirectionRight(float r0, float r, float p0, float p) {
    return (r0 - r) * (p0 - p) >= 0.0F;
}

// Measured against the real close: r = 10 with p = 9 gives 0.1, and p = 11 gives 0.1 too.
float RelativeError(float r, float p) {
    return std::fabs(r - p) / r;
}

// An untested security adds nothing. A tested one adds its horizon to pairs and one to securities;
// right counts pairs, while hits[h] gets at most one per security, so hits[h] / securities is the
// hit rate at h.
void AddSecurity(AccuracyStats& stats, const SecurityAccuracy& result) {
    if (!result.tested) return;
    stats.pairs += static_cast<float>(result.horizon);
    stats.securities += 1.0F;
    for (int h = 1; h <= result.horizon; ++h) {
        stats.errorSum += result.error[static_cast<size_t>(h)];
        if (result.right[static_cast<size_t>(h)]) {
            stats.right += 1.0F;
            stats.hits[static_cast<size_t>(h)] += 1.0F;
        }
    }
}

SecurityAccuracy TestCycleForecast(const BarSeries& bars, int firstBar, int lastBar, int n,
                                   int length, CloseForecast& forecast, CycleScratch& scratch) {
    SecurityAccuracy result;
    // Clamped to the table's horizons; RunAccuracyTest has already clamped the cycle horizon to
    // 200.
    n = std::clamp(n, 1, kAccuracyMaxHorizon);
    // t is the last visible bar: lastBar = 500 and n = 5 give t = 495, and bars 496..500 are
    // compared. Bar 0 as first bar, or a span with no visible bar left, is refused.
    const int t = lastBar - n;
    if (t < firstBar || firstBar < 1) return result;
    // The window ends at the last visible bar: marks of the main chart mean nothing here.
    const BarRange range{firstBar, t};
    ForecastClose(bars.close, range, CycleWindowOf(range, {}, 0, length), kDefaultCyclePasses,
                  forecast, scratch);
    // A failing model leaves the result untested, so AddSecurity skips the security.
    if (forecast.status != 0) return result;
    result.tested = true;
    result.horizon = n;
    const FloatSeries& p = forecast.forecast;
    for (int h = 1; h <= n; ++h) {
        const float r = bars.close[t + h];
        result.error[static_cast<size_t>(h)] = RelativeError(r, p[t + h]);
        // The forecast side compares the forecast's own value at t, not the real close, with its
        // value at t + h.
        result.right[static_cast<size_t>(h)] = DirectionRight(bars.close[t], r, p[t], p[t + h]);
    }
    return result;
}

SecurityAccuracy TestQuickForecast(const BarSeries& bars, int firstBar, int lastBar, int n,
                                   int32_t limitPercent, const PatternParams& params,
                                   const std::string& dat0Dir, QuickScratch& scratch) {
    SecurityAccuracy result;
    n = std::clamp(n, 1, kQuickTestMaxHorizon);
    // The visible span must hold the bars the pattern needs plus the n hidden ones.
    if (firstBar < 1 || lastBar - firstBar + 1 < MinimumForecastBars(params) + n) return result;
    // The averages run over every loaded bar; the search sees only the visible ones.
    BarSeries& adjusted = *scratch.adjusted;
    // The adjustment works on the worker's scratch copy, so the caller's bars stay unadjusted;
    // each test overwrites the copy.
    adjusted = bars;
    AdjustExRights(adjusted, firstBar, lastBar, limitPercent);
    ComputePatternAverages(adjusted, firstBar, lastBar, params, scratch.averages);
    const int t = lastBar - n;
    // The record is searched at t, so the hidden bars take no part in the match.
    const ForecastMatch match = FindForecastRecord(scratch.averages, t, params, dat0Dir);
    if (!match.found) return result;
    // The projection starts from the unadjusted closes, the same ones the hidden bars are compared
    // with.
    const ProjectedBars projected =
        BuildProjectedBars(bars.close.Bar0(), t, match.offset, match.record);
    result.tested = true;
    // A record covering fewer bars than n shortens this security's horizon, which the run then
    // adopts.
    result.horizon = std::min(n, projected.count);
    const float r0 = bars.close[t];
    for (int h = 1; h <= result.horizon; ++h) {
        const float r = bars.close[t + h];
        const float p = projected.close[static_cast<size_t>(h)];
        result.error[static_cast<size_t>(h)] = RelativeError(r, p);
        // The projection begins at the real close, so r0 serves as both starting points.
        result.right[static_cast<size_t>(h)] = DirectionRight(r0, r, r0, p);
    }
    return result;
}

int DirectionPercent(const AccuracyStats& stats) {
    // Example: right = 37 over pairs = 50 gives 74.
    return IntFloor(100.0F * stats.right / stats.pairs);
}

std::string MeanErrorText(const AccuracyStats& stats) {
    // Example: errorSum = 6.17 over 50 pairs gives 123.4, floored to 123 and written "12.3"; 120
    // would be written "12".
    const int tenths = IntFloor(1000.0F * stats.errorSum / stats.pairs);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text;
}

AccuracyChart LayoutAccuracyChart(const AccuracyStats& stats, int horizon, int w, int d) {
    AccuracyChart chart;
    const int n = std::clamp(horizon, 1, kAccuracyMaxHorizon);
    chart.horizon = n;
    // The width less 10 margin pixels and n pixels for the lines is shared among the gaps; one
    // line divides by 1. Example: w = 400 and n = 5 give step = 385 / 4 = 96.
    const int step = (w - 10 - n) / (n < 2 ? n : n - 1);
    // Centres the lines: with those numbers x0 = 5 + (390 - 384 - 5) / 2 = 5, so the lines stand
    // at 5, 101, 197, 293 and 389.
    const int x0 = 5 + (w - 10 - step * (n - 1) - n) / 2;
    // With no security tested every hit count is zero, and dividing by 1 puts every top at d - 1.
    const float tested = stats.securities < 1.0F ? 1.0F : stats.securities;
    const auto topOf = [&](int h) {
        // Example: d = 200 with 3 of 4 securities right gives 200 × 0.25 - 1 = 49 pixels from the
        // top.
        return RoundHalfEven(
            static_cast<double>(d) *
                (1.0 - static_cast<double>(stats.hits[static_cast<size_t>(h)] / tested)) -
            1.0);
    };
    float best = std::floor(stats.hits[1]);
    for (int h = 1; h <= n; ++h) {
        chart.x[static_cast<size_t>(h)] = x0 + step * (h - 1);
        chart.top[static_cast<size_t>(h)] = topOf(h);
        // Only a strictly larger count moves best, so the first of equal maxima stays, and horizon
        // 1 stays best when none is larger.
        if (stats.hits[static_cast<size_t>(h)] > best) {
            best = std::floor(stats.hits[static_cast<size_t>(h)]);
            chart.best = h;
        }
    }
    chart.bestPercent = IntFloor(100.0F * stats.hits[static_cast<size_t>(chart.best)] / tested);
    chart.bestTop = chart.top[static_cast<size_t>(chart.best)];
    return chart;
}

namespace {

// Pairs a result with the horizon it was made with, so the merge can spot a stale one.
struct AccuracyResult {
    int horizon = 0;  // the horizon the worker tested with
    SecurityAccuracy result;
};

// Each worker's own forecast buffers, kept from security to security.
struct AccuracyScratch {
    std::unique_ptr<CloseForecast> cycle = std::make_unique<CloseForecast>();
    std::unique_ptr<CycleScratch> cycleScratch = std::make_unique<CycleScratch>();
    QuickScratch quick;
};

}  // namespace

AccuracyOutcome RunAccuracyTest(const MarketCatalog& catalog, const RunSpec& spec,
                                const AccuracyRequest& request, const std::atomic<bool>& stop,
                                const AccuracyHooks& hooks) {
    AccuracyOutcome outcome;
    const bool quick = request.method == AccuracyMethod::Quick;
    const int maxHorizon = quick ? kQuickTestMaxHorizon : kCycleTestMaxHorizon;
    outcome.horizon = std::clamp(request.horizon, 1, maxHorizon);
    const PatternParams params = PatternParamsOf(catalog.stat);
    const std::string& dat0 = catalog.paths.dat0Dir;

    // Day data, adjusted.
    RunSpec tested = spec;
    // The test always runs on adjusted day data, whatever period the main run uses.
    tested.period = DataPeriod::Day;
    tested.adjust = true;
    const std::vector<RunItem> items = MakeRunItems(catalog, tested);
    // One worker more for the calling thread: a security tested with a horizon the run has
    // since shortened is tested again there.
    MarketRun<AccuracyResult, AccuracyScratch> run(items, spec.jobs, 1);
    // Workers read this at the start of each test; only the merge lowers it.
    std::atomic<int> horizon{outcome.horizon};

    using Worker = MarketRun<AccuracyResult, AccuracyScratch>::Worker;
    const auto test = [&](const RunItem& item, Worker& worker, int n, AccuracyResult& out) {
        out.horizon = n;
        // Cleared first, so a security that fails to load merges as untested.
        out.result = {};
        const LoadOutcome loaded = worker.Load(item.request);
        if (!loaded.loaded) return;
        AccuracyScratch& s = worker.scratch;
        if (quick) {
            out.result = TestQuickForecast(*worker.bars, loaded.firstBar, loaded.lastBar, n,
                                           spec.limitPercent, params, dat0, s.quick);
        } else {
            out.result = TestCycleForecast(*worker.bars, loaded.firstBar, loaded.lastBar, n,
                                           request.cycleLength, *s.cycle, *s.cycleScratch);
        }
    };
    const auto visit = [&](Worker& worker, const RunItem& item, AccuracyResult& out) {
        // Items that are not stocks keep the default, untested result.
        if (item.stock) test(item, worker, horizon.load(), out);
    };
    const auto merge = [&](const RunItem& item, AccuracyResult& out) {
        if (!item.stock) return true;
        // A worker that began before the horizon shrank tested too many horizons; the security is
        // tested again on the calling thread's extra worker, so every merged result uses the run's
        // current horizon.
        if (out.horizon != outcome.horizon) test(item, run.worker(run.jobs()), outcome.horizon, out);
        AddSecurity(outcome.stats, out.result);
        // The quick forecast's horizon shrinks to what the matched record still covers, for
        // this security and every later one.
        if (out.result.tested && out.result.horizon < outcome.horizon) {
            outcome.horizon = out.result.horizon;
            horizon.store(outcome.horizon);
        }
        return true;
    };
    const auto progress = [&](const RunProgress& p) {
        if (hooks.progress) hooks.progress(p, outcome.stats);
    };
    // The outcome keeps whatever was merged before a stop.
    outcome.stopped = run.Run(visit, merge, progress, stop).stopped;
    return outcome;
}

}  // namespace wex
