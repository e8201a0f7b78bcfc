// wexcli f10 and sector: the fundamentals text of a security, and the sector search over the
// fundamentals texts of every stock.
#include <iostream>
#include <string>
#include <vector>

#include "analysis/fundamentals.h"
#include "analysis/sector_run.h"
#include "cli/commands.h"
#include "cli/load_security.h"
#include "screening/result_lists.h"
#include "session/run_choices.h"
#include "session/securities.h"
#include "session/workspace_texts.h"

namespace wex::cli {
namespace {

// Printed for any sector subcommand other than "run".
constexpr const char* kSectorUsage = "usage: sector run N [--search TEXT] [--jobs J]\n";

// Receives the words after "run", so the single positional here is the sector number.
int RunSector(Workspace& ws, const Args& args) {
    const std::vector<std::string> positionals = Positionals(args);
    int sector = 0;
    // Sectors are numbered from 1 here, but SectorSlot below takes sector - 1.
    if (positionals.size() != 1 || !ParseInteger(positionals[0], sector) || sector < 1 ||
        sector > kSectorCount) {
        std::cerr << "sector run: expected a sector number 1.." << kSectorCount << '\n';
        return 2;
    }
    std::string text;
    int jobs = DefaultJobs();
    if (OptionValue(args, "--jobs", text) &&
        (!ParseInteger(text, jobs) || jobs < 1 || jobs > 256)) {
        std::cerr << "--jobs: expected 1..256\n";
        return 2;
    }
    std::string search;
    // Without --search, the search text stays empty.
    OptionValue(args, "--search", search);

    const auto definition = ReadSectorDefinition(ws, sector);
    // As the dialog: a missing "mass.ini" is reported and leaves every label empty.
    const auto mass = ReadMassConfig(ws);
    if (!mass) ShowFileMessage(ws, MassConfigPath(ws), 1);
    // A missing sector file yields a default SectorDefinition, which the check below reports as
    // "is missing" when it has no criterion ticked.
    const SectorCriteria criteria = MakeSectorCriteria(
        mass.value_or(MassConfig{}), definition.value_or(SectorDefinition{}), search);
    if (!AnyCriterionTicked(criteria)) {
        std::cerr << "sector " << sector << " has no criterion ticked ("
                  << SectorFilePath(ws, sector) << (definition ? ")\n" : " is missing)\n");
        // The command returns 1 before any security is searched.
        return 1;
    }
    RunSpec spec = MainWindowRunSpec(ws);
    spec.jobs = jobs;
    // Every security of the list, as "all securities" in the selection dialog.
    spec.securities = AllPositions(ws);
    const int slot = SectorSlot(ws, sector - 1);
    RunProgress last;
    SectorRunHooks hooks;
    // Only the latest progress is kept, so the stop message can say how far the search got; the
    // index vector passed to the hook is ignored.
    hooks.progress = [&](const RunProgress& progress, const std::vector<int32_t>&) {
        last = progress;
    };
    SectorRunOutcome outcome;
    {
        // Ctrl-C ends the search between two securities; the matches so far are recorded.
        const InterruptScope interrupt;
        outcome = RunSectorSearch(ws, spec, criteria, interrupt.flag(), hooks);
    }
    if (outcome.stopped)
        std::cerr << "stopped after " << last.done << " of " << last.total
                  << " securities; the matches so far follow\n";
    // The matches are recorded and saved even after a stop, so a partial search replaces the
    // slot's list.
    RecordSectorResult(ws, slot, outcome.matches);
    // A failed save is only reported on stderr; the list is still printed, and the exit code
    // depends on stdout alone.
    if (!SaveDirtyResultLists(ws)) std::cerr << "the result lists could not all be saved\n";

    const ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    std::string out;
    // The printed list stops at the first negative index.
    for (const int32_t index : list.securityIndex) {
        if (index < 0) break;
        const int market = FindMarketOfIndex(ws, index);
        out += std::to_string(market) + ',' +
               FileCodeOf(ws, ws.securities.entries[static_cast<size_t>(index)], market) + '\n';
    }
    std::cout << out;
    return std::cout.good() ? 0 : 1;
}

}  // namespace

int CmdF10(Workspace& ws, const Args& args) {
    int market = -1;
    if (!FindSecurityForCli(ws, args, market)) return 1;
    std::string unused;
    const std::string text = ReadFundamentalsText(ws, market, FundamentalsMode::Show, unused);
    // An empty text is an error only when no fundamentals file exists; an existing but empty file
    // prints nothing and returns 0.
    if (text.empty() &&
        !FundamentalsFileOf(ws, ws.loaderCache.listings, ws.securities.position, market)) {
        std::cerr << "no fundamentals file for "
                  << ws.securities.entries[static_cast<size_t>(ws.securities.position)] << " in "
                  << FundamentalsDirectory(
                         ws.markets[static_cast<size_t>(market - 1)].fundamentalsDir)
                  << '\n';
        return 1;
    }
    std::cout << text;
    return std::cout.good() ? 0 : 1;
}

int CmdSector(Workspace& ws, const Args& args) {
    // "run" is the only subcommand; it is stripped from the words before they are passed on.
    if (!args.empty() && args.front() == "run")
        return RunSector(ws, Args(args.begin() + 1, args.end()));
    std::cerr << kSectorUsage;
    return 2;
}

}  // namespace wex::cli
