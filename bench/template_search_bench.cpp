// The template search over the generated market (4000 securities x 2048 bars): one template of
// a 40-bar trend with an 8-bar short part, on one worker and on all cores, against the floor of
// loading the same securities alone (as one worker loads them).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/generated_market.h"
#include "bench/load_floor.h"
#include "chart/templates.h"
#include "core/ordered_run.h"
#include "screening/result_lists.h"
#include "screening/template_search.h"
#include "session/run_choices.h"

namespace {

namespace fs = std::filesystem;
using wex::bench::Market;

constexpr int kTemplate = 3;

// A workspace over the generated market whose template 3 is bars 2001..2040 of the first
// security, the short part its last 8 bars.
class SearchSetUp {
  public:
    SearchSetUp() {
        Market().SetUp(ws);
        std::string dir = (fs::temp_directory_path() / "wextempl-XXXXXX").string();
        if (mkdtemp(dir.data()) == nullptr) std::abort();
        templetDir_ = dir + "/";
        ws.paths.templetDir = templetDir_;
        ws.view.maxBars = 2288;
        ws.view.dataFormat = 0;
        ws.view.autoPeriods = true;
        ws.selection.flags.assign(ws.securities.entries.size(), '1');
        std::string status;
        wex::LoadBarSeries(ws, -1, 1, status);
        ws.view.markBars = {2001, 2033, 2040, 0};
        ws.view.markCount = 3;
        if (!wex::SaveTemplate(ws, kTemplate, wex::TemplateSaveMode::Overwrite)) std::abort();
    }
    ~SearchSetUp() {
        std::error_code ec;
        fs::remove_all(templetDir_, ec);
    }
    wex::Workspace ws;

  private:
    std::string templetDir_;
};

SearchSetUp& SetUp() {
    static SearchSetUp setUp;
    return setUp;
}

// range(0) workers; 0 = all cores.
void BM_TemplateSearchWholeMarket(benchmark::State& state) {
    wex::Workspace& ws = SetUp().ws;
    wex::TemplateSearchRequest request;
    request.templates = {kTemplate};
    request.withVolume = true;
    wex::RunSpec spec = wex::MainWindowRunSpec(ws);
    spec.securities = wex::AllPositions(ws);
    spec.jobs = state.range(0) == 0 ? wex::DefaultJobs() : static_cast<int>(state.range(0));
    const std::atomic<bool> stop{false};
    double searchSeconds = 0;
    double floorSeconds = 0;
    wex::TemplateSearchOutcome outcome;
    for (auto _ : state) {
        floorSeconds += wex::bench::LoadFloorSeconds(ws);
        const auto t0 = std::chrono::steady_clock::now();
        outcome = wex::SearchTemplates(ws, spec, request, stop);
        const double search =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        searchSeconds += search;
        state.SetIterationTime(search);
    }
    if (outcome.ranked.securityIndex[0] < 0) state.SkipWithError("the search found nothing");
    const auto n = static_cast<double>(state.iterations());
    state.counters["jobs"] = spec.jobs;
    state.counters["search_ms"] = searchSeconds / n * 1e3;
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    state.counters["ratio"] = searchSeconds / floorSeconds;
}
BENCHMARK(BM_TemplateSearchWholeMarket)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
