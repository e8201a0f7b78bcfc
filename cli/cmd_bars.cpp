// wexcli bars: the bars of one security as the loader gives them, one line per bar; with
// --header a first line names the columns, as import reads them.
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/load_security.h"
#include "core/numeric.h"

namespace wex::cli {

int CmdBars(Workspace& ws, const Args& args) {
    if (Positionals(args).size() != 1) {
        std::cerr << "usage: bars CODE [--market M] [--from YYYYMMDD] [--to YYYYMMDD]"
                     " [--period day|week|month] [--adjusted] [--header]\n";
        return 2;
    }
    int market = -1;
    if (!LoadSecurityForCli(ws, args, market)) return 1;
    const BarSeries& b = ws.bars;
    std::string out = HasFlag(args, "--header") ? "date,open,high,low,close,amount,volume\n" : "";
    for (int k = ws.view.firstBar; k <= ws.view.lastBar && k > 0; ++k) {
        out += std::to_string(b.date[k]);
        for (const float v :
             {b.open[k], b.high[k], b.low[k], b.close[k], b.amount[k], b.volume[k]}) {
            out += ',';
            out += ShortestFloat(v);
        }
        out += '\n';
    }
    std::cout << out;
    return std::cout.good() ? 0 : 1;
}

}  // namespace wex::cli
