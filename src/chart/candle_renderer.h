#pragma once
// The candlestick chart (K, B and P lines) and the drawing helpers every chart shares.
#include <string>

#include "chart/chart_mapping.h"
#include "chart/chart_state.h"

namespace wex {

// The whole draw; reuse = 1 keeps the moving-average table and the gap series.
void DrawCandleChart(ChartContext& cx, int reuse);

// Bar slot geometry of the current draw (twips).
int SlotLeft(const ChartContext& cx, int bar);    // xL
int SlotRight(const ChartContext& cx, int bar);   // xR, right edge of the body
int SlotCentre(const ChartContext& cx, int bar);  // xC

void DrawBar(ChartContext& cx, int xL, int xR, int yClose, int yOpen, int yHigh, int yLow);
void DrawSeriesLine(ChartContext& cx, int top, int bottom, int slotWidth, int first, int last,
                    const FloatSeries& series, float high, float low, Rgb color);
// Joins consecutive MaTable values of one column (0..5); a segment is drawn only when both of
// its values lie within low..high.
void DrawMaLine(ChartContext& cx, int top, int bottom, int slotWidth, int first, int last,
                int column, float high, float low, Rgb color);
void DrawVolumeColumn(ChartContext& cx, int xL, int xR, float open, float close, int yTop,
                      int yBottom);
void DrawCumulativeVolume(ChartContext& cx, int bar, int k);

std::string FormatPrice(const Workspace& ws, float value);
std::string FormatVolume(const Workspace& ws, float value);

}  // namespace wex
