#include "analysis/flow_chart.h"

#include <algorithm>
#include <memory>

#include "core/binary_record.h"
#include "core/file_util.h"
#include "data/bar_loader.h"
#include "forecast/pattern_code.h"
#include "indicators/primitives.h"
#include "screening/selection_dialog_model.h"
#include "session/securities.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"

namespace wex {

namespace {

constexpr size_t kCells = static_cast<size_t>(kFlowLevels) * kFlowLevels;
constexpr size_t kHeaderBytes = 8;
constexpr size_t kCountBytes = kCells * 4;
constexpr size_t kFileBytes = kHeaderBytes + 2 * kCountBytes;

}  // namespace

void FlowCells(const BarSeries& bars, int firstBar, int lastBar, int period, int stretch,
               FlowScratch& s, std::vector<FlowCell>& cells, int from) {
    cells.clear();
    const int first = firstBar + stretch + period - 2;  // the first bar with a whole stretch
    if (period < 1 || stretch < 1 || lastBar < first) return;
    MovingAverage(bars.close, firstBar, lastBar, period, s.price);
    MovingAverage(bars.volume, firstBar, lastBar, period, s.volume);
    const int averaged = firstBar + period - 1;
    RollingMax(averaged, lastBar, stretch, s.price, s.priceHigh);
    RollingMin(averaged, lastBar, stretch, s.price, s.priceLow);
    RollingMax(averaged, lastBar, stretch, s.volume, s.volumeHigh);
    RollingMin(averaged, lastBar, stretch, s.volume, s.volumeLow);
    for (int b = std::max(first, from); b <= lastBar; ++b) {
        const int x = QuantizeLevel(s.price[b], s.priceLow[b], s.priceHigh[b], kFlowLevels);
        if (x == 0) return;
        const int y = QuantizeLevel(s.volume[b], s.volumeLow[b], s.volumeHigh[b], kFlowLevels);
        if (y == 0) return;
        cells.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    }
}

Rgb FlowCellColour(int32_t count) {
    const int64_t c = count > 1 ? static_cast<int64_t>(count) + 128 : count;
    const auto level = [](int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); };
    if (c <= 1) return {255, 255, 255};
    if (c <= 255) return {0, 0, level(c)};
    if (c <= 512) return {level(c - 255), 0, 255};
    const uint8_t r = level(c - 512);
    return {r, 0, static_cast<uint8_t>(255 - r)};
}

FlowPoint FlowCellPoint(int x, int y, int w, int h) {
    return {w * y / kFlowLevels, h - h * x / kFlowLevels};
}

std::string FlowFilePath(const Workspace& ws) {
    return ws.paths.programDir + "wexLS.dat";
}

bool WriteFlowFile(const std::string& path, const FlowGrid& grid) {
    std::string bytes;
    bytes.reserve(kFileBytes);
    AppendLe32(bytes, grid.period);
    AppendLe32(bytes, grid.stretch);
    for (const int32_t count : grid.counts) AppendLe32(bytes, count);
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
    for (size_t k = 0; k < kCells; ++k) grid.counts[k] = ReadLe32(p + kHeaderBytes + 4 * k);
    return grid;
}

namespace {

struct FlowItem {
    int32_t securityIndex = -1;
    bool stock = false;
    LoadRequest request;
    std::vector<FlowCell> cells;
};

struct FlowWorker {
    LoaderCache cache;
    std::unique_ptr<BarSeries> bars = std::make_unique<BarSeries>();
    std::unique_ptr<FlowScratch> scratch = std::make_unique<FlowScratch>();
};

}  // namespace

FlowBuildOutcome RebuildFlowChart(Workspace& ws, const FlowBuildRequest& request, FlowGrid& grid,
                                  const std::atomic<bool>& stop, const FlowBuildHooks& hooks) {
    FlowBuildOutcome outcome;
    ws.view.abortFlag = 0;
    ReadPeriodChoice(ws);
    ws.view.startDate = request.startDate;
    ws.view.endDate = request.endDate;
    grid = FlowGrid{};
    grid.period = request.period;
    grid.stretch = request.stretch;
    const int needed = request.stretch + request.period - 1;

    std::vector<FlowItem> items;
    for (int32_t i = 0; i < ws.securities.Count(); ++i) {
        if (!IsSelectedForRun(ws.selection, i)) continue;
        FlowItem item;
        item.securityIndex = i;
        const int market = FindMarketOfIndex(ws, i);
        item.stock = IsStockEntry(ws, i, market) != 0;
        if (item.stock)
            item.request = MakeLoadRequest(ws, -1, market, ws.securities.entries[static_cast<size_t>(i)]);
        items.push_back(std::move(item));
    }
    const int count = static_cast<int>(items.size());
    const int jobs = std::clamp(request.jobs, 1, std::max(count, 1));
    std::vector<FlowWorker> workers(static_cast<size_t>(jobs));
    for (FlowWorker& w : workers) w.cache.listings.SetSnapshots(true);

    OrderedRunHooks run;
    run.visit = [&](int w, int k) {
        FlowItem& item = items[static_cast<size_t>(k)];
        if (!item.stock) return;
        FlowWorker& worker = workers[static_cast<size_t>(w)];
        const LoadOutcome loaded = LoadSeries(item.request, worker.cache, *worker.bars);
        if (!loaded.loaded || loaded.lastBar < needed) return;
        FlowCells(*worker.bars, loaded.firstBar, loaded.lastBar, request.period, request.stretch,
                  *worker.scratch, item.cells);
    };
    int32_t lastMerged = -1;
    run.merge = [&](int k) {
        FlowItem& item = items[static_cast<size_t>(k)];
        lastMerged = item.securityIndex;
        for (const FlowCell& cell : item.cells) ++grid.At(cell.x, cell.y);
        outcome.countedBars += static_cast<int64_t>(item.cells.size());
        if (!item.cells.empty()) ++outcome.securities;
        item.cells = {};
        return true;
    };
    run.idle = [&](int merged) {
        if (hooks.progress) hooks.progress(merged, count, lastMerged, grid);
    };
    outcome.stopped = RunInOrder(count, jobs, run, stop).stopped;
    outcome.written = WriteFlowFile(FlowFilePath(ws), grid);
    return outcome;
}

}  // namespace wex
