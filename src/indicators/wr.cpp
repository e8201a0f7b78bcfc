#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcWr(IndicatorContext& cx, int first, int last, int n) {
    kernels::ClipRange(first, last);
    n = kernels::Period(n);
    const float* close = cx.bars.close.Bar0();
    float* line1 = cx.lines.line1.Bar0();
    float* hh = cx.scratch.ext1.Bar0();
    float* ll = cx.scratch.ext2.Bar0();
    const int from = first + n - 1;
    if (from <= last) {
        kernels::SlidingMaxValues(cx.bars.high.Bar0(), first, last, n, hh);
        kernels::SlidingMinValues(cx.bars.low.Bar0(), first, last, n, ll);
        for (int i = from; i <= last; ++i) hh[i] = hh[i] - ll[i];  // the range
        // A flat first window has no earlier value to repeat: it shows the middle, 50.
        kernels::RatioCarried(
            line1, from, last, 50.0F, [&](int i) { return (close[i] - ll[i]) * 100.0F / hh[i]; },
            [&](int i) { return hh[i] >= kernels::kThousandth; });  // range > 0.001
        cx.view.winFirst = last - n + 1;
        cx.view.winLast = last;
        WindowMax(cx.view, cx.bars.high);
        WindowMin(cx.view, cx.bars.low);
    }
    kernels::FillNoValue(cx.lines.line1, first, first + n - 2);
    kernels::SetResult(cx.lines, cx.view, 1, first + n - 1, 1);
}

}  // namespace wex
