#include "forecast/accuracy_test.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/numeric.h"
#include "data/bar_loader.h"
#include "data/loader_cache.h"
#include "data/periods.h"
#include "screening/selection_dialog_model.h"
#include "session/securities.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"

namespace wex {

bool DirectionRight(float r0, float r, float p0, float p) {
    return (r0 - r) * (p0 - p) >= 0.0F;
}

float RelativeError(float r, float p) {
    return std::fabs(r - p) / r;
}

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
    n = std::clamp(n, 1, kAccuracyMaxHorizon);
    const int t = lastBar - n;
    if (t < firstBar || firstBar < 1) return result;
    // The window ends at the last visible bar: marks of the main chart mean nothing here.
    const BarRange range{firstBar, t};
    ForecastClose(bars.close, range, CycleWindowOf(range, {}, 0, length), kDefaultCyclePasses,
                  forecast, scratch);
    if (forecast.status != 0) return result;
    result.tested = true;
    result.horizon = n;
    const FloatSeries& p = forecast.forecast;
    for (int h = 1; h <= n; ++h) {
        const float r = bars.close[t + h];
        result.error[static_cast<size_t>(h)] = RelativeError(r, p[t + h]);
        result.right[static_cast<size_t>(h)] = DirectionRight(bars.close[t], r, p[t], p[t + h]);
    }
    return result;
}

SecurityAccuracy TestQuickForecast(const BarSeries& bars, int firstBar, int lastBar, int n,
                                   int32_t limitPercent, const PatternParams& params,
                                   const std::string& dat0Dir, QuickScratch& scratch) {
    SecurityAccuracy result;
    n = std::clamp(n, 1, kQuickTestMaxHorizon);
    if (firstBar < 1 || lastBar - firstBar + 1 < MinimumForecastBars(params) + n) return result;
    // The averages run over every loaded bar; the search sees only the visible ones.
    BarSeries& adjusted = *scratch.adjusted;
    adjusted = bars;
    AdjustExRights(adjusted, firstBar, lastBar, limitPercent);
    ComputePatternAverages(adjusted, firstBar, lastBar, params, scratch.averages);
    const int t = lastBar - n;
    const ForecastMatch match = FindForecastRecord(scratch.averages, t, params, dat0Dir);
    if (!match.found) return result;
    const ProjectedBars projected =
        BuildProjectedBars(bars.close.Bar0(), t, match.offset, match.record);
    result.tested = true;
    result.horizon = std::min(n, projected.count);
    const float r0 = bars.close[t];
    for (int h = 1; h <= result.horizon; ++h) {
        const float r = bars.close[t + h];
        const float p = projected.close[static_cast<size_t>(h)];
        result.error[static_cast<size_t>(h)] = RelativeError(r, p);
        result.right[static_cast<size_t>(h)] = DirectionRight(r0, r, r0, p);
    }
    return result;
}

int DirectionPercent(const AccuracyStats& stats) {
    return IntFloor(100.0F * stats.right / stats.pairs);
}

std::string MeanErrorText(const AccuracyStats& stats) {
    const int tenths = IntFloor(1000.0F * stats.errorSum / stats.pairs);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text;
}

AccuracyChart LayoutAccuracyChart(const AccuracyStats& stats, int horizon, int w, int d) {
    AccuracyChart chart;
    const int n = std::clamp(horizon, 1, kAccuracyMaxHorizon);
    chart.horizon = n;
    const int step = (w - 10 - n) / (n < 2 ? n : n - 1);
    const int x0 = 5 + (w - 10 - step * (n - 1) - n) / 2;
    const float tested = stats.securities < 1.0F ? 1.0F : stats.securities;
    const auto topOf = [&](int h) {
        return RoundHalfEven(
            static_cast<double>(d) *
                (1.0 - static_cast<double>(stats.hits[static_cast<size_t>(h)] / tested)) -
            1.0);
    };
    float best = std::floor(stats.hits[1]);
    for (int h = 1; h <= n; ++h) {
        chart.x[static_cast<size_t>(h)] = x0 + step * (h - 1);
        chart.top[static_cast<size_t>(h)] = topOf(h);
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

struct AccuracyItem {
    int32_t position = 0;
    bool stock = false;
    LoadRequest request;
    int horizon = 0;  // the horizon the worker tested with
    SecurityAccuracy result;
};

struct AccuracyWorker {
    LoaderCache cache;
    std::unique_ptr<BarSeries> bars = std::make_unique<BarSeries>();
    std::unique_ptr<CloseForecast> cycle = std::make_unique<CloseForecast>();
    std::unique_ptr<CycleScratch> cycleScratch = std::make_unique<CycleScratch>();
    QuickScratch quick;
};

}  // namespace

AccuracyOutcome RunAccuracyTest(Workspace& ws, const AccuracyRequest& request,
                                const std::atomic<bool>& stop, const AccuracyHooks& hooks) {
    AccuracyOutcome outcome;
    const bool quick = request.method == AccuracyMethod::Quick;
    const int maxHorizon = quick ? kQuickTestMaxHorizon : kCycleTestMaxHorizon;
    outcome.horizon = std::clamp(request.horizon, 1, maxHorizon);
    const PatternParams params = PatternParamsOf(ws.stat);
    const std::string dat0 = ws.paths.dat0Dir;

    // The loads are prepared here; the workers read only these. Day data, adjusted.
    ViewState& v = ws.view;
    const ViewState saved = v;
    v.dataPeriod = DataPeriod::Day;
    v.adjustMode = true;
    v.startDate = request.startDate;
    v.endDate = request.endDate;
    std::vector<AccuracyItem> items;
    for (int32_t i = 0; i < ws.securities.Count(); ++i) {
        if (!IsSelectedForRun(ws.selection, i)) continue;
        AccuracyItem item;
        item.position = i;
        const int market = FindMarketOfIndex(ws, i);
        item.stock = IsStockEntry(ws, i, market) != 0;
        if (item.stock)
            item.request =
                MakeLoadRequest(ws, -1, market, ws.securities.entries[static_cast<size_t>(i)]);
        items.push_back(std::move(item));
    }
    const int32_t limitPercent = v.limitPercent;
    v.dataPeriod = saved.dataPeriod;
    v.adjustMode = saved.adjustMode;
    v.startDate = saved.startDate;
    v.endDate = saved.endDate;

    const int count = static_cast<int>(items.size());
    const int jobs = std::clamp(request.jobs, 1, std::max(count, 1));
    // One worker more for the calling thread: a security tested with a horizon the run has
    // since shortened is tested again there.
    std::vector<AccuracyWorker> workers(static_cast<size_t>(jobs) + 1);
    for (AccuracyWorker& w : workers) w.cache.listings.SetSnapshots(true);
    std::atomic<int> horizon{outcome.horizon};

    const auto test = [&](AccuracyItem& item, AccuracyWorker& worker, int n) {
        item.horizon = n;
        item.result = {};
        const LoadOutcome loaded = LoadSeries(item.request, worker.cache, *worker.bars);
        if (!loaded.loaded) return;
        if (quick) {
            item.result = TestQuickForecast(*worker.bars, loaded.firstBar, loaded.lastBar, n,
                                            limitPercent, params, dat0, worker.quick);
        } else {
            item.result =
                TestCycleForecast(*worker.bars, loaded.firstBar, loaded.lastBar, n,
                                  request.cycleLength, *worker.cycle, *worker.cycleScratch);
        }
    };

    OrderedRunHooks run;
    run.visit = [&](int w, int k) {
        AccuracyItem& item = items[static_cast<size_t>(k)];
        if (item.stock) test(item, workers[static_cast<size_t>(w)], horizon.load());
    };
    int32_t lastMerged = -1;
    run.merge = [&](int k) {
        AccuracyItem& item = items[static_cast<size_t>(k)];
        lastMerged = item.position;
        if (!item.stock) return true;
        if (item.horizon != outcome.horizon) test(item, workers.back(), outcome.horizon);
        AddSecurity(outcome.stats, item.result);
        // The quick forecast's horizon shrinks to what the matched record still covers, for
        // this security and every later one.
        if (item.result.tested && item.result.horizon < outcome.horizon) {
            outcome.horizon = item.result.horizon;
            horizon.store(outcome.horizon);
        }
        item.result = {};
        return true;
    };
    run.idle = [&](int merged) {
        if (hooks.progress) hooks.progress(merged, count, lastMerged, outcome.stats);
    };
    outcome.stopped = RunInOrder(count, jobs, run, stop).stopped;
    return outcome;
}

}  // namespace wex
