#include "analysis/sector_run.h"

#include <algorithm>
#include <vector>

#include "analysis/fundamentals.h"
#include "data/loader_cache.h"
#include "screening/result_lists.h"
#include "screening/selection_dialog_model.h"
#include "session/securities.h"
#include "session/workspace.h"

namespace wex {

int SectorSlot(const Workspace& ws, int row) {
    return ws.view.lastClassSlot + 2 + row;
}

SectorCriteria MakeSectorCriteria(const MassConfig& mass, const SectorDefinition& sector,
                                  const std::string& searchText) {
    SectorCriteria c;
    for (size_t k = 0; k < c.labels.size(); ++k) c.labels[k] = ToCharText(mass.labels[k]);
    c.switches = sector.switches;
    c.bounds = sector.bounds;
    c.keywords = ToCharText(sector.keywords);
    c.searchText = ToCharText(searchText);
    return c;
}

namespace {

struct SectorItem {
    int32_t securityIndex = -1;
    int market = -1;
    bool stock = false;
    bool match = false;
};

}  // namespace

SectorRunOutcome RunSectorSearch(Workspace& ws, const SectorCriteria& criteria, int slot, int jobs,
                                 const std::atomic<bool>& stop, const SectorRunHooks& hooks) {
    SectorRunOutcome outcome;
    if (slot < 0 || slot >= kListSlotCount) return outcome;
    ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    ClearResultList(list);

    std::vector<SectorItem> items;
    for (int32_t i = 0; i < ws.securities.Count(); ++i) {
        if (!IsSelectedForRun(ws.selection, i)) continue;
        SectorItem item;
        item.securityIndex = i;
        item.market = FindMarketOfIndex(ws, i);
        item.stock = IsStockEntry(ws, i, item.market) != 0;
        items.push_back(item);
    }
    const int count = static_cast<int>(items.size());
    jobs = std::max(1, std::min(jobs, std::max(count, 1)));
    // Each worker lists a directory once and works on the market as it found it.
    std::vector<DirectoryListingCache> listings(static_cast<size_t>(jobs));
    for (DirectoryListingCache& l : listings) l.SetSnapshots(true);

    const Workspace& shared = ws;
    int32_t lastMerged = -1;
    OrderedRunHooks run;
    run.visit = [&](int w, int k) {
        SectorItem& item = items[static_cast<size_t>(k)];
        if (!item.stock) return;
        const auto path = FundamentalsFileOf(shared, listings[static_cast<size_t>(w)],
                                             item.securityIndex, item.market);
        if (!path) return;
        const std::vector<std::string> chunks = ReadFundamentalsChunks(*path, 1);
        if (chunks.empty() || chunks.front().empty()) return;
        item.match = SectorMatches(ToCharText(chunks.front()), criteria);
    };
    run.merge = [&](int k) {
        const SectorItem& item = items[static_cast<size_t>(k)];
        lastMerged = item.securityIndex;
        if (!item.match) return true;
        list.securityIndex[list.rows.size()] = item.securityIndex;
        list.rows.push_back(ws.securities.entries[static_cast<size_t>(item.securityIndex)]);
        outcome.found = static_cast<int>(list.rows.size());
        if (outcome.found < kListRowCount) return true;
        outcome.limitReached = true;
        return false;
    };
    run.idle = [&](int merged) {
        if (hooks.progress) hooks.progress(merged, count, lastMerged, outcome.found);
    };
    const OrderedRunOutcome ran = RunInOrder(count, jobs, run, stop);
    outcome.stopped = ran.stopped && !outcome.limitReached;
    return outcome;
}

void RecordSectorResult(Workspace& ws, int slot) {
    if (slot < 0 || slot >= kListSlotCount) return;
    ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    list.dateText = ws.endDateText;
    list.fromText.clear();
    list.toText.clear();
    list.spareText.clear();
    list.dirty = 1;
}

}  // namespace wex
