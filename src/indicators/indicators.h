#pragma once
// The indicator calculators (ids 1..12 standard, 13..18 the program's own) and their dispatcher.
//
// Every calculator has one signature: it reads the bars of its input over first..last with the
// three parameters of its slot, writes the lines it owns over that range into out (leading bars
// without a value get NoValue) and sets out's lineCount, firstValid and styleCode last. It uses
// nothing but its arguments, so workers with their own lines and scratch can compute side by
// side. Periods are cut to 1..100000 and the range to the series (first at least bar 1), so no
// parameter makes a calculator read or write outside the arrays.
//
// The forms on an IndicatorContext are the main window's: they run the same calculators and
// then leave the results in the view (calcLineCount, calcFirstValid, calcStyle and the window
// fields) and Zwn's forced window in the parameter table, as the chart has always had them.
#include <functional>

#include "indicators/context.h"

namespace wex {

using IndicatorCalculator = void (*)(const IndicatorInput& in, const IndicatorParamSlot& p,
                                     int first, int last, IndicatorLines& out,
                                     IndicatorScratch& scratch);

// Computes indicator id (1..18) with its parameters from params (slot id-1) into out. Zwo (18)
// runs up to in.cursorBar, or up to last when that is outside first..last. False for an unknown
// id (nothing is changed).
bool ComputeIndicator(const IndicatorInput& in, const IndicatorParams& params, int id, int first,
                      int last, IndicatorLines& out, IndicatorScratch& scratch);
// The same on the context's series, table, lines and scratch, from the view's cursorBar; the
// results are also left in the view, and Zwn's window in the table.
bool ComputeIndicator(IndicatorContext& cx, int id, int first, int last);
// The same on the workspace's own series, view, table, lines and scratch.
bool ComputeIndicator(Workspace& ws, int id, int first, int last);

// 1: RSI(P2) in line 2, RSI(P1) in line 1.
void CalcRsi(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch);
// 2: on-balance volume (in 10000s) and its P1-bar average.
void CalcObv(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch);
// 3: K, D, J over a P1-bar window with smoothings P2, P3.
void CalcKdj(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch);
// 4: DIF, DEA and twice their difference; short, long and signal periods.
void CalcMacd(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
              IndicatorLines& out, IndicatorScratch& scratch);
// 5: height of the close in the P1-bar range, 0..100.
void CalcWr(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
            IndicatorLines& out, IndicatorScratch& scratch);
// 6: distance of the close from its P1- and P2-bar averages, percent.
void CalcBias(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
              IndicatorLines& out, IndicatorScratch& scratch);
// 7: +DI and -DI (no ADX) over P1 bars.
void CalcDmi(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch);
// 8: P1-bar momentum and its P2-bar average.
void CalcMtm(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch);
// 9: stop and reverse: look-back P1, restart factor P2 and step P3 in hundredths.
void CalcSar(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch);
// 10: volume ratio over P1 bars (uses the amount).
void CalcVr(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
            IndicatorLines& out, IndicatorScratch& scratch);
// 11: AR in line 1, BR in line 2, over P1 bars.
void CalcArbr(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
              IndicatorLines& out, IndicatorScratch& scratch);
// 12: upper band, middle band, lower band: P1-bar average, widths P2 and P3.
void CalcBoll(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
              IndicatorLines& out, IndicatorScratch& scratch);

// 13: position of the P1-bar average close in its P2- and P3-bar range.
void CalcZwc(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch);
// 14: rebound after a deep fall on thin volume. Always a 40-bar window, whatever P1 says (the
// table entry has the main window write it back into P1).
void CalcZwn(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch);
// 15, 17: no lines; all three lines 0 over the whole series, firstValid left as it was.
void ClearLines(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
                IndicatorLines& out, IndicatorScratch& scratch);
// 16: middle of the P1-bar trading range, drawn with the prices.
void CalcZwx(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch);
// 18: remaining volume of every bar as seen from in.cursorBar (last when the cursor is outside
// first..last); the line is 0 after that bar.
void CalcZwo(const IndicatorInput& in, const IndicatorParamSlot& p, int first, int last,
             IndicatorLines& out, IndicatorScratch& scratch);

// The main window's forms, by the routines' own names and arguments.
void CalcRsi(IndicatorContext& cx, int first, int last, int p1, int p2);
void CalcObv(IndicatorContext& cx, int first, int last, int p1);
void CalcKdj(IndicatorContext& cx, int first, int last, int n, int m1, int m2);
void CalcMacd(IndicatorContext& cx, int first, int last, int shortPeriod, int longPeriod,
              int signalPeriod);
void CalcWr(IndicatorContext& cx, int first, int last, int n);
void CalcBias(IndicatorContext& cx, int first, int last, int n1, int n2);
void CalcDmi(IndicatorContext& cx, int first, int last, int n);
void CalcMtm(IndicatorContext& cx, int first, int last, int n, int m);
void CalcSar(IndicatorContext& cx, int first, int last, int n, int restart, int step);
void CalcVr(IndicatorContext& cx, int first, int last, int n);
void CalcArbr(IndicatorContext& cx, int first, int last, int n);
void CalcBoll(IndicatorContext& cx, int first, int last, int n, int k1, int k2);
void CalcZwc(IndicatorContext& cx, int first, int last, int n1, int n2, int n3);
void CalcZwn(IndicatorContext& cx, int first, int last);
void ClearLines(IndicatorContext& cx);
void CalcZwx(IndicatorContext& cx, int first, int last, int n);
// Zwo from first up to bar asOf.
void CalcZwo(IndicatorContext& cx, int first, int asOf);

// rv = how much of each bar's volume has not changed hands again by bar last (k times the
// range's average volume sets where the replacement starts). rv is cleared (bars 1..2288) first.
void RemainingVolume(const FloatSeries& volume, int first, int last, int k, FloatSeries& rv);
// The k of Zwo and of the chart's cumulative-volume column.
inline constexpr int kRemainingVolumeFactor = 46;
// RemainingVolume as seen from every bar asOf of asOfFirst..asOfLast in turn, in fewer passes
// than one call per bar: visit(asOf, rv) finds bars first..asOf of rv as
// RemainingVolume(volume, first, asOf, k, rv) leaves them (later bars hold anything). The bars
// come in no particular order.
void RemainingVolumeAsOfEach(const FloatSeries& volume, int first, int asOfFirst, int asOfLast,
                             int k, FloatSeries& rv,
                             const std::function<void(int asOf, const FloatSeries& rv)>& visit);

}  // namespace wex
