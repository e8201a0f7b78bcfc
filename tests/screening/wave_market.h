#pragma once
// A small market for the whole-market runs: an index and stocks 600000.. in market 1, their
// closes waving with different phases, so that rankings have ties and near-ties and runs find
// something in some securities and nothing in others.
#include <functional>
#include <string>

#include "core/app_paths.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "session/workspace.h"
#include "support/temp_dir.h"

namespace wex::test {

// Day records from 1 January 2019; prices x 1000. The close waves with `phase`; open, high and
// low lie the given distances (x 1000) below and above it, the open's shifting with the bar when
// `openSteps` is set.
struct WaveShape {
    int openBelow = 0;
    int highAbove = 0;
    int lowBelow = 0;
    int closeStep = 100;  // the wave's step
    bool openSteps = false;
};

inline std::string WaveDays(int n, int phase, const WaveShape& shape = {}) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        DayRecord r;
        r.date = AddDays(20190101, i);
        r.close = 10000 + shape.closeStep * ((i * 7 + phase) % 13) + 10 * ((i * phase) % 5);
        r.open = r.close - shape.openBelow * (shape.openSteps ? (i + phase) % 3 : 1);
        r.high = r.close + shape.highAbove;
        r.low = r.close - shape.lowBelow;
        r.amount = 1000;
        r.volume = 100 + (i * 5 + phase) % 17;
        EncodeDayRecord(r, out);
    }
    return out;
}

// Writes the index (`indexBars` bars, list entry 0) and `stocks` stocks (entries 1..stocks) with
// barsOf(s) bars each into dir, and sets the workspace up to load them, every entry selected.
inline void WriteWaveMarket(TempDir& dir, Workspace& ws, int stocks, int indexBars,
                            const std::function<int(int)>& barsOf, const WaveShape& shape = {}) {
    ws.paths = MakeAppPaths(dir.path());
    EnsureWorkingDirectories(ws.paths);
    Market& m = ws.markets[0];
    m.enabled = 1;
    m.codeLength = 6;
    m.prefixStart = 1;
    m.prefixLength = 1;
    m.stockPrefixes = "6";
    m.dayDir = dir.path() + "day/";
    ws.securities.entries.push_back("000001INDEX");
    dir.Write("day/000001.day", WaveDays(indexBars, 0, shape));
    for (int s = 0; s < stocks; ++s) {
        const std::string code = std::to_string(600000 + s);
        ws.securities.entries.push_back(code + "S" + std::to_string(s));
        dir.Write("day/" + code + ".day", WaveDays(barsOf(s), s, shape));
    }
    m.firstIndex = 0;
    m.lastIndex = ws.securities.Count() - 1;
    ws.securities.initials.assign(ws.securities.entries.size(), "");
    ws.selection.flags.assign(ws.securities.entries.size(), '1');
    ws.view.maxBars = 2000;
    ws.view.dataFormat = 0;
    ws.view.autoPeriods = true;
}

}  // namespace wex::test
