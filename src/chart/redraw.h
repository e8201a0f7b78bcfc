#pragma once
// The entry points every chart command ends in: draw the current chart type, or reload the
// current security first.
#include "chart/chart_state.h"

namespace wex {

// Draws the current chart type from the loaded series.
void RedrawChart(ChartContext& cx);

// Loads the current security again when redrawFlag asks for it (the date range from the date
// boxes), then RedrawChart.
void ReloadAndRedraw(ChartContext& cx);

}  // namespace wex
