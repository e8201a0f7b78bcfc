#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcObv(IndicatorContext& cx, int first, int last, int p1) {
    kernels::ClipRange(first, last);
    p1 = kernels::Period(p1);
    const float* close = cx.bars.close.Bar0();
    const float* volume = cx.bars.volume.Bar0();
    float* line1 = cx.lines.line1.Bar0();
    float* step = cx.scratch.ext1.Bar0();
    // Signed steps first (no branch in the running sum); x - y is x + (-y) in IEEE arithmetic.
    // An unchanged close counts as a falling one.
    for (int i = first + 1; i <= last; ++i) {
        const float size = volume[i] / 10000.0F;
        step[i] = close[i] > close[i - 1] ? size : -size;
    }
    float obv = 0.0F;
    line1[first] = obv;
    for (int i = first + 1; i <= last; ++i) {
        obv = obv + step[i];
        line1[i] = obv;
    }
    MovingAverage(cx.lines.line1, first, last, p1, cx.lines.line2);
    kernels::SetResult(cx.lines, cx.view, 2, first + p1 - 1, 1);
}

}  // namespace wex
