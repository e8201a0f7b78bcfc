#include <cmath>

#include "indicators/indicators.h"
#include "indicators/kernels.h"

namespace wex {

namespace {

// RSI(n) into line 1: the bar changes, then for every bar the n changes ending there, summed
// afresh (absolute values, and those above 0.001).
void RsiIntoLine1(IndicatorContext& cx, int first, int last, int n) {
    const float* close = cx.bars.close.Bar0();
    float* line = cx.lines.line1.Bar0();
    line[first] = 0.0F;
    for (int i = last; i >= first + 1; --i) line[i] = close[i] - close[i - 1];

    const int from = first + n - 1;
    if (from > last) return;
    float* absChange = cx.scratch.ext1.Bar0();
    float* upChange = cx.scratch.ext2.Bar0();
    float* absSum = cx.scratch.ext3.Bar0();
    float* upSum = cx.scratch.ext4.Bar0();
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

void CalcRsi(IndicatorContext& cx, int first, int last, int p1, int p2) {
    kernels::ClipRange(first, last);
    p1 = kernels::Period(p1);
    p2 = kernels::Period(p2);
    RsiIntoLine1(cx, first, last, p2);
    float* line1 = cx.lines.line1.Bar0();
    float* line2 = cx.lines.line2.Bar0();
    for (int i = first; i <= last; ++i) line2[i] = line1[i];
    RsiIntoLine1(cx, first, last, p1);
    kernels::FillNoValue(cx.lines.line1, first, first + p2 - 2);
    kernels::FillNoValue(cx.lines.line2, first, first + p2 - 2);
    kernels::SetResult(cx.lines, cx.view, 2, first + p2 - 1, 1);
}

}  // namespace wex
