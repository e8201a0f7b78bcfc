/*
 * Shows, from bar first+n-1 on, where each close sits in the range between the n-bar highest high
 * and lowest low, as a percentage above the low: high 12, low 8 and close 11 give (11-8)*100/4 =
 * 75.
 */
#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcWr(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
            IndicatorLines& out, IndicatorScratch& scratch) {
    const int n = kernels::Period(p[0]);
    kernels::ClipRange(first, last);
    const float* close = in.bars.close.Bar0();
    float* line1 = out.line1.Bar0();
    float* hh = scratch.ext1.Bar0();
    float* ll = scratch.ext2.Bar0();
    const int from = first + n - 1;
    if (from <= last) {
        kernels::SlidingMaxValues(in.bars.high.Bar0(), first, last, n, hh);
        kernels::SlidingMinValues(in.bars.low.Bar0(), first, last, n, ll);
        // The highs buffer is reused for the range, while ll stays as it is because the numerator
        // still needs the low.
        for (int i = from; i <= last; ++i) hh[i] = hh[i] - ll[i];  // the range
        // A flat first window has no earlier value to repeat: it shows the middle, 50.
        kernels::RatioCarried(
            line1, from, last, 50.0F, [&](int i) { return (close[i] - ll[i]) * 100.0F / hh[i]; },
            [&](int i) { return hh[i] >= kernels::kThousandth; });  // range > 0.001
        // The found indices are dropped. These two calls only note the last window's searches in
        // scratch.window.
        WindowMax(scratch.window, in.bars.high, last - n + 1, last);
        WindowMin(scratch.window, in.bars.low, last - n + 1, last);
    }
    kernels::FillNoValue(out.line1, first, first + n - 2);
    kernels::SetResult(out, 1, first + n - 1, 1);
}

}  // namespace wex
