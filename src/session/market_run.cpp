/*
 * Builds the run items for a whole-market run from the positions a RunSpec names, giving each item
 * its market, its stock flag and a load request.
 */
#include "session/market_run.h"

#include "session/market_catalog.h"
#include "session/securities.h"

namespace wex {

std::vector<RunItem> MakeRunItems(const MarketCatalog& catalog, const RunSpec& spec,
                                  bool stocksOnly) {
    std::vector<RunItem> items;
    items.reserve(spec.securities.size());
    for (const int32_t position : spec.securities) {
        // Positions outside the security list are dropped; duplicates stay.
        if (position < 0 || position >= catalog.securities.Count()) continue;
        RunItem item;
        item.position = position;
        item.market = FindMarketOfIndex(catalog, position);
        item.stock = IsStockEntry(catalog, position, item.market) != 0;
        // With stocksOnly, a non-stock keeps its item but gets no load request.
        if (item.stock || !stocksOnly)
            item.request = MakeRunLoadRequest(catalog, spec, item.market,
                                              catalog.securities.entries[static_cast<size_t>(position)]);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace wex
