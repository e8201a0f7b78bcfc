// Loading a security of 2048 trading days as week or month bars with ex-rights-adjusted prices,
// against the plain day load.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/day_series.h"
#include "data/bar_loader.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "data/periods.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBars = 2048;

// One day file of 2048 weekdays with a bonus issue (a third off the price) every 250 days.
class DayFile {
  public:
    DayFile() {
        std::string tmpl = (fs::temp_directory_path() / "wexperiods-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        root_ = tmpl + "/";
        fs::create_directories(root_ + "day");
        std::mt19937 rng(2048);
        // A bonus-share fall about once a year.
        std::ofstream(root_ + "day/600000.day", std::ios::binary)
            << wex::bench::RandomWalkDayFile(rng, kBars, 250);
    }
    ~DayFile() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void SetUp(wex::Workspace& ws, int period, int adjust) const {
        wex::Market& m = ws.markets[0];
        m.enabled = 1;
        m.codeLength = 6;
        m.dayDir = root_ + "day\\";
        ws.securities.entries = {"600000 股票"};
        ws.securities.initials = {"GP"};
        ws.securities.position = 0;
        ws.view.startDate = 0;
        ws.view.endDate = 99999999;
        ws.view.limitPercent = 10;
        ws.view.autoPeriods = true;
        ws.view.dataPeriod = static_cast<wex::DataPeriod>(period);
        ws.view.adjustMode = adjust != 0;
    }

  private:
    std::string root_;
};

const DayFile& File() {
    static const DayFile file;
    return file;
}

// range(0): period 1..3; range(1): adjustMode.
void BM_LoadPeriod(benchmark::State& state) {
    wex::Workspace ws;
    File().SetUp(ws, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::string status;
    for (auto _ : state) {
        wex::LoadBarSeries(ws, -1, 1, status);
        benchmark::DoNotOptimize(ws.view.lastBar);
    }
    if (ws.view.loadingFlag || ws.view.lastBar < 1) state.SkipWithError("nothing loaded");
    state.counters["bars"] = ws.view.lastBar;
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_LoadPeriod)
    ->ArgNames({"period", "adjusted"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1});

// The two transforms alone, on a copy of the loaded day series (the copy is timed too).
void BM_AdjustAndWeeks(benchmark::State& state) {
    wex::Workspace ws;
    File().SetUp(ws, 1, 0);
    std::string status;
    wex::LoadBarSeries(ws, -1, 1, status);
    const wex::BarSeries days = ws.bars;
    ws.view.dataPeriod = wex::DataPeriod::Week;
    for (auto _ : state) {
        ws.bars = days;
        ws.view.firstBar = 1;
        ws.view.lastBar = kBars;
        wex::AdjustExRights(ws);
        wex::AggregatePeriods(ws);
        benchmark::DoNotOptimize(ws.bars.close[1]);
    }
    state.counters["bars"] = ws.view.lastBar;
}
BENCHMARK(BM_AdjustAndWeeks);

}  // namespace
