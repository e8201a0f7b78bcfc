// wexcli screen: the verification run and the stock-selection run of the condition dialog over
// every security of the list.
#include <iostream>
#include <string>
#include <vector>

#include "chart/reference_index.h"
#include "cli/commands.h"
#include "cli/load_security.h"
#include "cli/run_statistics.h"
#include "core/numeric.h"
#include "screening/condition_editor_model.h"
#include "screening/screening_engine.h"
#include "session/run_choices.h"
#include "session/securities.h"
#include "session/workspace_texts.h"

namespace wex::cli {
namespace {

// Printed when --mode is missing or is neither verify nor select, with exit code 2.
constexpr const char* kUsage =
    "usage: screen --mode verify|select [--set N] [--enable C[,C...]] [--param N=V ...]\n"
    "              [--period day|week|month] [--adjusted] [--from YYYYMMDD] [--to YYYYMMDD]"
    " [--jobs J]\n";

// Every "--param N=V" in order.
bool ApplyParams(const Args& args, ConditionEditorModel& model) {
    // Stops before the last argument, so a trailing "--param" with no value is ignored; ++i skips
    // each value, and a later N=V for the same N overrides an earlier one.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "--param") continue;
        const std::string& text = args[i + 1];
        const size_t eq = text.find('=');
        int id = 0;
        int value = 0;
        if (eq == std::string::npos || !ParseInteger(text.substr(0, eq), id) ||
            !ParseInteger(text.substr(eq + 1), value) || id < 0 || id >= kParamCount) {
            std::cerr << "--param: expected N=V with N 0.." << kParamCount - 1 << ", got \"" << text
                      << "\"\n";
            return false;
        }
        model.SetParam(id, value);
        ++i;
    }
    return true;
}

// One "market,code,date" line per hit, with the code as the security's file code for that market.
std::string HitLine(const Workspace& ws, const ScreenHit& hit) {
    const std::string& entry = ws.securities.entries[static_cast<size_t>(hit.securityIndex)];
    return std::to_string(hit.market) + ',' + FileCodeOf(ws, entry, hit.market) + ',' +
           std::to_string(hit.date) + '\n';
}

}  // namespace

int CmdScreen(Workspace& ws, const Args& args) {
    std::string text;
    RunMode mode = RunMode::Verify;
    if (!OptionValue(args, "--mode", text) || (text != "verify" && text != "select")) {
        std::cerr << kUsage;
        return 2;
    }
    if (text == "select") mode = RunMode::Select;
    // The result is not checked; the run goes on with whatever texts are loaded.
    LoadTextSection(ws, kConditionTextSection);
    ConditionEditorModel model(ws);
    int setNumber = 0;
    if (OptionValue(args, "--set", text)) {
        // "--set 3" loads slot 2; without --set the set starts empty, so only --enable and --param
        // shape it.
        if (!ParseInteger(text, setNumber) || setNumber < 1 || setNumber > kConditionSlotCount) {
            std::cerr << "--set: expected a set number 1.." << kConditionSlotCount << '\n';
            return 2;
        }
        model.LoadConditionSet(setNumber - 1);
    } else {
        model.ClearConditionSet();
    }
    // Enables are applied after the set is loaded and add to it; ids must be 0..kConditionCount-1.
    if (OptionValue(args, "--enable", text)) {
        std::vector<int> ids;
        if (!ParseList(text, ids)) {
            std::cerr << "--enable: expected condition numbers C[,C...]\n";
            return 2;
        }
        for (const int id : ids) {
            if (id < 0 || id >= kConditionCount) {
                std::cerr << "--enable: no condition " << id << '\n';
                return 2;
            }
            model.SetEnabled(id, true);
        }
    }
    // Parameters go last, so they override the loaded set's values.
    if (!ApplyParams(args, model)) return 2;

    RunSpec spec = MainWindowRunSpec(ws);
    if (OptionValue(args, "--jobs", text) &&
        (!ParseInteger(text, spec.jobs) || spec.jobs < 1 || spec.jobs > 256)) {
        std::cerr << "--jobs: expected 1..256\n";
        return 2;
    }
    if (!DateOption(args, "--from", spec.startDate) || !DateOption(args, "--to", spec.endDate))
        return 2;
    // The period starts as the selection's current choice, which --period may replace;
    // periodOption counts from 0 and DataPeriod from 1.
    DataPeriod period = static_cast<DataPeriod>(ws.selection.periodOption + 1);
    if (!PeriodOption(args, period)) return 2;
    ws.selection.periodOption = static_cast<int32_t>(period) - 1;
    ws.selection.adjustChecked = HasFlag(args, "--adjusted");
    spec.adjust = ws.selection.adjustChecked;
    // Applied after the period and the adjust flag are stored, so spec gets both.
    ApplyPeriodChoice(ws.selection, spec);
    // Every security of the list, as "all securities" in the selection dialog.
    spec.securities = AllPositions(ws);
    ScreeningRequest request;
    // Pattern option 1 makes the run take the saved pattern together with the set's row.
    if (model.patternOption() == 1) {
        request.patternChoice = PatternChoice::SavedWithSet;
        request.setRow = setNumber - 1;
    }
    request.indicatorParams = ws.indicatorParams;

    ConditionSet set = model.set();
    ScreeningRun run;
    run.runMode = mode;
    run.occurrenceLimit = kVerifyOccurrenceLimit;
    int done = 0;
    int total = 0;
    ScreeningHooks hooks;
    // Keeps only the latest counts, used in the message after a stop.
    hooks.progress = [&](const RunProgress& progress, const std::string&) {
        done = progress.done;
        total = progress.total;
    };
    ScreeningOutcome outcome;
    {
        // The interrupt scope covers only the screening run.
        const InterruptScope interrupt;
        outcome = RunScreening(ws, spec, run, set, request, interrupt.flag(), hooks);
    }
    // Index messages are shown before the pattern check, so they appear even when nothing ran.
    for (const std::string& message : outcome.indexMessages) ShowIndexMessage(ws, message);
    if (outcome.patternFailed) {
        std::cerr << "the pattern of the similarity conditions could not be loaded; nothing was run\n";
        return 1;
    }
    if (outcome.stopped)
        std::cerr << "stopped after " << done << " of " << total
                  << " securities; what was found so far follows\n";

    const auto tested = static_cast<int64_t>(run.securitiesTested);
    std::string out;
    // A selection run prints only the counts; a verification run prints its statistics text; both
    // are followed by the hit lines.
    if (mode == RunMode::Select) {
        out += "# securitiesTested=" + std::to_string(tested) +
               " listed=" + std::to_string(run.hits.size()) + '\n';
    } else {
        out += RunStatisticsText(run, ws.texts.dialogTexts);
    }
    for (const ScreenHit& hit : run.hits) out += HitLine(ws, hit);
    std::cout << out;
    std::cout.flush();
    // A failed write to stdout gives exit code 1.
    return std::cout.good() ? 0 : 1;
}

}  // namespace wex::cli
