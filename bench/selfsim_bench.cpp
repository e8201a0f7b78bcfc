// The self-similarity forecast over the generated market (4000 securities x 2048 bars) with the
// dialog's start values, on one worker and on all cores, against the floor of loading the same
// securities alone.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include "bench/generated_market.h"
#include "bench/load_floor.h"
#include "core/app_paths.h"
#include "forecast/self_similarity.h"

namespace {

namespace fs = std::filesystem;
using wex::bench::Market;

class SelfSimSetUp {
  public:
    SelfSimSetUp() {
        Market().SetUp(ws);
        std::string dir = (fs::temp_directory_path() / "wexselfsim-XXXXXX").string();
        if (mkdtemp(dir.data()) == nullptr) std::abort();
        home_ = dir + "/";
        ws.paths = wex::MakeAppPaths(home_);
        wex::EnsureWorkingDirectories(ws.paths);
        ws.view.maxBars = 2048;
        ws.texts.captionTexts[201] = "2";
        ws.selection.flags.assign(static_cast<size_t>(ws.securities.Count()), '1');
    }
    ~SelfSimSetUp() {
        std::error_code ec;
        fs::remove_all(home_, ec);
    }
    wex::Workspace ws;

  private:
    std::string home_;
};

SelfSimSetUp& SetUp() {
    static SelfSimSetUp setUp;
    return setUp;
}

// range(0): workers, 0 = all cores.
void BM_SelfSimilarity(benchmark::State& state) {
    wex::Workspace& ws = SetUp().ws;
    wex::SelfSimilarRequest request;
    request.jobs = state.range(0) == 0 ? wex::DefaultJobs() : static_cast<int>(state.range(0));
    const std::atomic<bool> stop{false};
    double runSeconds = 0;
    double floorSeconds = 0;
    wex::SelfSimilarOutcome outcome;
    for (auto _ : state) {
        floorSeconds += wex::bench::LoadFloorSeconds(ws);
        const auto t0 = std::chrono::steady_clock::now();
        outcome = wex::RunSelfSimilarity(ws, request, stop);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        runSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    if (!outcome.written || outcome.results < 1) state.SkipWithError("no forecast written");
    const auto n = static_cast<double>(state.iterations());
    state.counters["jobs"] = request.jobs;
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
