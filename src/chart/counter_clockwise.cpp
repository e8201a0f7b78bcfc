// Counter-clockwise chart: the path of (average volume, average price) bar after bar; a
// segment ends above its average price in the rising colour, below it in the falling one.
#include <algorithm>
#include <string>
#include <utility>

#include "chart/alt_charts.h"
#include "chart/candle_renderer.h"
#include "chart/counter_clockwise_view.h"
#include "chart/header_view.h"
#include "chart/price_format.h"
#include "core/numeric.h"
#include "indicators/primitives.h"

namespace wex {

namespace {

// Each scale is cut into ten equal steps, which gives eleven ticks and labels counting the origin.
constexpr int kSteps = 10;

// Removes every space from a formatted volume, so that its width measures only the digits.
std::string Trimmed(std::string text) {
    std::erase(text, ' ');
    return text;
}

// A flat or inverted range counts as one unit, so a division by the span never divides by zero;
// with every average at 10, the labels run from 10.0 to 11.0 and each point sits on the bottom
// edge.
float Span(float high, float low) {
    const float span = high - low;
    return span > 0.0F ? span : 1.0F;
}

}  // namespace

CcwRenderData ComputeCounterClockwiseChart(const ViewContext& vx) {
    CcwRenderData out;
    Workspace& ws = vx.ws;
    ViewState& v = ws.view;
    const BarSeries& bars = ws.bars;
    const Canvas& measure = vx.measure;
    const ColorScheme& colors = ws.colors;
    const int tx = ws.screen.twipsPerPixelX;
    const int ty = ws.screen.twipsPerPixelY;

    const int n = SpinValue(vx.state.alt, kSpinCcwPeriod);
    const int length = SpinValue(vx.state.alt, kSpinCcwBars);
    // Example: firstBar 1, n 5, lastBar 300, 180 bars kept gives first = max(5, 121) = 121, which
    // draws the last 180 bars.
    const bool enough = v.lastBar >= n + 1 && v.firstBar >= 1;
    // The first bar with both averages, or the last L bars when there are more.
    const int first = std::max(v.firstBar + n - 1, v.lastBar - length + 1);
    const int last = v.lastBar;
    // The crosshair window is only moved when there are enough bars; otherwise it keeps its last
    // values.
    if (enough) {
        v.winFirst = first;
        v.winLast = last;
    }

    const FramePlot plot = BeginFrameChart(vx, ChartType::CounterClockwise, out.backdrop);
    SetWindowCaption(ws, vx.state.overlay, 2);
    // Without enough bars, plotted stays false, so the renderer draws only the backdrop and the
    // header.
    if (!enough || first > last) {
        out.header = EndFrameChart(vx, ChartType::CounterClockwise, plot, false, 0.0F, 0.0F);
        return out;
    }
    out.plotted = true;

    // The averages are written into the working arrays kept in state.alt, which the alternative
    // charts share, so they outlast this draw.
    FloatSeries& price = vx.state.alt.work[0];
    FloatSeries& volume = vx.state.alt.work[1];
    MovingAverage(bars.close, v.firstBar, v.lastBar, n, price);
    MovingAverage(bars.volume, v.firstBar, v.lastBar, n, volume);
    // The extremes are scanned over first..last only, so both scales fit the drawn path rather
    // than the whole loaded range.
    float pHigh = price[first];
    float pLow = pHigh;
    float vHigh = volume[first];
    float vLow = vHigh;
    for (int i = first + 1; i <= last; ++i) {
        pHigh = std::max(pHigh, price[i]);
        pLow = std::min(pLow, price[i]);
        vHigh = std::max(vHigh, volume[i]);
        vLow = std::min(vLow, volume[i]);
    }
    const float pSpan = Span(pHigh, pLow);
    const float vSpan = Span(vHigh, vLow);

    // Axes: prices up the left, volumes along the bottom, ten steps each.
    const Rgb axis = colors[ColorScheme::axisColor];
    const Rgb grid = colors[ColorScheme::gridColor];
    const Rgb text = colors[ColorScheme::textColor];
    out.axisY = {v.layout.axisX, plot.top, v.layout.axisX, plot.bottom, axis};
    out.axisX = {v.chartLeft, plot.bottom, plot.right, plot.bottom, axis};
    const int width = plot.right - plot.left;
    const int height = plot.bottom - plot.top;
    const int labelX = tx + v.chartLeft;
    const int labelY = plot.bottom + 2 * ty;
    for (int k = 0; k <= kSteps; ++k) {
        // With height 1000, k = 3 puts the tick 300 twips above the bottom; the price and volume
        // steps share k, so each grid crossing pairs matching labels.
        const int y = plot.bottom - RoundHalfEven(static_cast<double>(height) * k / kSteps);
        const int x = plot.left + RoundHalfEven(static_cast<double>(width) * k / kSteps);
        CcwStep step;
        step.priceTick = {v.layout.axisX - 3 * tx, y, v.layout.axisX, y, axis};
        step.volumeTick = {x, plot.bottom, x, plot.bottom + 3 * ty, axis};
        step.gridded = k > 0;
        step.priceGrid = {plot.left, y, plot.right, y, grid};
        step.volumeGrid = {x, plot.top, x, plot.bottom, grid};
        std::string priceLabel = FormatPrice(ws, pLow + static_cast<float>(k) * pSpan / kSteps);
        // The parameter frame covers the strip above the plot: the top label stays below it.
        const int labelTop = std::clamp(y - measure.TextHeight(priceLabel) / 2, plot.top,
                                        plot.bottom - measure.TextHeight(priceLabel));
        step.priceLabel = {labelX, labelTop, std::move(priceLabel), text};
        std::string volumeLabel =
            Trimmed(FormatVolume(ws, vLow + static_cast<float>(k) * vSpan / kSteps));
        // The label is centred on its tick, but its right edge is held one pixel short of
        // chartRight so the last label is not cut off.
        const int labelWidth = measure.TextWidth(volumeLabel);
        step.volumeLabel = {std::min(x - labelWidth / 2, v.chartRight - labelWidth - tx), labelY,
                            std::move(volumeLabel), text};
        out.steps.push_back(std::move(step));
    }

    // Example: vLow 100, vSpan 400 and an average volume of 300 give a share of 0.5, which places
    // the point halfway across the plot.
    auto xOf = [&](int i) {
        return plot.left + RoundHalfEven(static_cast<double>((volume[i] - vLow) / vSpan) * width);
    };
    auto yOf = [&](int i) {
        return plot.bottom - RoundHalfEven(static_cast<double>((price[i] - pLow) / pSpan) * height);
    };
    const Rgb up = colors[ColorScheme::upColor];
    const Rgb down = colors[ColorScheme::downColor];
    // The start marker has a radius of half a character and is drawn in the rising colour.
    out.start = {xOf(first), yOf(first), ws.screen.charWidth / 2, up};
    // Each segment runs from bar i - 1 to bar i and takes its colour from the close and the
    // average at bar i.
    for (int i = first + 1; i <= last; ++i) {
        out.path.push_back(
            {xOf(i - 1), yOf(i - 1), xOf(i), yOf(i), bars.close[i] >= price[i] ? up : down});
    }
    out.header = EndFrameChart(vx, ChartType::CounterClockwise, plot, true, pHigh, pLow);
    return out;
}

// Grid lines are skipped at step 0, where they would lie on the axes. The labels come after the
// grid so they paint over it, and the path comes last so it lies over everything.
void RenderCounterClockwiseChart(Canvas& canvas, const CcwRenderData& chart) {
    RenderFrameBackdrop(canvas, chart.backdrop);
    if (chart.plotted) {
        DrawItem(canvas, chart.axisY);
        DrawItem(canvas, chart.axisX);
        for (const CcwStep& step : chart.steps) {
            DrawItem(canvas, step.priceTick);
            DrawItem(canvas, step.volumeTick);
            if (step.gridded) {
                DrawDotted(canvas, step.priceGrid);
                DrawDotted(canvas, step.volumeGrid);
            }
            DrawItem(canvas, step.priceLabel);
            DrawItem(canvas, step.volumeLabel);
        }
        canvas.Circle(chart.start.x, chart.start.y, chart.start.radius, chart.start.color);
        DrawItems(canvas, chart.path);
    }
    RenderHeader(canvas, chart.header);
}

// Works out the chart and draws it in a single call.
void DrawCounterClockwiseChart(ChartContext& cx) {
    RenderCounterClockwiseChart(cx.canvas, ComputeCounterClockwiseChart(ViewOf(cx)));
}

}  // namespace wex
