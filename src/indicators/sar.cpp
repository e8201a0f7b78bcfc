#include <algorithm>

#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcSar(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch) {
    const int n = std::clamp(p[0], 0, kernels::kMaxPeriod);  // a look-back of 0 is meaningful here
    const int restart = p[1];
    const int step = p[2];
    kernels::ClipRange(first, last);
    const float* high = in.bars.high.Bar0();
    const float* low = in.bars.low.Bar0();
    float* line1 = out.line1.Bar0();

    // The start window is cut to the loaded bars: after last there is no data of this security.
    // A series that ends before the window starts has no SAR at all.
    const int windowFirst = first + n;
    const int windowLast = std::min(first + n + 20, last);
    if (windowLast < windowFirst) {
        kernels::FillNoValue(out.line1, first, last);
        kernels::SetResult(out, 1, windowFirst, 9);
        return;
    }
    // Not empty: windowFirst <= windowLast.
    const int highBar = *WindowMax(scratch.window, in.bars.high, windowFirst, windowLast);
    const int lowBar = *WindowMin(scratch.window, in.bars.low, windowFirst, windowLast);

    // The trend starts at the earlier of the two extremes.
    bool rising = lowBar < highBar;
    const int start = rising ? lowBar : highBar;
    const float startRange = 0.1F * (high[start] - low[start]);
    float sar = rising ? low[start] - startRange : high[start] + startRange;
    line1[start] = sar;

    const float stepSize = static_cast<float>(step) * 0.01F;
    float factor = 0.02F;
    float prevHigh = high[start];
    float prevLow = low[start];
    for (int i = start + 1; i <= last; ++i) {
        // A new extreme in the trend's direction speeds the factor up, to at most 0.2.
        const bool extends = rising ? high[i] > prevHigh : low[i] < prevLow;
        const float faster = factor + stepSize;
        factor = extends ? faster : factor;
        factor = factor < kernels::kFifth ? factor : 0.2F;
        // The extreme used is the previous bar's, not the trend's.
        sar = sar + factor * ((rising ? prevHigh : prevLow) - sar);
        const bool insideBar = (low[i] <= sar) & (sar <= high[i]);
        const bool insidePrevious = (prevLow <= sar) & (sar <= prevHigh);
        if (insideBar || insidePrevious) {
            factor = static_cast<float>(restart) * 0.01F;
            const int from = std::max(first, i - n);
            if (rising) {
                sar = high[*WindowMax(scratch.window, in.bars.high, from, i)];
            } else {
                sar = low[*WindowMin(scratch.window, in.bars.low, from, i)];
            }
            rising = !rising;
        }
        line1[i] = sar;
        prevHigh = high[i];
        prevLow = low[i];
    }
    kernels::FillNoValue(out.line1, first, start - 1);
    kernels::SetResult(out, 1, start, 9);
}

}  // namespace wex
