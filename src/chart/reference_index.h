#pragma once
// The composite index of a market, loaded beside the current security as its reference and
// cached with three moving averages of its closes.
#include "chart/chart_state.h"

namespace wex {

// Loads the index of market 1..4 (list entry firstIndex + indexOffset) for the current data
// period into ref; the current security's bars and view stay as they were. A disabled market
// gives an empty reference that still counts as cached.
void LoadReferenceIndex(Workspace& ws, ReferenceIndex& ref, int market);

// The cached reference of market for the current data period, loaded when needed; with
// period1 > 0 its averages of the three periods are (re)computed unless they are current.
const ReferenceIndex& GetReferenceIndex(Workspace& ws, ReferenceIndex& ref, int market, int period1,
                                        int period2, int period3);

// Drops the cache (start-up, new system parameters, a changed date range).
inline void ForgetReferenceIndex(ReferenceIndex& ref) {
    ref.refLast = -1;
}

}  // namespace wex
