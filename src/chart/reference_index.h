#pragma once
// The composite index of a market, loaded beside the current security as its reference and
// cached with three moving averages of its closes.
#include <optional>
#include <string>

#include "chart/chart_state.h"

namespace wex {

struct LoaderCache;
struct MarketCatalog;
struct RunSpec;

// Loads the index of market 1..4 (list entry firstIndex + indexOffset) for the current data
// period into ref; the current security's bars and view stay as they were. A disabled market
// gives an empty reference that still counts as cached.
void LoadReferenceIndex(Workspace& ws, ReferenceIndex& ref, int market);

// The cached reference of market for the current data period, loaded when needed; with
// period1 > 0 its averages of the three periods are (re)computed unless they are current.
const ReferenceIndex& GetReferenceIndex(Workspace& ws, ReferenceIndex& ref, int market, int period1,
                                        int period2, int period3);

// The same load for a run, from the catalog and the run's `RunSpec` (period, adjustment, span, load
// settings) through `cache`, with the averages when period1 > 0; it reads nothing of the main
// window and says nothing. Returns what the main window would have shown when the index could
// not be loaded (see ShowIndexMessage), for the caller to show on the dialog's thread.
std::optional<std::string> LoadRunReferenceIndex(const MarketCatalog& catalog, const RunSpec& spec,
                                                 LoaderCache& cache, ReferenceIndex& ref,
                                                 int market, int period1, int period2, int period3);

// The error box of an index that could not be loaded.
void ShowIndexMessage(Workspace& ws, const std::string& message);

// Drops the cache (start-up, new system parameters, a changed date range).
inline void ForgetReferenceIndex(ReferenceIndex& ref) {
    ref.refLast = -1;
}

}  // namespace wex
