// Bar slots, the value-to-height mapping and the drawing helpers every chart shares.
#include <algorithm>
#include <cmath>

#include "chart/candle_renderer.h"
#include "chart/chart_mapping.h"
#include "core/numeric.h"

namespace wex {

namespace {

constexpr float kNeverDrawn = 1e30F;

BarMapping Mapping(const ChartContext& cx, int slotWidth) {
    const ViewState& v = cx.ws.view;
    return {v.layout.plotLeft, v.firstVisible, slotWidth, cx.state.draw.bodyGap};
}

int CentreOf(const ChartContext& cx, int slotWidth, int bar) {
    return Mapping(cx, slotWidth).Centre(bar);
}

}  // namespace

int SlotLeft(const ChartContext& cx, int bar) {
    return Mapping(cx, cx.state.draw.slotWidth).Left(bar);
}

int SlotRight(const ChartContext& cx, int bar) {
    return Mapping(cx, cx.state.draw.slotWidth).Right(bar);
}

int SlotCentre(const ChartContext& cx, int bar) {
    return CentreOf(cx, cx.state.draw.slotWidth, bar);
}

void DrawBar(ChartContext& cx, int xL, int xR, int yClose, int yOpen, int yHigh, int yLow) {
    Canvas& canvas = cx.canvas;
    const ColorScheme& colors = cx.ws.colors;
    const int xM = (xL + xR) / 2;
    if (yOpen < yClose) {
        // Falling: a filled body over the whole shadow.
        const Rgb down = colors[ColorScheme::downColor];
        canvas.Line(xM, yHigh, xM, yLow, down);
        canvas.FillRectangle(xL, yClose, xR, yOpen, down);
    } else {
        // Rising or unchanged: a hollow body, the shadows stop at it.
        const Rgb up = colors[ColorScheme::upColor];
        canvas.Rectangle(xL, yClose, xR, yOpen, up);
        canvas.Line(xM, yHigh, xM, yClose, up);
        canvas.Line(xM, yOpen, xM, yLow, up);
    }
}

void DrawSeriesLine(ChartContext& cx, int top, int bottom, int slotWidth, int first, int last,
                    const FloatSeries& series, float high, float low, Rgb color) {
    if (std::fabs(high - low) <= 0.0001F || bottom - top < 1) return;
    first = std::max(first, static_cast<int>(BarSeries::kFirstSlot));
    last = std::min(last, static_cast<int>(BarSeries::kLastSlot));
    for (int i = first; i < last; ++i) {
        const float a = series[i];
        const float b = series[i + 1];
        if (!(a < kNeverDrawn) || !(b < kNeverDrawn)) continue;
        cx.canvas.Line(CentreOf(cx, slotWidth, i), ValueY(a, top, bottom, high, low),
                       CentreOf(cx, slotWidth, i + 1), ValueY(b, top, bottom, high, low), color);
    }
}

void DrawMaLine(ChartContext& cx, int top, int bottom, int slotWidth, int first, int last,
                int column, float high, float low, Rgb color) {
    if (column < 0 || column >= static_cast<int>(cx.state.maTable.column.size())) return;
    if (std::fabs(high - low) <= 0.0001F || bottom - top < 1) return;
    const FloatSeries& series = cx.state.maTable.column[static_cast<size_t>(column)];
    first = std::max(first, static_cast<int>(BarSeries::kFirstSlot));
    last = std::min(last, static_cast<int>(BarSeries::kLastSlot));
    auto inside = [&](float v) { return v >= low && v <= high; };
    for (int i = first; i < last; ++i) {
        const float a = series[i];
        const float b = series[i + 1];
        if (!inside(a) || !inside(b)) continue;
        cx.canvas.Line(CentreOf(cx, slotWidth, i), ExactY(a, top, bottom, high, low),
                       CentreOf(cx, slotWidth, i + 1), ExactY(b, top, bottom, high, low), color);
    }
}

void DrawVolumeColumn(ChartContext& cx, int xL, int xR, float open, float close, int yTop,
                      int yBottom) {
    const ColorScheme& colors = cx.ws.colors;
    if (close >= open)
        cx.canvas.Rectangle(xL, yTop, xR, yBottom, colors[ColorScheme::upColor]);
    else
        cx.canvas.FillRectangle(xL, yTop, xR, yBottom, colors[ColorScheme::downColor]);
}

}  // namespace wex
