#pragma once
// Pane geometry of the main chart and the visible range of bars.
#include "chart/chart_state.h"

namespace wex {

// Recomputes the chart rectangle (unless the custom size is in use), ws.view.layout and
// visibleBars of every zoom level from the frame, the fonts measures and the options.
void ComputeLayout(Workspace& ws);
// The same, then moves the header labels to the left edge of the bar area.
void ComputeLayout(ChartContext& cx);

// Bar slots that fit at the current zoom level.
int VisibleBarsNow(const ViewState& view);

// The rule every draw starts with: firstVisible follows from lastVisible and the zoom level
// (not before firstBar) and the cursor is kept inside the visible range. Returns the last bar
// that is drawn, min(lastVisible, lastBar).
int ApplyVisibleRange(ViewState& view);

// Start-up measures of the drawing surface: twips per pixel, and the width and height of "A"
// in the chart font.
void MeasureScreen(Workspace& ws, const Canvas& canvas);

// The frame of a main window of width x height pixels without the side panel: the whole
// client area, the chart rectangle the same.
void SetFullWindowFrame(Workspace& ws, int widthPixels, int heightPixels);

}  // namespace wex
