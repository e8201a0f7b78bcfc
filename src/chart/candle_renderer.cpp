#include "chart/candle_renderer.h"

#include <algorithm>
#include <string>

#include "chart/header.h"
#include "chart/layout.h"
#include "chart/panels.h"
#include "core/numeric.h"
#include "indicators/primitives.h"

namespace wex {

namespace {

constexpr float kNeverDrawn = 1e30F;

int FirstShown(const ViewState& v) {
    return std::max(v.firstVisible, 1);
}

// Scales of the visible bars (and of a shown forecast).
void ComputeScales(ChartContext& cx) {
    Workspace& ws = cx.ws;
    ViewState& v = ws.view;
    DrawState& d = cx.state.draw;
    const BarSeries& bars = ws.bars;

    d.priceHigh = d.priceLow = d.volumeMax = 0.0F;
    if (v.lastBar >= 1) {
        const int first = FirstShown(v);
        d.priceHigh = 1.0F;
        d.priceLow = 0.0F;
        if (d.lastDrawn >= first) {
            v.winFirst = first;
            v.winLast = d.lastDrawn;
            WindowMax(v, bars.high);
            WindowMin(v, bars.low);
            d.priceHigh = bars.high[v.winMaxIndex];
            d.priceLow = bars.low[v.winMinIndex];
        }
        if (v.cycleForecastShown == 1) {
            bool any = false;
            float high = 0.0F;
            float low = 0.0F;
            const int last = std::min(v.lastVisible, static_cast<int>(BarSeries::kLastSlot));
            for (int i = first; i <= last; ++i) {
                const float f = cx.state.forecastSeries[i];
                if (!(f < kNeverDrawn)) continue;
                high = any ? std::max(high, f) : f;
                low = any ? std::min(low, f) : f;
                any = true;
            }
            if (any && d.lastDrawn < first) {
                d.priceHigh = high;
                d.priceLow = low;
            } else if (any) {
                d.priceHigh = std::max(d.priceHigh, high);
                d.priceLow = std::min(d.priceLow, low);
            }
        }
        // Slots after lastBar hold no bars: their volumes are left-overs of another series.
        d.volumeMax = 1.0F;
        if (d.lastDrawn >= first) {
            d.volumeMax = bars.volume[first];
            for (int i = first + 1; i <= d.lastDrawn; ++i)
                d.volumeMax = std::max(d.volumeMax, bars.volume[i]);
        }
        if (d.volumeMax <= 0.0001F) d.volumeMax = 1.0F;
    }
    d.priceRange = d.priceHigh - d.priceLow;
    if (d.priceRange <= 0.0001F && d.priceRange >= -0.0001F) d.priceRange = 1.0F;
}

// Text centred on a height.
void CentredText(Canvas& canvas, int x, int y, const std::string& text, Rgb color) {
    canvas.Text(x, y - canvas.TextHeight(text) / 2, text, color);
}

int DateStripTextY(const Workspace& ws) {
    const ChartLayout& l = ws.view.layout;
    return l.paneBottom + ((l.dateStripBottom - l.paneBottom) - ws.screen.charHeight) / 2 +
           2 * ws.screen.twipsPerPixelY;
}

void DrawAxes(ChartContext& cx) {
    Workspace& ws = cx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = cx.state.draw;
    const ColorScheme& colors = ws.colors;
    Canvas& canvas = cx.canvas;
    const int tx = ws.screen.twipsPerPixelX;
    const Rgb axis = colors[ColorScheme::axisColor];
    const Rgb grid = colors[ColorScheme::gridColor];
    const Rgb text = colors[ColorScheme::textColor];

    if (ws.menu.leftHalf || ws.menu.upperHalf) {
        canvas.ClearRectangle(v.chartLeft, v.chartTop, v.chartRight, v.chartBottom,
                              colors[ColorScheme::backgroundColor]);
    } else {
        canvas.Clear(colors[ColorScheme::backgroundColor]);
    }
    canvas.Line(l.axisX, v.chartTop, l.axisX, v.chartBottom, axis);
    const int labelX = tx + v.chartLeft;
    canvas.Text(labelX, DateStripTextY(ws), ws.texts.Caption(200), text);

    // Price grid: ticks at every division, dotted lines and labels inside.
    const int n = l.priceDivisions;
    const int step = (l.priceBottom - l.priceTop) / n;
    if (step > 0) {
        for (int k = 0; k <= n; ++k) {
            const int y = l.priceTop + k * step;
            canvas.Line(l.axisX - 3 * tx, y, l.axisX, y, axis);
        }
        for (int k = 1; k < n; ++k) {
            const int y = l.priceTop + k * step;
            canvas.DottedLine(l.plotLeft, y, l.plotRight, y, grid);
            const float value = d.priceHigh - static_cast<float>(k) * d.priceRange / n;
            CentredText(canvas, labelX, y, FormatPrice(ws, value), text);
        }
        const std::string top = FormatPrice(ws, d.priceHigh);
        canvas.Text(labelX, std::max(l.priceTop - canvas.TextHeight(top) / 2, v.chartTop), top,
                    text);
        const std::string bottom = FormatPrice(ws, d.priceLow);
        canvas.Text(labelX, l.priceBottom - canvas.TextHeight(bottom), bottom, text);
    }

    // Volume grid: the zero line at the bottom has no label.
    if (v.volumePane == 1) {
        const int m = l.volumeDivisions;
        const int vstep = RoundHalfEven(static_cast<double>(l.volumeBottom - l.volumeTop) / m);
        if (vstep > 0) {
            for (int k = 0; k <= m; ++k) {
                const int y = l.volumeTop + k * vstep;
                canvas.Line(l.axisX - 3 * tx, y, l.axisX, y, axis);
            }
            for (int k = 0; l.volumeTop + k * vstep <= l.volumeBottom - vstep / 2; ++k) {
                const int y = l.volumeTop + k * vstep;
                canvas.DottedLine(l.plotLeft, y, l.plotRight, y, grid);
                const float value =
                    d.volumeMax - static_cast<float>(k) * d.volumeMax / static_cast<float>(m);
                CentredText(canvas, labelX, y, FormatVolume(ws, value), text);
            }
        }
    }

    Overlay& overlay = cx.state.overlay;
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
    if (v.volumePane == 1)
        records[2] = {l.volumeTop, l.volumeBottom, d.volumeMax, 0.0F, 2, 0, 0};
    else
        records[2].bottom = -1;
    // Panels that are no longer shown must not answer the crosshair.
    for (int slot = std::max(v.panelCount, 0) + 1; slot <= PanelState::kCapacity; ++slot)
        records[static_cast<size_t>(slot + 2)].bottom = -1;
    UpdateCrosshair(cx, -1, 0, true);
}

// The column right of the bars: where the visible prices lie within the whole loaded history.
void DrawPriceLevels(ChartContext& cx) {
    Workspace& ws = cx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = cx.state.draw;
    const ColorScheme& colors = ws.colors;
    Canvas& canvas = cx.canvas;
    const int tx = ws.screen.twipsPerPixelX;
    const int ty = ws.screen.twipsPerPixelY;
    const Rgb axis = colors[ColorScheme::axisColor];

    const Rgb fill = colors[ColorScheme::levelColumnColor];
    if (!(fill == colors[ColorScheme::backgroundColor]))
        canvas.FillRectangle(l.plotRight, v.chartTop, l.cumulativeRight, l.priceBottom - ty, fill);
    canvas.Rectangle(l.plotRight, v.chartTop, l.cumulativeRight, l.priceBottom - ty, axis);

    const int n = l.priceDivisions;
    const int step = (l.priceBottom - l.priceTop) / n;
    const int first = std::max(v.firstBar, 1);
    if (step <= 0 || v.lastBar < 1 || d.lastDrawn < first) return;
    float high = ws.bars.high[first];
    float low = ws.bars.low[first];
    for (int i = first + 1; i <= d.lastDrawn; ++i) {
        high = std::max(high, ws.bars.high[i]);
        low = std::min(low, ws.bars.low[i]);
    }
    const float range = std::max(high - low, 0.01F);
    for (int k = 0; k <= n; ++k) {
        const int y = l.priceTop + k * step;
        canvas.Line(l.plotRight, y, l.plotRight + 3 * tx, y, axis);
        const float p = d.priceHigh - static_cast<float>(k) * d.priceRange / n;
        const std::string label = std::to_string(RoundHalfEven((p - low) / range * 100.0F));
        // Three letters fill the column: "100" moves left rather than over its right edge.
        const int x =
            std::max(l.plotRight + tx,
                     std::min(l.plotRight + 3 * tx, l.cumulativeRight - canvas.TextWidth(label)));
        CentredText(canvas, x, y, label, colors[ColorScheme::textColor]);
    }
}

void DrawPriceBars(ChartContext& cx) {
    Workspace& ws = cx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = cx.state.draw;
    const BarSeries& bars = ws.bars;
    const int first = FirstShown(v);
    if (v.barStyle == 3) {
        DrawSeriesLine(cx, l.priceTop, l.priceBottom, d.slotWidth, first, d.lastDrawn, bars.close,
                       d.priceHigh, d.priceLow, ws.colors[ColorScheme::closeLineColor]);
        return;
    }
    const float high = d.priceHigh;
    for (int i = first; i <= d.lastDrawn; ++i) {
        const int yLow = ValueY(bars.low[i], l.priceTop, l.priceBottom, high, d.priceLow);
        const int yHigh = ValueY(bars.high[i], l.priceTop, l.priceBottom, high, d.priceLow);
        const int yOpen = ValueY(bars.open[i], l.priceTop, l.priceBottom, high, d.priceLow);
        const int yClose = ValueY(bars.close[i], l.priceTop, l.priceBottom, high, d.priceLow);
        const int xL = SlotLeft(cx, i);
        const int xR = SlotRight(cx, i);
        if (v.barStyle == 2) {
            const Rgb color = ws.colors[bars.close[i] < bars.open[i] ? ColorScheme::barDownColor
                                                                     : ColorScheme::barUpColor];
            cx.canvas.Line(xL, yHigh, xL, yLow, color);
            cx.canvas.Line(xL, yClose, xR, yClose, color);
        } else if (v.chartType == 12) {
            // Tower line: the whole range in one colour, the body over it in the other.
            const bool falling = bars.close[i] < bars.open[i];
            const Rgb up = ws.colors[ColorScheme::upColor];
            const Rgb down = ws.colors[ColorScheme::downColor];
            cx.canvas.FillRectangle(xL, yLow, xR, yHigh, falling ? up : down);
            cx.canvas.FillRectangle(xL, yClose, xR, yOpen, falling ? down : up);
        } else {
            DrawBar(cx, xL, xR, yClose, yOpen, yHigh, yLow);
        }
    }
}

void DrawVolumePane(ChartContext& cx) {
    Workspace& ws = cx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = cx.state.draw;
    const BarSeries& bars = ws.bars;
    OverlayLabel& title = cx.state.overlay.label6[1];
    title.top = l.panelsBottom + ws.screen.twipsPerPixelY;
    title.visible = true;
    if (v.lastBar >= 1) {
        const int height = l.volumeBottom - l.volumeTop;
        for (int i = FirstShown(v); i <= d.lastDrawn; ++i) {
            const int yTop = l.volumeBottom -
                             IntFloor(static_cast<double>(bars.volume[i] / d.volumeMax) * height);
            DrawVolumeColumn(cx, SlotLeft(cx, i), SlotRight(cx, i), bars.open[i], bars.close[i],
                             yTop, l.volumeBottom);
        }
    }
    cx.canvas.Line(v.chartLeft, l.volumeBottom, l.plotRight, l.volumeBottom,
                   ws.colors[ColorScheme::axisColor]);
}

// Date labels: a whole date where the year changes, the month where the month changes, never
// two labels closer than one character.
void DrawDates(ChartContext& cx) {
    Workspace& ws = cx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    Canvas& canvas = cx.canvas;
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
        if (date.size() != 8) continue;
        const int xL = SlotLeft(cx, i);
        const bool room = xL - lastEnd >= cw;
        std::string label;
        if (previous.empty() || date.compare(0, 4, previous, 0, 4) != 0) {
            if (room && xL + 8 * cw < v.chartRight)
                label = date;
            else if (room && xL + 4 * cw < v.chartRight)
                label = date.substr(4, 2);
        } else if (date.compare(4, 2, previous, 4, 2) != 0) {
            if (room && xL + 2 * cw < v.chartRight) label = date.substr(4, 2);
        }
        if (label.empty()) continue;
        canvas.Line(xL, l.paneBottom, xL, tickBottom, axis);
        canvas.Text(xL, y, label, text);
        lastEnd = xL + canvas.TextWidth(label);
        previous = date;
    }
}

// Marks between two bars whose ranges do not overlap.
void DrawGaps(ChartContext& cx, int reuse) {
    Workspace& ws = cx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = cx.state.draw;
    const BarSeries& bars = ws.bars;
    FloatSeries& gaps = cx.state.gapSeries[0];
    if (reuse != 1) {
        gaps.v.fill(NoValue);
        const int first = std::max(v.firstBar, static_cast<int>(BarSeries::kFirstSlot));
        for (int i = first; i <= v.lastBar - 1; ++i) {
            if (bars.low[i + 1] > bars.high[i])
                gaps[i] = (bars.high[i] + bars.low[i + 1]) / 2.0F;
            else if (bars.high[i + 1] < bars.low[i])
                gaps[i] = (bars.high[i + 1] + bars.low[i]) / 2.0F;
        }
    }
    if (v.lastBar < 1) return;
    const int radius = d.slotWidth / 2;
    for (int i = FirstShown(v); i <= d.lastDrawn; ++i) {
        const float g = gaps[i];
        if (!(g < NoValue)) continue;
        const int x = BarMapping{l.plotLeft, v.firstVisible, d.slotWidth, d.bodyGap}.Boundary(i);
        const int y = ExactY(g, l.priceTop, l.priceBottom, d.priceHigh, d.priceLow);
        cx.canvas.FillCircle(
            x, y, radius,
            ws.colors[g > bars.close[i - 1] ? ColorScheme::gapUpColor : ColorScheme::gapDownColor]);
        cx.canvas.Circle(x, y, radius, ws.colors[ColorScheme::markRingColor]);
    }
}

void DrawAverages(ChartContext& cx, int reuse) {
    Workspace& ws = cx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = cx.state.draw;
    MaTable& table = cx.state.maTable;
    const std::array<int, 3> periods = {v.maPeriod1, v.maPeriod2, v.maPeriod3};
    const std::array<ColorScheme::Role, 3> colors = {ColorScheme::maColor1, ColorScheme::maColor2,
                                                     ColorScheme::maColor3};
    const bool volumeToo = v.maMode == 2 && v.volumePane == 1;
    if (reuse != 1 && v.lastBar >= 1) {
        for (size_t k = 0; k < 3; ++k) {
            MovingAverage(ws.bars.close, v.firstBar, v.lastBar, periods[k], table.column[k]);
            if (v.maMode == 2)
                MovingAverage(ws.bars.volume, v.firstBar, v.lastBar, periods[k],
                              table.column[3 + k]);
        }
    }
    if (v.lastBar < 1) return;
    const int first = FirstShown(v);
    for (size_t k = 0; k < 3; ++k) {
        DrawMaLine(cx, l.priceTop, l.priceBottom, d.slotWidth, first, d.lastDrawn,
                   static_cast<int>(k), d.priceHigh, d.priceLow, ws.colors[colors[k]]);
        if (volumeToo)
            DrawMaLine(cx, l.volumeTop, l.volumeBottom, d.slotWidth, first, d.lastDrawn,
                       static_cast<int>(3 + k), d.volumeMax, 0.0F, ws.colors[colors[k]]);
    }
}

}  // namespace

void DrawCandleChart(ChartContext& cx, int reuse) {
    Workspace& ws = cx.ws;
    ViewState& v = ws.view;
    DrawState& d = cx.state.draw;
    Overlay& overlay = cx.state.overlay;
    const int tx = ws.screen.twipsPerPixelX;
    const int ty = ws.screen.twipsPerPixelY;

    ComputeLayout(cx);
    const ChartLayout& l = v.layout;
    for (OverlayLabel& label : overlay.label6) label.text.clear();
    SetWindowCaption(cx, 0);
    cx.state.alt.frame1.visible = cx.state.alt.frame2.visible = false;

    d.lastDrawn = ApplyVisibleRange(v);
    ComputeScales(cx);
    // The slot measures are needed already by the crosshair at the end of the axes.
    d.slotWidth = SlotWidthOf(v, tx);
    d.bodyGap = BodyGapOf(d.slotWidth, tx);

    DrawAxes(cx);
    if (ws.menu.priceLevels) DrawPriceLevels(cx);
    if (v.lastBar >= 1) DrawPriceBars(cx);

    overlay.label6[0].top = v.chartTop;
    overlay.label6[0].visible = true;
    // In a half layout a long title would run over the chart beside it.
    for (OverlayLabel& title : overlay.label6) title.clipRight = v.chartRight;
    cx.canvas.Line(v.chartLeft, l.priceBottom, l.plotRight, l.priceBottom,
                   ws.colors[ColorScheme::axisColor]);
    if (v.volumePane == 1)
        DrawVolumePane(cx);
    else
        overlay.label6[1].visible = false;
    DrawDates(cx);
    if (v.gapsOn > 0) DrawGaps(cx, reuse);
    if (v.maMode > 0) DrawAverages(cx, reuse);
    if (v.cycleForecastShown == 1) {
        DrawSeriesLine(cx, l.priceTop, l.priceBottom, d.slotWidth, FirstShown(v), v.lastVisible,
                       cx.state.forecastSeries, d.priceHigh, d.priceLow,
                       ws.colors[ColorScheme::forecastColor]);
    }
    for (int slot = std::max(v.panelCount, 0) + 1; slot <= PanelState::kCapacity; ++slot)
        overlay.label6[static_cast<size_t>(slot + 1)].visible = false;
    if (v.panelCount > 0) DrawPanels(cx, d.priceHigh, d.priceLow, reuse);
    if (v.lastBar < 1 && ws.ui != nullptr) ws.ui->SetStatus("");

    const Rgb frame = ws.colors[ColorScheme::frameColor];
    cx.canvas.Rectangle(v.frameLeft, v.frameTop - ty, v.frameRight, v.frameBottom, frame);
    cx.canvas.Rectangle(v.chartLeft, v.chartTop, v.chartRight, v.chartBottom, frame);
    UpdateHeader(cx);
}

}  // namespace wex
