// wexcli indicator: one indicator over a loaded security, as the chart panels compute it.
#include <algorithm>
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/load_security.h"
#include "core/numeric.h"
#include "indicators/indicators.h"

namespace wex::cli {

int CmdIndicator(Workspace& ws, const Args& args) {
    std::string text;
    int id = 0;
    // Checked before loading, so a bad id never touches the security.
    if (!OptionValue(args, "--id", text) || !ParseInteger(text, id) || id < 1 || id > 18) {
        std::cerr << "--id: expected an indicator number 1..18\n";
        return 2;
    }
    const bool hasAsOf = OptionValue(args, "--asof", text);
    int asOf = 0;
    if (hasAsOf && !ParseInteger(text, asOf)) {
        std::cerr << "--asof: expected a bar number\n";
        return 2;
    }

    int market = 0;
    // Loading sets firstBar and lastBar, so --asof can only be checked after it.
    if (!LoadSecurityForCli(ws, args, market)) return 1;
    const int first = ws.view.firstBar;
    const int last = ws.view.lastBar;
    if (hasAsOf) {
        if (asOf < first || asOf > last) {
            std::cerr << "--asof: bar " << asOf << " is not loaded (bars " << first << ".." << last
                      << ")\n";
            return 2;
        }
        ws.view.cursorBar = asOf;  // Zwo runs up to the cursor bar
    }

    ComputeIndicator(ws, id, first, last);
    const IndicatorLines& lines = ws.indicatorLines;
    std::string out = "# lineCount=" + std::to_string(lines.lineCount) +
                      " firstValid=" + std::to_string(lines.firstValid) +
                      " styleCode=" + std::to_string(lines.styleCode) + "\n";
    // Bar 0 is never printed, even when firstBar is 0.
    for (int bar = std::max(first, 1); bar <= last; ++bar) {
        out += std::to_string(ws.bars.date[bar]);
        // All three lines are printed whatever lineCount says, so each row is a date and three
        // values.
        for (const FloatSeries* line : {&lines.line1, &lines.line2, &lines.line3}) {
            out += ',';
            out += ShortestFloat((*line)[bar]);
        }
        out += '\n';
    }
    // The output is built in one string and written at once.
    std::cout << out;
    return 0;
}

}  // namespace wex::cli
