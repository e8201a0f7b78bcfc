// X/O chart: the closes of the last L bars in boxes of p percent; each bar marks its box with
// an X while the boxes rise and an O while they fall, a turn starting the next column.
#include <algorithm>
#include <cmath>
#include <string>

#include "chart/alt_charts.h"
#include "chart/candle_renderer.h"
#include "chart/header.h"
#include "chart/param_frames.h"

namespace wex {

namespace {

constexpr int kRising = 1;
constexpr int kFalling = 2;

void Warn(Workspace& ws) {
    if (ws.ui != nullptr)
        ws.ui->ShowMessage(ws.texts.Message(41), ws.texts.Message(2), MessageKind::Warning);
}

}  // namespace

void DrawXoChart(ChartContext& cx) {
    Workspace& ws = cx.ws;
    ViewState& v = ws.view;
    const BarSeries& bars = ws.bars;
    Canvas& canvas = cx.canvas;
    const ColorScheme& colors = ws.colors;
    const int tx = ws.screen.twipsPerPixelX;
    const int ty = ws.screen.twipsPerPixelY;
    const int cw = std::max(ws.screen.charWidth, tx);
    const int ch = std::max(ws.screen.charHeight, ty);

    const int p = SpinValue(cx.state.alt, kSpinBoxPercent);
    const int length = SpinValue(cx.state.alt, kSpinXoBars);
    const int first = std::max(v.firstBar, v.lastBar - length + 1);
    const int last = v.lastBar;
    const bool loaded = v.lastBar >= 1 && first >= 1 && first <= last;
    if (loaded) {
        v.winFirst = first;
        v.winLast = last;
    }

    const FramePlot plot = BeginFrameChart(cx, 2);
    SetWindowCaption(cx, 3);
    const Rgb axis = colors[ColorScheme::axisColor];
    canvas.Line(v.layout.axisX, plot.top, v.layout.axisX, plot.bottom, axis);
    canvas.Line(v.chartLeft, plot.bottom, plot.right, plot.bottom, axis);

    const int rowHeight = ch * 3 / 2;
    const int rows = (plot.bottom - plot.top) / rowHeight;
    const int columnWidth = 2 * cw;
    const int columns = (plot.right - plot.left) / cw / 2;  // half of them are usable
    if (!loaded || rows < 1 || columns < 1) {
        EndFrameChart(cx, 2, plot, false, 0.0F, 0.0F);
        return;
    }

    float lo = bars.close[first];
    float hi = lo;
    for (int i = first + 1; i <= last; ++i) {
        lo = std::min(lo, bars.close[i]);
        hi = std::max(hi, bars.close[i]);
    }
    const float q = 1.0F + static_cast<float>(p) / 100.0F;
    auto level = [&](int k) { return lo * std::pow(q, static_cast<float>(k)); };
    const float top = level(rows);
    if (!(lo > 0.0F) || hi > top) {
        if (lo > 0.0F) Warn(ws);
        EndFrameChart(cx, 2, plot, false, 0.0F, 0.0F);
        return;
    }

    // Grid: level k at row k from the bottom.
    const Rgb grid = colors[ColorScheme::gridColor];
    const Rgb text = colors[ColorScheme::textColor];
    const int labelX = tx + v.chartLeft;
    for (int k = 1; k < rows; ++k) {
        const int y = plot.bottom - k * rowHeight;
        canvas.Line(v.layout.axisX - 3 * tx, y, v.layout.axisX, y, axis);
        canvas.DottedLine(plot.left, y, plot.right, y, grid);
        const std::string label = FormatPrice(ws, level(k));
        canvas.Text(labelX, y - canvas.TextHeight(label) / 2, label, text);
    }

    // Box and direction of every bar of the range.
    FloatSeries& box = cx.state.alt.work[0];
    FloatSeries& direction = cx.state.alt.work[1];
    const float logQ = std::log(q);
    for (int i = first; i <= last; ++i) {
        const float b = std::floor(std::log(bars.close[i] / lo) / logQ);
        box[i] = std::clamp(b, 0.0F, static_cast<float>(rows - 1));
        if (i == first)
            direction[i] = 0.0F;
        else if (box[i] > box[i - 1])
            direction[i] = kRising;
        else if (box[i] < box[i - 1])
            direction[i] = kFalling;
        else
            direction[i] = direction[i - 1];
    }
    int start = first;
    while (start <= last && direction[start] == 0.0F) ++start;
    int turns = 0;
    for (int i = start + 1; i <= last; ++i)
        if (direction[i] != direction[i - 1]) ++turns;
    if (turns >= columns) {
        Warn(ws);
        EndFrameChart(cx, 2, plot, true, top, lo);
        return;
    }

    const Rgb up = colors[ColorScheme::upColor];
    const Rgb down = colors[ColorScheme::downColor];
    const int radius = (ch + cw) / 4;
    int column = 0;
    for (int i = start; i <= last; ++i) {
        if (i > start && direction[i] != direction[i - 1]) ++column;
        const int x0 = plot.left + column * columnWidth;
        const int y1 = plot.bottom - static_cast<int>(box[i]) * rowHeight;
        const int y0 = y1 - rowHeight;
        if (direction[i] == kRising) {
            canvas.Line(x0 + tx, y0 + ty, x0 + columnWidth - tx, y1 - ty, up);
            canvas.Line(x0 + tx, y1 - ty, x0 + columnWidth - tx, y0 + ty, up);
        } else {
            canvas.Circle(x0 + columnWidth / 2, (y0 + y1) / 2, radius, down);
        }
    }
    EndFrameChart(cx, 2, plot, true, top, lo);
}

}  // namespace wex
