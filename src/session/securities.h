#pragma once
// The security list of the workspace's markets: building it, and the market and code of an entry.
#include <string>
#include <string_view>

#include "data/security_list.h"

namespace wex {

struct MarketCatalog;
struct Workspace;

// Rebuilds the merged name files "name1".."name4" and the list from the market records and
// "py.dat"; selects position 0. Reports a missing file through the file message.
void BuildSecurityList(Workspace& ws);

// Market 1..4 holding the current position / the given position; -1 for none (also for a
// negative position).
int FindMarketOfSelection(const MarketCatalog& ws);
int FindMarketOfIndex(const MarketCatalog& ws, int position);

// The code of an entry: its first codeLength GBK bytes (a double-byte character is never split),
// blanks removed; "" for a market outside 1..4. The code comes from a foreign file as it stands
// and may hold "/" or ".."; check it with IsPlainFileName before it becomes part of a path.
std::string FileCodeOf(const MarketCatalog& ws, std::string_view entryText, int market);

// 1 when the entry's prefix is one of the market's stock prefixes, else 0.
int IsStockEntry(const MarketCatalog& ws, int position, int market);

}  // namespace wex
