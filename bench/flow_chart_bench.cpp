// The flow chart rebuilt over the generated market (4000 securities x 2048 bars) on one worker and
// on all cores, against the floor of loading the same securities alone.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "analysis/flow_chart.h"
#include "bench/load_floor.h"
#include "bench/market_workspace.h"
#include "session/run_choices.h"

namespace {

// range(0) workers; 0 = all cores.
void BM_FlowChartRebuild(benchmark::State& state) {
    // Static, so the market is generated and loaded once and shared by the one-worker and
    // all-cores runs.
    static wex::bench::MarketWorkspace market;
    wex::Workspace& ws = market.ws;
    wex::FlowBuildRequest request;
    wex::RunSpec spec = wex::MainWindowRunSpec(ws);
    wex::ApplyPeriodChoice(ws.selection, spec);
    // Only the selected positions out of ws.securities.Count() are rebuilt.
    spec.securities = wex::SelectedPositions(ws.selection, ws.securities.Count());
    // An argument of 0 means DefaultJobs(); any other value is taken as the worker count.
    spec.jobs = state.range(0) == 0 ? wex::DefaultJobs() : static_cast<int>(state.range(0));
    const std::atomic<bool> stop{false};
    double runSeconds = 0;
    double floorSeconds = 0;
    int64_t counted = 0;
    for (auto _ : state) {
        // The load floor is measured outside the timed span, so each reported time covers only the
        // rebuild.
        floorSeconds += wex::bench::LoadFloorSeconds(ws);
        // Each rebuild gets a fresh grid, so every run starts from an empty one.
        wex::FlowGrid grid;
        const auto t0 = std::chrono::steady_clock::now();
        // Only the last iteration's bar count is kept for the counter.
        counted = wex::RebuildFlowChart(ws, spec, request, grid, stop).countedBars;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        runSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["jobs"] = spec.jobs;
    state.counters["bars"] = static_cast<double>(counted);
    state.counters["run_ms"] = runSeconds / n * 1e3;
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    // Total run over total floor: for example, 300 ms against 100 ms gives 3.
    state.counters["ratio"] = runSeconds / floorSeconds;
}
// With UseManualTime, the reported time is the sum of SetIterationTime values, not the loop's wall
// time.
BENCHMARK(BM_FlowChartRebuild)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
