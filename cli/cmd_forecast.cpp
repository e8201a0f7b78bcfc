// wexcli forecast: the forecasts of one security as the chart makes them, by their first word.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/load_security.h"
#include "core/numeric.h"
#include "forecast/cycle_forecast.h"

namespace wex::cli {
namespace {

constexpr const char* kUsage =
    "usage: forecast cycle CODE [--market M] [--from YYYYMMDD] [--to YYYYMMDD] [--end BAR]\n"
    "       forecast analogues CODE [--market M] [--to YYYYMMDD] [--marks A,B[,C]]"
    " [--lower | --lowest] [--jobs J]\n"
    "       forecast quick CODE [--market M] [--from YYYYMMDD] [--to YYYYMMDD] [--adjusted]\n"
    "       forecast accuracy --method cycle|quick --bars N [--jobs J] [--length L]"
    " [--from YYYYMMDD] [--to YYYYMMDD]\n"
    "       forecast self-similar [--price T0|off] [--volume-min TV] [--length D]"
    " [--horizon A] [--min-count B]\n"
    "                [--period day|week|month] [--adjusted] [--from YYYYMMDD] [--to YYYYMMDD]"
    " [--jobs J]\n";

// The cycle trend prediction of the close: bar, date, real close and forecast from the window's
// first bar to the last slot of the arrays; the bars after the last real one have no date and
// no close.
int Cycle(Workspace& ws, const Args& args) {
    std::string text;
    const bool hasEnd = OptionValue(args, "--end", text);
    int end = 0;
    if (hasEnd && !ParseInteger(text, end)) {
        std::cerr << "--end: expected a bar number\n";
        return 2;
    }
    int market = 0;
    if (!LoadSecurityForCli(ws, args, market)) return 1;
    ViewState& v = ws.view;
    if (hasEnd && (end < v.firstBar || end > v.lastBar)) {
        std::cerr << "--end: bar " << end << " is not loaded (bars " << v.firstBar << ".."
                  << v.lastBar << ")\n";
        return 2;
    }
    // The window ends where the chart's one marking line would put it.
    v.markBars = {hasEnd ? end : 0, 0, 0, 0};
    v.markCount = hasEnd ? 1 : 0;
    v.cyclePasses = kDefaultCyclePasses;
    const int length = ws.stat.cycleDataLength();
    const CycleWindow window =
        CycleWindowOf({v.firstBar, v.lastBar}, v.markBars, v.markCount, length);
    const auto state = std::make_unique<ChartState>();
    const int status = RunCycleForecast(ws, *state, length, CycleMode::CloseOnly);

    std::string out = "bar,date,close,forecast\n";
    const int first = std::max({window.end - window.length + 1, v.firstBar, 1});
    for (int bar = first; bar <= kForecastLastBar; ++bar) {
        out += std::to_string(bar);
        out += ',';
        if (bar <= v.lastBar) {
            out += std::to_string(ws.bars.date[bar]);
            out += ',';
            out += ShortestFloat(ws.bars.close[bar]);
        } else {
            out += ',';
        }
        out += ',';
        out += ShortestFloat(state->forecastSeries[bar]);
        out += '\n';
    }
    std::cout << out;
    if (status != 0) {
        // The rows hold the flat continuation; the warning is the chart's.
        ws.ui->ShowMessage(ws.texts.Message(61), ws.texts.Message(2), MessageKind::Warning);
        return 1;
    }
    return std::cout.good() ? 0 : 1;
}

}  // namespace

int CmdForecast(Workspace& ws, const Args& args) {
    const std::vector<std::string> positionals = Positionals(args);
    if (!positionals.empty() && args.front() == "cycle" && positionals.size() == 2)
        return Cycle(ws, Args(args.begin() + 1, args.end()));
    if (!args.empty() && args.front() == "analogues")
        return CmdForecastAnalogues(ws, Args(args.begin() + 1, args.end()));
    if (!positionals.empty() && args.front() == "quick" && positionals.size() == 2)
        return ForecastQuick(ws, Args(args.begin() + 1, args.end()));
    if (!args.empty() && args.front() == "accuracy")
        return ForecastAccuracy(ws, Args(args.begin() + 1, args.end()));
    if (!args.empty() && args.front() == "self-similar")
        return ForecastSelfSimilar(ws, Args(args.begin() + 1, args.end()));
    std::cerr << kUsage;
    return 2;
}

}  // namespace wex::cli
