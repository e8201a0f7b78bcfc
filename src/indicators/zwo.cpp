#include <algorithm>
#include <utility>
#include <vector>

#include "indicators/indicators.h"
#include "indicators/kernels.h"

namespace wex {

namespace {
constexpr int kLookBack = 239;  // earlier bars a bar's volume can replace

// Where the replacement starts: the first bar whose running volume exceeds total (the range's
// average volume times k); first when none does.
int ReplacementStart(const float* volume, int first, int last, float total) {
    float running = 0.0F;
    for (int i = first; i <= last; ++i) {
        running += volume[i];
        if (running > total) return i;
    }
    return first;
}

// The holdings of the bars before start that the first replaced bar reaches.
float HeldBefore(const float* rv, int first, int start) {
    float held = 0.0F;
    for (int j = std::max(first, start - kLookBack); j <= start - 1; ++j) held += rv[j];
    return held;
}

// Bar i's volume replaces a share of the holdings of the 239 bars before it. The sum for the
// next bar is gathered, in its own order, while this bar's window is reduced. Nothing here
// depends on the last bar of the range: a run that stops at bar i has what a range ending at i
// has.
float ReplaceShares(float* rv, int first, int i, float held) {
    const int from = std::max(first, i - kLookBack);
    const int nextFrom = std::max(first, i + 1 - kLookBack);
    const float divisor = held >= 1.0F ? held : 1.0F;
    const float share = rv[i] / divisor;
    float nextHeld = 0.0F;
    for (int j = from; j <= i - 1; ++j) {
        float v = rv[j] - rv[j] * share;
        if (v < 0.0F) v = 0.0F;
        rv[j] = v;
        if (j >= nextFrom) nextHeld += v;
    }
    return nextHeld + rv[i];
}

// total as RemainingVolume sums it: the running volume of first..last, averaged, times k.
float ReplacementTotal(float runningVolume, int first, int last, int k) {
    return runningVolume / static_cast<float>(last - first + 1) * static_cast<float>(k);
}

}  // namespace

void RemainingVolume(const FloatSeries& volumeSeries, int first, int last, int k,
                     FloatSeries& rvSeries) {
    kernels::Fill(rvSeries, 1, kernels::kSeriesLast, 0.0F);
    kernels::ClipRange(first, last);
    if (last < first) return;
    const float* volume = volumeSeries.Bar0();
    float* rv = rvSeries.Bar0();

    float total = 0.0F;
    for (int i = first; i <= last; ++i) {
        rv[i] = volume[i];
        total += rv[i];
    }
    const int start = ReplacementStart(rv, first, last, ReplacementTotal(total, first, last, k));
    float held = HeldBefore(rv, first, start);
    for (int i = start; i <= last; ++i) held = ReplaceShares(rv, first, i, held);
}

void RemainingVolumeAsOfEach(const FloatSeries& volumeSeries, int first, int asOfFirst,
                             int asOfLast, int k, FloatSeries& rvSeries,
                             const std::function<void(int asOf, const FloatSeries& rv)>& visit) {
    kernels::ClipRange(first, asOfLast);
    asOfFirst = std::max(asOfFirst, first);
    if (asOfLast < asOfFirst) return;
    const float* volume = volumeSeries.Bar0();
    float* rv = rvSeries.Bar0();

    // Each as-of bar with the start of its replacement, in order of start, then of bar. The
    // volume up to each is summed on in the order RemainingVolume sums it.
    std::vector<std::pair<int, int>> runs;
    runs.reserve(static_cast<size_t>(asOfLast - asOfFirst + 1));
    float sum = 0.0F;
    for (int i = first; i < asOfFirst; ++i) sum += volume[i];
    for (int asOf = asOfFirst; asOf <= asOfLast; ++asOf) {
        sum += volume[asOf];
        const float total = ReplacementTotal(sum, first, asOf, k);
        runs.emplace_back(ReplacementStart(volume, first, asOf, total), asOf);
    }
    std::sort(runs.begin(), runs.end());

    // One run per start serves every as-of bar with that start.
    for (size_t r = 0; r < runs.size();) {
        const int start = runs[r].first;
        size_t end = r;
        while (end < runs.size() && runs[end].first == start) ++end;
        const int last = runs[end - 1].second;
        for (int i = first; i <= last; ++i) rv[i] = volume[i];
        float held = HeldBefore(rv, first, start);
        for (int i = start; i <= last; ++i) {
            held = ReplaceShares(rv, first, i, held);
            for (; r < end && runs[r].second == i; ++r) visit(i, rvSeries);
        }
    }
}

void CalcZwo(const IndicatorInput& in, const IndicatorParamSlot& /*p*/, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch) {
    // No cursor inside the range (none set yet, or left from a longer series): the last bar,
    // as the chart shows right after a load.
    int asOf = in.cursorBar;
    if (asOf < first || asOf > last) asOf = last;
    kernels::ClipRange(first, asOf);
    RemainingVolume(in.bars.volume, first, asOf, kRemainingVolumeFactor, scratch.rv);
    // After the cursor bar the line is 0, as the remaining volume there and the panel's columns:
    // nothing of those bars has been traded yet as seen from the cursor.
    const float* rv = scratch.rv.Bar0();
    float* line1 = out.line1.Bar0();
    for (int i = first; i <= kernels::kSeriesLast; ++i) line1[i] = rv[i];
    kernels::SetResult(out, 1, first, 2);
}

}  // namespace wex
