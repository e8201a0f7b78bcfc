// wexcli classify: the conventional classification search over every security of the list.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/load_security.h"
#include "core/numeric.h"
#include "screening/classification_search.h"
#include "session/run_choices.h"
#include "session/securities.h"

namespace wex::cli {
namespace {

// Printed whenever --measures is absent or its list cannot be parsed; the command then returns 2
// without loading any list.
constexpr const char* kUsage =
    "usage: classify --measures K[,K...] [--param K:P=V ...] [--from YYYYMMDD] [--to YYYYMMDD]"
    " [--adjusted] [--jobs J]\n";

// Every "--param K:P=V": parameter P (1..4) of classification K.
bool ApplyParams(const Args& args, ResultListTable& table) {
    // The bound i + 1 < size means a "--param" that is the last word has no value after it and is
    // not read; the ++i below steps past the value, so a value is never scanned as an option.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "--param") continue;
        const std::string& text = args[++i];
        // Worked split of "12:2=30": colon is 2 and eq is 4, so K is substr(0, 2) = "12", P is
        // substr(3, 1) = "2" and V is substr(5) = "30".
        const size_t colon = text.find(':');
        const size_t eq = text.find('=');
        int k = 0;
        int p = 0;
        int value = 0;
        // The check eq < colon rejects text such as "1=2:3", where the '=' comes before the ':'.
        if (colon == std::string::npos || eq == std::string::npos || eq < colon ||
            !ParseInteger(text.substr(0, colon), k) ||
            !ParseInteger(text.substr(colon + 1, eq - colon - 1), p) ||
            !ParseInteger(text.substr(eq + 1), value) || k < kFirstClassification ||
            k > kLastClassification) {
            std::cerr << "--param: expected K:P=V with K " << kFirstClassification << ".."
                      << kLastClassification << ", got \"" << text << "\"\n";
            return false;
        }
        // Slot 0 of editedParams holds how many parameters classification K has, so valid values
        // of P run from 1 to params[0].
        auto& params = table.lists[static_cast<size_t>(k)].editedParams;
        if (p < 1 || p > params[0]) {
            std::cerr << "--param: classification " << k << " has " << params[0]
                      << " parameters, got P = " << p << '\n';
            return false;
        }
        // Options are applied in command-line order, so a later "--param" for the same K:P
        // replaces an earlier one.
        params[static_cast<size_t>(p)] = value;
    }
    return true;
}

}  // namespace

// Validates the options, loads the stored lists, applies the --param overrides, runs the search,
// commits it into the result lists, then prints the ticked lists from ws.resultLists.
int CmdClassify(Workspace& ws, const Args& args) {
    std::string text;
    std::vector<int> measures;
    if (!OptionValue(args, "--measures", text) || !ParseList(text, measures)) {
        std::cerr << kUsage;
        return 2;
    }
    ClassificationRequest request;
    RunSpec spec = MainWindowRunSpec(ws);
    for (const int k : measures) {
        if (k < kFirstClassification || k > kLastClassification) {
            std::cerr << "--measures: no classification " << k << " (" << kFirstClassification
                      << ".." << kLastClassification << ")\n";
            return 2;
        }
        // The request's ticked array is indexed by the classification number itself, not from
        // zero.
        request.ticked[static_cast<size_t>(k)] = true;
    }
    // When --jobs is absent, spec.jobs keeps the value taken from MainWindowRunSpec.
    if (OptionValue(args, "--jobs", text) &&
        (!ParseInteger(text, spec.jobs) || spec.jobs < 1 || spec.jobs > 256)) {
        std::cerr << "--jobs: expected 1..256\n";
        return 2;
    }
    if (!DateOption(args, "--from", spec.startDate) || !DateOption(args, "--to", spec.endDate))
        return 2;
    // The request's span is copied from spec after --from and --to may have replaced the main
    // window's dates.
    request.spanStart = spec.startDate;
    request.spanEnd = spec.endDate;
    // The stored lists and their parameters, as the program starts with them.
    LoadAllResultLists(ws);
    // This must run after LoadAllResultLists, otherwise the stored parameters would overwrite the
    // overrides.
    if (!ApplyParams(args, ws.resultLists)) return 2;
    // Parameters are copied for every classification, not only the ticked ones.
    for (int k = kFirstClassification; k <= kLastClassification; ++k)
        request.params[static_cast<size_t>(k)] =
            ws.resultLists.lists[static_cast<size_t>(k)].editedParams;
    // Day data, as the search dialog runs it.
    ws.selection.periodOption = 0;
    ws.selection.adjustChecked = HasFlag(args, "--adjusted");
    spec.adjust = ws.selection.adjustChecked;
    // ApplyPeriodChoice reads ws.selection, so the period option and the adjust flag are set
    // before this call.
    ApplyPeriodChoice(ws.selection, spec);
    spec.securities = AllPositions(ws);

    ClassificationOutcome outcome;
    {
        // The interrupt scope lives only for the search, so Ctrl-C after the search is not caught
        // through this flag.
        const InterruptScope interrupt;
        outcome = RunClassificationSearch(ws, spec, request, interrupt.flag());
    }
    for (const std::string& error : outcome.indexErrors) {
        // Index errors reach the user only when a UI is attached; without one they are not
        // reported.
        if (ws.ui != nullptr) ws.ui->ShowMessage(error, ws.texts.Message(1), MessageKind::Error);
    }
    if (outcome.stopped) std::cerr << "stopped; the rows found so far follow\n";
    // The rows printed below are read from ws.resultLists, not from outcome, so the commit has to
    // come first, including after a stop.
    CommitClassification(ws, request, outcome, ws.searchFromText, ws.searchToText);

    std::string out;
    for (int k = kFirstClassification; k <= kLastClassification; ++k) {
        if (!request.ticked[static_cast<size_t>(k)]) continue;
        const ResultList& list = ws.resultLists.lists[static_cast<size_t>(k)];
        // Each list ends at its first negative security index, or after kListRowCount rows.
        for (size_t r = 0; r < kListRowCount && list.securityIndex[r] >= 0; ++r) {
            const int32_t index = list.securityIndex[r];
            const int market = FindMarketOfIndex(ws, index);
            // Line format is "K,rank,market,code,key1,key2,key3,tag", with the rank counted from
            // 1.
            out += std::to_string(k) + ',' + std::to_string(r + 1) + ',' + std::to_string(market) +
                   ',' + FileCodeOf(ws, ws.securities.entries[static_cast<size_t>(index)], market) +
                   ',' + ShortestFloat(list.key1[r]) + ',' + ShortestFloat(list.key2[r]) + ',' +
                   ShortestFloat(list.key3[r]) + ',' + std::to_string(list.tag[r]) + '\n';
        }
    }
    std::cout << out;
    std::cout.flush();
    return std::cout.good() ? 0 : 1;
}

}  // namespace wex::cli
