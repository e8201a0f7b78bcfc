/*
 * Averages the close over n1 bars, then takes the n2-bar low and the n3-bar low and high of that
 * average. Two lines are reported as percentages of the n3-bar width: the average above the short
 * low, and the long high above the average. For example, average 10.5, short low 10.2 and long
 * range 10 to 12 give about 15 and 75.
 */
#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcZwc(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch) {
    const int n1 = kernels::Period(p[0]);
    const int n2 = kernels::Period(p[1]);
    const int n3 = kernels::Period(p[2]);
    kernels::ClipRange(first, last);
    IndicatorScratch& sc = scratch;
    MovingAverage(in.bars.close, first, last, n1, sc.ma);
    const int from = first + n1 - 1;  // where the average has values
    // All three calls share sc.window as their trace, so the order of the calls decides what it
    // holds afterwards.
    RollingMin(from, last, n2, sc.ma, sc.ext1, &sc.window);
    RollingMin(from, last, n3, sc.ma, sc.ext2, &sc.window);
    RollingMax(from, last, n3, sc.ma, sc.ext3, &sc.window);
    const float* ma = sc.ma.Bar0();
    const float* shortLow = sc.ext1.Bar0();
    const float* longLow = sc.ext2.Bar0();
    const float* longHigh = sc.ext3.Bar0();
    float* line1 = out.line1.Bar0();
    float* line2 = out.line2.Bar0();
    // The first value needs n1-1 earlier bars for the average and n3-1 more for the long window.
    for (int i = first + n1 + n3 - 2; i <= last; ++i) {
        float width = longHigh[i] - longLow[i];
        if (width <= kernels::kTenThousandth) width = 1.0F;  // a flat average
        line1[i] = (ma[i] - shortLow[i]) * 100.0F / width;
        line2[i] = (longHigh[i] - ma[i]) * 100.0F / width;
    }
    kernels::FillNoValue(out.line1, first, first + n1 + n3 - 3);
    kernels::FillNoValue(out.line2, first, first + n1 + n3 - 3);
    kernels::SetResult(out, 2, first + n1 + n3 - 2, 1);
}

}  // namespace wex
