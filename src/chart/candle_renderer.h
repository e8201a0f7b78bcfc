#pragma once
// The candlestick chart (K, B and P lines), its slots and the number formats every chart shares.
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

void DrawCumulativeVolume(ChartContext& cx, int bar, int k);

std::string FormatPrice(const Workspace& ws, float value);
std::string FormatVolume(const Workspace& ws, float value);

}  // namespace wex
