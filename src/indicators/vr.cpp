#include "indicators/indicators.h"
#include "indicators/kernels.h"

namespace wex {

void CalcVr(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
            IndicatorLines& out, IndicatorScratch& scratch) {
    const int n = kernels::Period(p[0]);
    kernels::ClipRange(first, last);
    const float* close = in.bars.close.Bar0();
    const float* amount = in.bars.amount.Bar0();
    float* line1 = out.line1.Bar0();
    const int seed = first + n - 1;
    if (seed <= kernels::kSeriesLast) line1[seed] = 50.0F;

    const int from = first + n;
    if (from <= last) {
        // Each bar's share of the up and down sums; a side a bar does not feed gets +0, which
        // leaves a sum that started at +0 unchanged.
        float* upTerm = scratch.ext1.Bar0();
        float* downTerm = scratch.ext2.Bar0();
        float* upSum = scratch.ext3.Bar0();
        float* downSum = scratch.ext4.Bar0();
        for (int j = first + 1; j <= last; ++j) {
            const float a = amount[j];
            const float half = a / 2.0F;  // an unchanged close feeds both sides
            const bool up = close[j] > close[j - 1];
            const bool down = close[j] < close[j - 1];
            upTerm[j] = up ? a : (down ? 0.0F : half);
            downTerm[j] = down ? a : (up ? 0.0F : half);
        }
        kernels::WindowSums(upTerm, from, last, n, upSum);
        kernels::WindowSums(downTerm, from, last, n, downSum);
        kernels::RatioCarried(
            line1, from, last, line1[seed], [&](int i) { return upSum[i] / downSum[i] * 100.0F; },
            [&](int i) { return downSum[i] >= 1.0F; });
    }
    kernels::FillNoValue(out.line1, first, first + n - 1);
    kernels::SetResult(out, 1, first + n, 1);
}

}  // namespace wex
