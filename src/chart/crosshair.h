#pragma once
// The crosshair and what the mouse does on the chart: user-drawn lines, the marking-line
// double click.
#include "chart/chart_state.h"

namespace wex {

// The crosshair moved by the mouse or a cursor key, the header following it from what the last
// full draw kept (see UpdateHeader): draws nothing.
void UpdateCrosshair(ChartContext& cx, int x, int y, bool fromKeyboard);
void ClearOverlayLines(ChartContext& cx);

// Mouse on the chart area (twips); button 1 left, 2 right.
void MouseDown(ChartContext& cx, int button, int x, int y);
void MouseMove(ChartContext& cx, int buttons, int x, int y);
void MouseUp(ChartContext& cx, int button, int x, int y);
void DragUserLine(ChartContext& cx, int x, int y);
// Whether a double click toggles the marking line (key 1170): not after the right button.
bool DoubleClickMarksBar(const ChartContext& cx);

}  // namespace wex
