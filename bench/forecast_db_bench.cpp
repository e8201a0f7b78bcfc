// The quick forecast's database build over the generated market (4000 securities x 2048 bars),
// with the default windows, on one worker and on all cores, against the floor of loading the
// same securities alone (as one worker loads them). Each run builds from scratch and writes
// every file of the database.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "bench/load_floor.h"
#include "bench/market_workspace.h"
#include "forecast/forecast_database.h"
#include "session/run_choices.h"

namespace {

// The generated market in a program directory of its own, where the database is built.
wex::Workspace& SetUp() {
    static wex::bench::MarketWorkspace market;
    static const bool configured = [] {
        market.ws.view.maxBars = 2048;
        market.ws.view.limitPercent = 10;
        return true;
    }();
    (void)configured;
    return market.ws;
}

// range(0) workers; 0 = all cores.
void BM_ForecastDatabaseBuild(benchmark::State& state) {
    wex::Workspace& ws = SetUp();
    wex::DatabaseBuildRequest request;
    wex::RunSpec spec = wex::MainWindowRunSpec(ws);
    spec.jobs = state.range(0) == 0 ? wex::DefaultJobs() : static_cast<int>(state.range(0));
    const std::atomic<bool> stop{false};
    double buildSeconds = 0;
    double floorSeconds = 0;
    wex::DatabaseBuildOutcome outcome;
    for (auto _ : state) {
        floorSeconds += wex::bench::LoadFloorSeconds(ws);
        wex::ClearForecastDatabase(ws.paths.dat0Dir);
        const auto t0 = std::chrono::steady_clock::now();
        outcome = wex::BuildForecastDatabase(ws, spec, request, stop);
        const double build =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        buildSeconds += build;
        state.SetIterationTime(build);
    }
    if (outcome.codedBars == 0 || outcome.writeFailed) state.SkipWithError("nothing was built");
    const auto n = static_cast<double>(state.iterations());
    state.counters["jobs"] = spec.jobs;
    state.counters["build_ms"] = buildSeconds / n * 1e3;
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    state.counters["ratio"] = buildSeconds / floorSeconds;
    state.counters["coded_bars"] = static_cast<double>(outcome.codedBars);
    state.counters["files"] = outcome.filesWritten;
    state.counters["records"] = static_cast<double>(outcome.records);
}
BENCHMARK(BM_ForecastDatabaseBuild)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
