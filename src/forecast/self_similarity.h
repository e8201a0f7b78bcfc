#pragma once
// The self-similarity forecast: the newest stretch of a security's close (and optionally volume)
// is its pattern; every earlier stretch of the same length that correlates with it well enough
// says what followed it within the horizon. The highest, lowest and average close after those
// stretches, averaged as changes, are applied to the last close. The lines of all chosen
// securities go into "txt99.txt". A whole-market run: the same file for any number of workers.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "session/indicator_state.h"
#include "session/market_run.h"
#include "session/run_choices.h"

namespace wex {

struct MarketCatalog;

inline constexpr int kSelfSimilarSection = 202;
inline constexpr const char* kSelfSimilarFile = "txt99.txt";

// Entries of the dialog's texts (section 202).
namespace selfsim_text {
inline constexpr int kPriceCheck = 1;   // Check8(0)
inline constexpr int kVolumeCheck = 2;  // Check8(1)
inline constexpr int kRun = 3;          // Command2
inline constexpr int kStop = 4;         // Command3
inline constexpr int kResults = 5;      // Command4
inline constexpr int kLabels = 6;       // Label1(0..4)
inline constexpr int kChoose = 11;      // Command7
inline constexpr int kBack = 12;        // Command1
inline constexpr int kDate = 14;        // first line of the file, before the end date
inline constexpr int kColumns = 15;     // 15..19, one line each
inline constexpr int kNoResult = 20;
inline constexpr int kClose = 21;  // 21..25: the pieces of a security's line
inline constexpr int kHigh = 22;
inline constexpr int kLow = 23;
inline constexpr int kAverage = 24;
inline constexpr int kThreshold = 25;
}  // namespace selfsim_text

// The spinners' ranges and start values.
inline constexpr int kSelfSimPercentMax = 100;
inline constexpr int kSelfSimLengthMax = 1000;
inline constexpr int kSelfSimMinLength = 8;      // shorter patterns are stretched to this
inline constexpr int kSelfSimAutoWindow = 40;    // the automatic length looks this far back
inline constexpr int kSelfSimThresholdStep = 5;  // a pass lowers the price threshold by this
inline constexpr int kSelfSimLowestPass = 50;

struct SelfSimilarParams {
    bool price = true;       // Check8(0)
    int32_t priceMin = 95;   // T0, the first pass's threshold (%)
    bool volume = false;     // Check8(1)
    int32_t volumeMin = 40;  // Tv (%)
    int32_t length = 0;      // d; 0 = from the automatic marks
    int32_t horizon = 5;     // a, in bars
    int32_t minCount = 4;    // b, similar stretches wanted
};

// Hi, Lo, Av over firstBar..lastBar: the highest, lowest and average close of the `horizon`
// bars ending at each bar, so [k + a] describes the a bars after bar k.
struct OutcomeSeries {
    FloatSeries high, low, average;
};
void PrepareOutcomeSeries(const BarSeries& bars, int firstBar, int lastBar, int horizon,
                          OutcomeSeries& outcome);

struct SelfSimilarScratch {
    std::vector<float> pc, pv, w;            // 1-based, the pattern and a candidate
    std::vector<float> priceSim, volumeSim;  // per candidate end, 100 x correlation
    std::vector<unsigned char> rejected;     // per candidate end
    std::vector<unsigned char> volumeDone;   // volumeSim computed
};

struct SelfSimilarResult {
    bool found = false;
    float close = 0.0F;  // C, the last close
    float high = 0.0F;   // mHi, mLo, mAv: mean changes, below 0.001 in magnitude made 0
    float low = 0.0F;
    float average = 0.0F;
    int32_t threshold = 0;  // T of the last pass
    int length = 0;         // d used
    int similar = 0;        // n
};

// similarity[k] = 100 x (sum of W[m] x pattern[m], m = 1..d) / d for k = first..last, W the
// stretch series[k-d+1..k] standardized: bit for bit what Standardize and that sum give.
void StretchSimilarities(const float* series, int first, int last, int d, const float* pattern,
                         float* similarity);

// Analyses bars firstBar..lastBar with the outcome series prepared for params.horizon.
SelfSimilarResult AnalyseSelfSimilarity(const BarSeries& bars, int firstBar, int lastBar,
                                        const SelfSimilarParams& params,
                                        const OutcomeSeries& outcome, SelfSimilarScratch& scratch);

// A security's line of the file; `texts` are the dialog's texts (section 202). The prices are
// formatted with the catalog's texts.
std::string SelfSimilarLine(const MarketCatalog& catalog, const std::vector<std::string>& texts,
                            const std::string& listText, const SelfSimilarResult& result);

struct SelfSimilarRequest {
    SelfSimilarParams params;
    std::vector<std::string> texts;  // section 202
    // The main window's end date box and the selection's two period texts as the run started:
    // the file's header shows them.
    std::string endDateText;
    std::array<std::string, 2> periodTexts;
};

// The header: the end date, the two period texts, the parameters and the column texts.
std::vector<std::string> SelfSimilarHeader(const SelfSimilarRequest& request);

// "txt99.txt" in the catalog's text directory.
std::string SelfSimilarFilePath(const MarketCatalog& catalog);

struct SelfSimilarHooks {
    // After each security merged and while waiting: done of all chosen and the list position
    // of the last one merged (-1 before the first).
    RunProgressHook progress;
};

struct SelfSimilarOutcome {
    int lines = 0;    // securities written
    int results = 0;  // of them with a forecast
    bool stopped = false;
    bool written = false;
};

// Analyses every security the run chooses in list order with the run's period, adjustment
// and span, and writes "txt99.txt" once at the end, also after a stop with the lines so far.
// The callers give the selection dialog's period choice (ApplyPeriodChoice).
SelfSimilarOutcome RunSelfSimilarity(const MarketCatalog& catalog, const RunSpec& spec,
                                     const SelfSimilarRequest& request,
                                     const std::atomic<bool>& stop,
                                     const SelfSimilarHooks& hooks = {});

}  // namespace wex
