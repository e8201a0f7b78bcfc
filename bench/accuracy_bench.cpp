// The accuracy test of each forecast method over the generated market (4000 securities x 2048
// bars), on one worker and on all cores, against the floor of loading the same securities alone.
// The quick forecast is tested on a database built once over the same market.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include "bench/generated_market.h"
#include "bench/load_floor.h"
#include "forecast/accuracy_test.h"
#include "forecast/forecast_database.h"

namespace {

namespace fs = std::filesystem;
using wex::bench::Market;

// Builds the fixture once for every benchmark run: the generated market in a Workspace, a fresh
// temporary home, every security selected, and the forecast database cleared and rebuilt there.
// Each run times RunAccuracyTest alone with manual timing, once per method and worker count given
// in Args. It reports average run and load-floor milliseconds and their ratio. The destructor
// removes the temporary home.
class AccuracySetUp {
  public:
    AccuracySetUp() {
        Market().SetUp(ws);
        std::string dir = (fs::temp_directory_path() / "wexacc-XXXXXX").string();
        // mkdtemp replaces XXXXXX in place through data(). The run aborts when it fails, because
        // nothing can be stored without a home.
        if (mkdtemp(dir.data()) == nullptr) std::abort();
        // Paths are built from the home with a trailing slash.
        home_ = dir + "/";
        ws.paths = wex::MakeAppPaths(home_);
        ws.view.maxBars = 2048;
        ws.view.limitPercent = 10;
        // Writing one '1' flag per security selects every security.
        ws.selection.flags.assign(static_cast<size_t>(ws.securities.Count()), '1');
        const std::atomic<bool> stop{false};
        // The database is cleared before it is built, so each run starts from an empty database.
        wex::ClearForecastDatabase(ws.paths.dat0Dir);
        wex::BuildForecastDatabase(ws, wex::MainWindowRunSpec(ws), wex::DatabaseBuildRequest{},
                                   stop);
    }
    ~AccuracySetUp() {
        std::error_code ec;
        fs::remove_all(home_, ec);
    }
    wex::Workspace ws;

  private:
    std::string home_;
};

AccuracySetUp& SetUp() {
    // This function-local static is built on first use, once, and is shared by all four argument
    // pairs.
    static AccuracySetUp setUp;
    return setUp;
}

// range(0): 3 quick, 4 cycle; range(1) workers, 0 = all cores.
void BM_AccuracyTest(benchmark::State& state) {
    wex::Workspace& ws = SetUp().ws;
    wex::AccuracyRequest request;
    // range(0) is cast straight to the method enum. Quick uses a horizon of 20 and the cycle
    // method uses 10.
    request.method = static_cast<wex::AccuracyMethod>(state.range(0));
    request.horizon = request.method == wex::AccuracyMethod::Quick ? 20 : 10;
    // A cycle data length of zero or less falls back to 160.
    request.cycleLength = ws.stat.cycleDataLength() > 0 ? ws.stat.cycleDataLength() : 160;
    wex::RunSpec spec = wex::MainWindowRunSpec(ws);
    spec.securities = wex::SelectedPositions(ws.selection, ws.securities.Count());
    // A worker count of 0 means DefaultJobs.
    spec.jobs = state.range(1) == 0 ? wex::DefaultJobs() : static_cast<int>(state.range(1));
    const std::atomic<bool> stop{false};
    double runSeconds = 0;
    double floorSeconds = 0;
    wex::AccuracyOutcome outcome;
    for (auto _ : state) {
        // The load floor is measured each iteration but kept out of the iteration time. Only
        // RunAccuracyTest's seconds are reported.
        floorSeconds += wex::bench::LoadFloorSeconds(ws);
        const auto t0 = std::chrono::steady_clock::now();
        outcome = wex::RunAccuracyTest(ws, spec, request, stop);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        runSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    // Fewer than one tested security marks the run as failed.
    if (outcome.stats.securities < 1.0F) state.SkipWithError("nothing was tested");
    const auto n = static_cast<double>(state.iterations());
    state.counters["jobs"] = spec.jobs;
    state.counters["securities"] = outcome.stats.securities;
    state.counters["run_ms"] = runSeconds / n * 1e3;
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    // Worked example: a 3 s run over a 1.5 s floor gives a ratio of 2.0. Iterations(1) makes n
    // equal to 1.
    state.counters["ratio"] = runSeconds / floorSeconds;
}
BENCHMARK(BM_AccuracyTest)
    ->Args({3, 1})
    ->Args({3, 0})
    ->Args({4, 1})
    ->Args({4, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
