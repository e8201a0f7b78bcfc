#pragma once
// One indicator panel as it is drawn: worked out from the panel's lines, then drawn.
#include <vector>

#include "chart/render_items.h"
#include "chart/view_context.h"

namespace wex {

struct PanelRenderData {
    bool shown = false;
    LineItem topGrid;                   // dotted, along the top of the plot
    std::vector<GridMark> levels;       // the indicator's reference levels
    std::vector<TickMark> scaleLabels;  // top, middle, bottom
    bool clear = false;                 // volume columns: the plot cleared first
    LineItem clearBox;                  // ClearRectangle corners and background
    std::vector<BoxItem> columns;
    Rgb up;  // candle colours
    Rgb down;
    std::vector<CandleItem> candles;
    std::vector<LineItem> lines;  // series lines, then histogram bars
    std::vector<CircleItem> marks;
    LineItem baseLine;  // the axis line under the panel
};

// A panel of panelCount equal parts of the band under the price pane, whole pixels high: the
// panel, and the plot under its title.
struct PanelPlot {
    int top = 0;
    int bottom = 0;
    int plotTop = 0;
    int plotBottom = 0;
};
PanelPlot PanelPlotOf(const Workspace& ws, int slot);
// Where a volume-column panel (Zwo) in that plot puts its columns, at the scales of the draw.
ColumnsFrame ColumnsFrameOf(const Workspace& ws, const DrawState& draw, const PanelPlot& plot);
// Its plot for the cursor bar: the remaining volume rv of each bar with a slot, hollow where the
// cursor bar's close is at or above the bar's.
VolumeColumnsData VolumeColumnsOf(const ColumnsFrame& frame, const FloatSeries& rv,
                                  const FloatSeries& close, int cursorBar,
                                  const ColorScheme& colors);

// Computes the slot's lines (or takes the kept copy when reuse = 1), the scale (the price
// pane's high and low for indicators on price scale), the pane record and the title's place.
// Nothing shown for an invalid slot or id or a slot beyond panelCount.
PanelRenderData ComputePanel(const ViewContext& vx, int slot, int id, float high, float low,
                             int reuse);
void RenderPanel(Canvas& canvas, const PanelRenderData& panel);

}  // namespace wex
