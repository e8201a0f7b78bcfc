#pragma once
// The floor of a whole-market run: loading every security of the list alone, one after the
// other, as one worker of the run loads them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/generated_market.h"
#include "data/bar_loader.h"
#include "data/loader_cache.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"

namespace wex::bench {

inline double LoadFloorSeconds(const Workspace& ws) {
    LoaderCache cache;
    cache.listings.SetSnapshots(true);
    const auto bars = std::make_unique<BarSeries>();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < ws.securities.Count(); ++i) {
        const int market = i / kFilesPerMarket + 1;
        const LoadOutcome out = LoadSeries(
            MakeLoadRequest(ws, -1, market, ws.securities.entries[static_cast<size_t>(i)]), cache,
            *bars);
        benchmark::DoNotOptimize(out.lastBar);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace wex::bench
