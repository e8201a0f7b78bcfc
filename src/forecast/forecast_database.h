#pragma once
// Building the quick forecast's pattern database over every stock of the security list: each
// usable bar of a security is coded, and what the price did in the 20 bars after it is merged
// into the record of its key in the file of its code. A whole-market run: workers load and code
// the securities, the calling thread merges them in list order into files held in memory, and
// each file touched is written once, atomically, at the end (or when stopped). The files are
// byte for byte what merging every coded bar straight into the files gives, for any number of
// workers; a stopped build resumed from "temp.ini" ends with the same bytes as one never
// stopped.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forecast/pattern_database.h"
#include "session/market_run.h"
#include "session/run_choices.h"

namespace wex {

struct MarketCatalog;

// One coded bar: its file and its record (fields 2..140; field 1 is set by the merge).
struct CodedBar {
    std::string file;
    PatternRecord record;
};

// Per worker: the averages the codes are taken from.
struct CodingScratch {
    PatternAverages averages;
};

// Codes every usable bar of a loaded security, newest first: q = lastBar - 20 down to
// firstBar + W + [3] in steps of [14], leaving out bars without a valid code and a bar whose
// file and key are those of the bar coded before it (a lasting pattern counts once). The bars
// are adjusted for ex-rights (limitPercent) in place first.
void CodeSecurityBars(BarSeries& bars, int firstBar, int lastBar, int32_t limitPercent,
                      const PatternParams& params, CodingScratch& scratch,
                      std::vector<CodedBar>& out);

// The least number of bars a security needs to be coded.
int MinimumCodedBars(const PatternParams& params);

enum class DatabaseBuildMode { Rebuild = 2, Resume = 3 };

struct DatabaseBuildRequest {
    DatabaseBuildMode mode = DatabaseBuildMode::Rebuild;
};

struct DatabaseBuildHooks {
    // After each security and while waiting: list positions done of the whole list (a resumed
    // build counts the positions before its start as done), and the position merged last.
    RunProgressHook progress;
    // Once every security is merged (or the build stopped), as the files start being written:
    // the progress as it ended.
    RunProgressHook writing;
    // Called once the new files are staged and the commit journal written, before they replace
    // the old ones; false ends the build there, as a kill would (tests stand in for one here).
    std::function<bool()> beforeCommit;
};

struct DatabaseBuildOutcome {
    int firstPosition = 0;   // where this run started
    int nextPosition = 0;    // stored in "temp.ini": 0 when the list was done
    int securities = 0;      // securities coded in this run
    int failedLoads = 0;     // lines of "ERROR.TXT"
    int64_t codedBars = 0;   // coded bars merged in this run
    int filesWritten = 0;    // database files written
    int64_t records = 0;     // records in the files written
    MergeCounters counters;  // created and merged in total, as "temp.ini" keeps them
    bool stopped = false;
    bool writeFailed = false;  // a file could not be written (the build marker is left alone)
};

// Deletes every "*.dat" file of the dat0 directory (created when missing).
// Finishes a write a killed build left: when the commit journal of dat0 exists, every staged
// file replaces its old one and the journal's marker is stored; staged files without a journal
// (a kill before it was written) are dropped. The database then holds either all or none of
// the killed build's merges, so a resume never counts an occurrence twice.
void RecoverInterruptedWrite(const std::string& programDir, const std::string& dat0Dir);

void ClearForecastDatabase(const std::string& dat0Dir);

// Builds (mode 2: from [13] with counters 0; mode 3: from the position and counters of
// "temp.ini") into the catalog's dat0 directory and rewrites "ERROR.TXT". Goes over the whole
// list from that position (the run's securities are not read), with day data and the
// approximate ex-rights adjustment whatever the run's period and adjustment; the run gives
// the span, the load settings, the daily limit and the workers. Setting `stop` ends the run
// after the security being merged; what was merged is written and "temp.ini" points after it.
DatabaseBuildOutcome BuildForecastDatabase(const MarketCatalog& catalog, const RunSpec& spec,
                                           const DatabaseBuildRequest& request,
                                           const std::atomic<bool>& stop,
                                           const DatabaseBuildHooks& hooks = {});

}  // namespace wex
