#pragma once
// Indicator panels under the price pane.
#include "chart/chart_state.h"

namespace wex {

// Scales, reference levels and titles of the 18 indicators (start-up, after saving parameters).
void BuildPanelTables(ChartContext& cx);
// Takes the panel list of the view settings (index.dat), compacted, with panelCount recounted.
void LoadPanelList(ChartContext& cx);
// Both keep ws.view.panelCount and ws.viewSettings.panelIndicators in step with the list.
void AddPanelIndicator(ChartContext& cx, int id);
void RemovePanelIndicator(ChartContext& cx, int id);
void ComputePanelLines(ChartContext& cx, int slot, int id, int reuse);
void DrawPanels(ChartContext& cx, float priceHigh, float priceLow, int reuse);
void DrawPanel(ChartContext& cx, int slot, int id, float high, float low, int reuse);

}  // namespace wex
