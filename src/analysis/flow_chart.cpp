/*
 * Builds the market-wide price/volume density grid and keeps it in a fixed-size file. FlowCells
 * turns one security's bars into (price level, volume level) cells, using a FlowScratch for the
 * averages and their rolling ranges. RebuildFlowChart runs FlowCells for each stock through
 * MarketRun. The visit step fills only a per-item result, and the merge step alone adds those
 * cells into the FlowGrid and the outcome counts. WriteFlowFile and ReadFlowFile move the grid to
 * and from little-endian bytes. FlowCellColour and FlowCellPoint map a cell's count and position
 * for drawing.
 */
#include "analysis/flow_chart.h"

#include <algorithm>
#include <memory>

#include "core/binary_record.h"
#include "core/file_util.h"
#include "data/bar_loader.h"
#include "forecast/pattern_code.h"
#include "indicators/primitives.h"
#include "session/market_catalog.h"

namespace wex {

namespace {

// The grid has 400 × 400 = 160000 cells. The file holds an 8-byte header (period, stretch), then
// 640000 bytes of counts, then as many zero bytes again: 1280008 bytes in all.
constexpr size_t kCells = static_cast<size_t>(kFlowLevels) * kFlowLevels;
constexpr size_t kHeaderBytes = 8;
constexpr size_t kCountBytes = kCells * 4;
constexpr size_t kFileBytes = kHeaderBytes + 2 * kCountBytes;

}  // namespace

void FlowCells(const BarSeries& bars, int firstBar, int lastBar, int period, int stretch,
               FlowScratch& s, std::vector<FlowCell>& cells, int from) {
    cells.clear();
    // Example: with firstBar 0, period 10 and stretch 60, averages exist from bar 9, and a 60-bar
    // range over them first exists at bar 68.
    const int first = firstBar + stretch + period - 2;  // the first bar with a whole stretch
    if (period < 1 || stretch < 1 || lastBar < first) return;
    MovingAverage(bars.close, firstBar, lastBar, period, s.price);
    MovingAverage(bars.volume, firstBar, lastBar, period, s.volume);
    // The rolling ranges start at the first averaged bar, firstBar + period - 1, not at firstBar.
    const int averaged = firstBar + period - 1;
    RollingMax(averaged, lastBar, stretch, s.price, s.priceHigh);
    RollingMin(averaged, lastBar, stretch, s.price, s.priceLow);
    RollingMax(averaged, lastBar, stretch, s.volume, s.volumeHigh);
    RollingMin(averaged, lastBar, stretch, s.volume, s.volumeLow);
    // `from` only skips older bars in the output. The ranges above are still computed over the
    // whole span, so the newest bars see full stretches.
    for (int b = std::max(first, from); b <= lastBar; ++b) {
        const int x = QuantizeLevel(s.price[b], s.priceLow[b], s.priceHigh[b], kFlowLevels);
        // A zero level stops the list at once and later bars are not examined. So the cells always
        // form a gapless run of bars starting at max(first, from).
        if (x == 0) return;
        const int y = QuantizeLevel(s.volume[b], s.volumeLow[b], s.volumeHigh[b], kFlowLevels);
        if (y == 0) return;
        cells.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    }
}

Rgb FlowCellColour(int32_t count) {
    // Counts above 1 are shifted by 128, so even a count of 2 is visibly coloured (2 → 130, dark
    // blue). The int64 keeps count + 128 from overflowing near the int32 limit.
    const int64_t c = count > 1 ? static_cast<int64_t>(count) + 128 : count;
    const auto level = [](int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); };
    if (c <= 1) return {255, 255, 255};
    // Up to c = 255 only blue grows, so count 127 gives full blue. Up to 512, red rises with blue
    // full: count 200 → 328 → red 73.
    if (c <= 255) return {0, 0, level(c)};
    if (c <= 512) return {level(c - 255), 0, 255};
    const uint8_t r = level(c - 512);
    return {r, 0, static_cast<uint8_t>(255 - r)};
}

FlowPoint FlowCellPoint(int x, int y, int w, int h) {
    // Integer scaling: volume level y picks the column, and price level x counts up from the
    // bottom. With w = h = 800, cell (200, 100) goes to (200, 400).
    return {w * y / kFlowLevels, h - h * x / kFlowLevels};
}

std::string FlowFilePath(const MarketCatalog& catalog) {
    return catalog.paths.programDir + "wexLS.dat";
}

bool WriteFlowFile(const std::string& path, const FlowGrid& grid) {
    std::string bytes;
    bytes.reserve(kFileBytes);
    AppendLe32(bytes, grid.period);
    AppendLe32(bytes, grid.stretch);
    for (const int32_t count : grid.counts) AppendLe32(bytes, count);
    // Padding fills everything after the counts with zeros, so the file always has the same size.
    bytes.resize(kFileBytes, '\0');
    return WriteFileAtomic(path, bytes);
}

std::optional<FlowGrid> ReadFlowFile(const std::string& path) {
    const std::optional<std::string> bytes = ReadWholeFile(path);
    // Only the header and the counts are read; the zero bytes after them never are.
    if (!bytes || bytes->size() < kHeaderBytes + kCountBytes) return std::nullopt;
    FlowGrid grid;
    const char* p = bytes->data();
    grid.period = ReadLe32(p);
    grid.stretch = ReadLe32(p + 4);
    // The size check above keeps these raw offsets inside the buffer. Any bytes past the counts
    // are ignored.
    for (size_t k = 0; k < kCells; ++k) grid.counts[k] = ReadLe32(p + kHeaderBytes + 4 * k);
    return grid;
}

namespace {

struct FlowResult {
    std::vector<FlowCell> cells;
};

struct FlowWorkerScratch {
    std::unique_ptr<FlowScratch> scratch = std::make_unique<FlowScratch>();
};

}  // namespace

FlowBuildOutcome RebuildFlowChart(const MarketCatalog& catalog, const RunSpec& spec,
                                  const FlowBuildRequest& request, FlowGrid& grid,
                                  const std::atomic<bool>& stop, const FlowBuildHooks& hooks) {
    FlowBuildOutcome outcome;
    // The caller's grid is reset first, so a stopped run leaves only what was merged before the
    // stop.
    grid = FlowGrid{};
    grid.period = request.period;
    grid.stretch = request.stretch;
    // needed = D + n - 1. Items that are not stocks, failed loads, and loads whose lastBar is
    // below this contribute nothing.
    const int needed = request.stretch + request.period - 1;

    const std::vector<RunItem> items = MakeRunItems(catalog, spec);
    MarketRun<FlowResult, FlowWorkerScratch> run(items, spec.jobs);
    using Worker = MarketRun<FlowResult, FlowWorkerScratch>::Worker;
    const auto visit = [&](Worker& worker, const RunItem& item, FlowResult& out) {
        if (!item.stock) return;
        const LoadOutcome loaded = worker.Load(item.request);
        if (!loaded.loaded || loaded.lastBar < needed) return;
        FlowCells(*worker.bars, loaded.firstBar, loaded.lastBar, request.period, request.stretch,
                  *worker.scratch.scratch, out.cells);
    };
    const auto merge = [&](const RunItem&, FlowResult& out) {
        for (const FlowCell& cell : out.cells) ++grid.At(cell.x, cell.y);
        outcome.countedBars += static_cast<int64_t>(out.cells.size());
        // Only items that gave at least one cell count as contributing securities.
        if (!out.cells.empty()) ++outcome.securities;
        return true;
    };
    const auto progress = [&](const RunProgress& p) {
        if (hooks.progress) hooks.progress(p, grid);
    };
    outcome.stopped = run.Run(visit, merge, progress, stop).stopped;
    // The run's own output file: the dialog reads it only once the run is over.
    outcome.written = WriteFlowFile(FlowFilePath(catalog), grid);
    return outcome;
}

}  // namespace wex
