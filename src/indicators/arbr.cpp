#include "indicators/indicators.h"
#include "indicators/kernels.h"

namespace wex {

namespace {

// line[j] = X * 100 / Y over the n terms ending at j, or the carried value when Y is at most
// 0.01; the seed bar first+n-1 holds 50.
void RatioLine(IndicatorScratch& scratch, int first, int last, int n, float* line) {
    const int seed = first + n - 1;
    if (seed <= kernels::kSeriesLast) line[seed] = 50.0F;
    const int from = first + n;
    if (from > last) return;
    float* xSum = scratch.ext3.Bar0();
    float* ySum = scratch.ext4.Bar0();
    kernels::WindowSums(scratch.ext1.Bar0(), from, last, n, xSum);
    kernels::WindowSums(scratch.ext2.Bar0(), from, last, n, ySum);
    kernels::RatioCarried(
        line, from, last, line[seed], [&](int j) { return xSum[j] * 100.0F / ySum[j]; },
        [&](int j) { return ySum[j] > kernels::kHundredth; });  // Y > 0.01
}

}  // namespace

void CalcArbr(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
              IndicatorLines& out, IndicatorScratch& scratch) {
    const int n = kernels::Period(p[0]);
    kernels::ClipRange(first, last);
    const float* open = in.bars.open.Bar0();
    const float* high = in.bars.high.Bar0();
    const float* low = in.bars.low.Bar0();
    const float* close = in.bars.close.Bar0();
    float* x = scratch.ext1.Bar0();
    float* y = scratch.ext2.Bar0();

    // AR: pressure of the high and the low against the open.
    for (int i = first; i <= last; ++i) {
        x[i] = high[i] - open[i];
        y[i] = open[i] - low[i];
    }
    RatioLine(scratch, first, last, n, out.line1.Bar0());
    // BR: the same against the previous close; negative terms count as they are.
    for (int i = first + 1; i <= last; ++i) {
        x[i] = high[i] - close[i - 1];
        y[i] = close[i - 1] - low[i];
    }
    RatioLine(scratch, first, last, n, out.line2.Bar0());

    kernels::FillNoValue(out.line1, first, first + n - 1);
    kernels::FillNoValue(out.line2, first, first + n - 1);
    kernels::SetResult(out, 2, first + n, 1);
}

}  // namespace wex
