// X/O chart: the closes of the last L bars in boxes of p percent; each bar marks its box with
// an X while the boxes rise and an O while they fall, a turn starting the next column.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "chart/alt_charts.h"
#include "chart/candle_renderer.h"
#include "chart/header_view.h"
#include "chart/price_format.h"
#include "chart/xo_view.h"

namespace wex {

namespace {

// Direction codes are stored as floats in a work series; 0 marks a bar that has no direction yet.
constexpr int kRising = 1;
constexpr int kFalling = 2;

// The warning is shown only when a UI is attached, so a computation without one stays silent.
void Warn(Workspace& ws) {
    if (ws.ui != nullptr)
        ws.ui->ShowMessage(ws.texts.Message(41), ws.texts.Message(2), MessageKind::Warning);
}

}  // namespace

// Every exit path ends the frame through EndFrameChart, so the header is filled even when nothing
// is plotted.
XoRenderData ComputeXoChart(const ViewContext& vx) {
    XoRenderData out;
    Workspace& ws = vx.ws;
    ViewState& v = ws.view;
    const BarSeries& bars = ws.bars;
    const ColorScheme& colors = ws.colors;
    const int tx = ws.screen.twipsPerPixelX;
    const int ty = ws.screen.twipsPerPixelY;
    const int cw = std::max(ws.screen.charWidth, tx);
    const int ch = std::max(ws.screen.charHeight, ty);

    const int p = SpinValue(vx.state.alt, kSpinBoxPercent);
    const int length = SpinValue(vx.state.alt, kSpinXoBars);
    // The last `length` bars, but never before firstBar: lastBar 200 and length 50 give 151..200.
    const int first = std::max(v.firstBar, v.lastBar - length + 1);
    const int last = v.lastBar;
    const bool loaded = v.lastBar >= 1 && first >= 1 && first <= last;
    if (loaded) {
        v.winFirst = first;
        v.winLast = last;
    }

    const FramePlot plot = BeginFrameChart(vx, ChartType::Xo, out.backdrop);
    SetWindowCaption(ws, vx.state.overlay, 3);
    const Rgb axis = colors[ColorScheme::axisColor];
    out.axisY = {v.layout.axisX, plot.top, v.layout.axisX, plot.bottom, axis};
    out.axisX = {v.chartLeft, plot.bottom, plot.right, plot.bottom, axis};

    const int rowHeight = ch * 3 / 2;
    const int rows = (plot.bottom - plot.top) / rowHeight;
    const int columnWidth = 2 * cw;
    // This equals the width divided by columnWidth, because each column is two characters wide.
    const int columns = (plot.right - plot.left) / cw / 2;  // half of them are usable
    if (!loaded || rows < 1 || columns < 1) {
        out.header = EndFrameChart(vx, ChartType::Xo, plot, false, 0.0F, 0.0F);
        return out;
    }

    float lo = bars.close[first];
    float hi = lo;
    for (int i = first + 1; i <= last; ++i) {
        lo = std::min(lo, bars.close[i]);
        hi = std::max(hi, bars.close[i]);
    }
    // Levels grow geometrically as lo·q^k: p = 2 gives q = 1.02, so level 3 ≈ lo·1.0612, and top =
    // level(rows) is the highest price the grid can hold.
    const float q = 1.0F + static_cast<float>(p) / 100.0F;
    auto level = [&](int k) { return lo * std::pow(q, static_cast<float>(k)); };
    const float top = level(rows);
    // A lowest close of zero or below cannot be boxed on this scale and ends silently; a highest
    // close above top warns.
    if (!(lo > 0.0F) || hi > top) {
        if (lo > 0.0F) Warn(ws);
        out.header = EndFrameChart(vx, ChartType::Xo, plot, false, 0.0F, 0.0F);
        return out;
    }

    // Grid: level k at row k from the bottom.
    const Rgb grid = colors[ColorScheme::gridColor];
    const Rgb text = colors[ColorScheme::textColor];
    const int labelX = tx + v.chartLeft;
    // Only rows 1..rows-1 get a tick, a grid line and a label, because the bottom line is the
    // axis.
    for (int k = 1; k < rows; ++k) {
        const int y = plot.bottom - k * rowHeight;
        std::string label = FormatPrice(ws, level(k));
        const int labelY = y - vx.measure.TextHeight(label) / 2;
        out.rows.push_back(
            {{v.layout.axisX - 3 * tx, y, v.layout.axisX, y, axis},
             {{plot.left, y, plot.right, y, grid}, {labelX, labelY, std::move(label), text}}});
    }

    // Box and direction of every bar of the range.
    FloatSeries& box = vx.state.alt.work[0];
    FloatSeries& direction = vx.state.alt.work[1];
    const float logQ = std::log(q);
    for (int i = first; i <= last; ++i) {
        // The box index is floor(log(close/lo)/log q): with lo 100, q 1.02 and close 105, 2.46
        // floors to box 2. The clamp keeps rounding at the ends inside 0..rows-1.
        const float b = std::floor(std::log(bars.close[i] / lo) / logQ);
        box[i] = std::clamp(b, 0.0F, static_cast<float>(rows - 1));
        // A bar in the same box inherits its predecessor's direction, so flat stretches stay in
        // their column.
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
    // Column indices run from 0 to turns, so turns + 1 columns are needed; turns >= columns warns
    // and draws no marks, though the header still gets the scale.
    for (int i = start + 1; i <= last; ++i)
        if (direction[i] != direction[i - 1]) ++turns;
    if (turns >= columns) {
        Warn(ws);
        out.header = EndFrameChart(vx, ChartType::Xo, plot, true, top, lo);
        return out;
    }

    const Rgb up = colors[ColorScheme::upColor];
    const Rgb down = colors[ColorScheme::downColor];
    const int radius = (ch + cw) / 4;
    int column = 0;
    for (int i = start; i <= last; ++i) {
        if (i > start && direction[i] != direction[i - 1]) ++column;
        const int x0 = plot.left + column * columnWidth;
        // y1 is the bottom of the box's row and y0 is its top, one rowHeight above.
        const int y1 = plot.bottom - static_cast<int>(box[i]) * rowHeight;
        const int y0 = y1 - rowHeight;
        XoMark mark;
        if (direction[i] == kRising) {
            mark.cross = true;
            // The cross is inset one pixel from each corner of the box, with one stroke on each
            // diagonal.
            mark.stroke1 = {x0 + tx, y0 + ty, x0 + columnWidth - tx, y1 - ty, up};
            mark.stroke2 = {x0 + tx, y1 - ty, x0 + columnWidth - tx, y0 + ty, up};
        } else {
            // Bars from start on always have a nonzero direction, so this branch is only taken for
            // falling bars.
            mark.nought = {x0 + columnWidth / 2, (y0 + y1) / 2, radius, down};
        }
        out.marks.push_back(mark);
    }
    out.header = EndFrameChart(vx, ChartType::Xo, plot, true, top, lo);
    return out;
}

// Draws in layers: the backdrop, the axes, the grid rows, the marks, and the header last so it
// sits on top.
void RenderXoChart(Canvas& canvas, const XoRenderData& chart) {
    RenderFrameBackdrop(canvas, chart.backdrop);
    DrawItem(canvas, chart.axisY);
    DrawItem(canvas, chart.axisX);
    for (const XoRow& row : chart.rows) {
        DrawItem(canvas, row.tick);
        DrawItem(canvas, row.grid);
    }
    for (const XoMark& mark : chart.marks) {
        if (mark.cross) {
            DrawItem(canvas, mark.stroke1);
            DrawItem(canvas, mark.stroke2);
        } else {
            canvas.Circle(mark.nought.x, mark.nought.y, mark.nought.radius, mark.nought.color);
        }
    }
    RenderHeader(canvas, chart.header);
}

void DrawXoChart(ChartContext& cx) {
    // Computes and draws in one call; the computation also updates the window range and may warn.
    RenderXoChart(cx.canvas, ComputeXoChart(ViewOf(cx)));
}

}  // namespace wex
