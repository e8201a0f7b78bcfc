#pragma once
// The X/O chart as it is drawn: boxes, marks and labels worked out first, then drawn.
#include <vector>

#include "chart/param_frames.h"

namespace wex {

// One grid row: its tick on the axis, the dotted line and the price label.
struct XoRow {
    LineItem tick;
    GridMark grid;
};

// A bar's mark: two crossing lines while the boxes rise, a circle while they fall.
struct XoMark {
    bool cross = false;
    LineItem stroke1;
    LineItem stroke2;
    CircleItem nought;
};

struct XoRenderData {
    FrameBackdrop backdrop;
    LineItem axisY;
    LineItem axisX;
    std::vector<XoRow> rows;
    std::vector<XoMark> marks;
    HeaderRenderData header;  // what the crosshair has drawn
};

// Warns through ws.ui when the range does not fit the boxes or the columns.
XoRenderData ComputeXoChart(const ViewContext& vx);
void RenderXoChart(Canvas& canvas, const XoRenderData& chart);

}  // namespace wex
