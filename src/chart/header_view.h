#pragma once
// What the header draws beside its labels: the cumulative-volume column and the Zwo panels,
// both seen from the cursor bar.
#include <vector>

#include "chart/cumulative_view.h"
#include "chart/panel_view.h"

namespace wex {

struct HeaderRenderData {
    bool cumulativeShown = false;
    CumulativeRenderData cumulative;
    std::vector<PanelRenderData> zwoPanels;
};

// Fills the header labels and values, the marking lines and (for the bar charts) what follows
// the cursor bar. Nothing when no bar is loaded.
HeaderRenderData ComputeHeader(const ViewContext& vx);
void RenderHeader(Canvas& canvas, const HeaderRenderData& header);

// Moves the crosshair to (x, y), or from the keyboard to the cursor bar; x = -1 puts it at the
// top right and sets which of its labels show. On the bar charts the cursor bar follows x and
// the header is computed anew, which the result then holds.
HeaderRenderData ComputeCrosshair(const ViewContext& vx, int x, int y, bool fromKeyboard);

// The window caption: program, security, chart name, period and dates (mode as
// SetWindowCaption's).
void SetWindowCaption(const Workspace& ws, Overlay& overlay, int mode);

}  // namespace wex
