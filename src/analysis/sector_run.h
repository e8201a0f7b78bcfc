#pragma once
// The sector search: tests a sector's criteria on the fundamentals file of every chosen stock
// and finds the first 100 matches, in SecurityList order, for the sector's list (slots 19..34).
// A whole-market run: workers read and test the files, the merge takes them in list order, so
// the list is the same for any number of workers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/sector_criteria.h"
#include "analysis/sector_file.h"
#include "session/market_run.h"

namespace wex {

struct MarketCatalog;
struct Workspace;

// The list slot of sector row 0..15 (lastClassSlot + 2 + row).
int SectorSlot(const Workspace& ws, int row);

// What the tests need from "mass.ini" and a sector definition; the free search string is the
// dialog's and never stored.
SectorCriteria MakeSectorCriteria(const MassConfig& mass, const SectorDefinition& sector,
                                  const std::string& searchText);

struct SectorRunHooks {
    // After each security merged and while waiting, with the matches so far.
    std::function<void(const RunProgress& progress, const std::vector<int32_t>& matches)> progress;
};

struct SectorRunOutcome {
    std::vector<int32_t> matches;  // SecurityList indexes, in list order, at most 100
    bool stopped = false;          // `stop` ended it
    bool limitReached = false;     // the 100th match ended it
};

// Tests the fundamentals file of every stock the run chooses. A stock with no fundamentals
// file, or an empty one, is not tested. Setting `stop` ends the run after the security being
// merged, keeping the matches so far.
SectorRunOutcome RunSectorSearch(const MarketCatalog& catalog, const RunSpec& spec,
                                 const SectorCriteria& criteria, const std::atomic<bool>& stop,
                                 const SectorRunHooks& hooks = {});

// A search's matches into list slot `slot`, which they replace, with the main window's end-date
// text and no span texts; marked dirty.
void RecordSectorResult(Workspace& ws, int slot, const std::vector<int32_t>& matches);

}  // namespace wex
