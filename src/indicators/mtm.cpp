/*
 * Computes momentum (the close minus the close n bars back) and its m-bar average.
 */
#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcMtm(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& /*scratch*/) {
    const int n = kernels::Period(p[0]);
    const int m = kernels::Period(p[1]);
    kernels::ClipRange(first, last);
    const float* close = in.bars.close.Bar0();
    float* line1 = out.line1.Bar0();
    for (int i = last; i >= first + n; --i) line1[i] = close[i] - close[i - n];
    MovingAverage(out.line1, first + n, last, m, out.line2);
    kernels::FillNoValue(out.line1, first, first + n + m - 2);
    kernels::SetResult(out, 2, first + n + m - 1, 1);
}

}  // namespace wex
