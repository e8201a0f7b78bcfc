// wexcli forecast: the forecasts of the current chart, by their first word.
#include <iostream>

#include "cli/commands.h"

namespace wex::cli {

int CmdForecast(Workspace& ws, const Args& args) {
    if (!args.empty() && args.front() == "analogues")
        return CmdForecastAnalogues(ws, Args(args.begin() + 1, args.end()));
    std::cerr << "usage: forecast analogues CODE ...\n";
    return 2;
}

}  // namespace wex::cli
