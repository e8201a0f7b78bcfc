#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcZwn(IndicatorContext& cx, int first, int last) {
    kernels::ClipRange(first, last);
    // Whatever the user entered.
    const int n = IndicatorParams::kZwnWindow;
    cx.params.p[IndicatorParams::kZwnSlot][0] = n;
    cx.params.zwnWindowForced = true;
    const float* open = cx.bars.open.Bar0();
    const float* close = cx.bars.close.Bar0();
    const float* volume = cx.bars.volume.Bar0();
    float* line1 = cx.lines.line1.Bar0();
    float* hh = cx.scratch.ext1.Bar0();
    const float* mav = cx.scratch.mav.Bar0();

    kernels::Fill(cx.lines.line1, first, last, 0.0F);
    MovingAverage(cx.bars.volume, first, last, n, cx.scratch.mav);
    const int from = first + n - 1;
    if (from <= last) {
        kernels::SlidingMaxValues(cx.bars.high.Bar0(), first, last, n, hh);
        for (int j = from; j <= last; ++j) {
            const float c = close[j];
            const float v = volume[j];
            // Only a rising or unchanged bar. A bar without volume (suspended) or without a
            // positive close is no signal, instead of an infinite ratio.
            const bool usable = c >= open[j] && v > 0.0F && c > 0.0F;
            const float depth = (hh[j] - c) / (usable ? c : 1.0F);
            const float thinness = mav[j] / (usable ? v : 1.0F);
            float value = thinness * depth * 100.0F;
            value = value > 100.0F ? 100.0F : value;
            const bool signal = usable && depth >= kernels::kFifth && thinness >= 2.0F;
            line1[j] = kernels::Select(signal, value, 0.0F);
        }
        cx.view.winFirst = last - n + 1;
        cx.view.winLast = last;
        WindowMax(cx.view, cx.bars.high);
    }
    kernels::FillNoValue(cx.lines.line1, first, first + n - 2);
    kernels::SetResult(cx.lines, cx.view, 1, first + n - 1, 1);
}

}  // namespace wex
