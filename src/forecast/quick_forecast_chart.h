#pragma once
// Chart type 3: the last W real bars of the security followed by the projected bars of the
// quick forecast, and the recorded distribution of the next days' changes.
#include "chart/chart_state.h"
#include "forecast/quick_forecast.h"

namespace wex {

// Where the daily-change table was drawn (twips), for tests; empty when none was drawn.
struct QuickTableGeometry {
    int rows = 0;  // day rows: 5 - offset
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Draws the chart on the full window and returns the forecast it drew. The loaded series is
// left as it was loaded; the projected bars are written after lastBar.
QuickForecast DrawQuickForecast(ChartContext& cx, QuickTableGeometry* table = nullptr);

// The renderer RedrawChart calls for chart type 3.
void RenderQuickForecastChart(ChartContext& cx);

}  // namespace wex
