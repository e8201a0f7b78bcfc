#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcObv(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch) {
    const int p1 = kernels::Period(p[0]);
    kernels::ClipRange(first, last);
    const float* close = in.bars.close.Bar0();
    const float* volume = in.bars.volume.Bar0();
    float* line1 = out.line1.Bar0();
    float* step = scratch.ext1.Bar0();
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
    MovingAverage(out.line1, first, last, p1, out.line2);
    kernels::SetResult(out, 2, first + p1 - 1, 1);
}

}  // namespace wex
