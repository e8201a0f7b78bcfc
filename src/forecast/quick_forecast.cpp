/*
 * Turns a loaded series into a quick forecast. It first checks that there are enough bars and that
 * the projected slots fit. It then codes the last bars from an ex-rights-adjusted copy held in the
 * scratch, looks up the closest database record, and lays the record's path on the unadjusted
 * closes, so the projection continues the prices as they are shown.
 */
#include "forecast/quick_forecast.h"

#include <algorithm>

#include "core/numeric.h"
#include "data/periods.h"
#include "session/workspace.h"

namespace wex {

// With longerAverage 25 and longWindow 60, this asks for 90 bars, counted from firstBar to lastBar
// inclusive.
int MinimumForecastBars(const PatternParams& params) {
    return params.longerAverage + params.longWindow + 5;
}

QuickForecast MakeQuickForecast(const BarSeries& bars, int firstBar, int lastBar,
                                int32_t limitPercent, const PatternParams& params,
                                const std::string& dat0Dir, QuickScratch& scratch) {
    QuickForecast forecast;
    // Three cases leave `usable` false and `match` unfound: a first bar below 1, too few bars, or
    // no room for the kQuickHorizon projected slots after lastBar.
    if (firstBar < 1 || lastBar - firstBar + 1 < MinimumForecastBars(params) ||
        lastBar + kQuickHorizon > BarSeries::kLastSlot)
        return forecast;
    forecast.usable = true;
    BarSeries& adjusted = *scratch.adjusted;
    adjusted = bars;
    AdjustExRights(adjusted, firstBar, lastBar, limitPercent);
    ComputePatternAverages(adjusted, firstBar, lastBar, params, scratch.averages);
    forecast.match = FindForecastRecord(scratch.averages, lastBar, params, dat0Dir);
    if (forecast.match.found)
        forecast.projected = BuildProjectedBars(bars.close.Bar0(), lastBar, forecast.match.offset,
                                                forecast.match.record);
    return forecast;
}

QuickForecast MakeQuickForecast(const Workspace& ws, QuickScratch& scratch) {
    return MakeQuickForecast(ws.bars, ws.view.firstBar, ws.view.lastBar, ws.view.limitPercent,
                             PatternParamsOf(ws.stat), ws.paths.dat0Dir, scratch);
}

std::string BucketLabel(int bucket) {
    return std::to_string(bucket - 4) + "%";
}

int ChangeCount(const PatternRecord& record, int day, int bucket) {
    // Fields 91..140 hold ten bucket counts per day. Bucket b of day d sits at field 91 + 10(d -
    // 1) + b, so day 2, bucket 4 reads field 105.
    return RoundHalfEven(record.Field(90 + 10 * (day - 1) + bucket + 1));
}

}  // namespace wex
