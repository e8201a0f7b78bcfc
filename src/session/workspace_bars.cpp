#include "session/workspace_bars.h"

#include "data/foreign_readers.h"
#include "data/periods.h"
#include "session/securities.h"
#include "session/workspace.h"

namespace wex {

ReadWindow ReadWindowOf(const Workspace& ws) {
    return {ws.view.startDate, ws.view.endDate, ws.view.maxBars};
}

BarTarget BarTargetOf(Workspace& ws) {
    return {ws.bars, ws.view.firstBar, ws.view.lastBar};
}

bool ReadOwnDayFile(Workspace& ws, const std::string& path, LoadResult* seen) {
    return ReadOwnDayFile(path, ReadWindowOf(ws), BarTargetOf(ws), ws.loaderCache.readBuffer, seen);
}

void CleanBarSeries(Workspace& ws) {
    CleanBarSeries(ws.bars, ws.view.firstBar, ws.view.lastBar);
}

LoadRequest MakeLoadRequest(const Workspace& ws, int slot, int market, std::string_view code) {
    const ViewState& v = ws.view;
    LoadRequest request;
    request.slot = slot;
    request.market = market;
    request.templetDir = ws.paths.templetDir;
    request.dataFormat = v.dataFormat;
    request.dataPeriod = v.dataPeriod;
    request.autoPeriods = v.autoPeriods;
    request.adjustMode = v.adjustMode;
    request.limitPercent = v.limitPercent;
    request.window = ReadWindowOf(ws);
    if (slot != -1 || market < 1 || market > static_cast<int>(ws.markets.size())) return request;
    const Market& m = ws.markets[static_cast<size_t>(market - 1)];
    if (v.autoPeriods || v.dataPeriod == DataPeriod::Day) {
        request.directory = m.dayDir;
    } else if (v.dataPeriod == DataPeriod::Week) {
        request.directory = m.weekDir;
    } else if (v.dataPeriod == DataPeriod::Month) {
        request.directory = m.monthDir;
    }
    const std::string entry = code.empty() ? ws.securities.Current() : std::string(code);
    if (entry.find("<NONE>") == std::string::npos) request.fileCode = FileCodeOf(ws, entry, market);
    return request;
}

LoadResult LoadBarSeries(Workspace& ws, int slot, int market, std::string& status,
                         std::string_view code) {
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
    status = ws.texts.Message(out.statusMessage);
    ws.lastClose = out.lastClose;
    v.firstBar = out.firstBar;
    v.lastBar = out.lastBar;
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
