/*
 * Turns two running means of the close, over p[0] and p[1] bars, into the close's percentage
 * distance from each mean. Both lines take their no-value stretch and first valid bar from the
 * second period.
 */
#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

namespace {

// Rewrites the mean in place. For example, a close of 11 over a mean of 10 gives (11 - 10) x 100 /
// 10 = 10. Bars before first+n-1 have no full window and are left as they are.
void AverageToBias(const float* close, int first, int last, int n, float* line) {
    for (int i = first + n - 1; i <= last; ++i) line[i] = (close[i] - line[i]) * 100.0F / line[i];
}

}  // namespace

void CalcBias(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
              IndicatorLines& out, IndicatorScratch& /*scratch*/) {
    const int n1 = kernels::Period(p[0]);
    const int n2 = kernels::Period(p[1]);
    kernels::ClipRange(first, last);
    // Both averages of the close, side by side.
    kernels::RunningMean mean1(in.bars.close, first, last, n1, out.line1);
    kernels::RunningMean mean2(in.bars.close, first, last, n2, out.line2);
    kernels::StepTogether(mean1, mean2);
    const float* close = in.bars.close.Bar0();
    AverageToBias(close, first, last, n1, out.line1.Bar0());
    AverageToBias(close, first, last, n2, out.line2.Bar0());
    kernels::FillNoValue(out.line1, first, first + n2 - 2);
    kernels::FillNoValue(out.line2, first, first + n2 - 2);
    kernels::SetResult(out, 2, first + n2 - 1, 1);
}

}  // namespace wex
