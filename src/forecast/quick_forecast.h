#pragma once
// The quick 20-day forecast of a loaded series: its last five bars coded as the database codes
// them, the closest record looked up, and the recorded path laid after the last real bar. Plain
// functions: the chart, wexcli and the accuracy test call them on series of their own.
#include <memory>
#include <string>

#include "forecast/pattern_database.h"

namespace wex {

struct Workspace;

// Working series of a forecast: the adjusted copy of the bars and its averages.
struct QuickScratch {
    std::unique_ptr<BarSeries> adjusted = std::make_unique<BarSeries>();
    PatternAverages averages;
};

struct QuickForecast {
    bool usable = false;  // enough bars to code the last five
    ForecastMatch match;
    ProjectedBars projected;  // count = 20 - offset when a record was found, else 0
    int horizon() const { return projected.count; }
};

// The least number of bars a forecast needs.
int MinimumForecastBars(const PatternParams& params);

// Codes the bars (adjusted for ex-rights with limitPercent, in a copy), looks the record up in
// dat0Dir and builds the projected bars on the bars as given.
QuickForecast MakeQuickForecast(const BarSeries& bars, int firstBar, int lastBar,
                                int32_t limitPercent, const PatternParams& params,
                                const std::string& dat0Dir, QuickScratch& scratch);

// The forecast of the workspace's loaded series with its parameters and database.
QuickForecast MakeQuickForecast(const Workspace& ws, QuickScratch& scratch);

// Label of a bucket of the daily-change table: "-4%" .. "5%".
std::string BucketLabel(int bucket);
// Count of bucket b (0..9) of day d (1..5) of a record.
int ChangeCount(const PatternRecord& record, int day, int bucket);

}  // namespace wex
