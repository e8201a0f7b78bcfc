#pragma once
// The candlestick chart (K, B and P lines, and the bar charts built from them) as it is drawn:
// every position, label and colour worked out first, then drawn in one pass.
#include <vector>

#include "chart/header_view.h"
#include "chart/panel_view.h"
#include "chart/render_items.h"
#include "chart/view_context.h"

namespace wex {

struct CandleAxesData {
    bool clearWhole = true;  // else only the chart rectangle (a half layout)
    LineItem clearArea;      // corners and background
    LineItem axis;
    TextItem stripCaption;  // in the date strip
    std::vector<LineItem> priceTicks;
    std::vector<GridMark> priceGrid;
    bool priceEnds = false;  // the labels of the scale's top and bottom
    TextItem priceTop;
    TextItem priceBottom;
    std::vector<LineItem> volumeTicks;
    std::vector<GridMark> volumeGrid;
};

// The column right of the bars: where the visible prices lie within the loaded history.
struct PriceLevelData {
    bool shown = false;
    bool filled = false;
    BoxItem fill;
    BoxItem frame;
    std::vector<TickMark> marks;
};

struct GapMark {
    CircleItem disc;
    CircleItem ring;
};

struct CandleRenderData {
    CandleAxesData axes;
    HeaderRenderData crosshairHeader;  // the crosshair placed at the end of the axes
    PriceLevelData levels;
    // The bars in the one style of the chart: candles, or lines (close line, B lines), or
    // boxes (tower lines).
    Rgb up;
    Rgb down;
    std::vector<CandleItem> candles;
    std::vector<LineItem> barLines;
    std::vector<BoxItem> barBoxes;
    LineItem priceBase;
    bool volumeShown = false;
    std::vector<BoxItem> volumeColumns;
    LineItem volumeBase;
    std::vector<TickMark> dates;
    std::vector<GapMark> gaps;
    std::vector<LineItem> averages;  // per period: the price line, then the volume line
    std::vector<LineItem> forecast;
    std::vector<PanelRenderData> panels;
    BoxItem outerFrame;
    BoxItem chartFrame;
    HeaderRenderData header;
};

// reuse = 1 keeps the moving-average table, the gap series and the panel lines. Updates the
// layout, the scales (state.draw), the kept tables, the overlay and the caption as it goes.
CandleRenderData ComputeCandleChart(const ViewContext& vx, int reuse);
void RenderCandleChart(Canvas& canvas, const CandleRenderData& chart);

}  // namespace wex
