#pragma once
// The indicator calculators (ids 1..12 standard, 13..18 the program's own) and their dispatcher.
//
// Every calculator works on bars first..last of the context's series, writes the lines it owns
// over that range (leading bars without a value get NoValue) and sets lineCount, firstValid and
// styleCode last, in the lines and in the view's calcLineCount/calcFirstValid/calcStyle.
// Periods are cut to 1..100000 and the range to the series (first at least bar 1), so no
// parameter makes a calculator read or write outside the arrays.
#include "indicators/context.h"

namespace wex {

// Computes indicator id (1..18) with its parameters from the context's table (slot id-1).
// Zwo (18) runs up to the view's cursorBar, or up to last when the cursor is outside
// first..last. False for an unknown id (nothing is changed).
bool ComputeIndicator(IndicatorContext& cx, int id, int first, int last);
// The same on the workspace's own series, view, table, lines and scratch.
bool ComputeIndicator(Workspace& ws, int id, int first, int last);

// 1: RSI(p2) in line 2, RSI(p1) in line 1.
void CalcRsi(IndicatorContext& cx, int first, int last, int p1, int p2);
// 2: on-balance volume (in 10000s) and its p1-bar average.
void CalcObv(IndicatorContext& cx, int first, int last, int p1);
// 3: K, D, J over an n-bar window with smoothings m1, m2.
void CalcKdj(IndicatorContext& cx, int first, int last, int n, int m1, int m2);
// 4: DIF, DEA and twice their difference.
void CalcMacd(IndicatorContext& cx, int first, int last, int shortPeriod, int longPeriod,
              int signalPeriod);
// 5: height of the close in the n-bar range, 0..100.
void CalcWr(IndicatorContext& cx, int first, int last, int n);
// 6: distance of the close from its n1- and n2-bar averages, percent.
void CalcBias(IndicatorContext& cx, int first, int last, int n1, int n2);
// 7: +DI and -DI (no ADX).
void CalcDmi(IndicatorContext& cx, int first, int last, int n);
// 8: n-bar momentum and its m-bar average.
void CalcMtm(IndicatorContext& cx, int first, int last, int n, int m);
// 9: stop and reverse; restart factor and step in hundredths.
void CalcSar(IndicatorContext& cx, int first, int last, int n, int restart, int step);
// 10: volume ratio over n bars (uses the amount).
void CalcVr(IndicatorContext& cx, int first, int last, int n);
// 11: AR in line 1, BR in line 2.
void CalcArbr(IndicatorContext& cx, int first, int last, int n);
// 12: upper band, middle band, lower band.
void CalcBoll(IndicatorContext& cx, int first, int last, int n, int k1, int k2);

// 13: position of the smoothed close in its short and long range.
void CalcZwc(IndicatorContext& cx, int first, int last, int n1, int n2, int n3);
// 14: rebound after a deep fall on thin volume. Always a 40-bar window, written back into P1
// of its parameter slot.
void CalcZwn(IndicatorContext& cx, int first, int last);
// 15, 17: no lines; all three lines 0 over the whole series.
void ClearLines(IndicatorContext& cx);
// 16: middle of the n-bar trading range, drawn with the prices.
void CalcZwx(IndicatorContext& cx, int first, int last, int n);
// 18: remaining volume of every bar as seen from bar asOf.
void CalcZwo(IndicatorContext& cx, int first, int asOf);

// rv = how much of each bar's volume has not changed hands again by bar last (k times the
// range's average volume sets where the replacement starts). rv is cleared (bars 1..2288) first.
void RemainingVolume(const FloatSeries& volume, int first, int last, int k, FloatSeries& rv);

}  // namespace wex
