#include <cmath>

#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcDmi(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch) {
    const int n = kernels::Period(p[0]);
    kernels::ClipRange(first, last);
    const float* high = in.bars.high.Bar0();
    const float* low = in.bars.low.Bar0();
    const float* close = in.bars.close.Bar0();
    float* plus = out.line1.Bar0();
    float* minus = out.line2.Bar0();
    float* tr = scratch.dev.Bar0();

    // The first bar has no previous bar: no movement and no range (its true range never reaches
    // a shown value, but it must not be left over from another calculation).
    plus[first] = 0.0F;
    minus[first] = 0.0F;
    tr[first] = 0.0F;
    float up = 0.0F;
    float down = 0.0F;
    for (int i = first + 1; i <= last; ++i) {
        // An inside bar keeps both previous values; the losing side keeps its own.
        const bool moved = (high[i] > high[i - 1]) | (low[i] < low[i - 1]);
        const float rise = high[i] - high[i - 1];
        const float fall = low[i - 1] - low[i];
        up = (moved & (rise > fall)) ? rise : up;
        down = (moved & (fall >= rise)) ? fall : down;
        plus[i] = up;
        minus[i] = down;
    }
    for (int i = first + 1; i <= last; ++i) {
        float range = std::fabs(high[i] - low[i]);
        const float upRange = std::fabs(high[i] - close[i - 1]);
        const float downRange = std::fabs(low[i] - close[i - 1]);
        range = upRange > range ? upRange : range;
        range = downRange > range ? downRange : range;
        tr[i] = range;
    }
    // The three averages (the -DM one starts n-1 bars later) run side by side.
    kernels::RunningMean plusMean(out.line1, first, last, n, out.line1);
    kernels::RunningMean minusMean(out.line2, first + n - 1, last, n, out.line2);
    kernels::RunningMean rangeMean(scratch.dev, first, last, n, scratch.dev);
    kernels::StepTogether(plusMean, minusMean, rangeMean);
    for (int k = first + 2 * n - 2; k <= last; ++k) {
        const bool flat = tr[k] < kernels::kThousandth;  // at most 0.001: both 0
        const float divisor = flat ? 1.0F : tr[k];       // keeps the loop branch-free
        const float plusDi = plus[k] * 100.0F / divisor;
        const float minusDi = minus[k] * 100.0F / divisor;
        plus[k] = flat ? 0.0F : plusDi;
        minus[k] = flat ? 0.0F : minusDi;
    }
    kernels::FillNoValue(out.line1, first, first + 2 * n - 2);
    kernels::FillNoValue(out.line2, first, first + 2 * n - 2);
    kernels::SetResult(out, 2, first + 2 * n - 1, 1);
}

}  // namespace wex
