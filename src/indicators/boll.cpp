#include <cmath>

#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcBoll(IndicatorContext& cx, int first, int last, int n, int k1, int k2) {
    kernels::ClipRange(first, last);
    n = kernels::Period(n);
    const float* close = cx.bars.close.Bar0();
    float* upper = cx.lines.line1.Bar0();
    float* middle = cx.lines.line2.Bar0();
    float* lower = cx.lines.line3.Bar0();
    float* dev = cx.scratch.dev.Bar0();

    MovingAverage(cx.bars.close, first, last, n, cx.lines.line2);
    // Each bar's squared distance from its own average, then the average of those.
    for (int i = first + n - 1; i <= last; ++i) {
        const float d = close[i] - middle[i];
        dev[i] = d * d;
    }
    MovingAverage(cx.scratch.dev, first + n - 1, last, n, cx.scratch.dev);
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
    kernels::FillNoValue(cx.lines.line1, first, noValueEnd);
    kernels::FillNoValue(cx.lines.line2, first, noValueEnd);
    kernels::FillNoValue(cx.lines.line3, first, noValueEnd);
    kernels::SetResult(cx.lines, cx.view, 3, first + 2 * n - 2, 7);
}

}  // namespace wex
