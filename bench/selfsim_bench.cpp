// The self-similarity forecast over the generated market (4000 securities x 2048 bars) with the
// dialog's start values, on one worker and on all cores, against the floor of loading the same
// securities alone.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "bench/load_floor.h"
#include "bench/market_workspace.h"
#include "forecast/self_similarity.h"
#include "session/run_choices.h"

namespace {

// The generated market with every security selected, read as day data.
wex::Workspace& SetUp() {
    static wex::bench::MarketWorkspace market;
    static const bool configured = [] {
        market.ws.view.maxBars = 2048;
        market.ws.texts.captionTexts[201] = "2";
        return true;
    }();
    (void)configured;
    return market.ws;
}

// range(0): workers, 0 = all cores.
void BM_SelfSimilarity(benchmark::State& state) {
    wex::Workspace& ws = SetUp();
    wex::SelfSimilarRequest request;
    wex::RunSpec spec = wex::MainWindowRunSpec(ws);
    wex::ApplyPeriodChoice(ws.selection, spec);
    spec.securities = wex::SelectedPositions(ws.selection, ws.securities.Count());
    spec.jobs = state.range(0) == 0 ? wex::DefaultJobs() : static_cast<int>(state.range(0));
    const std::atomic<bool> stop{false};
    double runSeconds = 0;
    double floorSeconds = 0;
    wex::SelfSimilarOutcome outcome;
    for (auto _ : state) {
        floorSeconds += wex::bench::LoadFloorSeconds(ws);
        const auto t0 = std::chrono::steady_clock::now();
        outcome = wex::RunSelfSimilarity(ws, spec, request, stop);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        runSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    if (!outcome.written || outcome.results < 1) state.SkipWithError("no forecast written");
    const auto n = static_cast<double>(state.iterations());
    state.counters["jobs"] = spec.jobs;
    state.counters["securities"] = outcome.lines;
    state.counters["forecasts"] = outcome.results;
    state.counters["run_ms"] = runSeconds / n * 1e3;
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    state.counters["ratio"] = runSeconds / floorSeconds;
}
BENCHMARK(BM_SelfSimilarity)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
