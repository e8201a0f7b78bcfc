// wexcli forecast analogues: the short-term trend dialog's search for the current chart's
// pattern over every security of the list, printed as the dialog shows it.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/load_security.h"
#include "cli/run_statistics.h"
#include "data/date_text.h"
#include "forecast/analogue_model.h"
#include "screening/chart_host.h"
#include "screening/condition_catalogue.h"
#include "session/workspace_texts.h"

namespace wex::cli {
namespace {

constexpr const char* kUsage =
    "usage: forecast analogues CODE [--market M] [--to YYYYMMDD] [--marks A,B[,C]]"
    " [--lower | --lowest] [--jobs J]\n";

// The dialog reads the chart without reloading it, and is never closed here: nothing to redraw.
class NoChart : public ChartHost {
  public:
    void ReloadAndRedraw(Workspace& /*ws*/) override {}
};

// The dialog's labels, one line each; the target table's lines are separated by CR.
std::string LabelLines(const AnalogueModel& model) {
    std::string out;
    for (const int n : {2, 1, 3, 4, 5, 6}) {
        std::string text = model.Label(n);
        for (char& c : text) {
            if (c == '\r') c = '\n';
        }
        if (!text.empty()) out += text + '\n';
    }
    return out;
}

}  // namespace

int CmdForecastAnalogues(Workspace& ws, const Args& args) {
    std::string text;
    int jobs = DefaultJobs();
    if (OptionValue(args, "--jobs", text) &&
        (!ParseInteger(text, jobs) || jobs < 1 || jobs > 256)) {
        std::cerr << "--jobs: expected 1..256\n";
        return 2;
    }
    if (HasFlag(args, "--lower") && HasFlag(args, "--lowest")) {
        std::cerr << "--lower and --lowest exclude each other\n" << kUsage;
        return 2;
    }
    std::vector<int> marks;
    if (OptionValue(args, "--marks", text) &&
        (!ParseList(text, marks) || marks.size() < 2 || marks.size() > 3)) {
        std::cerr << "--marks: expected two or three bar numbers A,B[,C]\n";
        return 2;
    }
    int market = 0;
    if (!LoadSecurityForCli(ws, args, market)) return 1;
    ViewState& v = ws.view;
    if (v.lastBar < 1) {
        std::cerr << "no bars loaded\n";
        return 1;
    }
    for (const int bar : marks) {
        if (bar < v.firstBar || bar > v.lastBar) {
            std::cerr << "--marks: bar " << bar << " is not loaded (" << v.firstBar << ".."
                      << v.lastBar << ")\n";
            return 2;
        }
    }
    // The main window's range: the loaded bars; the search ends at the last one.
    ws.startDateText = DateText(ws.bars.date[v.firstBar]);
    ws.endDateText = DateText(ws.bars.date[v.lastBar]);
    // The marks the user set on the chart: without them the dialog places its own.
    v.markBars = {};
    for (size_t i = 0; i < marks.size(); ++i) v.markBars[i] = marks[i];
    v.markCount = static_cast<int32_t>(marks.size());
    // Every security of the list, as "all securities" in the selection dialog.
    ws.selection.flags.assign(static_cast<size_t>(ws.securities.Count()), '1');

    LoadTextSection(ws, kAnalogueSection);
    NoChart chart;
    AnalogueModel model(ws, chart);
    model.SetJobs(jobs);
    if (HasFlag(args, "--lower")) model.SetCheck(0, true);
    if (HasFlag(args, "--lowest")) model.SetCheck(1, true);
    if (!model.patternUsable()) {
        std::cerr << model.Label(1) << '\n';
        return 1;
    }
    model.Run(false);

    const ConditionSet& set = model.conditions();
    std::string out = "# search from=" + std::to_string(model.searchStart()) +
                      " to=" + std::to_string(model.searchEnd()) +
                      " trend>=" + std::to_string(set.params[118]) +
                      " shape>=" + std::to_string(set.params[121]);
    if (set.enabled[37] != 0) {
        out += " amplitude=" + std::to_string(set.params[125]) + ".." +
               std::to_string(set.params[126]) + " over " + std::to_string(set.params[124]);
    }
    out += '\n' + LabelLines(model);
    // The summary is worded with the condition dialog's texts.
    LoadTextSection(ws, kConditionTextSection);
    out += RunStatisticsText(model.run(), ws.texts.dialogTexts);
    for (const RunResultRow& row : model.analogues())
        out += std::to_string(row.market) + ',' + row.text + '\n';
    std::cout << out;
    std::cout.flush();
    return std::cout.good() ? 0 : 1;
}

}  // namespace wex::cli
