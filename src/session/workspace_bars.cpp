/*
 * Connects the workspace to the bar loader and the file readers. ReadWindowOf takes the view's
 * date range and bar limit, and BarTargetOf pairs ws.bars with the view's firstBar and lastBar.
 * Each reader and transform here passes these to the free function of the same name. LoadBarSeries
 * resets the view's bar positions, builds a request through MakeLoadRequest, runs LoadSeries with
 * the workspace's loader cache and copies the outcome back into the view.
 */
#include "session/workspace_bars.h"

#include "data/foreign_readers.h"
#include "data/periods.h"
#include "session/run_choices.h"
#include "session/securities.h"
#include "session/workspace.h"

namespace wex {

ReadWindow ReadWindowOf(const Workspace& ws) {
    return {ws.view.startDate, ws.view.endDate, ws.view.maxBars};
}

BarTarget BarTargetOf(Workspace& ws) {
    return {ws.bars, ws.view.firstBar, ws.view.lastBar};
}

// The optional seen pointer is passed straight through, and the loader cache's read buffer is
// reused from one read to the next.
bool ReadOwnDayFile(Workspace& ws, const std::string& path, LoadResult* seen) {
    return ReadOwnDayFile(path, ReadWindowOf(ws), BarTargetOf(ws), ws.loaderCache.readBuffer, seen);
}

void CleanBarSeries(Workspace& ws) {
    CleanBarSeries(ws.bars, ws.view.firstBar, ws.view.lastBar);
}

// For a slot load the request is built with market 0 and no code, and only then given the slot and
// market, so the security list plays no part. Otherwise an empty code falls back to the list's
// current entry.
LoadRequest MakeLoadRequest(const Workspace& ws, int slot, int market, std::string_view code) {
    const RunSpec spec = MainWindowLoadSpec(ws);
    if (slot != -1) {
        LoadRequest request = MakeRunLoadRequest(ws, spec, 0, {});
        request.slot = slot;
        request.market = market;
        return request;
    }
    return MakeRunLoadRequest(ws, spec, market, code.empty() ? ws.securities.Current() : code);
}

LoadResult LoadBarSeries(Workspace& ws, int slot, int market, std::string& status,
                         std::string_view code) {
    // Every bar position and mark is zeroed and loadingFlag is set before loading. A failed load
    // then leaves an empty range with the flag still set, not indices into the previous series.
    ViewState& v = ws.view;
    v.lastBar = 0;
    v.firstBar = 0;
    v.loadingFlag = true;
    v.lastDisplayBar = 0;
    v.lastVisible = 0;
    v.cursorBar = 0;
    v.markBars.fill(0);
    v.markCount = 0;
    const LoadOutcome out =
        LoadSeries(MakeLoadRequest(ws, slot, market, code), ws.loaderCache, ws.bars);
    // The status text, lastClose and the bar range are copied whether or not the load completed.
    status = ws.texts.Message(out.statusMessage);
    ws.lastClose = out.lastClose;
    v.firstBar = out.firstBar;
    v.lastBar = out.lastBar;
    // Only a completed load moves the display end, the last visible bar and the cursor. For
    // example, an outcome with lastBar 249 puts all three at 249 and clears loadingFlag.
    if (out.loaded) {
        v.lastDisplayBar = v.lastBar;
        v.lastVisible = v.lastBar;
        v.cursorBar = v.lastBar;
        v.loadingFlag = false;
    }
    return out.seen;
}

void AdjustExRights(Workspace& ws) {
    AdjustExRights(ws.bars, ws.view.firstBar, ws.view.lastBar, ws.view.limitPercent);
}

void AggregatePeriods(Workspace& ws) {
    AggregatePeriods(ws.bars, ws.view.firstBar, ws.view.lastBar, ws.view.dataPeriod);
}

bool ReadComplementFile(Workspace& ws, const std::string& path) {
    return ReadComplementFile(path, ReadWindowOf(ws), BarTargetOf(ws));
}

bool ReadHundredthsFile(Workspace& ws, const std::string& path) {
    return ReadHundredthsFile(path, ReadWindowOf(ws), BarTargetOf(ws));
}

bool ReadFloat29File(Workspace& ws, const std::string& path) {
    return ReadFloat29File(path, ReadWindowOf(ws), BarTargetOf(ws));
}

bool ReadFloat40File(Workspace& ws, const std::string& path) {
    return ReadFloat40File(path, ReadWindowOf(ws), BarTargetOf(ws));
}

bool ReadSecondsFile(Workspace& ws, const std::string& path) {
    return ReadSecondsFile(path, ReadWindowOf(ws), BarTargetOf(ws));
}

bool ReadPackedDateFile(Workspace& ws, const std::string& path) {
    return ReadPackedDateFile(path, ReadWindowOf(ws), BarTargetOf(ws));
}

bool ReadCentDayFile(Workspace& ws, const std::string& path) {
    return ReadCentDayFile(path, ReadWindowOf(ws), BarTargetOf(ws));
}

bool ReadBlockFile(Workspace& ws, const std::string& path, std::string_view code) {
    return ReadBlockFile(path, code, ReadWindowOf(ws), BarTargetOf(ws));
}

}  // namespace wex
