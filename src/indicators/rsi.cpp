#include <cmath>

#include "indicators/indicators.h"
#include "indicators/kernels.h"

namespace wex {

namespace {

// RSI(n) into line 1: the bar changes, then for every bar the n changes ending there, summed
// afresh (absolute values, and those above 0.001).
void RsiIntoLine1(const BarSeries& bars, IndicatorLines& out, IndicatorScratch& scratch, int first,
                  int last, int n) {
    const float* close = bars.close.Bar0();
    float* line = out.line1.Bar0();
    line[first] = 0.0F;
    for (int i = last; i >= first + 1; --i) line[i] = close[i] - close[i - 1];

    const int from = first + n - 1;
    if (from > last) return;
    float* absChange = scratch.ext1.Bar0();
    float* upChange = scratch.ext2.Bar0();
    float* absSum = scratch.ext3.Bar0();
    float* upSum = scratch.ext4.Bar0();
    for (int i = first; i <= last; ++i) {
        const float change = line[i];
        absChange[i] = std::fabs(change);
        // Adding +0 leaves a sum that started at +0 unchanged, so this equals skipping.
        upChange[i] = change >= kernels::kThousandth ? change : 0.0F;
    }
    kernels::WindowSums(absChange, from, last, n, absSum);
    kernels::WindowSums(upChange, from, last, n, upSum);
    // A flat first window has no earlier RSI to repeat: it shows the neutral 50 (as VR and
    // ARBR seed theirs), which keeps the line drawable and screening conditions meaningful.
    kernels::RatioCarried(
        line, from, last, 50.0F, [&](int j) { return upSum[j] * 100.0F / absSum[j]; },
        [&](int j) { return absSum[j] >= kernels::kThousandth; });  // A > 0.001
}

}  // namespace

void CalcRsi(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch) {
    const int p1 = kernels::Period(p[0]);
    const int p2 = kernels::Period(p[1]);
    kernels::ClipRange(first, last);
    RsiIntoLine1(in.bars, out, scratch, first, last, p2);
    float* line1 = out.line1.Bar0();
    float* line2 = out.line2.Bar0();
    for (int i = first; i <= last; ++i) line2[i] = line1[i];
    RsiIntoLine1(in.bars, out, scratch, first, last, p1);
    kernels::FillNoValue(out.line1, first, first + p2 - 2);
    kernels::FillNoValue(out.line2, first, first + p2 - 2);
    kernels::SetResult(out, 2, first + p2 - 1, 1);
}

}  // namespace wex
