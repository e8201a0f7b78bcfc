#include <algorithm>

#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcSar(IndicatorContext& cx, int first, int last, int n, int restart, int step) {
    kernels::ClipRange(first, last);
    n = std::clamp(n, 0, kernels::kMaxPeriod);  // a look-back of 0 is meaningful here
    const float* high = cx.bars.high.Bar0();
    const float* low = cx.bars.low.Bar0();
    float* line1 = cx.lines.line1.Bar0();
    ViewState& view = cx.view;

    // The start window is cut to the loaded bars: after last there is no data of this security.
    // A series that ends before the window starts has no SAR at all.
    const int windowFirst = first + n;
    const int windowLast = std::min(first + n + 20, last);
    if (windowLast < windowFirst) {
        kernels::FillNoValue(cx.lines.line1, first, last);
        kernels::SetResult(cx.lines, view, 1, windowFirst, 9);
        return;
    }
    view.winFirst = windowFirst;
    view.winLast = windowLast;
    WindowMax(view, cx.bars.high);
    WindowMin(view, cx.bars.low);
    const int highBar = view.winMaxIndex;
    const int lowBar = view.winMinIndex;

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
            view.winFirst = std::max(first, i - n);
            view.winLast = i;
            if (rising) {
                WindowMax(view, cx.bars.high);
                sar = high[view.winMaxIndex];
            } else {
                WindowMin(view, cx.bars.low);
                sar = low[view.winMinIndex];
            }
            rising = !rising;
        }
        line1[i] = sar;
        prevHigh = high[i];
        prevLow = low[i];
    }
    kernels::FillNoValue(cx.lines.line1, first, start - 1);
    kernels::SetResult(cx.lines, view, 1, start, 9);
}

}  // namespace wex
