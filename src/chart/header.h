#pragma once
// Header, legend, crosshair, user-drawn and marking lines, window caption.
#include "chart/chart_state.h"

namespace wex {

void UpdateHeader(ChartContext& cx);
void UpdateCrosshair(ChartContext& cx, int x, int y, bool fromKeyboard);
void SetWindowCaption(ChartContext& cx, int mode);
void ClearOverlayLines(ChartContext& cx);
void DrawMarkLines(ChartContext& cx);
// The loaded bar of the date the selected row of a shown result list names (its tag), for the
// candlestick family and without a template view; 0 when there is none.
int ResultRowBar(const Workspace& ws);

// Mouse on the chart area (twips); button 1 left, 2 right.
void MouseDown(ChartContext& cx, int button, int x, int y);
void MouseMove(ChartContext& cx, int buttons, int x, int y);
void MouseUp(ChartContext& cx, int button, int x, int y);
void DragUserLine(ChartContext& cx, int x, int y);
// Whether a double click toggles the marking line (key 1170): not after the right button.
bool DoubleClickMarksBar(const ChartContext& cx);

}  // namespace wex
