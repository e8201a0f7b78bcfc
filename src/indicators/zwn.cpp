/*
 * Gives a value only on bars that are usable, close well below the n-bar highest high and have
 * volume well under the n-bar average volume; every other bar stays 0. Depth is high minus close,
 * over close. Thinness is average volume over the bar's volume. A signal needs depth of at least
 * kFifth and thinness of at least 2. Its value is thinness times depth times 100, capped at 100.
 */
#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcZwn(const IndicatorInput& in, const IndicatorParamSlot& /*p*/, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch) {
    kernels::ClipRange(first, last);
    const int n = IndicatorParams::kZwnWindow;  // whatever the user entered
    const float* open = in.bars.open.Bar0();
    const float* close = in.bars.close.Bar0();
    const float* volume = in.bars.volume.Bar0();
    float* line1 = out.line1.Bar0();
    float* hh = scratch.ext1.Bar0();
    const float* mav = scratch.mav.Bar0();

    kernels::Fill(out.line1, first, last, 0.0F);
    MovingAverage(in.bars.volume, first, last, n, scratch.mav);
    const int from = first + n - 1;
    if (from <= last) {
        kernels::SlidingMaxValues(in.bars.high.Bar0(), first, last, n, hh);
        for (int j = from; j <= last; ++j) {
            const float c = close[j];
            const float v = volume[j];
            // Only a rising or unchanged bar. A bar without volume (suspended) or without a
            // positive close is no signal, instead of an infinite ratio.
            const bool usable = c >= open[j] && v > 0.0F && c > 0.0F;
            // The divisor 1 for an unusable bar only avoids dividing by zero, and signal then
            // discards the result. For example, high 13, close 10, average 2000 and volume 1000
            // give about 2 * 0.3 * 100 = 60.
            const float depth = (hh[j] - c) / (usable ? c : 1.0F);
            const float thinness = mav[j] / (usable ? v : 1.0F);
            float value = thinness * depth * 100.0F;
            value = value > 100.0F ? 100.0F : value;
            const bool signal = usable && depth >= kernels::kFifth && thinness >= 2.0F;
            line1[j] = kernels::Select(signal, value, 0.0F);
        }
        WindowMax(scratch.window, in.bars.high, last - n + 1, last);
    }
    kernels::FillNoValue(out.line1, first, first + n - 2);
    kernels::SetResult(out, 1, first + n - 1, 1);
}

}  // namespace wex
