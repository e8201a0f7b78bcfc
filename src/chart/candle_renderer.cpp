/*
 * Paints a CandleRenderData onto a canvas in a fixed order, each item over the earlier ones:
 * background, axes and grids, crosshair header, level column, bars, bases and volume, dates, gap
 * marks, averages, forecast, panels, frames and finally the title header. DrawCandleChart computes
 * the data from the chart context and renders it in one call.
 */
#include "chart/candle_renderer.h"

#include "chart/candle_view.h"

namespace wex {

void RenderCandleChart(Canvas& canvas, const CandleRenderData& chart) {
    const CandleAxesData& axes = chart.axes;
    const LineItem& area = axes.clearArea;
    // In a half layout only the chart's rectangle is cleared, so the other half stays.
    if (axes.clearWhole)
        canvas.Clear(area.color);
    else
        canvas.ClearRectangle(area.x1, area.y1, area.x2, area.y2, area.color);
    DrawItem(canvas, axes.axis);
    DrawItem(canvas, axes.stripCaption);
    DrawItems(canvas, axes.priceTicks);
    DrawItems(canvas, axes.priceGrid);
    if (axes.priceEnds) {
        DrawItem(canvas, axes.priceTop);
        DrawItem(canvas, axes.priceBottom);
    }
    DrawItems(canvas, axes.volumeTicks);
    DrawItems(canvas, axes.volumeGrid);
    RenderHeader(canvas, chart.crosshairHeader);

    const PriceLevelData& levels = chart.levels;
    if (levels.shown) {
        if (levels.filled) DrawItem(canvas, levels.fill);
        DrawItem(canvas, levels.frame);
        DrawItems(canvas, levels.marks);
    }
    // Only the chart's one bar style has items.
    for (const CandleItem& candle : chart.candles) DrawCandle(canvas, candle, chart.up, chart.down);
    DrawItems(canvas, chart.barLines);
    DrawItems(canvas, chart.barBoxes);

    DrawItem(canvas, chart.priceBase);
    if (chart.volumeShown) {
        DrawItems(canvas, chart.volumeColumns);
        DrawItem(canvas, chart.volumeBase);
    }
    DrawItems(canvas, chart.dates);
    for (const GapMark& gap : chart.gaps) {
        // Each gap is a filled disc with a ring of the mark colour drawn on top.
        canvas.FillCircle(gap.disc.x, gap.disc.y, gap.disc.radius, gap.disc.color);
        canvas.Circle(gap.ring.x, gap.ring.y, gap.ring.radius, gap.ring.color);
    }
    DrawItems(canvas, chart.averages);
    DrawItems(canvas, chart.forecast);
    for (const PanelRenderData& panel : chart.panels) RenderPanel(canvas, panel);
    // Frames go after the panels and series so nothing covers them.
    DrawItem(canvas, chart.outerFrame);
    DrawItem(canvas, chart.chartFrame);
    RenderHeader(canvas, chart.header);
}

void DrawCandleChart(ChartContext& cx, int reuse) {
    RenderCandleChart(cx.canvas, ComputeCandleChart(ViewOf(cx), reuse));
}

}  // namespace wex
