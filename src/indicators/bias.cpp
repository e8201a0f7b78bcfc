#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

namespace {

void AverageToBias(const float* close, int first, int last, int n, float* line) {
    for (int i = first + n - 1; i <= last; ++i) line[i] = (close[i] - line[i]) * 100.0F / line[i];
}

}  // namespace

void CalcBias(IndicatorContext& cx, int first, int last, int n1, int n2) {
    kernels::ClipRange(first, last);
    n1 = kernels::Period(n1);
    n2 = kernels::Period(n2);
    // Both averages of the close, side by side.
    kernels::RunningMean mean1(cx.bars.close, first, last, n1, cx.lines.line1);
    kernels::RunningMean mean2(cx.bars.close, first, last, n2, cx.lines.line2);
    kernels::StepTogether(mean1, mean2);
    const float* close = cx.bars.close.Bar0();
    AverageToBias(close, first, last, n1, cx.lines.line1.Bar0());
    AverageToBias(close, first, last, n2, cx.lines.line2.Bar0());
    kernels::FillNoValue(cx.lines.line1, first, first + n2 - 2);
    kernels::FillNoValue(cx.lines.line2, first, first + n2 - 2);
    kernels::SetResult(cx.lines, cx.view, 2, first + n2 - 1, 1);
}

}  // namespace wex
