#pragma once
// Header, legend, marking lines, window caption.
#include "chart/chart_state.h"

namespace wex {

// The header for the cursor bar from what the last full draw kept: its titles and values, the
// marking lines and the cursor layer. Draws nothing; nothing before a bar chart was drawn.
void UpdateHeader(ChartContext& cx);
void SetWindowCaption(ChartContext& cx, int mode);
void DrawMarkLines(ChartContext& cx);
// The loaded bar of the date the selected row of a shown result list names (its tag), for the
// candlestick family and without a template view; 0 when there is none.
int ResultRowBar(const Workspace& ws);

}  // namespace wex
