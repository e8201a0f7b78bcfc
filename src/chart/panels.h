#pragma once
// Indicator panels under the price pane.
#include "chart/chart_state.h"

namespace wex {

// PanelScale::low codes: scale from the lines, the price scale widened by the lines, and at or
// below kPriceScaleBelow the price pane's own scale. kNone marks an unused level.
namespace panel_scale {
inline constexpr float kAutomatic = -9999.0F;
inline constexpr float kPriceWidened = -9998.0F;
inline constexpr float kPriceScaleBelow = -9000.0F;
inline constexpr float kNone = -9999.0F;
}  // namespace panel_scale

// Scales, reference levels and titles of the 18 indicators (start-up, after saving parameters).
void BuildPanelTables(ChartContext& cx);
// Takes the panel list of the view settings (index.dat), compacted, with panelCount recounted.
void LoadPanelList(ChartContext& cx);
// Both keep ws.view.panelCount and ws.viewSettings.panelIndicators in step with the list.
void AddPanelIndicator(ChartContext& cx, int id);
void RemovePanelIndicator(ChartContext& cx, int id);
void ComputePanelLines(ChartContext& cx, int slot, int id, int reuse);
void ComputePanelLines(Workspace& ws, ChartState& state, int slot, int id, int reuse);
void DrawPanels(ChartContext& cx, float priceHigh, float priceLow, int reuse);
void DrawPanel(ChartContext& cx, int slot, int id, float high, float low, int reuse);

}  // namespace wex
