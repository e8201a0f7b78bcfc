// wexcli forecast-db: builds the quick forecast's pattern database; forecast quick: the quick
// forecast of one security from it.
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/load_security.h"
#include "core/numeric.h"
#include "forecast/forecast_database.h"
#include "forecast/quick_forecast.h"
#include "session/run_choices.h"

namespace wex::cli {

namespace {

// Printed unless the sole positional word is "build".
constexpr const char* kUsage =
    "usage: forecast-db build [--resume] [--jobs J] [--from YYYYMMDD] [--to YYYYMMDD]\n";

}  // namespace

// Builds from scratch (the database deleted first) or, with --resume, from where a stopped
// build ended; Ctrl-C stops it between two securities, and the summary says where it ended.
int CmdForecastDb(Workspace& ws, const Args& args) {
    const std::vector<std::string> positionals = Positionals(args);
    if (positionals.size() != 1 || positionals.front() != "build") {
        std::cerr << kUsage;
        return 2;
    }
    DatabaseBuildRequest request;
    request.mode =
        HasFlag(args, "--resume") ? DatabaseBuildMode::Resume : DatabaseBuildMode::Rebuild;
    RunSpec spec = MainWindowRunSpec(ws);
    std::string text;
    if (OptionValue(args, "--jobs", text) &&
        (!ParseInteger(text, spec.jobs) || spec.jobs < 1 || spec.jobs > 256)) {
        std::cerr << "--jobs: expected 1..256\n";
        return 2;
    }
    if (!DateOption(args, "--from", spec.startDate) || !DateOption(args, "--to", spec.endDate))
        return 2;
    // Resume needs the position stored in temp.ini to be non-zero; 0 means there is no stopped
    // build to continue.
    if (request.mode == DatabaseBuildMode::Resume &&
        ReadBuildMarker(ws.paths.programDir).next == 0) {
        std::cerr << "no stopped build to resume (temp.ini holds position 0)\n";
        return 1;
    }
    DatabaseBuildOutcome outcome;
    {
        const InterruptScope interrupt;
        // Only a rebuild clears the database, inside the interrupt scope and right before the
        // build starts.
        if (request.mode == DatabaseBuildMode::Rebuild) ClearForecastDatabase(ws.paths.dat0Dir);
        outcome = BuildForecastDatabase(ws, spec, request, interrupt.flag());
    }
    // The summary is printed even when the build stopped or some writes failed; "next position" is
    // where --resume continues.
    std::cout << "securities " << outcome.securities << "\ncoded bars " << outcome.codedBars
              << "\nfiles " << outcome.filesWritten << "\nrecords " << outcome.records
              << "\ncreated " << outcome.counters.created << "\nmerged " << outcome.counters.merged
              << "\nfailed loads " << outcome.failedLoads << "\nnext position "
              << outcome.nextPosition << '\n';
    if (outcome.stopped)
        std::cerr << "stopped: forecast-db build --resume goes on at list position "
                  << outcome.nextPosition << '\n';
    // Write failures return 1 after the summary, even though the counts were printed.
    if (outcome.writeFailed) {
        std::cerr << "some database files could not be written in " << ws.paths.dat0Dir << '\n';
        return 1;
    }
    return std::cout.good() ? 0 : 1;
}

// The projected bars "step,open,high,low,close", a blank line, then the daily-change table of
// the record: "day,-4%,...,5%" and one row per remaining day; the occurrences on stderr.
int ForecastQuick(Workspace& ws, const Args& args) {
    int market = 0;
    if (!LoadSecurityForCli(ws, args, market)) return 1;
    QuickScratch scratch;
    const QuickForecast forecast = MakeQuickForecast(ws, scratch);
    // No rows are printed when there are too few bars; the command returns 1.
    if (!forecast.usable) {
        std::cerr << "too few bars for the quick forecast (" << ws.view.lastBar << " loaded)\n";
        return 1;
    }
    std::string out = "step,open,high,low,close\n";
    const ProjectedBars& p = forecast.projected;
    // Projected steps are numbered from 1 to p.count.
    for (int i = 1; i <= p.count; ++i) {
        const auto k = static_cast<size_t>(i);
        out += std::to_string(i) + ',' + ShortestFloat(p.open[k]) + ',' + ShortestFloat(p.high[k]) +
               ',' + ShortestFloat(p.low[k]) + ',' + ShortestFloat(p.close[k]) + '\n';
    }
    // The change table appears only when a database record matched; otherwise only the projected
    // bars are printed, and the command still returns 0.
    if (forecast.match.found) {
        out += "\nday";
        for (int b = 0; b < kChangeBuckets; ++b) out += ',' + BucketLabel(b);
        out += '\n';
        const int o = forecast.match.offset;
        // Rows start after the match offset: with o = 2, row d = 1 reads record day 3, and the
        // last row is kChangeDays - 2.
        for (int d = 1; d <= kChangeDays - o; ++d) {
            out += std::to_string(d);
            for (int b = 0; b < kChangeBuckets; ++b)
                out += ',' + std::to_string(ChangeCount(forecast.match.record, d + o, b));
            out += '\n';
        }
        // The matched bar is lastBar - o, so an offset of 0 means the record matched at the last
        // loaded bar.
        std::cerr << "record of " << ShortestFloat(forecast.match.record.Field(1))
                  << " occurrences, matched at bar " << ws.view.lastBar - o << '\n';
    } else {
        std::cerr << "no record for the last five bars in " << ws.paths.dat0Dir
                  << " (build it with forecast-db build)\n";
    }
    std::cout << out;
    return std::cout.good() ? 0 : 1;
}

}  // namespace wex::cli
