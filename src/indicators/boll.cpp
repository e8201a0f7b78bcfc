/*
 * Computes bands around the n-bar average of the close. The deviation is the square root of the
 * n-bar average of each bar's squared distance from its own average, and the upper and lower lines
 * sit p[1] and p[2] deviations away. Because the second average can only start where the first has
 * a value, the three lines become valid at first+2n-2.
 */
#include <cmath>

#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcBoll(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
              IndicatorLines& out, IndicatorScratch& scratch) {
    const int n = kernels::Period(p[0]);
    const int k1 = p[1];
    const int k2 = p[2];
    kernels::ClipRange(first, last);
    const float* close = in.bars.close.Bar0();
    float* upper = out.line1.Bar0();
    float* middle = out.line2.Bar0();
    float* lower = out.line3.Bar0();
    float* dev = scratch.dev.Bar0();

    MovingAverage(in.bars.close, first, last, n, out.line2);
    // Each bar's squared distance from its own average, then the average of those.
    for (int i = first + n - 1; i <= last; ++i) {
        const float d = close[i] - middle[i];
        dev[i] = d * d;
    }
    // Averaged in place from the first bar with a middle value, so its first full window ends at
    // first+2n-2. For example, n = 20 gives first+38, which is where the band loop starts.
    MovingAverage(scratch.dev, first + n - 1, last, n, scratch.dev);
    const auto upperWidth = static_cast<float>(k1);
    const auto lowerWidth = static_cast<float>(k2);
    for (int k = first + 2 * n - 2; k <= last; ++k) {
        float variance = dev[k];
        if (variance < 0.0F) variance = 0.0F;  // the running sum can cancel below zero
        const float deviation = std::sqrt(variance);
        dev[k] = deviation;
        upper[k] = middle[k] + upperWidth * deviation;
        lower[k] = middle[k] - lowerWidth * deviation;
    }
    const int noValueEnd = first + 2 * n - 3;
    kernels::FillNoValue(out.line1, first, noValueEnd);
    kernels::FillNoValue(out.line2, first, noValueEnd);
    kernels::FillNoValue(out.line3, first, noValueEnd);
    kernels::SetResult(out, 3, first + 2 * n - 2, 7);
}

}  // namespace wex
