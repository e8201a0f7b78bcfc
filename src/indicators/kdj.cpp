#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcKdj(IndicatorContext& cx, int first, int last, int n, int m1, int m2) {
    kernels::ClipRange(first, last);
    n = kernels::Period(n);
    m1 = kernels::Period(m1);
    m2 = kernels::Period(m2);
    const float* close = cx.bars.close.Bar0();
    float* line1 = cx.lines.line1.Bar0();
    float* line2 = cx.lines.line2.Bar0();
    float* line3 = cx.lines.line3.Bar0();
    float* hh = cx.scratch.ext1.Bar0();
    float* ll = cx.scratch.ext2.Bar0();
    const int from = first + n - 1;

    // Raw stochastic value; a window whose high equals its low gives 0.
    kernels::SlidingMaxValues(cx.bars.high.Bar0(), first, last, n, hh);
    kernels::SlidingMinValues(cx.bars.low.Bar0(), first, last, n, ll);
    for (int i = from; i <= last; ++i) {
        const float range = hh[i] - ll[i];
        const bool flat = range == 0.0F;
        const float rsv = (close[i] - ll[i]) * 100.0F / (flat ? 1.0F : range);
        line1[i] = kernels::Select(flat, range, rsv);
    }

    const int seed = first + n - 2;
    if (seed <= kernels::kSeriesLast) {
        line1[seed] = 50.0F;
        line2[seed] = 50.0F;
    }
    if (from <= last) {
        const auto k1 = static_cast<float>(m1 - 1);
        const auto k1n = static_cast<float>(m1);
        const auto d1 = static_cast<float>(m2 - 1);
        const auto d1n = static_cast<float>(m2);
        // The RSV share of K does not depend on the previous K: computed ahead, side by side.
        for (int j = from; j <= last; ++j) line1[j] = line1[j] / k1n;
        float k = line1[seed];
        float d = line2[seed];
        for (int j = from; j <= last; ++j) {
            k = k * k1 / k1n + line1[j];
            d = d * d1 / d1n + k / d1n;
            line1[j] = k;
            line2[j] = d;
        }
        for (int j = from; j <= last; ++j) {
            float jv = 3.0F * line1[j] - 2.0F * line2[j];
            jv = jv > 100.0F ? 100.0F : jv;
            jv = jv >= 0.0F ? jv : 0.0F;  // NaN too
            line3[j] = jv;
        }
        // The window fields as the last bar's window search leaves them.
        cx.view.winFirst = last - n + 1;
        cx.view.winLast = last;
        WindowMax(cx.view, cx.bars.high);
        WindowMin(cx.view, cx.bars.low);
    }
    const int noValueEnd = first + n + m2 - 3;
    kernels::FillNoValue(cx.lines.line1, first, noValueEnd);
    kernels::FillNoValue(cx.lines.line2, first, noValueEnd);
    kernels::FillNoValue(cx.lines.line3, first, noValueEnd);
    kernels::SetResult(cx.lines, cx.view, 3, first + n + m2 - 2, 1);
}

}  // namespace wex
