#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcMtm(IndicatorContext& cx, int first, int last, int n, int m) {
    kernels::ClipRange(first, last);
    n = kernels::Period(n);
    m = kernels::Period(m);
    const float* close = cx.bars.close.Bar0();
    float* line1 = cx.lines.line1.Bar0();
    for (int i = last; i >= first + n; --i) line1[i] = close[i] - close[i - n];
    MovingAverage(cx.lines.line1, first + n, last, m, cx.lines.line2);
    kernels::FillNoValue(cx.lines.line1, first, first + n + m - 2);
    kernels::SetResult(cx.lines, cx.view, 2, first + n + m - 1, 1);
}

}  // namespace wex
