// Counter-clockwise chart: the path of (average volume, average price) bar after bar; a
// segment ends above its average price in the rising colour, below it in the falling one.
#include <algorithm>
#include <string>

#include "chart/alt_charts.h"
#include "chart/candle_renderer.h"
#include "chart/header.h"
#include "chart/param_frames.h"
#include "core/numeric.h"
#include "indicators/primitives.h"

namespace wex {

namespace {

constexpr int kSteps = 10;

std::string Trimmed(std::string text) {
    std::erase(text, ' ');
    return text;
}

float Span(float high, float low) {
    const float span = high - low;
    return span > 0.0F ? span : 1.0F;
}

}  // namespace

void DrawCounterClockwiseChart(ChartContext& cx) {
    Workspace& ws = cx.ws;
    ViewState& v = ws.view;
    const BarSeries& bars = ws.bars;
    Canvas& canvas = cx.canvas;
    const ColorScheme& colors = ws.colors;
    const int tx = ws.screen.twipsPerPixelX;
    const int ty = ws.screen.twipsPerPixelY;

    const int n = SpinValue(cx.state.alt, kSpinCcwPeriod);
    const int length = SpinValue(cx.state.alt, kSpinCcwBars);
    const bool enough = v.lastBar >= n + 1 && v.firstBar >= 1;
    // The first bar with both averages, or the last L bars when there are more.
    const int first = std::max(v.firstBar + n - 1, v.lastBar - length + 1);
    const int last = v.lastBar;
    if (enough) {
        v.winFirst = first;
        v.winLast = last;
    }

    const FramePlot plot = BeginFrameChart(cx, 1);
    SetWindowCaption(cx, 2);
    if (!enough || first > last) {
        EndFrameChart(cx, 1, plot, false, 0.0F, 0.0F);
        return;
    }

    FloatSeries& price = cx.state.alt.work[0];
    FloatSeries& volume = cx.state.alt.work[1];
    MovingAverage(bars.close, v.firstBar, v.lastBar, n, price);
    MovingAverage(bars.volume, v.firstBar, v.lastBar, n, volume);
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
    canvas.Line(v.layout.axisX, plot.top, v.layout.axisX, plot.bottom, axis);
    canvas.Line(v.chartLeft, plot.bottom, plot.right, plot.bottom, axis);
    const int width = plot.right - plot.left;
    const int height = plot.bottom - plot.top;
    const int labelX = tx + v.chartLeft;
    const int labelY = plot.bottom + 2 * ty;
    for (int k = 0; k <= kSteps; ++k) {
        const int y = plot.bottom - RoundHalfEven(static_cast<double>(height) * k / kSteps);
        const int x = plot.left + RoundHalfEven(static_cast<double>(width) * k / kSteps);
        canvas.Line(v.layout.axisX - 3 * tx, y, v.layout.axisX, y, axis);
        canvas.Line(x, plot.bottom, x, plot.bottom + 3 * ty, axis);
        if (k > 0) {
            canvas.DottedLine(plot.left, y, plot.right, y, grid);
            canvas.DottedLine(x, plot.top, x, plot.bottom, grid);
        }
        const std::string priceLabel =
            FormatPrice(ws, pLow + static_cast<float>(k) * pSpan / kSteps);
        // The parameter frame covers the strip above the plot: the top label stays below it.
        const int labelTop = std::clamp(y - canvas.TextHeight(priceLabel) / 2, plot.top,
                                        plot.bottom - canvas.TextHeight(priceLabel));
        canvas.Text(labelX, labelTop, priceLabel, text);
        const std::string volumeLabel =
            Trimmed(FormatVolume(ws, vLow + static_cast<float>(k) * vSpan / kSteps));
        const int labelWidth = canvas.TextWidth(volumeLabel);
        canvas.Text(std::min(x - labelWidth / 2, v.chartRight - labelWidth - tx), labelY,
                    volumeLabel, text);
    }

    auto xOf = [&](int i) {
        return plot.left + RoundHalfEven(static_cast<double>((volume[i] - vLow) / vSpan) * width);
    };
    auto yOf = [&](int i) {
        return plot.bottom - RoundHalfEven(static_cast<double>((price[i] - pLow) / pSpan) * height);
    };
    const Rgb up = colors[ColorScheme::upColor];
    const Rgb down = colors[ColorScheme::downColor];
    canvas.Circle(xOf(first), yOf(first), ws.screen.charWidth / 2, up);
    for (int i = first + 1; i <= last; ++i) {
        canvas.Line(xOf(i - 1), yOf(i - 1), xOf(i), yOf(i), bars.close[i] >= price[i] ? up : down);
    }
    EndFrameChart(cx, 1, plot, true, pHigh, pLow);
}

}  // namespace wex
