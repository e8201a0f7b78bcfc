#pragma once
// The candlestick chart (K, B and P lines).
#include <string>

#include "chart/chart_mapping.h"
#include "chart/chart_state.h"

namespace wex {

// The whole draw; reuse = 1 keeps the moving-average table and the gap series.
void DrawCandleChart(ChartContext& cx, int reuse);

void DrawCumulativeVolume(ChartContext& cx, int bar, int k);

}  // namespace wex
