#pragma once
// The screening engine: applies a condition set to the selected securities bar by bar. A bar
// occurs when every enabled condition holds at it. Verification counts the occurrences into the
// histograms, stock selection lists the securities whose last bar occurs, and the short-term
// trend run tests only the pattern and price conditions.
//
// A whole-market run: workers load and evaluate securities, the calling thread merges them in
// list order and applies every limit there, so the result is that of a serial run for any
// number of workers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_state.h"
#include "chart/templates.h"
#include "core/ordered_run.h"
#include "screening/condition_set.h"
#include "screening/result_lists.h"
#include "screening/screening_series.h"
#include "screening/verification_stats.h"
#include "session/market_run.h"
#include "session/run_control.h"

namespace wex {

struct MarketCatalog;

enum class RunMode : int32_t { Verify = 1, Select = 2, ShortTrend = 3 };

inline constexpr int32_t kVerifyOccurrenceLimit = 10240;
inline constexpr int32_t kShortTrendOccurrenceLimit = 1000;

// An occurrence (verification, short-term trend) or a listed security (stock selection).
struct ScreenHit {
    int32_t securityIndex = -1;
    int32_t market = 0;
    int32_t date = 0;
    bool operator==(const ScreenHit&) const = default;
};

// The run state the calling dialogs share. The caller clears it before a run; the engine only
// appends, so stock selection can run several sets into one list.
struct ScreeningRun {
    RunMode runMode = RunMode::Verify;
    int32_t occurrenceLimit = kVerifyOccurrenceLimit;
    float securitiesTested = 0;
    VerificationStats stats;
    std::vector<RunResultRow> rows;  // the first 100 occurrences, or the listed securities
    // Every occurrence up to the limit, or every listed security, when asked for (the dialogs
    // keep only the rows).
    bool keepHits = true;
    std::vector<ScreenHit> hits;
    std::string progressText;
    int32_t yearly = 0;
};

// The pattern the similarity conditions compare with: its closes and volumes over the trend
// window and over the short window, each standardized; positions 1..length.
struct ScreenPattern {
    bool used = false;
    int32_t trendLength = 0;
    int32_t shortLength = 0;
    std::vector<float> trendClose, trendVolume, shortClose, shortVolume;
};
// From the bars trendStart..end of a series (the template loaded for the run).
ScreenPattern MakeScreenPattern(const BarSeries& bars, const CurrentTemplate& marks);

// The market index as the conditions read it: the cached reference with its three averages, and
// the first index bar of every date.
struct ScreenIndex {
    const ReferenceIndex* ref = nullptr;
    std::vector<std::pair<int32_t, int32_t>> firstBarOfDate;  // (date, bar), ascending by date
    // Highest and lowest index close of the windows of conditions 13 and 15, per index bar.
    std::array<FloatSeries, 2> rangeHigh, rangeLow;
    // Whether the set's index conditions hold at index bar refFirst + k; empty without index bars.
    std::vector<uint8_t> holds;
};
void IndexDates(const ReferenceIndex& ref, ScreenIndex& index);
// Decides the set's index conditions at every index bar (they depend on nothing else).
void PrepareIndexConditions(const ConditionSet& set, ScreenIndex& index);
// The first index bar with this date; the first index bar when none has it.
int32_t IndexBarOfDate(const ScreenIndex& index, int32_t date);

// What stays the same for every security of a run; read by all workers.
struct ScreeningInput {
    const ConditionSet& set;
    const IndicatorParams& indicatorParams;
    RunMode mode = RunMode::Verify;
    const ScreenPattern& pattern;
    // Short-term trend runs compare with the averages as the caller left them.
    const MaTable* callerMaTable = nullptr;
};

// One worker's working series, reused for every security.
struct ScreeningScratch {
    MaTable ma;
    FloatSeries holdAvg, holdHigh, holdLow;  // over the p0 bars ending at a bar
    std::array<FloatSeries, 3> amplitude;
    BarSeries::Array<int8_t> gap;
    std::vector<int32_t> alive;  // the bars no condition has failed yet, ascending
    std::array<HeldMisses, 12> held;
    IndicatorLines lines;
    IndicatorScratch indicatorScratch;
    FloatSeries obvHigh, obvLow;
    // Highest high and lowest low of the windows of conditions 33 and 37, per bar.
    std::array<FloatSeries, 2> rangeHigh, rangeLow;
    std::vector<float> window;
};

// What one security gave: whether it was tested, and each occurring bar (ascending) with its
// date and, when the holding period is counted, what followed it.
struct SecurityResult {
    bool tested = false;
    int32_t lastBar = 0;
    std::vector<int32_t> bars;
    std::vector<int32_t> dates;
    std::vector<HoldingOutcome> outcomes;
    void Clear() {
        tested = false;
        lastBar = 0;
        bars.clear();
        dates.clear();
        outcomes.clear();
    }
};

// Evaluates one loaded security (bars firstBar..lastBar) and fills `out`. Reads only its
// arguments, so workers run it side by side.
void EvaluateSecurity(const ScreeningInput& in, const BarSeries& bars, int firstBar, int lastBar,
                      const ScreenIndex& index, ScreeningScratch& s, SecurityResult& out);

struct ScreeningRequest {
    // Where the pattern of conditions 131..134 comes from, and the set row it was saved with:
    // the run loads that template from the templet directory.
    PatternChoice patternChoice = PatternChoice::None;
    int setRow = -1;
    // The main window's indicator parameters, as the run started.
    IndicatorParams indicatorParams;
    // Short-term trend runs compare with these averages when set.
    std::shared_ptr<const MaTable> callerMaTable;
    // The texts of the progress text; the catalog's dialog texts when not set.
    std::optional<std::vector<std::string>> conditionTexts;
};

struct ScreeningHooks {
    // After each merged security and while waiting: securities merged of all and the progress
    // text (with the number found or listed so far).
    std::function<void(const RunProgress& progress, const std::string& progressText)> progress;
};

struct ScreeningOutcome {
    bool patternOk = false;      // pattern conditions were enabled and their pattern loaded
    bool patternFailed = false;  // ... and it could not be loaded: nothing was run
    bool limitReached = false;   // the occurrence or listing limit ended the run
    bool stopped = false;        // `stop` ended it
    // The error texts of the market indexes that could not be loaded, in the order they were
    // tried: the caller shows them (ShowIndexMessage) once the run is over.
    std::vector<std::string> indexMessages;
};

// Runs `set` over the securities the run chooses, with the run's period, adjustment and span,
// appending to run.rows, run.hits and run.stats. Loading the pattern sets the set's trend and
// short lengths (parameters 120 and 123). Reads only its arguments and the files; setting
// `stop` ends the run between two securities.
ScreeningOutcome RunScreening(const MarketCatalog& catalog, const RunSpec& spec, ScreeningRun& run,
                              ConditionSet& set, const ScreeningRequest& request,
                              const std::atomic<bool>& stop, const ScreeningHooks& hooks = {});

// A screening run as a dialog starts it, on copies: its input, set, request and run state, and
// what it gave.
struct ScreeningJob : RunInput {
    ConditionSet set;
    ScreeningRequest request;
    ScreeningRun run;
    ScreeningOutcome outcome;
    // On the run's thread; the status line shows the engine's progress text.
    void Run(RunControl& control, const std::atomic<bool>& stop) {
        ScreeningHooks hooks;
        hooks.progress = control.TextReporter();
        outcome = RunScreening(catalog, spec, run, set, request, stop, hooks);
    }
};

// occurrences / tested / last index bar * securities * 240, capped at 999999, rounded. The run
// takes the index of the last tested security, or that security's own bars when its market has
// no index (dividing by 1 would report every set at the cap).
int32_t YearlyEstimate(int32_t occurrences, float tested, int32_t lastIndexBar,
                       int32_t securityCount);

}  // namespace wex
