#pragma once
// The sector search: tests a sector's criteria on the fundamentals file of every chosen stock
// and records the first 100 matches, in SecurityList order, as the sector's list (slots 19..34).
// A whole-market run: workers read and test the files, the merge takes them in list order, so
// the list is the same for any number of workers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "analysis/sector_criteria.h"
#include "analysis/sector_file.h"
#include "core/ordered_run.h"

namespace wex {

struct Workspace;

// The list slot of sector row 0..15 (lastClassSlot + 2 + row).
int SectorSlot(const Workspace& ws, int row);

// What the tests need from "mass.ini" and a sector definition; the free search string is the
// dialog's and never stored.
SectorCriteria MakeSectorCriteria(const MassConfig& mass, const SectorDefinition& sector,
                                  const std::string& searchText);

struct SectorRunHooks {
    // After each security merged and while waiting: securities done of all chosen, the
    // SecurityList index merged last (-1 before the first) and the matches so far.
    std::function<void(int done, int total, int32_t securityIndex, int found)> progress;
};

struct SectorRunOutcome {
    int found = 0;
    bool stopped = false;       // `stop` ended it
    bool limitReached = false;  // the 100th match ended it
};

// Empties the slot and fills its rows and securityIndex with the matching stocks among those
// the selection flags choose. A stock with no fundamentals file, or an empty one, is not tested.
// Nothing is saved; RecordSectorResult finishes the slot.
SectorRunOutcome RunSectorSearch(Workspace& ws, const SectorCriteria& criteria, int slot, int jobs,
                                 const std::atomic<bool>& stop, const SectorRunHooks& hooks = {});

// After a search: the main window's end-date text, no span texts, marked dirty.
void RecordSectorResult(Workspace& ws, int slot);

}  // namespace wex
