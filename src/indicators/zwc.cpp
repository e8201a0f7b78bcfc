#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcZwc(IndicatorContext& cx, int first, int last, int n1, int n2, int n3) {
    kernels::ClipRange(first, last);
    n1 = kernels::Period(n1);
    n2 = kernels::Period(n2);
    n3 = kernels::Period(n3);
    IndicatorScratch& sc = cx.scratch;
    MovingAverage(cx.bars.close, first, last, n1, sc.ma);
    const int from = first + n1 - 1;  // where the average has values
    RollingMin(cx.view, from, last, n2, sc.ma, sc.ext1);
    RollingMin(cx.view, from, last, n3, sc.ma, sc.ext2);
    RollingMax(cx.view, from, last, n3, sc.ma, sc.ext3);
    const float* ma = sc.ma.Bar0();
    const float* shortLow = sc.ext1.Bar0();
    const float* longLow = sc.ext2.Bar0();
    const float* longHigh = sc.ext3.Bar0();
    float* line1 = cx.lines.line1.Bar0();
    float* line2 = cx.lines.line2.Bar0();
    for (int i = first + n1 + n3 - 2; i <= last; ++i) {
        float width = longHigh[i] - longLow[i];
        if (width <= kernels::kTenThousandth) width = 1.0F;  // a flat average
        line1[i] = (ma[i] - shortLow[i]) * 100.0F / width;
        line2[i] = (longHigh[i] - ma[i]) * 100.0F / width;
    }
    kernels::FillNoValue(cx.lines.line1, first, first + n1 + n3 - 3);
    kernels::FillNoValue(cx.lines.line2, first, first + n1 + n3 - 3);
    kernels::SetResult(cx.lines, cx.view, 2, first + n1 + n3 - 2, 1);
}

}  // namespace wex
