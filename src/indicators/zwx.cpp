#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcZwx(IndicatorContext& cx, int first, int last, int n) {
    kernels::ClipRange(first, last);
    n = kernels::Period(n);
    RollingMin(cx.view, first, last, n, cx.bars.low, cx.lines.line3);
    RollingMax(cx.view, first, last, n, cx.bars.high, cx.lines.line1);
    const int noValueEnd = first + n - 2;
    kernels::FillNoValue(cx.lines.line1, first, noValueEnd);
    kernels::FillNoValue(cx.lines.line2, first, noValueEnd);
    kernels::FillNoValue(cx.lines.line3, first, noValueEnd);
    float* line1 = cx.lines.line1.Bar0();
    const float* line3 = cx.lines.line3.Bar0();
    for (int j = first + n - 1; j <= last; ++j) line1[j] = (line3[j] + line1[j]) / 2.0F;
    kernels::SetResult(cx.lines, cx.view, 1, first + n - 1, 7);
}

}  // namespace wex
