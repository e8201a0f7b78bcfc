#pragma once
// The counter-clockwise chart as it is drawn: scales, steps and path worked out first, then
// drawn.
#include <vector>

#include "chart/param_frames.h"

namespace wex {

// One of the ten steps of both scales: ticks, grid lines (not at the origin) and labels.
struct CcwStep {
    LineItem priceTick;
    LineItem volumeTick;
    bool gridded = false;
    LineItem priceGrid;
    LineItem volumeGrid;
    TextItem priceLabel;
    TextItem volumeLabel;
};

struct CcwRenderData {
    FrameBackdrop backdrop;
    bool plotted = false;  // enough bars for the averages
    LineItem axisY;
    LineItem axisX;
    std::vector<CcwStep> steps;
    CircleItem start;
    std::vector<LineItem> path;
    HeaderRenderData header;  // what the crosshair has drawn
};

CcwRenderData ComputeCounterClockwiseChart(const ViewContext& vx);
void RenderCounterClockwiseChart(Canvas& canvas, const CcwRenderData& chart);

}  // namespace wex
