/*
 * Turns a screening run's counts into text: a "#" header line with the securities tested, the
 * occurrences and the yearly value, one comma-separated line per histogram, and the summary lines
 * for the average-close histogram, worded by the dialog texts.
 */
#include "cli/run_statistics.h"

#include <cstdint>

#include "screening/verification_stats.h"

namespace wex::cli {

std::string RunStatisticsText(const ScreeningRun& run,
                              const std::vector<std::string>& dialogTexts) {
    const auto tested = static_cast<int64_t>(run.securitiesTested);
    std::string out = "# securitiesTested=" + std::to_string(tested) +
                      " occurrences=" + std::to_string(OccurrenceCount(run.stats)) +
                      " yearly=" + std::to_string(run.yearly) + '\n';
    // Each name is paired with StatOption by index, so their order must follow that enum's values
    // 0..3.
    const char* names[4] = {"avgCloseHist", "maxHighHist", "minLowHist", "rangeHist"};
    for (int option = 0; option < 4; ++option) {
        out += names[option];
        for (const int32_t n : StatArray(run.stats, static_cast<StatOption>(option)))
            out += ',' + std::to_string(n);
        out += '\n';
    }
    for (const std::string& line :
         StatisticsSummaryLines(dialogTexts, SummarizeStatistics(run.stats, StatOption::AvgClose)))
        out += line + '\n';
    return out;
}

}  // namespace wex::cli
