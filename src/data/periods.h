#pragma once
// Transforms of a freshly loaded day series, in place: the approximate ex-rights adjustment and
// the building of week and month bars from day bars.

#include <cstdint>

#include "core/data_period.h"

namespace wex {

struct BarSeries;

// Removes the falls of ex-rights days from bars 1..lastBar (forward adjustment): a bar whose low
// lies at least limitPercent + 1 % under the previous close is taken as an ex-rights day, and
// the prices of that bar and of every later one are scaled by previous close / its open.
// Nothing happens when limitPercent <= 0. Volumes, amounts and dates stay.
void AdjustExRights(BarSeries& bars, int32_t firstBar, int32_t lastBar, int32_t limitPercent);

// Turns the day bars 1..lastBar into week or month bars and sets lastBar to their number. Each
// period bar has the first day's open, the last day's close, the extreme high and low, a tenth
// of the summed amount and volume and the last day's date. Other periods are left alone.
void AggregatePeriods(BarSeries& bars, int32_t firstBar, int32_t& lastBar, DataPeriod period);

}  // namespace wex
