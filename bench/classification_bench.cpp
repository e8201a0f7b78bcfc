// The classification search with every measure ticked over the generated market (4000 securities
// x 2048 bars; two loads per security, for the main span and for the span of 8 and 9), on one
// worker and on all cores, against the floor of loading the same securities once.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "bench/load_floor.h"
#include "bench/market_workspace.h"
#include "screening/classification_search.h"
#include "session/run_choices.h"

namespace {

wex::Workspace& Ws() {
    static wex::bench::MarketWorkspace market;
    static const bool ready = [] {
        wex::ApplyListParamDefaults(market.ws.resultLists);
        for (wex::ResultList& list : market.ws.resultLists.lists) list.editedParams = list.params;
        return true;
    }();
    (void)ready;
    return market.ws;
}

// range(0) workers; 0 = all cores.
void BM_ClassificationAllMeasures(benchmark::State& state) {
    wex::Workspace& ws = Ws();
    wex::ClassificationRequest request;
    request.ticked.fill(true);
    for (size_t k = 0; k < request.params.size(); ++k)
        request.params[k] = ws.resultLists.lists[k].editedParams;
    wex::RunSpec spec = wex::MainWindowRunSpec(ws);
    spec.securities = wex::AllPositions(ws);
    spec.jobs = state.range(0) == 0 ? wex::DefaultJobs() : static_cast<int>(state.range(0));
    const std::atomic<bool> stop{false};
    double runSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        floorSeconds += wex::bench::LoadFloorSeconds(ws);
        const auto t0 = std::chrono::steady_clock::now();
        const wex::ClassificationOutcome outcome =
            wex::RunClassificationSearch(ws, spec, request, stop);
        benchmark::DoNotOptimize(outcome.ranked[6].securityIndex[0]);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        runSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["jobs"] = spec.jobs;
    state.counters["run_ms"] = runSeconds / n * 1e3;
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    state.counters["ratio"] = runSeconds / floorSeconds;
}
BENCHMARK(BM_ClassificationAllMeasures)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
