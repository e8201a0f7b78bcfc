/*
 * Works the quick forecast chart out as render data and then draws it. ComputeQuickForecastChart
 * resets the view to the full window and runs the forecast. It maps the last real bars and the
 * projected bars onto equal slots of one price pane, and records every candle, grid step, average
 * segment, volume column and the change table as items. It also clears the bar charts' overlay
 * labels and lines, and fills the overlay's pane records and line area. RenderQuickForecastChart
 * only paints the stored items in a fixed order, so everything it draws must already be in the
 * render data.
 */
#include "forecast/quick_forecast_chart.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "chart/cursor_view.h"
#include "chart/header_view.h"
#include "chart/layout.h"
#include "chart/price_format.h"
#include "core/numeric.h"
#include "indicators/primitives.h"

namespace wex {

namespace {

// Maps the fixed range of the chart: slot k (0-based) of `slots`, prices to the price pane.
struct QuickPlot {
    // `slots` starts at 1, so the slot edges never divide by zero before the real count is set.
    int left = 0, right = 0, slots = 1;
    int priceTop = 0, priceBottom = 0;
    float high = 0.0F, low = 0.0F;
    int volumeTop = 0, volumeBottom = 0;
    float volumeMax = 0.0F;

    // Each slot edge is computed from its own index with integer division, so neighbouring slots
    // share their edges and leave no gaps. With left 0, right 1000 and 3 slots, slot 1 spans
    // 333..666.
    int SlotLeft(int k) const { return left + (right - left) * k / slots; }
    int SlotRight(int k) const { return left + (right - left) * (k + 1) / slots; }
    // Maps low..high linearly onto priceBottom..priceTop, so a higher price gets a smaller y. A
    // flat range uses a span of 1 instead of dividing by zero. Example: low 10, high 20 and a pane
    // from 100 to 300 put price 15 at 300 - 100 = 200.
    int Y(float price) const {
        const float span = high > low ? high - low : 1.0F;
        return priceBottom -
               RoundHalfEven(static_cast<double>((price - low) / span) * (priceBottom - priceTop));
    }
    // With no volume at all, every column collapses onto the baseline.
    int VolumeY(float volume) const {
        if (volumeMax <= 0.0F) return volumeBottom;
        return volumeBottom -
               RoundHalfEven(static_cast<double>(volume / volumeMax) * (volumeBottom - volumeTop));
    }
};

// One candle in slot k: the shadow, then the body, hollow (filled with the background, outlined)
// when it rises.
QuickCandle CandleAt(const QuickPlot& plot, int k, float open, float high, float low, float close,
                     Rgb rising, Rgb falling, Rgb hollow, int tx) {
    // The body is inset one pixel from the slot's left edge and two from its right. x2 is kept at
    // or right of x1, so a very narrow slot still gets a body.
    const int x1 = plot.SlotLeft(k) + tx;
    const int x2 = std::max(x1, plot.SlotRight(k) - 2 * tx);
    const int xc = (x1 + x2) / 2;
    // A bar whose close equals its open counts as rising, so it is drawn hollow.
    const Rgb color = close >= open ? rising : falling;
    // Y inverts prices, so the larger of open and close gives the body's top.
    const int top = plot.Y(std::max(open, close));
    const int bottom = plot.Y(std::min(open, close));
    QuickCandle candle;
    candle.shadow = {xc, plot.Y(high), xc, plot.Y(low), color};
    candle.outlined = close >= open;
    // A rising body is filled with the background and then outlined in its colour; a falling body
    // is filled in its colour and never outlined.
    candle.body = {x1, top, x2, bottom, candle.outlined ? hollow : color, true};
    candle.outline = {x1, top, x2, bottom, color, false};
    return candle;
}

// The daily-change table: a header row of bucket labels (the occurrence count before them),
// then one row per remaining day with its counts and a circle for the day's leaning.
QuickTableData ChangeTableOf(const Workspace& ws, const Canvas& measure, const QuickPlot& plot,
                             const QuickForecast& forecast) {
    const ColorScheme& colors = ws.colors;
    const int tx = ws.screen.twipsPerPixelX;
    // Every bucket cell takes the width of "-4%" plus a margin.
    const int cellWidth = measure.TextWidth("-4%") + 6 * tx;
    const int lineHeight = measure.TextHeight("0") + 2 * ws.screen.twipsPerPixelY;
    const PatternRecord& r = forecast.match.record;
    const int o = forecast.match.offset;
    // A record matched at offset o has already had o of its days happen, so only the remaining
    // days get rows. With 5 change days and o = 2, the table has 3 rows, which read the record's
    // days 3..5.
    const int rows = kChangeDays - o;
    // Field 1 is the occurrence count shown in the header's first cell. A value outside 0..64 is
    // shown as "0".
    const float occurrences = r.Field(1);
    const std::string count = occurrences >= 0.0F && occurrences <= 64.0F
                                  ? std::to_string(RoundHalfEven(occurrences))
                                  : std::string("0");
    // The first column is as wide as the widest of the count and the day labels, plus two digits
    // of slack.
    int firstWidth = measure.TextWidth(count);
    for (int d = 1; d <= rows; ++d)
        firstWidth = std::max(
            firstWidth,
            measure.TextWidth(ws.texts.Message(45) + std::to_string(d) + ws.texts.Message(46)));
    firstWidth += measure.TextWidth("00");

    QuickTableData t;
    QuickTableGeometry& g = t.geometry;
    g.rows = rows;
    g.left = plot.left + 4 * tx;
    g.top = plot.priceTop + lineHeight / 2;
    // The right edge leaves room for the first column, the bucket cells, one line height for the
    // leaning circle, and a margin.
    g.right = g.left + firstWidth + kChangeBuckets * cellWidth + lineHeight + 4 * tx;
    // The table is one header line plus one line per day row, plus a quarter-line margin.
    g.bottom = g.top + (rows + 1) * lineHeight + lineHeight / 4;
    t.back = {g.left, g.top, g.right, g.bottom, colors[ColorScheme::backgroundColor], true};
    t.frame = {g.left, g.top, g.right, g.bottom, colors[ColorScheme::frameColor], false};

    const Rgb text = colors[ColorScheme::textColor];
    const Rgb highlight = colors[ColorScheme::labelColor];
    const int x0 = g.left + 3 * tx;
    int y = g.top + lineHeight / 8;
    t.headerBack = {g.left + tx,        g.top + ws.screen.twipsPerPixelY,    g.right - tx,
                    g.top + lineHeight, colors[ColorScheme::labelBackColor], true};
    t.header.push_back({x0, y, count, highlight});
    for (int b = 0; b < kChangeBuckets; ++b)
        t.header.push_back({g.left + firstWidth + b * cellWidth, y, BucketLabel(b), highlight});
    const Rgb up = colors[ColorScheme::upColor];
    const Rgb down = colors[ColorScheme::downColor];
    for (int d = 1; d <= rows; ++d) {
        y += lineHeight;
        QuickTableRow row;
        row.texts.push_back(
            {x0, y, ws.texts.Message(45) + std::to_string(d) + ws.texts.Message(46), text});
        int leaning = 0;
        for (int b = 0; b < kChangeBuckets; ++b) {
            // Table row d reads record day d + o, which skips the days already behind the last
            // real bar.
            const int n = ChangeCount(r, d + o, b);
            // The leaning weights each count by its bucket's offset, b - 4, which runs from -4 to
            // +5. Example: 3 counts in bucket 2 and 1 count in bucket 7 give 3·(-2) + 1·3 = -3, so
            // the circle gets the falling colour.
            leaning += n * (b - 4);
            row.texts.push_back({g.left + firstWidth + b * cellWidth, y, std::to_string(n), text});
        }
        row.leaning.radius = lineHeight / 3;
        row.leaning.x = g.left + firstWidth + kChangeBuckets * cellWidth + lineHeight / 2;
        row.leaning.y = y + lineHeight / 2 - ws.screen.twipsPerPixelY;
        // A leaning of zero draws only an outline, in the bitwise OR of the rising and falling
        // colours.
        row.filled = leaning != 0;
        row.leaning.color = leaning < 0   ? down
                            : leaning > 0 ? up
                                          : Rgb{static_cast<uint8_t>(up.r | down.r),
                                                static_cast<uint8_t>(up.g | down.g),
                                                static_cast<uint8_t>(up.b | down.b)};
        t.rows.push_back(std::move(row));
    }
    return t;
}

}  // namespace

QuickForecastRenderData ComputeQuickForecastChart(const ViewContext& vx) {
    QuickForecastRenderData out;
    Workspace& ws = vx.ws;
    ViewState& v = ws.view;
    const Canvas& measure = vx.measure;
    const ColorScheme& colors = ws.colors;
    const int tx = ws.screen.twipsPerPixelX;
    const PatternParams params = PatternParamsOf(ws.stat);

    // The full window, without the parameter frames of the X/O and counter-clockwise charts.
    ws.menu.leftHalf = ws.menu.upperHalf = ws.menu.customSize = false;
    v.chartLeft = v.frameLeft;
    v.chartTop = v.frameTop;
    ComputeLayout(ws);
    vx.state.alt.frame1.visible = vx.state.alt.frame2.visible = false;
    // The fourth argument selects the caption written into the overlay; `out.caption` later copies
    // overlay.caption, so this call has to come first.
    SetWindowCaption(ws, vx.state.overlay, 4);
    ForgetCursorSource(vx.state);

    // The scratch is local, so each computation of the chart recodes the bars and reads the
    // forecast database again.
    QuickScratch scratch;
    out.forecast = MakeQuickForecast(ws, scratch);
    const ProjectedBars& projected = out.forecast.projected;
    const int last = v.lastBar;
    // The projected bars follow the last real one in the slots a series has.
    const int h = std::clamp(out.forecast.horizon(), 0, std::max(BarSeries::kLastSlot - last, 0));

    out.background = colors[ColorScheme::backgroundColor];
    out.frame = {
        v.frameLeft, v.frameTop, v.frameRight, v.frameBottom, colors[ColorScheme::frameColor],
        false};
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

    // At most longWindow real bars are shown, never starting before the view's first bar or bar 1.
    // Example: last 500, longWindow 60 and firstBar 1 give first = 441.
    const int first = std::max({last - params.longWindow + 1, v.firstBar, 1});
    // The titles, values, crosshair labels and marking lines belong to the bar charts.
    Overlay& overlay = vx.state.overlay;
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
    // Every pane record's bottom is set to -1 before records 0..2 are written below, so records
    // left over from a bar chart do not remain in use.
    for (size_t r = 0; r < overlay.paneRecords.size(); ++r) overlay.paneRecords[r].bottom = -1;
    // At this point the overlay is already cleared; only the frame is drawn.
    if (last < 1 || first > last) return out;
    out.plotted = true;

    // Bar i of the chart: a real one up to last, a projected one after it.
    const BarSeries& bars = ws.bars;
    // The projected arrays are indexed 1..count, so bar last + 1 reads step 1.
    auto pick = [&](const FloatSeries& real, const auto& step, int i) {
        return i <= last ? real[i] : step[static_cast<size_t>(i - last)];
    };
    plot.slots = last - first + 1 + h;
    // The price range covers both the real and the projected bars, so the projected candles stay
    // inside the pane. The volume maximum looks at the real bars only.
    plot.high = bars.high[first];
    plot.low = bars.low[first];
    for (int i = first; i <= last + h; ++i) {
        plot.high = std::max(plot.high, pick(bars.high, projected.high, i));
        plot.low = std::min(plot.low, pick(bars.low, projected.low, i));
    }
    for (int i = first; i <= last; ++i) plot.volumeMax = std::max(plot.volumeMax, bars.volume[i]);

    // Axes, the price grid and its labels.
    const Rgb axis = colors[ColorScheme::axisColor];
    const Rgb grid = colors[ColorScheme::gridColor];
    const Rgb text = colors[ColorScheme::textColor];
    out.axis = {L.axisX, plot.priceTop, L.axisX, L.paneBottom, axis};
    out.priceBase = {plot.left, plot.priceBottom, plot.right, plot.priceBottom, axis};
    // Draws L.priceDivisions + 1 evenly spaced prices from low to high. The first one, at k = 0,
    // sits on the base line and gets a label but no grid line.
    for (int k = 0; k <= L.priceDivisions; ++k) {
        const float price = plot.low + (plot.high - plot.low) * static_cast<float>(k) /
                                           static_cast<float>(L.priceDivisions);
        const int y = plot.Y(price);
        QuickScaleStep step;
        step.gridded = k > 0;
        step.grid = {plot.left, y, plot.right, y, grid};
        std::string label = FormatPrice(ws, price);
        // Each label is centred vertically on its grid line.
        const int labelTop = y - measure.TextHeight(label) / 2;
        step.label = {v.chartLeft + tx, labelTop, std::move(label), text};
        out.scale.push_back(std::move(step));
    }

    // Real candles, then the projected ones in the forecast colours.
    const Rgb up = colors[ColorScheme::upColor];
    const Rgb down = colors[ColorScheme::downColor];
    out.candles.reserve(static_cast<size_t>(last - first + 1 + h));
    for (int i = first; i <= last; ++i)
        out.candles.push_back(CandleAt(plot, i - first, bars.open[i], bars.high[i], bars.low[i],
                                       bars.close[i], up, down, out.background, tx));
    // Projected bar i takes slot last - first + i, directly after the last real candle, and uses
    // the two forecast colours.
    for (int i = 1; i <= h; ++i) {
        const auto k = static_cast<size_t>(i);
        out.candles.push_back(CandleAt(plot, last - first + i, projected.open[k], projected.high[k],
                                       projected.low[k], projected.close[k],
                                       colors[ColorScheme::quickBarColor1],
                                       colors[ColorScheme::quickBarColor2], out.background, tx));
    }

    // Moving averages of the closes through the projected bars.
    const int periods[3] = {v.maPeriod1, v.maPeriod2, v.maPeriod3};
    const Rgb maColors[3] = {colors[ColorScheme::maColor1], colors[ColorScheme::maColor2],
                             colors[ColorScheme::maColor3]};
    if (v.maMode != MaMode::None) {
        // The average runs over a copy of the closes with the projected closes written in after
        // `last`. This lets the lines continue through the forecast while `ws.bars` stays as
        // loaded.
        const auto closes = std::make_unique<FloatSeries>(bars.close);
        for (int i = 1; i <= h; ++i) (*closes)[last + i] = projected.close[static_cast<size_t>(i)];
        const auto average = std::make_unique<FloatSeries>();
        FloatSeries& ma = *average;
        for (int m = 0; m < 3; ++m) {
            // A period below 1 switches that average off.
            if (periods[m] < 1) continue;
            // The average starts at the view's first bar rather than at `first`, so its values at
            // `first` already include the earlier bars.
            MovingAverage(*closes, v.firstBar, last + h, periods[m], ma);
            // Each segment joins the slot centres of bars i - 1 and i. A value of 1e30 or more at
            // either end skips that segment.
            for (int i = first + 1; i <= last + h; ++i) {
                if (ma[i - 1] >= 1e30F || ma[i] >= 1e30F) continue;
                const int k = i - first;
                out.averages.push_back(
                    {(plot.SlotLeft(k - 1) + plot.SlotRight(k - 1)) / 2, plot.Y(ma[i - 1]),
                     (plot.SlotLeft(k) + plot.SlotRight(k)) / 2, plot.Y(ma[i]), maColors[m]});
            }
        }
    }

    // Volume columns of the real bars.
    if (volumePane) {
        out.volumeShown = true;
        out.volumeBase = {plot.left, plot.volumeBottom, plot.right, plot.volumeBottom, axis};
        out.volumeTop = {plot.left, plot.volumeTop, plot.right, plot.volumeTop, grid};
        for (int i = first; i <= last; ++i) {
            const int k = i - first;
            // The columns use the same insets as the candle bodies. They are coloured by whether
            // the bar closed at or above its open.
            out.volumeColumns.push_back(
                {plot.SlotLeft(k) + tx, plot.VolumeY(bars.volume[i]),
                 std::max(plot.SlotLeft(k) + tx, plot.SlotRight(k) - 2 * tx), plot.volumeBottom,
                 bars.close[i] >= bars.open[i] ? up : down, true});
        }
        // The volume label shows the pane's top value, the largest real volume.
        out.volumeLabel = {v.chartLeft + tx, plot.volumeTop, FormatVolume(ws, plot.volumeMax),
                           text};
    }

    // The last real bar.
    const int xLast = plot.SlotRight(last - first);
    out.lastBarLine = {xLast, plot.priceTop, xLast, L.paneBottom,
                       colors[ColorScheme::markLineColor]};

    // Caption line: the security, the forecast and its range.
    out.caption = {plot.left, v.chartTop + ws.screen.twipsPerPixelY, overlay.caption,
                   colors[ColorScheme::priceTitleColor]};

    // Record 0 spans the whole drawing area, record 1 the price pane with its high and low, and
    // record 2 the volume pane when it is shown.
    overlay.paneRecords[0] = {plot.priceTop, L.paneBottom, 0.0F, 0.0F, 1, plot.left, plot.right};
    overlay.paneRecords[1] = {plot.priceTop, plot.priceBottom, plot.high, plot.low, 1, 0, 0};
    if (volumePane)
        overlay.paneRecords[2] = {plot.volumeTop, plot.volumeBottom, plot.volumeMax, 0.0F, 2, 0, 0};
    LineSlots& slots = overlay.lineSlots;
    slots.areaLeft = plot.left;
    slots.areaTop = plot.priceTop;
    slots.areaRight = plot.right;
    slots.areaBottom = L.paneBottom;

    // The table appears only with projected bars; h > 0 implies that a record was found.
    if (h > 0) {
        out.tableShown = true;
        out.table = ChangeTableOf(ws, measure, plot, out.forecast);
    }
    return out;
}

// The order matters: a shadow is drawn before its body so the body covers it, and the outline
// comes after the hollow fill. When nothing is plotted, only the background and the frame are
// painted.
void RenderQuickForecastChart(Canvas& canvas, const QuickForecastRenderData& chart) {
    canvas.Clear(chart.background);
    DrawItem(canvas, chart.frame);
    if (!chart.plotted) return;
    DrawItem(canvas, chart.axis);
    DrawItem(canvas, chart.priceBase);
    for (const QuickScaleStep& step : chart.scale) {
        if (step.gridded) DrawDotted(canvas, step.grid);
        DrawItem(canvas, step.label);
    }
    for (const QuickCandle& candle : chart.candles) {
        DrawItem(canvas, candle.shadow);
        DrawItem(canvas, candle.body);
        if (candle.outlined) DrawItem(canvas, candle.outline);
    }
    DrawItems(canvas, chart.averages);
    if (chart.volumeShown) {
        DrawItem(canvas, chart.volumeBase);
        DrawItem(canvas, chart.volumeTop);
        DrawItems(canvas, chart.volumeColumns);
        DrawItem(canvas, chart.volumeLabel);
    }
    DrawDotted(canvas, chart.lastBarLine);
    DrawItem(canvas, chart.caption);
    if (!chart.tableShown) return;
    const QuickTableData& table = chart.table;
    DrawItem(canvas, table.back);
    DrawItem(canvas, table.frame);
    DrawItem(canvas, table.headerBack);
    DrawItems(canvas, table.header);
    for (const QuickTableRow& row : table.rows) {
        DrawItems(canvas, row.texts);
        const CircleItem& c = row.leaning;
        if (row.filled)
            canvas.FillCircle(c.x, c.y, c.radius, c.color);
        else
            canvas.Circle(c.x, c.y, c.radius, c.color);
    }
}

// Lays the chart out and paints it in one step, discarding the render data afterwards.
void DrawQuickForecastChart(ChartContext& cx) {
    RenderQuickForecastChart(cx.canvas, ComputeQuickForecastChart(ViewOf(cx)));
}

}  // namespace wex
