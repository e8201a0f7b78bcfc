// wexcli template: store the marked bars of a security as a template, and search the market for
// the stored templates.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "chart/templates.h"
#include "cli/commands.h"
#include "cli/load_security.h"
#include "core/numeric.h"
#include "screening/result_lists.h"
#include "screening/template_search.h"
#include "session/run_choices.h"
#include "session/securities.h"

namespace wex::cli {
namespace {

// Usage text that CmdTemplate prints to stderr, returning 2, when the subcommand is unknown or the
// number of positional arguments does not fit it.
constexpr const char* kUsage =
    "usage: template save CODE [--market M] --slot N --marks A,B,C[,D] [--from YYYYMMDD]"
    " [--to YYYYMMDD]\n"
    "       template search --templates N[,N...] [--volume] [--from YYYYMMDD] [--to YYYYMMDD]"
    " [--adjusted] [--jobs J]\n";

// Checks --slot and --marks before any bar load, so a malformed option costs no loading and
// returns 2, while a failed load, a mark outside the bars or a failed save returns 1. The marks go
// into the view's mark fields because SaveTemplate receives only the workspace, the slot and the
// mode.
int Save(Workspace& ws, const Args& args) {
    std::string slotText;
    std::string marksText;
    int slot = -1;
    std::vector<int> marks;
    if (!OptionValue(args, "--slot", slotText) || !ParseInteger(slotText, slot) || slot < 0 ||
        slot > 999) {
        std::cerr << "--slot: expected a template number 0..999\n";
        return 2;
    }
    if (!OptionValue(args, "--marks", marksText) || !ParseList(marksText, marks) ||
        marks.size() < 3 || marks.size() > 4) {
        std::cerr << "--marks: expected three or four bar numbers A,B,C[,D]\n";
        return 2;
    }
    int market = -1;
    if (!LoadSecurityForCli(ws, args, market)) return 1;
    ViewState& v = ws.view;
    for (const int bar : marks) {
        // Each mark must be a loaded bar from max(firstBar, 1) to lastBar: with firstBar 0 and
        // lastBar 250, bar 0 is refused and bar 250 is accepted.
        if (bar < std::max(v.firstBar, 1) || bar > v.lastBar) {
            std::cerr << "--marks: bar " << bar << " is not among the loaded bars " << v.firstBar
                      << ".." << v.lastBar << '\n';
            return 1;
        }
    }
    // Clearing first matters when only three marks are given, because the fourth element would
    // otherwise keep whatever mark was set before; markCount records how many are in use.
    v.markBars.fill(0);
    std::copy(marks.begin(), marks.end(), v.markBars.begin());
    v.markCount = static_cast<int32_t>(marks.size());
    if (!SaveTemplate(ws, slot, TemplateSaveMode::Overwrite)) return 1;
    std::cout << TemplateListEntry(ws, slot) << '\n';
    // The exit code is 1 when writing to stdout failed, for example on a closed pipe.
    return std::cout.good() ? 0 : 1;
}

// Starts from MainWindowRunSpec(ws), so any option that is not given keeps that spec's value.
// Searches every security, commits the ranked rows to the template-search result list, saves the
// changed lists and prints that list as CSV.
int Search(Workspace& ws, const Args& args) {
    TemplateSearchRequest request;
    RunSpec spec = MainWindowRunSpec(ws);
    std::string text;
    // Only negative numbers are refused here; no upper bound is checked.
    if (!OptionValue(args, "--templates", text) || !ParseList(text, request.templates) ||
        std::any_of(request.templates.begin(), request.templates.end(),
                    [](int n) { return n < 0; })) {
        std::cerr << "--templates: expected template numbers N[,N...]\n";
        return 2;
    }
    // As the dialog ticks them: each template once, in ascending order.
    std::sort(request.templates.begin(), request.templates.end());
    // For example, "--templates 5,2,5" becomes 2,5.
    request.templates.erase(std::unique(request.templates.begin(), request.templates.end()),
                            request.templates.end());
    // --jobs is optional; when it is given, it must be 1..256.
    if (OptionValue(args, "--jobs", text) &&
        (!ParseInteger(text, spec.jobs) || spec.jobs < 1 || spec.jobs > 256)) {
        std::cerr << "--jobs: expected 1..256\n";
        return 2;
    }
    // A missing date keeps the spec's value; DateOption prints its own reason on failure.
    if (!DateOption(args, "--from", spec.startDate) || !DateOption(args, "--to", spec.endDate))
        return 2;
    request.withVolume = HasFlag(args, "--volume");
    spec.adjust = HasFlag(args, "--adjusted");
    // Every security of the list, as "all securities" in the selection dialog.
    spec.securities = AllPositions(ws);

    RunProgress last;
    TemplateSearchHooks hooks;
    // Only the latest progress report is kept, so that the stop message can give its done and
    // total counts; the second argument is ignored.
    hooks.progress = [&](const RunProgress& progress, int) { last = progress; };
    TemplateSearchOutcome outcome;
    {
        // Ctrl-C ends a search between two securities; the rows found so far are printed.
        const InterruptScope interrupt;
        // The scope ends as soon as the search returns, which restores default Ctrl-C handling
        // during the saving and printing below.
        outcome = SearchTemplates(ws, spec, request, interrupt.flag(), hooks);
    }
    // A stopped search still commits, saves and prints its partial rows, and the exit code stays
    // 0.
    if (outcome.stopped)
        std::cerr << "stopped after " << last.done << " of " << last.total
                  << " securities; the rows found so far follow\n";
    CommitRankedRows(ws, kTemplateSearchSlot, outcome.ranked, std::to_string(spec.startDate),
                     std::to_string(spec.endDate));
    // A failed save only warns; the rows are still printed and the exit code does not change.
    if (!SaveDirtyResultLists(ws)) std::cerr << "the result lists could not all be saved\n";

    const ResultList& list = ws.resultLists.lists[kTemplateSearchSlot];
    std::string out;
    // Prints from the committed list rather than from outcome.ranked, so the output matches what
    // was stored. The first negative security index ends the filled rows. Each line is the 1-based
    // rank, market, file code, three keys and tag, for example "1,2,CODE,k1,k2,k3,t".
    for (size_t r = 0; r < kListRowCount; ++r) {
        const int32_t index = list.securityIndex[r];
        if (index < 0) break;
        const int market = FindMarketOfIndex(ws, index);
        out += std::to_string(r + 1) + ',' + std::to_string(market) + ',' +
               FileCodeOf(ws, ws.securities.entries[static_cast<size_t>(index)], market) + ',' +
               ShortestFloat(list.key1[r]) + ',' + ShortestFloat(list.key2[r]) + ',' +
               ShortestFloat(list.key3[r]) + ',' + std::to_string(list.tag[r]) + '\n';
    }
    std::cout << out;
    return std::cout.good() ? 0 : 1;
}

}  // namespace

// args.front() is the subcommand and also counts as a positional, so "save" needs exactly one more
// positional (CODE) and "search" needs none. rest drops the subcommand, so Save sees CODE as its
// first positional. A non-empty positionals list guarantees that args.front() exists.
int CmdTemplate(Workspace& ws, const Args& args) {
    const std::vector<std::string> positionals = Positionals(args);
    if (positionals.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const Args rest(args.begin() + 1, args.end());
    if (args.front() == "save" && positionals.size() == 2) return Save(ws, rest);
    if (args.front() == "search" && positionals.size() == 1) return Search(ws, rest);
    std::cerr << kUsage;
    return 2;
}

}  // namespace wex::cli
