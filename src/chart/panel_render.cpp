/*
 * Paints one panel from the data ComputePanel produced, with no further computation. Items are
 * drawn in a fixed order, so lines and marks lie over candles and columns, and the base line is
 * drawn last. A panel with shown false draws nothing.
 */
#include "chart/panel_view.h"

namespace wex {

void RenderPanel(Canvas& canvas, const PanelRenderData& panel) {
    if (!panel.shown) return;
    DrawDotted(canvas, panel.topGrid);
    DrawItems(canvas, panel.levels);
    DrawItems(canvas, panel.scaleLabels);
    // Each indicator style uses only some of these, in this order.
    if (panel.clear) {
        const LineItem& c = panel.clearBox;
        // Wipes the volume plot in the background colour before its columns are drawn.
        canvas.ClearRectangle(c.x1, c.y1, c.x2, c.y2, c.color);
    }
    DrawItems(canvas, panel.columns);
    for (const CandleItem& candle : panel.candles) DrawCandle(canvas, candle, panel.up, panel.down);
    DrawItems(canvas, panel.lines);
    for (const CircleItem& mark : panel.marks)
        canvas.Circle(mark.x, mark.y, mark.radius, mark.color);
    DrawItem(canvas, panel.baseLine);
}

}  // namespace wex
