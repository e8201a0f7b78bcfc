#pragma once
// The entry points every chart command ends in: draw the current chart type, or reload the
// current security first.
#include "chart/chart_state.h"

namespace wex {

// Draws the current chart type from the loaded series.
void RedrawChart(ChartContext& cx);

// Loads the current security again when redrawFlag asks for it (the date range from the date
// boxes), then RedrawChart.
// With a template's number in selectedScore, shows that template instead (a missing or damaged
// one is reported and the security is shown).
void ReloadAndRedraw(ChartContext& cx);

// The template number (key3) of the side list's selected row when it shows the template-search
// list; -1 otherwise.
int SelectedRowTemplate(const Workspace& ws);

}  // namespace wex
