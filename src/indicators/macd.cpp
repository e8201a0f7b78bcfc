/*
 * Computes MACD on the weighted price (high+low+2·close)/4. DIF is the short minus the long
 * exponential average, DEA is DIF's signal average, and the third line is twice their difference.
 * All three run in one forward pass.
 */
#include "indicators/indicators.h"
#include "indicators/kernels.h"

namespace wex {

void CalcMacd(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
              IndicatorLines& out, IndicatorScratch& /*scratch*/) {
    const int shortPeriod = kernels::Period(p[0]);
    const int longPeriod = kernels::Period(p[1]);
    const int signalPeriod = kernels::Period(p[2]);
    kernels::ClipRange(first, last);
    const float* high = in.bars.high.Bar0();
    const float* low = in.bars.low.Bar0();
    const float* close = in.bars.close.Bar0();
    float* line1 = out.line1.Bar0();
    float* line2 = out.line2.Bar0();
    float* line3 = out.line3.Bar0();

    // Smoothing factor 2/(P+1): a short period of 12 gives 2/13, about 0.154, so each bar moves
    // that average about 15% of the way toward the price.
    const float aShort = 2.0F / static_cast<float>(shortPeriod + 1);
    const float aLong = 2.0F / static_cast<float>(longPeriod + 1);
    const float aSignal = 2.0F / static_cast<float>(signalPeriod + 1);
    const float bShort = 1.0F - aShort;
    const float bLong = 1.0F - aLong;
    const float bSignal = 1.0F - aSignal;
    // Both averages and the signal line start from 0 at the first bar, not from its price.
    // The three averages run side by side; each keeps its own order of operations.
    float emaShort = 0.0F;
    float emaLong = 0.0F;
    float dea = 0.0F;
    line1[first] = 0.0F;
    line2[first] = 0.0F;
    for (int i = first + 1; i <= last; ++i) {
        const float price = (low[i] + high[i] + 2.0F * close[i]) / 4.0F;
        emaShort = bShort * emaShort + aShort * price;
        emaLong = bLong * emaLong + aLong * price;
        const float dif = emaShort - emaLong;
        dea = bSignal * dea + aSignal * dif;
        line1[i] = dif;
        line2[i] = dea;
    }
    for (int m = first + signalPeriod; m <= last; ++m) {
        // A bar where either line is 1e32 or more, or NaN, leaves line3 as it was.
        if (line1[m] < 1e32F && line2[m] < 1e32F) line3[m] = (line1[m] - line2[m]) * 2.0F;
    }
    // Only the signal period sets the blank lead: first 1 and signal 9 blank bars 1..9, and
    // firstValid is 10.
    const int noValueEnd = first + signalPeriod - 1;
    kernels::FillNoValue(out.line1, first, noValueEnd);
    kernels::FillNoValue(out.line2, first, noValueEnd);
    kernels::FillNoValue(out.line3, first, noValueEnd);
    kernels::SetResult(out, 3, first + signalPeriod, 0);
}

}  // namespace wex
