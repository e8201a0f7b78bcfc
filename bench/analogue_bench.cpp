// The short-term trend's search for the chart's pattern over the generated market (4000
// securities x 2048 bars) on one worker and on all cores, against the floor of loading the same
// securities alone. The search span is the dialog's two years; the occurrence limit is lifted so
// that every security is visited.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "bench/generated_market.h"
#include "bench/load_floor.h"
#include "chart/templates.h"
#include "core/app_paths.h"
#include "forecast/analogue_summary.h"
#include "screening/screening_engine.h"
#include "session/run_choices.h"
#include "session/workspace_bars.h"

namespace {

struct AnalogueSetup {
    wex::Workspace ws;
    wex::ConditionSet set;
    int32_t start = 0;
    int32_t end = 0;
    std::string home;

    AnalogueSetup() {
        wex::bench::Market().SetUp(ws);
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "wexbench-analogue-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        home = tmpl + "/";
        ws.paths = wex::MakeAppPaths(home);
        wex::EnsureWorkingDirectories(ws.paths);
        ws.view.maxBars = 2288;
        ws.view.dataFormat = 0;
        ws.view.autoPeriods = true;
        ws.selection.flags.assign(ws.securities.entries.size(), '1');
        // The first security's chart, its pattern placed as the dialog places it.
        std::string status;
        wex::LoadBarSeries(ws, -1, 1, status, ws.securities.entries[0]);
        wex::DefaultMarks(ws, 40, 40, 8);
        if (!wex::CaptureCurrentPattern(ws)) std::abort();
        const int first = ws.view.markBars[1];
        const int last = ws.view.markBars[3];
        set = wex::ClearedConditionSet(wex::DesignConditionSet(), "");
        // The lowest precision (84 - 12): the random walks seldom come closer than that.
        wex::SetAnalogueConditions(
            set, wex::BalanceSettings{}, wex::PrecisionReduction(false, true),
            wex::PatternAmplitude(ws.bars.high.Bar0(), ws.bars.low.Bar0(), first, last),
            last - first + 1);
        end = ws.bars.date[ws.view.lastBar];
        start = wex::AnalogueStartDate(end);
    }
    ~AnalogueSetup() {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
};

AnalogueSetup& Setup() {
    static AnalogueSetup setup;
    return setup;
}

// range(0) workers; 0 = all cores.
void BM_AnalogueSearch(benchmark::State& state) {
    AnalogueSetup& s = Setup();
    wex::RunSpec spec = wex::MainWindowRunSpec(s.ws);
    wex::ApplyPeriodChoice(s.ws.selection, spec);
    spec.startDate = s.start;
    spec.endDate = s.end;
    spec.securities = wex::AllPositions(s.ws);
    spec.jobs = state.range(0) == 0 ? wex::DefaultJobs() : static_cast<int>(state.range(0));
    wex::ScreeningRequest request;
    request.patternChoice = wex::PatternChoice::CurrentChart;
    request.indicatorParams = s.ws.indicatorParams;
    const std::atomic<bool> stop{false};
    double runSeconds = 0;
    double floorSeconds = 0;
    int64_t occurrences = 0;
    double tested = 0;
    for (auto _ : state) {
        floorSeconds += wex::bench::LoadFloorSeconds(s.ws);
        wex::ScreeningRun run;
        run.runMode = wex::RunMode::ShortTrend;
        run.occurrenceLimit = std::numeric_limits<int32_t>::max();
        run.keepHits = false;  // as the dialog runs it
        wex::ConditionSet set = s.set;
        const auto t0 = std::chrono::steady_clock::now();
        wex::RunScreening(s.ws, spec, run, set, request, stop);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        runSeconds += seconds;
        state.SetIterationTime(seconds);
        occurrences = wex::OccurrenceCount(run.stats);
        tested = run.securitiesTested;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["jobs"] = spec.jobs;
    state.counters["occurrences"] = static_cast<double>(occurrences);
    state.counters["tested"] = tested;
    state.counters["run_ms"] = runSeconds / n * 1e3;
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    state.counters["ratio"] = runSeconds / floorSeconds;
}
BENCHMARK(BM_AnalogueSearch)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
