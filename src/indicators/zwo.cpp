#include <algorithm>

#include "indicators/indicators.h"
#include "indicators/kernels.h"

namespace wex {

namespace {
constexpr int kLookBack = 239;  // earlier bars a bar's volume can replace
constexpr int kZwoFactor = 46;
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
    total = total / static_cast<float>(last - first + 1) * static_cast<float>(k);

    // Replacement starts where the running volume first exceeds k average bars.
    int start = first;
    float running = 0.0F;
    for (int i = first; i <= last; ++i) {
        running += rv[i];
        if (running > total) {
            start = i;
            break;
        }
    }

    // Each bar's volume replaces a share of the holdings of the 239 bars before it. The sum
    // for the next bar is gathered, in its own order, while this bar's window is reduced.
    float held = 0.0F;
    for (int j = std::max(first, start - kLookBack); j <= start - 1; ++j) held += rv[j];
    for (int i = start; i <= last; ++i) {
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
        held = nextHeld + rv[i];
    }
}

void CalcZwo(const IndicatorInput& in, const IndicatorParamSlot& /*p*/, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch) {
    // No cursor inside the range (none set yet, or left from a longer series): the last bar,
    // as the chart shows right after a load.
    int asOf = in.cursorBar;
    if (asOf < first || asOf > last) asOf = last;
    kernels::ClipRange(first, asOf);
    RemainingVolume(in.bars.volume, first, asOf, kZwoFactor, scratch.rv);
    // After the cursor bar the line is 0, as the remaining volume there and the panel's columns:
    // nothing of those bars has been traded yet as seen from the cursor.
    const float* rv = scratch.rv.Bar0();
    float* line1 = out.line1.Bar0();
    for (int i = first; i <= kernels::kSeriesLast; ++i) line1[i] = rv[i];
    kernels::SetResult(out, 1, first, 2);
}

}  // namespace wex
