/*
 * Connects the sector criteria to a whole-market run. MakeSectorCriteria turns the stored UTF-8
 * texts into character texts; RunSectorSearch has workers test the first fundamentals chunk of
 * each stock and merges their results in item order, up to kListRowCount matches;
 * RecordSectorResult then writes the matches into a list slot. The progress hook receives the
 * matches the merge has gathered so far.
 */
#include "analysis/sector_run.h"

#include <algorithm>
#include <vector>

#include "analysis/fundamentals.h"
#include "data/loader_cache.h"
#include "screening/result_lists.h"
#include "session/market_catalog.h"
#include "session/workspace.h"

namespace wex {

int SectorSlot(const Workspace& ws, int row) {
    // Sector rows follow the class slots with one slot skipped: row 0 is lastClassSlot + 2.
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

struct SectorResult {
    bool match = false;
};

}  // namespace

SectorRunOutcome RunSectorSearch(const MarketCatalog& catalog, const RunSpec& spec,
                                 const SectorCriteria& criteria, const std::atomic<bool>& stop,
                                 const SectorRunHooks& hooks) {
    SectorRunOutcome outcome;
    const std::vector<RunItem> items = MakeRunItems(catalog, spec);
    // Each worker lists a directory once and works on the market as it found it.
    MarketRun<SectorResult> run(items, spec.jobs);
    const auto visit = [&](MarketRun<SectorResult>::Worker& worker, const RunItem& item,
                           SectorResult& out) {
        // Securities that are not stocks, and stocks without a file or text, keep match false and
        // never count.
        if (!item.stock) return;
        const auto path =
            FundamentalsFileOf(catalog, worker.cache.listings, item.position, item.market);
        if (!path) return;
        const std::vector<std::string> chunks = ReadFundamentalsChunks(*path, 1);
        if (chunks.empty() || chunks.front().empty()) return;
        out.match = SectorMatches(ToCharText(chunks.front()), criteria);
    };
    const auto merge = [&](const RunItem& item, const SectorResult& out) {
        if (!out.match) return true;
        outcome.matches.push_back(item.position);
        // Returning false ends the run, so the kListRowCount-th match is the last one kept.
        if (static_cast<int>(outcome.matches.size()) < kListRowCount) return true;
        outcome.limitReached = true;
        return false;
    };
    const auto progress = [&](const RunProgress& p) {
        if (hooks.progress) hooks.progress(p, outcome.matches);
    };
    const OrderedRunOutcome ran = run.Run(visit, merge, progress, stop);
    // A run ended by the match limit is never reported as stopped; stopped means only the `stop`
    // flag.
    outcome.stopped = ran.stopped && !outcome.limitReached;
    return outcome;
}

void RecordSectorResult(Workspace& ws, int slot, const std::vector<int32_t>& matches) {
    if (slot < 0 || slot >= kListSlotCount) return;
    ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    ClearResultList(list);
    for (const int32_t index : matches) {
        // The list never takes more than kListRowCount rows; indexes outside the security list are
        // skipped without using a row.
        if (list.rows.size() >= static_cast<size_t>(kListRowCount)) break;
        if (index < 0 || index >= ws.securities.Count()) continue;
        // The index is set at rows.size() before the push, so it pairs with the row added next.
        list.securityIndex[list.rows.size()] = index;
        list.rows.push_back(ws.securities.entries[static_cast<size_t>(index)]);
    }
    list.dateText = ws.endDateText;
    list.fromText.clear();
    list.toText.clear();
    list.spareText.clear();
    list.dirty = 1;
}

}  // namespace wex
