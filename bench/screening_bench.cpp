// Verification runs over the generated market (4000 securities x 2048 bars) on one worker and on
// all cores, against the floor of loading the same securities alone. The occurrence limit is
// lifted so that every security is visited.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <limits>

#include "bench/generated_market.h"
#include "bench/load_floor.h"
#include "screening/screening_engine.h"
#include "session/run_choices.h"

namespace {

wex::Workspace& Ws() {
    static wex::Workspace ws = [] {
        wex::Workspace w;
        wex::bench::Market().SetUp(w);
        w.view.maxBars = 2288;
        w.view.dataFormat = 0;
        w.view.autoPeriods = true;
        w.selection.flags.assign(w.securities.entries.size(), '1');
        auto& p = w.indicatorParams.p;
        p[0] = {6, 12, 24};   // RSI
        p[1] = {10, 0, 0};    // OBV
        p[2] = {9, 3, 3};     // KDJ
        p[3] = {12, 26, 9};   // MACD
        p[5] = {6, 12, 24};   // BIAS
        p[8] = {10, 2, 2};    // SAR
        p[11] = {20, 2, 2};   // BOLL
        p[12] = {5, 20, 60};  // Zwc
        p[15] = {20, 0, 0};   // Zwx
        return w;
    }();
    return ws;
}

wex::ConditionSet PriceSet() {
    wex::ConditionSet set = wex::ClearedConditionSet(wex::DesignConditionSet(), "a");
    set.enabled[21] = set.enabled[27] = 1;
    set.params[107] = set.params[110] = 5;
    return set;
}

// One condition of each indicator group, a volume ratio and the index above its average.
wex::ConditionSet IndicatorSet() {
    wex::ConditionSet set = wex::ClearedConditionSet(wex::DesignConditionSet(), "b");
    for (const int id : {143, 153, 65, 71, 81, 93, 101, 113, 75, 41, 1}) set.enabled[static_cast<size_t>(id)] = 1;
    return set;
}

void Verify(benchmark::State& state, wex::ConditionSet set) {
    wex::Workspace& ws = Ws();
    wex::RunSpec spec = wex::MainWindowRunSpec(ws);
    wex::ApplyPeriodChoice(ws.selection, spec);
    spec.securities = wex::AllPositions(ws);
    spec.jobs = state.range(0) == 0 ? wex::DefaultJobs() : static_cast<int>(state.range(0));
    wex::ScreeningRequest request;
    request.indicatorParams = ws.indicatorParams;
    const std::atomic<bool> stop{false};
    double runSeconds = 0;
    double floorSeconds = 0;
    int64_t occurrences = 0;
    for (auto _ : state) {
        floorSeconds += wex::bench::LoadFloorSeconds(ws);
        wex::ScreeningRun run;
        run.occurrenceLimit = std::numeric_limits<int32_t>::max();
        run.keepHits = false;  // as the dialog runs it
        const auto t0 = std::chrono::steady_clock::now();
        wex::RunScreening(ws, spec, run, set, request, stop);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        runSeconds += seconds;
        state.SetIterationTime(seconds);
        occurrences = wex::OccurrenceCount(run.stats);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["jobs"] = spec.jobs;
    state.counters["occurrences"] = static_cast<double>(occurrences);
    state.counters["run_ms"] = runSeconds / n * 1e3;
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    state.counters["ratio"] = runSeconds / floorSeconds;
}

void BM_VerifyPriceConditions(benchmark::State& state) {
    Verify(state, PriceSet());
}
void BM_VerifyIndicatorGroups(benchmark::State& state) {
    Verify(state, IndicatorSet());
}
// range(0) workers; 0 = all cores.
BENCHMARK(BM_VerifyPriceConditions)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyIndicatorGroups)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
