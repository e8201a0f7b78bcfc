/*
 * Runs indicator calculators by id through the indicator table. The plain ComputeIndicator writes
 * to lines and scratch the caller owns. The context overloads also copy the window trace, line
 * count, first valid bar and style into the view, and write a forced first parameter back into the
 * parameter table. Each CalcXxx wrapper fixes its table id and packs its arguments into the
 * three-value slot.
 */
#include "indicators/indicator_table.h"
#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"

namespace wex {

// Zeroes all three lines over the whole series whatever range is asked for, reports zero lines and
// passes the first valid bar back unchanged.
void ClearLines(const IndicatorInput&, const IndicatorParamSlot&, int, int, IndicatorLines& out,
                IndicatorScratch&) {
    using kernels::kSeriesFirst;
    using kernels::kSeriesLast;
    kernels::Fill(out.line1, kSeriesFirst, kSeriesLast, 0.0F);
    kernels::Fill(out.line2, kSeriesFirst, kSeriesLast, 0.0F);
    kernels::Fill(out.line3, kSeriesFirst, kSeriesLast, 0.0F);
    kernels::SetResult(out, 0, out.firstValid, 1);  // firstValid stays
}

bool ComputeIndicator(const IndicatorInput& in, const IndicatorParams& params, int id, int first,
                      int last, IndicatorLines& out, IndicatorScratch& scratch) {
    const IndicatorInfo* info = FindIndicator(id);
    // An unknown id returns false and leaves out and scratch untouched.
    if (info == nullptr) return false;
    // Resetting the window trace first keeps a calculator that never sets it from reporting an
    // earlier run's trace.
    scratch.window = {};
    // The slot is chosen as id - 1, so params.p follows the table's order.
    info->calc(in, params.p[static_cast<size_t>(id - 1)], first, last, out, scratch);
    return true;
}

namespace {

// Runs one calculator on the context and leaves its results where the main window reads them.
void RunInContext(IndicatorContext& cx, const IndicatorInfo& info, const IndicatorParamSlot& p,
                  int first, int last, int cursorBar) {
    cx.scratch.window = {};
    info.calc({cx.bars, cursorBar}, p, first, last, cx.lines, cx.scratch);
    ApplyWindowTrace(cx.scratch.window, cx.view);
    cx.view.calcLineCount = cx.lines.lineCount;
    cx.view.calcFirstValid = cx.lines.firstValid;
    cx.view.calcStyle = cx.lines.styleCode;
    // In the table only Zwn has a nonzero forcedP1, so only its stored first parameter is
    // overwritten and the forced flag set.
    if (info.forcedP1 != 0) {
        cx.params.p[static_cast<size_t>(info.id - 1)][0] = info.forcedP1;
        cx.params.zwnWindowForced = true;
    }
}

void RunInContext(IndicatorContext& cx, int id, const IndicatorParamSlot& p, int first, int last) {
    // The lookup is dereferenced without a check, so callers pass only ids the table holds.
    RunInContext(cx, *FindIndicator(id), p, first, last, cx.view.cursorBar);
}

}  // namespace

bool ComputeIndicator(IndicatorContext& cx, int id, int first, int last) {
    const IndicatorInfo* info = FindIndicator(id);
    if (info == nullptr) return false;
    // A copy: Zwn writes its window back into the table.
    const IndicatorParamSlot p = cx.params.p[static_cast<size_t>(id - 1)];
    RunInContext(cx, *info, p, first, last, cx.view.cursorBar);
    return true;
}

bool ComputeIndicator(Workspace& ws, int id, int first, int last) {
    IndicatorContext cx = ContextOf(ws);
    return ComputeIndicator(cx, id, first, last);
}

void CalcRsi(IndicatorContext& cx, int first, int last, int p1, int p2) {
    RunInContext(cx, 1, {p1, p2, 0}, first, last);
}
void CalcObv(IndicatorContext& cx, int first, int last, int p1) {
    RunInContext(cx, 2, {p1, 0, 0}, first, last);
}
void CalcKdj(IndicatorContext& cx, int first, int last, int n, int m1, int m2) {
    RunInContext(cx, 3, {n, m1, m2}, first, last);
}
void CalcMacd(IndicatorContext& cx, int first, int last, int shortPeriod, int longPeriod,
              int signalPeriod) {
    RunInContext(cx, 4, {shortPeriod, longPeriod, signalPeriod}, first, last);
}
void CalcWr(IndicatorContext& cx, int first, int last, int n) {
    RunInContext(cx, 5, {n, 0, 0}, first, last);
}
void CalcBias(IndicatorContext& cx, int first, int last, int n1, int n2) {
    RunInContext(cx, 6, {n1, n2, 0}, first, last);
}
void CalcDmi(IndicatorContext& cx, int first, int last, int n) {
    RunInContext(cx, 7, {n, 0, 0}, first, last);
}
void CalcMtm(IndicatorContext& cx, int first, int last, int n, int m) {
    RunInContext(cx, 8, {n, m, 0}, first, last);
}
void CalcSar(IndicatorContext& cx, int first, int last, int n, int restart, int step) {
    RunInContext(cx, 9, {n, restart, step}, first, last);
}
void CalcVr(IndicatorContext& cx, int first, int last, int n) {
    RunInContext(cx, 10, {n, 0, 0}, first, last);
}
void CalcArbr(IndicatorContext& cx, int first, int last, int n) {
    RunInContext(cx, 11, {n, 0, 0}, first, last);
}
void CalcBoll(IndicatorContext& cx, int first, int last, int n, int k1, int k2) {
    RunInContext(cx, 12, {n, k1, k2}, first, last);
}
void CalcZwc(IndicatorContext& cx, int first, int last, int n1, int n2, int n3) {
    RunInContext(cx, 13, {n1, n2, n3}, first, last);
}
void CalcZwn(IndicatorContext& cx, int first, int last) {
    RunInContext(cx, 14, cx.params.p[IndicatorParams::kZwnSlot], first, last);
}
void ClearLines(IndicatorContext& cx) {
    // The range 1..0 is empty, and ClearLines ignores the range in any case.
    RunInContext(cx, 15, {0, 0, 0}, 1, 0);
}
void CalcZwx(IndicatorContext& cx, int first, int last, int n) {
    RunInContext(cx, 16, {n, 0, 0}, first, last);
}
void CalcZwo(IndicatorContext& cx, int first, int asOf) {
    // Zwo looks from asOf instead of the view's cursor bar, and asOf is also the last bar
    // computed.
    RunInContext(cx, *FindIndicator(18), {0, 0, 0}, first, asOf, asOf);
}

}  // namespace wex
