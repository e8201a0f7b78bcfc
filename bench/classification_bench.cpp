// The classification search with every measure ticked over the generated market (4000 securities
// x 2048 bars; two loads per security, for the main span and for the span of 8 and 9), on one
// worker and on all cores, against the floor of loading the same securities once.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/generated_market.h"
#include "bench/load_floor.h"
#include "core/app_paths.h"
#include "screening/classification_search.h"

namespace {

// The workspace over the generated market; the searched lists are saved at the end of every
// run, into a directory of their own that goes with it.
struct ClassSetUp {
    ClassSetUp() {
        wex::bench::Market().SetUp(ws);
        std::string dir = (std::filesystem::temp_directory_path() / "wexclass-XXXXXX").string();
        if (mkdtemp(dir.data()) == nullptr) std::abort();
        root = dir + "/";
        ws.paths = wex::MakeAppPaths(root);
        wex::EnsureWorkingDirectories(ws.paths);
        ws.view.maxBars = 2288;
        ws.view.dataFormat = 0;
        ws.view.autoPeriods = true;
        ws.selection.flags.assign(ws.securities.entries.size(), '1');
        wex::ApplyListParamDefaults(ws.resultLists);
        for (wex::ResultList& list : ws.resultLists.lists) list.editedParams = list.params;
    }
    ~ClassSetUp() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    wex::Workspace ws;
    std::string root;
};

wex::Workspace& Ws() {
    static ClassSetUp setUp;
    return setUp.ws;
}

// range(0) workers; 0 = all cores.
void BM_ClassificationAllMeasures(benchmark::State& state) {
    wex::Workspace& ws = Ws();
    wex::ClassificationRequest request;
    request.ticked.fill(true);
    request.jobs = state.range(0) == 0 ? wex::DefaultJobs() : static_cast<int>(state.range(0));
    const std::atomic<bool> stop{false};
    double runSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        floorSeconds += wex::bench::LoadFloorSeconds(ws);
        const auto t0 = std::chrono::steady_clock::now();
        wex::RunClassificationSearch(ws, request, stop);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        runSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["jobs"] = request.jobs;
    state.counters["run_ms"] = runSeconds / n * 1e3;
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    state.counters["ratio"] = runSeconds / floorSeconds;
}
BENCHMARK(BM_ClassificationAllMeasures)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
