#pragma once
// How the commands print what a run counted into the verification histograms: a header line,
// the four arrays and the summary of the average-close array.
#include <string>
#include <vector>

#include "screening/screening_engine.h"

namespace wex::cli {

// `dialogTexts` are the condition dialog's texts (section 212), which word the summary.
std::string RunStatisticsText(const ScreeningRun& run, const std::vector<std::string>& dialogTexts);

}  // namespace wex::cli
