// The frame of the candlestick chart: axes and grids, the level column, the date strip and
// the overlay's areas.
#include <algorithm>
#include <string>
#include <utility>

#include "chart/candle_renderer.h"
#include "chart/candle_view_parts.h"
#include "chart/price_format.h"
#include "core/numeric.h"

namespace wex {

namespace {

// Text centred on a height.
TextItem CentredText(const Canvas& measure, int x, int y, std::string text, Rgb color) {
    // Half the text height is subtracted so the text's middle sits on y.
    const int top = y - measure.TextHeight(text) / 2;
    return {x, top, std::move(text), color};
}

// Centres a character height in the strip between paneBottom and dateStripBottom, then moves it
// two pixels down; for example, a 300-twip strip, charHeight 200 and 15 twips per pixel give
// paneBottom + 50 + 30.
int DateStripTextY(const Workspace& ws) {
    const ChartLayout& l = ws.view.layout;
    return l.paneBottom + ((l.dateStripBottom - l.paneBottom) - ws.screen.charHeight) / 2 +
           2 * ws.screen.twipsPerPixelY;
}

}  // namespace

// Fills the axis, grid and label items from the layout and from the scales already in the draw
// state; nothing is drawn here.
void ComputeAxes(const ViewContext& vx, CandleAxesData& out) {
    Workspace& ws = vx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = vx.state.draw;
    const ColorScheme& colors = ws.colors;
    const Canvas& measure = vx.measure;
    const int tx = ws.screen.twipsPerPixelX;
    const Rgb axis = colors[ColorScheme::axisColor];
    const Rgb grid = colors[ColorScheme::gridColor];
    const Rgb text = colors[ColorScheme::textColor];

    // The whole canvas is cleared only when neither half layout is on; otherwise only the chart
    // rectangle is, leaving the neighbouring chart.
    out.clearWhole = !(ws.menu.leftHalf || ws.menu.upperHalf);
    out.clearArea = {v.chartLeft, v.chartTop, v.chartRight, v.chartBottom,
                     colors[ColorScheme::backgroundColor]};
    out.axis = {l.axisX, v.chartTop, l.axisX, v.chartBottom, axis};
    const int labelX = tx + v.chartLeft;
    out.stripCaption = {labelX, DateStripTextY(ws), ws.texts.Caption(200), text};

    // Price grid: ticks at every division, dotted lines and labels inside.
    const int n = l.priceDivisions;
    // Integer division leaves any remainder below the last tick; for example, priceTop 100,
    // priceBottom 1105 and 4 divisions give step 251 and a last tick at 1104. A pane too short for
    // its divisions gives step 0 and no price grid.
    const int step = (l.priceBottom - l.priceTop) / n;
    if (step > 0) {
        for (int k = 0; k <= n; ++k) {
            const int y = l.priceTop + k * step;
            out.priceTicks.push_back({l.axisX - 3 * tx, y, l.axisX, y, axis});
        }
        // Inner lines only: the ends are labelled separately as priceTop and priceBottom. Labels
        // fall by priceRange / n per division; high 20, range 10 and n 4 give 17.5, 15 and 12.5.
        for (int k = 1; k < n; ++k) {
            const int y = l.priceTop + k * step;
            const float value = d.priceHigh - static_cast<float>(k) * d.priceRange / n;
            out.priceGrid.push_back(
                {{l.plotLeft, y, l.plotRight, y, grid},
                 CentredText(measure, labelX, y, FormatPrice(ws, value), text)});
        }
        out.priceEnds = true;
        std::string top = FormatPrice(ws, d.priceHigh);
        // The top label is moved down when needed so it stays inside the chart's top edge.
        const int topY = std::max(l.priceTop - measure.TextHeight(top) / 2, v.chartTop);
        out.priceTop = {labelX, topY, std::move(top), text};
        std::string bottom = FormatPrice(ws, d.priceLow);
        // The bottom label sits wholly above priceBottom.
        const int bottomY = l.priceBottom - measure.TextHeight(bottom);
        out.priceBottom = {labelX, bottomY, std::move(bottom), text};
    }

    // Volume grid: the zero line at the bottom has no label.
    if (v.volumePane) {
        const int m = l.volumeDivisions;
        // The step is rounded rather than truncated, so the last tick may land slightly off
        // volumeBottom.
        const int vstep = RoundHalfEven(static_cast<double>(l.volumeBottom - l.volumeTop) / m);
        if (vstep > 0) {
            for (int k = 0; k <= m; ++k) {
                const int y = l.volumeTop + k * vstep;
                out.volumeTicks.push_back({l.axisX - 3 * tx, y, l.axisX, y, axis});
            }
            // Lines within half a step of volumeBottom get no label; for example, top 0, bottom
            // 400 and step 100 label y 0 to 300 with volumeMax, 3/4, 1/2 and 1/4 of it.
            for (int k = 0; l.volumeTop + k * vstep <= l.volumeBottom - vstep / 2; ++k) {
                const int y = l.volumeTop + k * vstep;
                const float value =
                    d.volumeMax - static_cast<float>(k) * d.volumeMax / static_cast<float>(m);
                out.volumeGrid.push_back(
                    {{l.plotLeft, y, l.plotRight, y, grid},
                     CentredText(measure, labelX, y, FormatVolume(ws, value), text)});
            }
        }
    }
}

// Sets the overlay's hit areas and line limits to the current layout, then lets ComputeCrosshair
// build the crosshair header from them. Record 0 spans the whole pane, record 1 the price pane
// with its scale, record 2 the volume pane; a bottom of -1 switches a record off.
HeaderRenderData PlaceOverlay(const ViewContext& vx) {
    const ViewState& v = vx.ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = vx.state.draw;
    Overlay& overlay = vx.state.overlay;
    LineSlots& slots = overlay.lineSlots;
    slots.areaLeft = l.plotLeft;
    slots.areaTop = l.priceTop;
    slots.areaRight = v.chartRight;
    slots.areaBottom = l.paneBottom;

    overlay.line4[1].y1 = l.priceTop;
    overlay.line4[1].y2 = l.paneBottom;
    overlay.line4[0].x1 = l.plotLeft;
    overlay.line4[0].x2 = l.plotRight;
    auto& records = overlay.paneRecords;
    records[0] = {l.priceTop, l.paneBottom, 0.0F, 0.0F, 1, l.plotLeft, l.plotRight};
    records[1] = {l.priceTop, l.priceBottom, d.priceHigh, d.priceLow, 1, 0, 0};
    if (v.volumePane)
        records[2] = {l.volumeTop, l.volumeBottom, d.volumeMax, 0.0F, 2, 0, 0};
    else
        records[2].bottom = -1;
    // Panels that are no longer shown must not answer the crosshair.
    for (int slot = std::max(v.panelCount, 0) + 1; slot <= PanelState::kCapacity; ++slot)
        records[static_cast<size_t>(slot + 2)].bottom = -1;
    return ComputeCrosshair(vx, -1, 0, true);
}

// Marks each price division with where that price lies, in percent, between the lowest low and
// highest high of the drawn bars.
void ComputePriceLevels(const ViewContext& vx, PriceLevelData& out) {
    const Workspace& ws = vx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = vx.state.draw;
    const ColorScheme& colors = ws.colors;
    const int tx = ws.screen.twipsPerPixelX;
    const int ty = ws.screen.twipsPerPixelY;
    const Rgb axis = colors[ColorScheme::axisColor];

    out.shown = true;
    const Rgb fill = colors[ColorScheme::levelColumnColor];
    // The fill is skipped when it equals the background.
    out.filled = !(fill == colors[ColorScheme::backgroundColor]);
    out.fill = {l.plotRight, v.chartTop, l.cumulativeRight, l.priceBottom - ty, fill, true};
    out.frame = {l.plotRight, v.chartTop, l.cumulativeRight, l.priceBottom - ty, axis, false};

    const int n = l.priceDivisions;
    const int step = (l.priceBottom - l.priceTop) / n;
    // Slot 0 is never used; the range starts at bar 1 or later.
    const int first = std::max(v.firstBar, 1);
    if (step <= 0 || v.lastBar < 1 || d.lastDrawn < first) return;
    float high = ws.bars.high[first];
    float low = ws.bars.low[first];
    for (int i = first + 1; i <= d.lastDrawn; ++i) {
        high = std::max(high, ws.bars.high[i]);
        low = std::min(low, ws.bars.low[i]);
    }
    // A flat range is floored at 0.01 to avoid dividing by zero. Percents fall outside 0..100 when
    // the scale is wider than the bars, as when the forecast widened it.
    const float range = std::max(high - low, 0.01F);
    for (int k = 0; k <= n; ++k) {
        const int y = l.priceTop + k * step;
        const float p = d.priceHigh - static_cast<float>(k) * d.priceRange / n;
        // For example, low 10, high 20 and a division price of 15 give the label "50".
        std::string label = std::to_string(RoundHalfEven((p - low) / range * 100.0F));
        // Three letters fill the column: "100" moves left rather than over its right edge.
        const int x = std::max(
            l.plotRight + tx,
            std::min(l.plotRight + 3 * tx, l.cumulativeRight - vx.measure.TextWidth(label)));
        out.marks.push_back(
            {{l.plotRight, y, l.plotRight + 3 * tx, y, axis},
             CentredText(vx.measure, x, y, std::move(label), colors[ColorScheme::textColor])});
    }
}

// Labels the date strip with a full yyyymmdd at a year change and the two-digit month at a month
// change, each only if it starts one character width past the previous label and fits before
// chartRight.
void ComputeDates(const ViewContext& vx, std::vector<TickMark>& out) {
    const Workspace& ws = vx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const BarMapping slots = SlotsOf(v, vx.state.draw);
    const int cw = ws.screen.charWidth;
    const int y = DateStripTextY(ws);
    const Rgb axis = ws.colors[ColorScheme::axisColor];
    const Rgb text = ws.colors[ColorScheme::textColor];
    const int tickBottom = l.paneBottom + 3 * ws.screen.twipsPerPixelY;

    int lastEnd = -9999;
    std::string previous;
    const int last = std::min(v.lastVisible, static_cast<int>(BarSeries::kLastSlot));
    for (int i = FirstShown(v); i <= last; ++i) {
        // Only slots with a date: the empty slots after the last bar have none.
        const std::string date = std::to_string(ws.bars.date[i]);
        // Eight digits are read as yyyymmdd; a zero date or any other length is skipped.
        if (date.size() != 8) continue;
        const int xL = slots.Left(i);
        const bool room = xL - lastEnd >= cw;
        std::string label;
        if (previous.empty() || date.compare(0, 4, previous, 0, 4) != 0) {
            // At a year change with room for only four characters, the month alone is shown.
            if (room && xL + 8 * cw < v.chartRight)
                label = date;
            else if (room && xL + 4 * cw < v.chartRight)
                label = date.substr(4, 2);
        } else if (date.compare(4, 2, previous, 4, 2) != 0) {
            if (room && xL + 2 * cw < v.chartRight) label = date.substr(4, 2);
        }
        if (label.empty()) continue;
        lastEnd = xL + vx.measure.TextWidth(label);
        out.push_back({{xL, l.paneBottom, xL, tickBottom, axis}, {xL, y, std::move(label), text}});
        // previous moves only when a label is drawn, so a change that had no room is offered again
        // at the next bar.
        previous = date;
    }
}

}  // namespace wex
