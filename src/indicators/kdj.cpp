/*
 * Computes KDJ: a raw stochastic value (the close's place in the n-bar high-low range, 0..100), K
 * and D as its m1- and m2-bar smoothings started from 50, and J as 3K-2D cut to 0..100. line1
 * holds the raw values until the smoothing loops overwrite them with K.
 */
#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

void CalcKdj(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch) {
    const int n = kernels::Period(p[0]);
    const int m1 = kernels::Period(p[1]);
    const int m2 = kernels::Period(p[2]);
    kernels::ClipRange(first, last);
    const float* close = in.bars.close.Bar0();
    float* line1 = out.line1.Bar0();
    float* line2 = out.line2.Bar0();
    float* line3 = out.line3.Bar0();
    float* hh = scratch.ext1.Bar0();
    float* ll = scratch.ext2.Bar0();
    const int from = first + n - 1;

    // Raw stochastic value; a window whose high equals its low gives 0.
    kernels::SlidingMaxValues(in.bars.high.Bar0(), first, last, n, hh);
    kernels::SlidingMinValues(in.bars.low.Bar0(), first, last, n, ll);
    for (int i = from; i <= last; ++i) {
        const float range = hh[i] - ll[i];
        const bool flat = range == 0.0F;
        // Dividing by 1 on a flat window keeps the unused side of the select from dividing by
        // zero.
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
            // Example with m1 3, m2 3, starting from K 50, D 50 and a raw value of 80: K = 50*2/3
            // + 80/3 = 60, D = 50*2/3 + 60/3 ≈ 53.33, J = 180 - 106.67 ≈ 73.33.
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
        WindowMax(scratch.window, in.bars.high, last - n + 1, last);
        WindowMin(scratch.window, in.bars.low, last - n + 1, last);
    }
    // D needs m2-1 more bars after the first K, so the first m2-1 computed values are blanked
    // again. With first 1, n 9 and m2 3, bars 1..10 are NoValue and firstValid is 11.
    const int noValueEnd = first + n + m2 - 3;
    kernels::FillNoValue(out.line1, first, noValueEnd);
    kernels::FillNoValue(out.line2, first, noValueEnd);
    kernels::FillNoValue(out.line3, first, noValueEnd);
    kernels::SetResult(out, 3, first + n + m2 - 2, 1);
}

}  // namespace wex
