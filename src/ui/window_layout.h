#pragma once
// Where the chart sits in the window: the full frame, its left or upper half, or a custom size;
// and the copy of a half-window chart into the other half, to compare two charts side by side.
#include "chart/canvas.h"
#include "chart/overlay.h"
#include "session/workspace.h"

namespace wex {

class CustomSizeModel;

enum class LayoutMode { Full, LeftHalf, UpperHalf, Custom };

LayoutMode CurrentLayoutMode(const MenuChecks& menu);

// Back to the full frame: the chart rectangle is the frame, the titles are cleared and every
// marking line (the copies too) is hidden.
void ResetToFullFrame(Workspace& ws, Overlay& overlay);

// Switches to the full frame or a half; false (and nothing done) when that layout is already in
// use. A half starts on a cleared window, so the half it leaves alone holds no old chart.
bool EnterLayoutMode(Workspace& ws, Overlay& overlay, Canvas& canvas, LayoutMode mode);

// Closing the custom-size dialog: the chart takes its size; the full size is the full layout.
// The next draw clears the whole window, so copies of marking lines go with the copied chart.
void ApplyCustomSize(Workspace& ws, Overlay& overlay, const CustomSizeModel& dialog);

// A copy of the chart rectangle beside or below itself, in pixels.
struct ChartCopy {
    PixelRect source;
    int toX = 0;
    int toY = 0;
    int shiftX = 0;  // twips the marking lines move with it
    int shiftY = 0;
};

// The source starts one pixel in from the chart's left edge and lands that far right of (or
// below) the chart's far edge; px, py are the twips per pixel.
ChartCopy ChartCopyRight(const ViewState& view, int px, int py);
ChartCopy ChartCopyDown(const ViewState& view, int px, int py);

// Copies the pixels and sets the marking lines 7..13 to lines 0..6 moved by the same distance,
// shown where those are.
void CopyChart(Overlay& overlay, Canvas& canvas, const ChartCopy& copy);

}  // namespace wex
