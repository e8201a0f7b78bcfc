#pragma once
// The price model of the demo market and the checks its output must pass.
#include <cstdint>
#include <string>
#include <vector>

#include "data/day_file.h"
#include "demo_universe.h"

namespace wex::demo {

// Bars of every security, parallel to `Universe::securities`: one record per traded day of the
// whole calendar (history and future days), oldest first. Prices x 1000 on whole fen, volume in
// lots of 100 shares, amount in 1,000 yuan.
using MarketBars = std::vector<std::vector<DayRecord>>;

MarketBars GeneratePrices(const Universe& universe, uint64_t seed);

// Limit price, in fen, of a move of `percent` (+10, -10, +5, -5) from `reference` fen, rounded
// half up as the exchanges do.
int64_t LimitPrice(int64_t reference, int percent);

// Faults of the generated data (broken bars, limit breaches, dates off the calendar, ...);
// empty when everything holds.
std::vector<std::string> CheckMarket(const Universe& universe, const MarketBars& bars);

}  // namespace wex::demo
