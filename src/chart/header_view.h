#pragma once
// What the header draws beside its labels: the cumulative-volume column and the Zwo panels,
// both seen from the cursor bar.
#include <array>
#include <vector>

#include "chart/cumulative_view.h"
#include "chart/panel_view.h"

namespace wex {

struct HeaderRenderData {
    bool cumulativeShown = false;
    CumulativeRenderData cumulative;
    std::vector<PanelRenderData> zwoPanels;
};

// The series the header's values come from: the workspace's and the chart's own in a full draw,
// what that draw kept when the cursor moves.
struct HeaderSeries {
    const BarSeries& bars;
    const std::array<FloatSeries, 6>& ma;  // the moving-average table's columns
    std::array<const IndicatorLines*, PanelState::kCapacity + 1> panels{};  // slots 1..3
};

// A full draw's header: fills the header labels and values and the marking lines, and computes
// (for the bar charts) what follows the cursor bar. Nothing when no bar is loaded.
HeaderRenderData ComputeHeader(const ViewContext& vx);
void RenderHeader(Canvas& canvas, const HeaderRenderData& header);
// The titles and values of the header for the cursor bar.
void FillHeaderLabels(const Workspace& ws, const PanelState& panels, Overlay& overlay,
                      const HeaderSeries& series, int bar);

// Places the crosshair at (x, y), or from the keyboard on the cursor bar; x = -1 puts it at the
// top right and sets which of its labels show. On the bar charts the cursor bar follows x, its
// date label read from bars. True for the bar charts, whose header then follows the cursor bar.
bool PlaceCrosshair(const ViewContext& vx, const BarSeries& bars, int x, int y, bool fromKeyboard);
// A full draw's crosshair: placed, then (on the bar charts) the header computed anew, which the
// result then holds.
HeaderRenderData ComputeCrosshair(const ViewContext& vx, int x, int y, bool fromKeyboard);

// The window caption: program, security, chart name, period and dates (mode as
// SetWindowCaption's).
void SetWindowCaption(const Workspace& ws, Overlay& overlay, int mode);

}  // namespace wex
