#pragma once
// The conventional classification search: ranks the selected stocks by twelve fixed measures of
// their latest bars into list slots 3..16. A whole-market run: workers load each security (once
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
#include "core/ordered_run.h"
#include "screening/result_lists.h"

namespace wex {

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
    int32_t mainStart = 0;  // the main window's span
    int32_t mainEnd = 99999999;
    int32_t spanStart = 0;  // the dialog's span, for 8 and 9
    int32_t spanEnd = 99999999;
    int jobs = DefaultJobs();
};

struct ClassificationHooks {
    // After each security merged and while waiting: securities done of all selected, and the
    // SecurityList index of the last one merged (-1 before the first).
    std::function<void(int done, int total, int32_t securityIndex)> progress;
};

// Clears the ticked slots, ranks every selected stock into them (non-stocks and failed loads
// are skipped) and finishes and saves the ticked slots, also after a stop. Setting `stop` ends
// the run after the security being merged. True when it ran to its end.
bool RunClassificationSearch(Workspace& ws, const ClassificationRequest& request,
                             const std::atomic<bool>& stop, const ClassificationHooks& hooks = {});

}  // namespace wex
