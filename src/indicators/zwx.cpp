/*
 * Builds an n-bar channel. The rolling lowest low goes into line3 and the rolling highest high
 * into line1, which is then overwritten in place by the midpoint: low 8 and high 12 give 10. line2
 * only gets the leading NoValue fill.
 */
#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcZwx(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch) {
    const int n = kernels::Period(p[0]);
    kernels::ClipRange(first, last);
    RollingMin(first, last, n, in.bars.low, out.line3, &scratch.window);
    RollingMax(first, last, n, in.bars.high, out.line1, &scratch.window);
    const int noValueEnd = first + n - 2;
    kernels::FillNoValue(out.line1, first, noValueEnd);
    kernels::FillNoValue(out.line2, first, noValueEnd);
    kernels::FillNoValue(out.line3, first, noValueEnd);
    float* line1 = out.line1.Bar0();
    const float* line3 = out.line3.Bar0();
    for (int j = first + n - 1; j <= last; ++j) line1[j] = (line3[j] + line1[j]) / 2.0F;
    kernels::SetResult(out, 1, first + n - 1, 7);
}

}  // namespace wex
