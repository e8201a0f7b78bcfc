#pragma once
// The conventional classification search: ranks the chosen stocks by twelve fixed measures of
// their latest bars for list slots 3..16. A whole-market run: workers load each security (once
// for the main span, once more for the classification span when 8 or 9 is ticked) and compute
// every ticked measure on it; the calling thread ranks the rows in list order, so the lists are
// the same for any number of workers.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "screening/result_lists.h"
#include "session/market_run.h"

namespace wex {

struct MarketCatalog;

inline constexpr int kFirstClassification = 3;
inline constexpr int kLastClassification = 16;
inline constexpr int kCrossExpectedSlot = 13;  // classification 14 with p1 = -1 lists here

// One ranked row a measure gives.
struct ClassRow {
    int slot = 0;
    float key1 = 0;
    float key2 = 0;
    RankOrder order = RankOrder::Descending;
};

// The loaded series a measure reads: bars firstBar..lastBar.
struct ClassSeries {
    const BarSeries& bars;
    int firstBar = 0;
    int lastBar = 0;
};

// Per worker: the averages and the copies the correlation standardizes.
struct ClassScratch {
    FloatSeries a2, a3, a4;
    std::vector<float> u, w;
};

// Classification k (3..16) on a loaded series with its slot's parameters p[1..4] (p[0] the
// count); `index` is the market index for 15 and 16 (may be null). Appends the row it inserts,
// nothing when the measure does not apply.
void ClassificationMeasure(int k, const std::array<int32_t, 5>& p, const ClassSeries& s,
                           const ReferenceIndex* index, ClassScratch& scratch,
                           std::vector<ClassRow>& rows);

// The next blank-separated number of a parameter text: the last 7 characters of six blanks and
// the token, read as a number and rounded (halves to even); value keeps its content when that is
// not in 1..9999999. The text loses the token and its blank.
void ParseNextNumber(std::string& text, int32_t& value);

struct ClassificationRequest {
    std::array<bool, kLastClassification + 1> ticked{};
    // Each slot's parameters p[1..4] (p[0] the count), as edited in the dialog.
    std::array<std::array<int32_t, 5>, kLastClassification + 1> params{};
    int32_t spanStart = 0;  // the dialog's span, for 8 and 9
    int32_t spanEnd = 99999999;
};

struct ClassificationOutcome {
    // The ranked rows of each ticked slot (indexes, keys and tags); no texts, no visible rows.
    std::array<ResultList, kLastClassification + 1> ranked;
    // For 15 and 16: what the loads of market indexes that failed said.
    std::vector<std::string> indexErrors;
    bool stopped = false;
};

// Ranks every stock the run chooses into the ticked slots (non-stocks and failed loads are
// skipped): the run's span, period and adjustment for the main measures, the request's span for
// 8 and 9. Setting `stop` ends the run after the security being merged, keeping the rows so far.
ClassificationOutcome RunClassificationSearch(const MarketCatalog& catalog, const RunSpec& spec,
                                              const ClassificationRequest& request,
                                              const std::atomic<bool>& stop,
                                              const RunProgressHook& progress = {});

// The rows of a run into its ticked slots, finished with the span texts and saved, also after a
// stop. False when a list file could not be written.
bool CommitClassification(Workspace& ws, const ClassificationRequest& request,
                          const ClassificationOutcome& outcome, const std::string& fromText,
                          const std::string& toText);

}  // namespace wex
