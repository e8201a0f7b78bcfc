// wexcli flow: rebuilds the flow chart "wexLS.dat" over every security of the list.
#include <iostream>
#include <string>

#include "analysis/flow_chart.h"
#include "cli/commands.h"
#include "cli/load_security.h"
#include "session/run_choices.h"

namespace wex::cli {

int CmdFlow(Workspace& ws, const Args& args) {
    FlowBuildRequest request;
    RunSpec spec = MainWindowRunSpec(ws);
    std::string text;
    // Returns true when the option is absent, leaving value untouched, so each request field keeps
    // its default; an out-of-range value prints its range.
    const auto range = [&](const char* name, int min, int max, int32_t& value) {
        if (!OptionValue(args, name, text)) return true;
        int v = 0;
        if (ParseInteger(text, v) && v >= min && v <= max) {
            value = v;
            return true;
        }
        std::cerr << name << ": expected " << min << ".." << max << '\n';
        return false;
    };
    int jobs = spec.jobs;
    // The || chain stops at the first bad option, so only that option is reported, and the command
    // returns 2.
    if (!range("--ma", kFlowPeriodMin, kFlowPeriodMax, request.period) ||
        !range("--length", kFlowStretchMin, kFlowStretchMax, request.stretch) ||
        !range("--jobs", 1, 256, jobs) || !DateOption(args, "--from", spec.startDate) ||
        !DateOption(args, "--to", spec.endDate))
        return 2;
    spec.jobs = jobs;
    // Day data with the approximate ex-rights adjustment, as the menu item prepares gform1.
    spec.period = DataPeriod::Day;
    spec.adjust = true;
    spec.securities = AllPositions(ws);
    FlowGrid grid;
    FlowBuildOutcome outcome;
    {
        const InterruptScope interrupt;
        outcome = RebuildFlowChart(ws, spec, request, grid, interrupt.flag());
    }
    // A stopped build still writes the file, so the counts printed below cover only the securities
    // reached.
    if (outcome.stopped) std::cerr << "stopped; what was counted so far is written\n";
    // A write failure returns 1 and prints no counts.
    if (!outcome.written) {
        std::cerr << "the flow chart could not be written: " << FlowFilePath(ws) << '\n';
        return 1;
    }
    std::cout << "countedBars=" << outcome.countedBars << " securities=" << outcome.securities
              << '\n';
    return std::cout.good() ? 0 : 1;
}

}  // namespace wex::cli
