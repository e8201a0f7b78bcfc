#pragma once
// The flow chart: a market-wide density map of price level against volume level. Every counted
// bar places its close average and its volume average on 400 levels of their own range over the
// preceding stretch; the grid counts how often each (price level, volume level) cell occurred.
// It is kept in "wexLS.dat" and drawn as coloured points.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "session/indicator_state.h"
#include "session/market_run.h"
#include "session/run_choices.h"

namespace wex {

struct MarketCatalog;

inline constexpr int kFlowLevels = 400;
inline constexpr int kFlowPeriodMin = 1, kFlowPeriodMax = 250, kFlowPeriodStart = 10;
inline constexpr int kFlowStretchMin = 10, kFlowStretchMax = 250, kFlowStretchStart = 60;
inline constexpr int kFlowMarkedBars = 10;  // the current security's newest bars drawn over it

// The counts of cells (x, y), x the price level and y the volume level, 1..400 each.
struct FlowGrid {
    int32_t period = kFlowPeriodStart;    // n of the averages it was built with
    int32_t stretch = kFlowStretchStart;  // D
    std::vector<int32_t> counts = std::vector<int32_t>(kFlowLevels * kFlowLevels, 0);
    int32_t& At(int x, int y) { return counts[static_cast<size_t>((x - 1) * kFlowLevels + y - 1)]; }
    int32_t At(int x, int y) const {
        return counts[static_cast<size_t>((x - 1) * kFlowLevels + y - 1)];
    }
};

struct FlowCell {
    int16_t x = 0;
    int16_t y = 0;
};

// Per worker: the two averages and the ranges of their stretches.
struct FlowScratch {
    FloatSeries price, volume, priceHigh, priceLow, volumeHigh, volumeLow;
};

// The cells of bars from firstBar + D + n - 2 on, averages of period n and level ranges over the
// D bars ending at each bar; the first flat stretch ends the list. `from` limits it to the bars
// from that bar on (the newest ones for the current security's marks).
void FlowCells(const BarSeries& bars, int firstBar, int lastBar, int period, int stretch,
               FlowScratch& scratch, std::vector<FlowCell>& cells, int from = 0);

// The colour of a cell with `count` points: 0 and 1 white, then dark blue through blue and
// magenta to red.
Rgb FlowCellColour(int32_t count);

// Where cell (x, y) goes in a picture of w x h pixels: volume level to the right, price level up.
struct FlowPoint {
    int x = 0;
    int y = 0;
};
FlowPoint FlowCellPoint(int x, int y, int w, int h);

// "wexLS.dat": n, D, the 160000 counts, then 640000 zero bytes. Written whole and atomically.
std::string FlowFilePath(const MarketCatalog& catalog);
bool WriteFlowFile(const std::string& path, const FlowGrid& grid);
// std::nullopt when the file is missing or too short to hold the counts.
std::optional<FlowGrid> ReadFlowFile(const std::string& path);

struct FlowBuildRequest {
    int32_t period = kFlowPeriodStart;
    int32_t stretch = kFlowStretchStart;
};

struct FlowBuildHooks {
    // After each security merged and while waiting: done of all chosen, the SecurityList index
    // merged last (-1 before the first), and the grid so far.
    std::function<void(const RunProgress& progress, const FlowGrid& grid)> progress;
};

struct FlowBuildOutcome {
    int64_t countedBars = 0;
    int securities = 0;  // securities that contributed
    bool stopped = false;
    bool written = false;
};

// Counts every stock the run chooses with at least D + n - 1 bars (the run's period,
// adjustment and span; the dialog gives the selection's choice) into a new grid, in list order,
// and writes "wexLS.dat" once at the end (also after a stop, with what was counted). A
// whole-market run: the same file for any number of workers.
FlowBuildOutcome RebuildFlowChart(const MarketCatalog& catalog, const RunSpec& spec,
                                  const FlowBuildRequest& request, FlowGrid& grid,
                                  const std::atomic<bool>& stop, const FlowBuildHooks& hooks = {});

}  // namespace wex
