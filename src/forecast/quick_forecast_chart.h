#pragma once
// Chart type 3: the last W real bars of the security followed by the projected bars of the
// quick forecast, and the recorded distribution of the next days' changes. Worked out as plain
// render data (the projected bars travel in it, the loaded series is left as it was loaded),
// then drawn.
#include <vector>

#include "chart/render_items.h"
#include "chart/view_context.h"
#include "forecast/quick_forecast.h"

namespace wex {

// Where the daily-change table lies (twips); empty when there is none.
struct QuickTableGeometry {
    int rows = 0;  // day rows: 5 - offset
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A candle of the chart: the shadow, then the body filled (the background colour for a rising
// one, which then gets its outline in its own colour).
struct QuickCandle {
    LineItem shadow;
    BoxItem body;
    bool outlined = false;
    BoxItem outline;
};

// A line of the price scale: its label, and from the second on a dotted grid line first.
struct QuickScaleStep {
    bool gridded = false;
    LineItem grid;
    TextItem label;
};

// A day row of the table: its label and counts, then the circle of the day's leaning (filled
// in the rising or falling colour, an outline when it leans neither way).
struct QuickTableRow {
    std::vector<TextItem> texts;
    CircleItem leaning;
    bool filled = false;
};

struct QuickTableData {
    QuickTableGeometry geometry;
    BoxItem back;
    BoxItem frame;
    BoxItem headerBack;  // highlighted as the crosshair labels are
    std::vector<TextItem> header;
    std::vector<QuickTableRow> rows;
};

struct QuickForecastRenderData {
    QuickForecast forecast;
    Rgb background;
    BoxItem frame;
    bool plotted = false;  // bars to show; else only the cleared frame
    LineItem axis;
    LineItem priceBase;
    std::vector<QuickScaleStep> scale;
    std::vector<QuickCandle> candles;  // the real ones, then the projected ones
    std::vector<LineItem> averages;    // the closes' averages through the projected bars
    bool volumeShown = false;
    LineItem volumeBase;
    LineItem volumeTop;
    std::vector<BoxItem> volumeColumns;
    TextItem volumeLabel;
    LineItem lastBarLine;  // dotted, after the last real bar
    TextItem caption;
    bool tableShown = false;
    QuickTableData table;
};

// Lays the chart out on the full window: the layout, the caption, the overlay's pane records and
// line area, the parameter frames hidden. Reads the forecast database; draws nothing.
QuickForecastRenderData ComputeQuickForecastChart(const ViewContext& vx);
void RenderQuickForecastChart(Canvas& canvas, const QuickForecastRenderData& chart);

// The renderer RedrawChart calls for chart type 3.
void DrawQuickForecastChart(ChartContext& cx);

}  // namespace wex
