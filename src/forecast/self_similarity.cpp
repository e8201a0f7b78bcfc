/*
 * For each security of a run, finds the earlier stretches of bars whose closes, volumes or both
 * correlate with its latest stretch, and averages what followed them. AnalyseSelfSimilarity
 * standardizes the last d bars as the pattern and scores every earlier stretch once. It then
 * lowers the price threshold pass by pass until enough stretches qualify, and averages the
 * relative change from each qualifying stretch's last close to the outcome series a bars later.
 * PrepareOutcomeSeries must fill those outcome series first. RunSelfSimilarity runs the analysis
 * in workers and merges a line per analysed security after a header into the output file.
 */
#include "forecast/self_similarity.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "chart/price_format.h"
#include "chart/templates.h"
#include "core/encoding.h"
#include "core/text_file.h"
#include "data/bar_loader.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"
#include "session/market_catalog.h"

namespace wex {

namespace {

// An entry of 0 or past the end of the list gives the empty string.
const std::string& TextOf(const std::vector<std::string>& texts, int entry) {
    static const std::string empty;
    return entry > 0 && static_cast<size_t>(entry) < texts.size()
               ? texts[static_cast<size_t>(entry)]
               : empty;
}

// Adds (outcome[k + a] - close[k]) / close[k] over the ends that were not rejected, then divides
// by n, the count of those ends. A mean below 0.001 in size is reported as 0. Example: changes of
// 0.02 and 0.04 give 0.03.
float MeanChange(const FloatSeries& outcome, const BarSeries& bars, int j, int last, int a,
                 const std::vector<unsigned char>& rejected, int n) {
    float sum = 0.0F;
    for (int k = j; k <= last; ++k) {
        if (rejected[static_cast<size_t>(k)] != 0) continue;
        sum += (outcome[k + a] - bars.close[k]) / bars.close[k];
    }
    const float mean = sum / static_cast<float>(n);
    return std::fabs(static_cast<double>(mean)) < 0.001 ? 0.0F : mean;
}

// Shows the price close · (1 + change) followed by the change in percent. With close 50 and change
// 0.03, FormatPrice receives 51.5 and 3.
std::string PriceAndChange(const MarketCatalog& ws, float change, float close) {
    return RemoveBlanks(FormatPrice(ws, (1.0F + change) * close)) + "(" +
           RemoveBlanks(FormatPrice(ws, 100.0F * change)) + "%)";
}

}  // namespace

// The similarity of the stretch ending at k is 100 times the mean, over m, of its standardized
// value m multiplied by pattern[m + 1]. For a standardized pattern this is the correlation scaled
// to -100..100.
void StretchSimilarities(const float* series, int first, int last, int d, const float* pattern,
                         float* similarity) {
    // A block of stretches at a time: every loop below runs across the block, so it vectorizes,
    // while each stretch still adds its own values in the order Standardize does.
    constexpr int kBlock = 64;
    float sum[kBlock];
    float mean[kBlock];
    float deviation[kBlock];
    float dot[kBlock];
    bool flat[kBlock];
    const auto df = static_cast<float>(d);
    for (int k0 = first; k0 <= last; k0 += kBlock) {
        // The last block may hold fewer than kBlock stretches.
        const int n = std::min(kBlock, last - k0 + 1);
        const float* x = series + (k0 - d + 1);  // x[m + i]: value m of the stretch ending k0 + i
        for (int i = 0; i < n; ++i) sum[i] = 0.0F;
        for (int m = 0; m < d; ++m)
            for (int i = 0; i < n; ++i) sum[i] += x[m + i];
        for (int i = 0; i < n; ++i) {
            mean[i] = sum[i] / df;
            sum[i] = 0.0F;
        }
        for (int m = 0; m < d; ++m)
            for (int i = 0; i < n; ++i) {
                const float v = x[m + i] - mean[i];
                sum[i] += v * v;
            }
        for (int i = 0; i < n; ++i) {
            const float meanSquare = sum[i] / df;
            // A stretch is flat when its mean square is not above kTenThousandth; a NaN fails the
            // comparison and also counts as flat. A flat stretch gets a deviation of 1, so the
            // division below never divides by zero.
            flat[i] = !(meanSquare > kernels::kTenThousandth);
            deviation[i] = flat[i] ? 1.0F : std::sqrt(meanSquare);
            dot[i] = 0.0F;
        }
        for (int m = 0; m < d; ++m) {
            const float p = pattern[m + 1];
            for (int i = 0; i < n; ++i) dot[i] += (x[m + i] - mean[i]) / deviation[i] * p;
        }
        // A flat stretch standardizes to zeros: its products add up to +0.
        for (int i = 0; i < n; ++i) similarity[k0 + i] = 100.0F * (flat[i] ? 0.0F : dot[i]) / df;
    }
}

// Fills the high, low and average series from the closes over horizon-bar windows.
// AnalyseSelfSimilarity reads them at k + a, so these must be filled with the same horizon first.
void PrepareOutcomeSeries(const BarSeries& bars, int firstBar, int lastBar, int horizon,
                          OutcomeSeries& outcome) {
    RollingMax(firstBar, lastBar, horizon, bars.close, outcome.high);
    RollingMin(firstBar, lastBar, horizon, bars.close, outcome.low);
    MovingAverage(bars.close, firstBar, lastBar, horizon, outcome.average);
}

SelfSimilarResult AnalyseSelfSimilarity(const BarSeries& bars, int firstBar, int lastBar,
                                        const SelfSimilarParams& params,
                                        const OutcomeSeries& outcome, SelfSimilarScratch& scratch) {
    SelfSimilarResult result;
    const int a = params.horizon;
    const int b = params.minCount;
    int d = params.length;
    // A length of 0 chooses the pattern automatically. d then becomes marks[2] - marks[1] + 1
    // bars.
    if (d == 0) {
        // The pattern runs from the newest extreme of the last 40 bars to the last bar.
        const auto marks =
            AutomaticMarks(bars, firstBar, lastBar, kSelfSimAutoWindow, 0, kSelfSimMinLength);
        d = marks[2] - marks[1] + 1;
    }
    // No pattern is shorter than kSelfSimMinLength, even one given explicitly. result.length is
    // set before the early returns, so the caller sees it either way.
    d = std::max(d, kSelfSimMinLength);
    result.length = d;
    if (firstBar < 1 || lastBar > BarSeries::kLastSlot || a < 1) return result;
    const int s = lastBar - d + 1;
    if (s < firstBar) return result;

    // The pattern arrays are 1-based: element 0 is unused.
    const size_t size = static_cast<size_t>(d) + 1;
    scratch.pc.assign(size, 0.0F);
    scratch.pv.assign(size, 0.0F);
    for (int m = 1; m <= d; ++m) {
        scratch.pc[static_cast<size_t>(m)] = bars.close[s + m - 1];
        scratch.pv[static_cast<size_t>(m)] = bars.volume[s + m - 1];
    }
    Standardize(scratch.pc.data(), 1, d);
    Standardize(scratch.pv.data(), 1, d);

    // j is the first end of a full stretch from firstBar. `last` is the newest end that still has
    // a bars after it, so the pattern's own stretch is never compared. Example: firstBar 1, d 20,
    // a 10 and lastBar 300 give ends 20..290. The check asks for at least b + 1 ends.
    const int j = firstBar + d - 1;
    const int last = lastBar - a;
    if (last < j + b) return result;

    // A stretch's correlations do not change between passes: each is computed once.
    const size_t ends = static_cast<size_t>(last) + 1;
    scratch.priceSim.assign(ends, 0.0F);
    scratch.volumeSim.assign(ends, 0.0F);
    scratch.rejected.assign(ends, 0);
    // A series that is switched off keeps similarities of 0 and is never tested below.
    if (params.price)
        StretchSimilarities(bars.close.Bar0(), j, last, d, scratch.pc.data(),
                            scratch.priceSim.data());
    if (params.volume)
        StretchSimilarities(bars.volume.Bar0(), j, last, d, scratch.pv.data(),
                            scratch.volumeSim.data());
    int n = 0;
    int threshold = params.priceMin;
    int passT = 0;
    // Tries priceMin, then priceMin - step, and so on down to kSelfSimLowestPass, stopping at the
    // first pass with at least b stretches. Example: with 90, step 5 and lowest 70, up to five
    // passes run (90, 85, 80, 75, 70). The last pass is kept even when it qualifies fewer than b
    // stretches.
    while (threshold > kSelfSimLowestPass - 1) {
        passT = threshold;
        n = 0;
        // Only the price threshold is lowered; the volume threshold stays at volumeMin on every
        // pass.
        const auto t = static_cast<float>(threshold);
        const auto tv = static_cast<float>(params.volumeMin);
        for (int k = j; k <= last; ++k) {
            const auto kk = static_cast<size_t>(k);
            unsigned char rejected = 0;
            if (params.price && scratch.priceSim[kk] < t) rejected = 1;
            if (rejected == 0 && params.volume && scratch.volumeSim[kk] < tv) rejected = 1;
            scratch.rejected[kk] = rejected;
            if (rejected == 0) ++n;
        }
        if (n >= b) break;
        threshold -= kSelfSimThresholdStep;
    }
    // Only n = 0 means no result. A count between 1 and b - 1 still gives a found result, from the
    // last pass.
    if (n == 0) return result;

    result.found = true;
    result.similar = n;
    // Records the threshold of the pass whose rejections the means below use.
    result.threshold = passT;
    result.close = bars.close[lastBar];
    result.high = MeanChange(outcome.high, bars, j, last, a, scratch.rejected, n);
    result.low = MeanChange(outcome.low, bars, j, last, a, scratch.rejected, n);
    result.average = MeanChange(outcome.average, bars, j, last, a, scratch.rejected, n);
    return result;
}

// A found result shows the last close, then the mean high, low and average outcomes as prices with
// percents, then the threshold used. A missing result shows only the list text and the no-result
// text.
std::string SelfSimilarLine(const MarketCatalog& ws, const std::vector<std::string>& texts,
                            const std::string& listText, const SelfSimilarResult& result) {
    if (!result.found) return listText + TextOf(texts, selfsim_text::kNoResult);
    const float c = result.close;
    return listText + TextOf(texts, selfsim_text::kClose) + RemoveBlanks(FormatPrice(ws, c)) +
           TextOf(texts, selfsim_text::kHigh) + PriceAndChange(ws, result.high, c) +
           TextOf(texts, selfsim_text::kLow) + PriceAndChange(ws, result.low, c) +
           TextOf(texts, selfsim_text::kAverage) + PriceAndChange(ws, result.average, c) +
           TextOf(texts, selfsim_text::kThreshold) +
           RemoveBlanks(FormatVolume(ws, static_cast<float>(result.threshold)));
}

std::vector<std::string> SelfSimilarHeader(const SelfSimilarRequest& request) {
    using namespace selfsim_text;
    const std::vector<std::string>& texts = request.texts;
    const SelfSimilarParams& params = request.params;
    std::vector<std::string> lines;
    // The header is the date, the two period texts, the horizon, the length as given (0 for
    // automatic), the minimum count and five column texts.
    lines.push_back(TextOf(texts, kDate) + request.endDateText);
    lines.push_back(request.periodTexts[0]);
    lines.push_back(request.periodTexts[1]);
    lines.push_back(TextOf(texts, kLabels + 2) + ":" + std::to_string(params.horizon));
    lines.push_back(TextOf(texts, kLabels + 3) + ":" + std::to_string(params.length));
    lines.push_back(TextOf(texts, kLabels + 4) + ":" + std::to_string(params.minCount));
    for (int e = kColumns; e < kColumns + 5; ++e) lines.push_back(TextOf(texts, e));
    return lines;
}

std::string SelfSimilarFilePath(const MarketCatalog& catalog) {
    return catalog.paths.txtDir + kSelfSimilarFile;
}

namespace {

struct SelfSimilarItemResult {
    bool analysed = false;
    SelfSimilarResult result;
};

struct SelfSimilarWorkerScratch {
    std::unique_ptr<OutcomeSeries> outcome = std::make_unique<OutcomeSeries>();
    SelfSimilarScratch scratch;
};

}  // namespace

SelfSimilarOutcome RunSelfSimilarity(const MarketCatalog& catalog, const RunSpec& spec,
                                     const SelfSimilarRequest& request,
                                     const std::atomic<bool>& stop, const SelfSimilarHooks& hooks) {
    SelfSimilarOutcome outcome;
    const SelfSimilarParams params = request.params;
    // Every chosen security is loaded, stock or not.
    const std::vector<RunItem> items = MakeRunItems(catalog, spec, false);
    std::vector<std::string> lines = SelfSimilarHeader(request);
    MarketRun<SelfSimilarItemResult, SelfSimilarWorkerScratch> run(items, spec.jobs);

    using Worker = MarketRun<SelfSimilarItemResult, SelfSimilarWorkerScratch>::Worker;
    // Runs inside a worker with its own bars and scratch. A security that fails to load or has no
    // bars leaves `analysed` false, so merge writes no line for it.
    const auto visit = [&](Worker& worker, const RunItem& item, SelfSimilarItemResult& out) {
        const LoadOutcome loaded = worker.Load(item.request);
        if (!loaded.loaded || loaded.lastBar == 0) return;
        out.analysed = true;
        SelfSimilarWorkerScratch& s = worker.scratch;
        PrepareOutcomeSeries(*worker.bars, loaded.firstBar, loaded.lastBar, params.horizon,
                             *s.outcome);
        out.result = AnalyseSelfSimilarity(*worker.bars, loaded.firstBar, loaded.lastBar, params,
                                           *s.outcome, s.scratch);
    };
    // Adds one line per analysed security and counts the found results separately from the lines.
    const auto merge = [&](const RunItem& item, SelfSimilarItemResult& out) {
        if (!out.analysed) return true;
        lines.push_back(SelfSimilarLine(
            catalog, request.texts, catalog.securities.entries[static_cast<size_t>(item.position)],
            out.result));
        ++outcome.lines;
        if (out.result.found) ++outcome.results;
        return true;
    };
    outcome.stopped = run.Run(visit, merge, hooks.progress, stop).stopped;
    // "NNNN" closes the list after the last result line.
    lines.emplace_back("NNNN");
    // The run's own output file: the dialog reads it only once the run is over.
    outcome.written = WriteTextLines(SelfSimilarFilePath(catalog), lines);
    return outcome;
}

}  // namespace wex
