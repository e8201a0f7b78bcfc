#pragma once
// Averaging the charts that led to the listed occurrences into one series, which the condition
// dialog saves as the set's template.
#include <cstdint>
#include <span>
#include <string>

namespace wex {

struct Workspace;

// The occurrence bar's date of a row "<list text>..<date, 8 wide>"; 0 when there is none.
int32_t OccurrenceRowDate(const std::string& row);

// For each row (`markets` holds the market of each row): loads its security up to the
// occurrence date with the view's period and start date and, when the series holds at least
// `length` bars, adds its last `length` bars scaled to its own window (prices to the highest
// high = 100, amount and volume to their largest = 1000). With two or more such securities
// ws.bars becomes the averages on bars 1..length, dated 10000001.., and the view's bar range
// with it. Returns how many securities were added.
int AverageOccurrenceCharts(Workspace& ws, std::span<const std::string> rows,
                            std::span<const int32_t> markets, int length);

}  // namespace wex
