#include "forecast/quick_forecast_chart.h"

#include <algorithm>
#include <string>

#include "chart/cursor_view.h"
#include "chart/header.h"
#include "chart/layout.h"
#include "chart/price_format.h"
#include "core/numeric.h"
#include "indicators/primitives.h"

namespace wex {

namespace {

// Maps the fixed range of the chart: slot k (0-based) of `slots`, prices to the price pane.
struct QuickPlot {
    int left = 0, right = 0, slots = 1;
    int priceTop = 0, priceBottom = 0;
    float high = 0.0F, low = 0.0F;
    int volumeTop = 0, volumeBottom = 0;
    float volumeMax = 0.0F;

    int SlotLeft(int k) const { return left + (right - left) * k / slots; }
    int SlotRight(int k) const { return left + (right - left) * (k + 1) / slots; }
    int Y(float price) const {
        const float span = high > low ? high - low : 1.0F;
        return priceBottom -
               RoundHalfEven(static_cast<double>((price - low) / span) * (priceBottom - priceTop));
    }
    int VolumeY(float volume) const {
        if (volumeMax <= 0.0F) return volumeBottom;
        return volumeBottom -
               RoundHalfEven(static_cast<double>(volume / volumeMax) * (volumeBottom - volumeTop));
    }
};

void DrawCandle(Canvas& canvas, const QuickPlot& plot, int k, float open, float high, float low,
                float close, Rgb rising, Rgb falling, Rgb hollow, int tx) {
    const int x1 = plot.SlotLeft(k) + tx;
    const int x2 = std::max(x1, plot.SlotRight(k) - 2 * tx);
    const int xc = (x1 + x2) / 2;
    const Rgb color = close >= open ? rising : falling;
    canvas.Line(xc, plot.Y(high), xc, plot.Y(low), color);
    const int top = plot.Y(std::max(open, close));
    const int bottom = plot.Y(std::min(open, close));
    if (close >= open) {
        canvas.FillRectangle(x1, top, x2, bottom, hollow);
        canvas.Rectangle(x1, top, x2, bottom, color);
    } else {
        canvas.FillRectangle(x1, top, x2, bottom, color);
    }
}

// The daily-change table: a header row of bucket labels (the occurrence count before them),
// then one row per remaining day with its counts and a circle for the day's leaning.
QuickTableGeometry DrawChangeTable(ChartContext& cx, const QuickPlot& plot,
                                   const QuickForecast& forecast) {
    Workspace& ws = cx.ws;
    Canvas& canvas = cx.canvas;
    const ColorScheme& colors = ws.colors;
    const int tx = ws.screen.twipsPerPixelX;
    const int cellWidth = canvas.TextWidth("-4%") + 6 * tx;
    const int lineHeight = canvas.TextHeight("0") + 2 * ws.screen.twipsPerPixelY;
    const PatternRecord& r = forecast.match.record;
    const int o = forecast.match.offset;
    const int rows = kChangeDays - o;
    const float occurrences = r.Field(1);
    const std::string count = occurrences >= 0.0F && occurrences <= 64.0F
                                  ? std::to_string(RoundHalfEven(occurrences))
                                  : std::string("0");
    int firstWidth = canvas.TextWidth(count);
    for (int d = 1; d <= rows; ++d)
        firstWidth = std::max(
            firstWidth,
            canvas.TextWidth(ws.texts.Message(45) + std::to_string(d) + ws.texts.Message(46)));
    firstWidth += canvas.TextWidth("00");

    QuickTableGeometry g;
    g.rows = rows;
    g.left = plot.left + 4 * tx;
    g.top = plot.priceTop + lineHeight / 2;
    g.right = g.left + firstWidth + kChangeBuckets * cellWidth + lineHeight + 4 * tx;
    g.bottom = g.top + (rows + 1) * lineHeight + lineHeight / 4;
    canvas.FillRectangle(g.left, g.top, g.right, g.bottom, colors[ColorScheme::backgroundColor]);
    canvas.Rectangle(g.left, g.top, g.right, g.bottom, colors[ColorScheme::frameColor]);

    const Rgb text = colors[ColorScheme::textColor];
    const Rgb highlight = colors[ColorScheme::labelColor];
    const int x0 = g.left + 3 * tx;
    int y = g.top + lineHeight / 8;
    // The header row is highlighted as the crosshair labels are.
    canvas.FillRectangle(g.left + tx, g.top + ws.screen.twipsPerPixelY, g.right - tx,
                         g.top + lineHeight, colors[ColorScheme::labelBackColor]);
    canvas.Text(x0, y, count, highlight);
    for (int b = 0; b < kChangeBuckets; ++b)
        canvas.Text(g.left + firstWidth + b * cellWidth, y, BucketLabel(b), highlight);
    const Rgb up = colors[ColorScheme::upColor];
    const Rgb down = colors[ColorScheme::downColor];
    for (int d = 1; d <= rows; ++d) {
        y += lineHeight;
        canvas.Text(x0, y, ws.texts.Message(45) + std::to_string(d) + ws.texts.Message(46), text);
        int leaning = 0;
        for (int b = 0; b < kChangeBuckets; ++b) {
            const int n = ChangeCount(r, d + o, b);
            leaning += n * (b - 4);
            canvas.Text(g.left + firstWidth + b * cellWidth, y, std::to_string(n), text);
        }
        const int radius = lineHeight / 3;
        const int cx0 = g.left + firstWidth + kChangeBuckets * cellWidth + lineHeight / 2;
        const int cy0 = y + lineHeight / 2 - ws.screen.twipsPerPixelY;
        if (leaning < 0) {
            canvas.FillCircle(cx0, cy0, radius, down);
        } else if (leaning > 0) {
            canvas.FillCircle(cx0, cy0, radius, up);
        } else {
            canvas.Circle(
                cx0, cy0, radius,
                Rgb{static_cast<uint8_t>(up.r | down.r), static_cast<uint8_t>(up.g | down.g),
                    static_cast<uint8_t>(up.b | down.b)});
        }
    }
    return g;
}

}  // namespace

QuickForecast DrawQuickForecast(ChartContext& cx, QuickTableGeometry* table) {
    Workspace& ws = cx.ws;
    ViewState& v = ws.view;
    Canvas& canvas = cx.canvas;
    const ColorScheme& colors = ws.colors;
    const int tx = ws.screen.twipsPerPixelX;
    const PatternParams params = PatternParamsOf(ws.stat);

    // The full window, without the parameter frames of the X/O and counter-clockwise charts.
    ws.menu.leftHalf = ws.menu.upperHalf = ws.menu.customSize = false;
    v.chartLeft = v.frameLeft;
    v.chartTop = v.frameTop;
    ComputeLayout(ws);
    cx.state.alt.frame1.visible = cx.state.alt.frame2.visible = false;
    SetWindowCaption(cx, 4);
    ForgetCursorSource(cx.state);

    QuickScratch scratch;
    const QuickForecast forecast = MakeQuickForecast(ws, scratch);
    const int h = forecast.horizon();
    if (h > 0) PutProjectedBars(forecast.projected, v.lastBar, ws.bars);

    canvas.Clear(colors[ColorScheme::backgroundColor]);
    canvas.Rectangle(v.frameLeft, v.frameTop, v.frameRight, v.frameBottom,
                     colors[ColorScheme::frameColor]);
    const ChartLayout& L = v.layout;
    QuickPlot plot;
    plot.left = L.plotLeft;
    plot.right = L.plotRight;
    plot.priceTop = L.priceTop;
    // No indicator panels here: the price pane takes their room.
    plot.priceBottom = v.panelCount > 0 ? std::max(L.priceBottom, L.panelsBottom) : L.priceBottom;
    plot.volumeTop = L.volumeTop;
    plot.volumeBottom = L.volumeBottom;
    const bool volumePane = v.volumePane && L.volumeBottom > L.volumeTop;

    const int last = v.lastBar;
    const int first = std::max({last - params.longWindow + 1, v.firstBar, 1});
    // The titles, values, crosshair labels and marking lines belong to the bar charts.
    Overlay& overlay = cx.state.overlay;
    for (OverlayLabel& label : overlay.label6) {
        label.text.clear();
        label.visible = false;
    }
    for (OverlayLine& line : overlay.line5) line.visible = false;
    for (std::string& value : overlay.label8) value.clear();
    for (OverlayLabel& label : overlay.label2) label.visible = false;
    overlay.label4.visible = false;
    overlay.label4.text.clear();
    for (OverlayLine& line : overlay.line4) line.visible = false;
    for (size_t r = 0; r < overlay.paneRecords.size(); ++r) overlay.paneRecords[r].bottom = -1;
    if (last < 1 || first > last) {
        if (table != nullptr) *table = {};
        return forecast;
    }
    plot.slots = last - first + 1 + h;
    const BarSeries& bars = ws.bars;
    plot.high = bars.high[first];
    plot.low = bars.low[first];
    for (int i = first; i <= last + h; ++i) {
        plot.high = std::max(plot.high, bars.high[i]);
        plot.low = std::min(plot.low, bars.low[i]);
    }
    for (int i = first; i <= last; ++i) plot.volumeMax = std::max(plot.volumeMax, bars.volume[i]);

    // Axes, the price grid and its labels.
    const Rgb axis = colors[ColorScheme::axisColor];
    const Rgb grid = colors[ColorScheme::gridColor];
    const Rgb text = colors[ColorScheme::textColor];
    canvas.Line(L.axisX, plot.priceTop, L.axisX, L.paneBottom, axis);
    canvas.Line(plot.left, plot.priceBottom, plot.right, plot.priceBottom, axis);
    for (int k = 0; k <= L.priceDivisions; ++k) {
        const float price = plot.low + (plot.high - plot.low) * static_cast<float>(k) /
                                           static_cast<float>(L.priceDivisions);
        const int y = plot.Y(price);
        if (k > 0) canvas.DottedLine(plot.left, y, plot.right, y, grid);
        const std::string label = FormatPrice(ws, price);
        canvas.Text(v.chartLeft + tx, y - canvas.TextHeight(label) / 2, label, text);
    }

    // Real candles, then the projected ones in the forecast colours.
    const Rgb up = colors[ColorScheme::upColor];
    const Rgb down = colors[ColorScheme::downColor];
    for (int i = first; i <= last; ++i)
        DrawCandle(canvas, plot, i - first, bars.open[i], bars.high[i], bars.low[i], bars.close[i],
                   up, down, colors[ColorScheme::backgroundColor], tx);
    for (int i = 1; i <= h; ++i)
        DrawCandle(canvas, plot, last - first + i, bars.open[last + i], bars.high[last + i],
                   bars.low[last + i], bars.close[last + i], colors[ColorScheme::quickBarColor1],
                   colors[ColorScheme::quickBarColor2], colors[ColorScheme::backgroundColor], tx);

    // Moving averages of the closes through the projected bars.
    const int periods[3] = {v.maPeriod1, v.maPeriod2, v.maPeriod3};
    const Rgb maColors[3] = {colors[ColorScheme::maColor1], colors[ColorScheme::maColor2],
                             colors[ColorScheme::maColor3]};
    if (v.maMode != MaMode::None) {
        FloatSeries& ma = ws.indicatorScratch.ma;
        for (int m = 0; m < 3; ++m) {
            if (periods[m] < 1) continue;
            MovingAverage(bars.close, v.firstBar, last + h, periods[m], ma);
            for (int i = first + 1; i <= last + h; ++i) {
                if (ma[i - 1] >= 1e30F || ma[i] >= 1e30F) continue;
                const int k = i - first;
                canvas.Line((plot.SlotLeft(k - 1) + plot.SlotRight(k - 1)) / 2, plot.Y(ma[i - 1]),
                            (plot.SlotLeft(k) + plot.SlotRight(k)) / 2, plot.Y(ma[i]), maColors[m]);
            }
        }
    }

    // Volume columns of the real bars.
    if (volumePane) {
        canvas.Line(plot.left, plot.volumeBottom, plot.right, plot.volumeBottom, axis);
        canvas.Line(plot.left, plot.volumeTop, plot.right, plot.volumeTop, grid);
        for (int i = first; i <= last; ++i) {
            const int k = i - first;
            canvas.FillRectangle(plot.SlotLeft(k) + tx, plot.VolumeY(bars.volume[i]),
                                 std::max(plot.SlotLeft(k) + tx, plot.SlotRight(k) - 2 * tx),
                                 plot.volumeBottom, bars.close[i] >= bars.open[i] ? up : down);
        }
        canvas.Text(v.chartLeft + tx, plot.volumeTop, FormatVolume(ws, plot.volumeMax), text);
    }

    // The last real bar.
    const int xLast = plot.SlotRight(last - first);
    canvas.DottedLine(xLast, plot.priceTop, xLast, L.paneBottom,
                      colors[ColorScheme::markLineColor]);

    // Caption line: the security, the forecast and its range.
    canvas.Text(plot.left, v.chartTop + ws.screen.twipsPerPixelY, overlay.caption,
                colors[ColorScheme::priceTitleColor]);

    overlay.paneRecords[0] = {plot.priceTop, L.paneBottom, 0.0F, 0.0F, 1, plot.left, plot.right};
    overlay.paneRecords[1] = {plot.priceTop, plot.priceBottom, plot.high, plot.low, 1, 0, 0};
    if (volumePane)
        overlay.paneRecords[2] = {plot.volumeTop, plot.volumeBottom, plot.volumeMax, 0.0F, 2, 0, 0};
    LineSlots& slots = overlay.lineSlots;
    slots.areaLeft = plot.left;
    slots.areaTop = plot.priceTop;
    slots.areaRight = plot.right;
    slots.areaBottom = L.paneBottom;

    QuickTableGeometry g;
    if (h > 0) g = DrawChangeTable(cx, plot, forecast);
    if (table != nullptr) *table = g;
    return forecast;
}

void RenderQuickForecastChart(ChartContext& cx) {
    DrawQuickForecast(cx);
}

}  // namespace wex
