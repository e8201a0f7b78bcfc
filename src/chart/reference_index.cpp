/*
 * Loads a market's composite index into a ReferenceIndex and keeps three moving averages of its
 * closes. LoadIndexSeries does the shared work for both the main window and runs: it resets ref,
 * loads the index into a series of its own, and copies only closes and dates. GetReferenceIndex
 * reuses ref while refLast, refPeriod and refMarket still match, and recomputes the averages only
 * when the requested periods change. Setting refLast to -1 makes the next GetReferenceIndex load
 * again.
 */
#include "chart/reference_index.h"

#include <cctype>
#include <memory>
#include <string>

#include "data/bar_loader.h"
#include "data/loader_cache.h"
#include "indicators/primitives.h"
#include "session/run_choices.h"
#include "session/workspace.h"

namespace wex {

namespace {

// Each average covers refFirst..refLast into refMaTable[k]. refMaPeriods records the periods so
// GetReferenceIndex can tell whether the table is current.
void ComputeAverages(ReferenceIndex& ref, int period1, int period2, int period3) {
    const std::array<int, 3> periods = {period1, period2, period3};
    for (size_t k = 0; k < 3; ++k)
        MovingAverage(ref.refClose, ref.refFirst, ref.refLast, periods[k], ref.refMaTable[k]);
    ref.refMaPeriods = periods;
}

// The index series into ref; the message of a failed load (in capitals), nothing when it was
// loaded or the market is disabled.
std::optional<std::string> LoadIndexSeries(const MarketCatalog& catalog, const RunSpec& spec,
                                           LoaderCache& cache, ReferenceIndex& ref, int market) {
    // The reset comes before any early return. A disabled or out-of-range market therefore leaves
    // zero closes with refFirst = refLast = 0, and refLast 0 is not the -1 that marks an empty
    // cache.
    ref.refClose.v.fill(0.0F);
    ref.refDates.v.fill(0);
    ref.refFirst = ref.refLast = 0;
    // market is 1-based into catalog.markets.
    if (market < 1 || market > static_cast<int>(catalog.markets.size())) return std::nullopt;
    const Market& m = catalog.markets[static_cast<size_t>(market - 1)];
    if (m.enabled == 0) return std::nullopt;

    // The index entry must lie inside the security list; otherwise loaded stays not loaded and the
    // status message of a default outcome is returned.
    const int position = m.firstIndex + m.indexOffset;
    LoadOutcome loaded;  // not loaded: no index entry
    if (m.firstIndex >= 0 && position >= 0 && position < catalog.securities.Count()) {
        // A series of its own (large: off the stack); the security's stays as it is.
        const auto bars = std::make_unique<BarSeries>();
        const LoadRequest request = MakeRunLoadRequest(
            catalog, spec, market, catalog.securities.entries[static_cast<size_t>(position)]);
        loaded = LoadSeries(request, cache, *bars);
        if (loaded.loaded) {
            ref.refFirst = loaded.firstBar;
            ref.refLast = loaded.lastBar;
            for (int bar = ref.refFirst; bar <= ref.refLast; ++bar) {
                ref.refClose[bar] = bars->close[bar];
                ref.refDates[bar] = bars->date[bar];
            }
        }
    }
    if (loaded.loaded) return std::nullopt;
    std::string status = catalog.texts.Message(loaded.statusMessage);
    // Same capitalisation as the main window's load messages, byte by byte through unsigned char.
    for (char& c : status) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return status;
}

}  // namespace

void LoadReferenceIndex(Workspace& ws, ReferenceIndex& ref, int market) {
    const auto message = LoadIndexSeries(ws, MainWindowLoadSpec(ws), ws.loaderCache, ref, market);
    if (message) ShowIndexMessage(ws, *message);
}

const ReferenceIndex& GetReferenceIndex(Workspace& ws, ReferenceIndex& ref, int market, int period1,
                                        int period2, int period3) {
    // The cache holds only when all three match. A failed load also leaves refLast at 0 with
    // period and market recorded, so it is not retried until forgotten or until the period or
    // market changes.
    const bool cached =
        ref.refLast != -1 && ref.refPeriod == ws.view.dataPeriod && ref.refMarket == market;
    if (cached) {
        const std::array<int, 3> periods = {period1, period2, period3};
        // Averages are recomputed only when asked for and different. For example, cached {5,10,20}
        // and a request for {5,10,30} recompute all three.
        if (period1 > 0 && periods != ref.refMaPeriods)
            ComputeAverages(ref, period1, period2, period3);
        return ref;
    }
    LoadReferenceIndex(ws, ref, market);
    ref.refPeriod = ws.view.dataPeriod;
    ref.refMarket = market;
    if (period1 > 0) ComputeAverages(ref, period1, period2, period3);
    return ref;
}

std::optional<std::string> LoadRunReferenceIndex(const MarketCatalog& catalog, const RunSpec& spec,
                                                 LoaderCache& cache, ReferenceIndex& ref,
                                                 int market, int period1, int period2,
                                                 int period3) {
    auto message = LoadIndexSeries(catalog, spec, cache, ref, market);
    // A run records its own period from the spec, not the main window's view.
    ref.refPeriod = spec.period;
    ref.refMarket = market;
    if (period1 > 0) ComputeAverages(ref, period1, period2, period3);
    return message;
}

void ShowIndexMessage(Workspace& ws, const std::string& message) {
    // Without a user interface the message is dropped.
    if (ws.ui != nullptr) ws.ui->ShowMessage(message, ws.texts.Message(1), MessageKind::Error);
}

}  // namespace wex
