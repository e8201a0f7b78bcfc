// The crosshair and the lines the user draws with the mouse.
#include "chart/crosshair.h"

#include <algorithm>
#include <string>

#include "chart/candle_renderer.h"
#include "chart/chart_mapping.h"
#include "chart/header.h"
#include "chart/header_view.h"
#include "chart/price_format.h"
#include "core/numeric.h"

namespace wex {

namespace {

constexpr int kRightButton = 2;
constexpr int kInDrawing = 2;
constexpr int kFinished = 1;

// Sets the crosshair lines from crosshairOn and makes both labels opaque. Which labels show
// depends on the chart type, and types not named here keep their previous label visibility.
void SetCrosshairVisibility(const Workspace& ws, Overlay& overlay) {
    const bool on = ws.viewSettings.crosshairOn;
    const ChartType type = ws.view.chartType;

    for (auto& line : overlay.line4) line.visible = on;
    for (auto& label : overlay.label2) label.opaque = true;

    OverlayLabel& value = overlay.label2[0];
    OverlayLabel& date = overlay.label2[1];
    if (!on) {
        // The date and distance labels keep following the cursor bar.
        value.visible = false;
    } else if (IsBarChart(type)) {
        value.visible = date.visible = overlay.label4.visible = true;
    } else if (type == ChartType::QuickForecast) {
        value.visible = true;
    } else if (type == ChartType::CounterClockwise) {
        value.visible = overlay.label4.visible = true;
        date.visible = false;
    }
    // Applied after the branches above, so the X/O chart never shows the value label, even with
    // the crosshair on.
    if (type == ChartType::Xo) value.visible = false;
}

}  // namespace

// Frees every slot by setting it to state 0, so the next MouseDown starts again from slot 0.
// inWork is not reset here.
void ClearOverlayLines(ChartContext& cx) {
    for (auto& line : cx.state.overlay.line1) line.visible = false;
    cx.state.overlay.lineSlots.state.fill(0);
}

// When a cursor source is kept, dates are read from its series. The header is redrawn only when
// PlaceCrosshair reports a bar chart.
void UpdateCrosshair(ChartContext& cx, int x, int y, bool fromKeyboard) {
    const CursorSource& source = cx.state.cursorSource;
    const BarSeries& bars = source.kept ? source.series->bars : cx.ws.bars;
    if (PlaceCrosshair(ViewOf(cx), bars, x, y, fromKeyboard)) UpdateHeader(cx);
}

// Returns an empty header for charts that are not bar charts.
HeaderRenderData ComputeCrosshair(const ViewContext& vx, int x, int y, bool fromKeyboard) {
    if (!PlaceCrosshair(vx, vx.ws.bars, x, y, fromKeyboard)) return {};
    return ComputeHeader(vx);
}

bool PlaceCrosshair(const ViewContext& vx, const BarSeries& bars, int x, int y, bool fromKeyboard) {
    Workspace& ws = vx.ws;
    ViewState& view = ws.view;
    Overlay& overlay = vx.state.overlay;
    const PaneRecord& extent = overlay.paneRecords[0];
    const int px = ws.screen.twipsPerPixelX;

    // An x of -1 resets the crosshair: visibility is applied again and the cross is parked at the
    // top-right corner of pane record 0.
    if (x == -1) {
        SetCrosshairVisibility(ws, overlay);
        x = extent.right;
        y = extent.top;
        overlay.label4.top = y;
    }
    const BarMapping slots = MapBars(view, px);
    // From the keyboard, x comes from the cursor bar's body and y keeps its last value, so only
    // the vertical line moves.
    if (fromKeyboard) {
        x = slots.CursorX(view.cursorBar);
        y = overlay.crossY;
    }

    // A bottom of -1 means no extent has been recorded, and in that case the position is left
    // unclamped.
    if (extent.bottom != -1) {
        if (y <= extent.top) y = extent.top;
        if (y >= extent.bottom) y = extent.bottom;
        if (x < extent.left) x = extent.left;
        if (x > extent.right) x = extent.right;
    }
    overlay.crossX = x;
    overlay.crossY = y;

    overlay.line4[0].y1 = overlay.line4[0].y2 = y;
    overlay.line4[1].x1 = overlay.line4[1].x2 = x;

    OverlayLabel& value = overlay.label2[0];
    // This default text stays when y lies in no pane. The first pane from record 1 whose
    // top..bottom holds y wins; kind 1 formats the value as a price and any other kind as a
    // volume.
    value.text = "      " + ws.texts.Message(51);
    for (size_t r = 1; r < overlay.paneRecords.size(); ++r) {
        const PaneRecord& pane = overlay.paneRecords[r];
        if (pane.bottom == -1 || y < pane.top || y > pane.bottom) continue;
        // Example: top 100, bottom 300, high 50, low 10 and y 150 read 50 - 0.25 * 40 = 40.
        const float v = ValueAtY(y, pane.top, pane.bottom, pane.high, pane.low);
        value.text = pane.kind == 1 ? FormatPrice(ws, v) : FormatVolume(ws, v);
        break;
    }
    value.left = view.chartLeft + px;
    value.top = y - vx.measure.TextHeight(value.text) / 2;
    // Above the counter-clockwise plot lies its parameter frame, which would hide the label.
    if (view.chartType == ChartType::CounterClockwise) value.top = std::max(value.top, extent.top);

    if (!IsBarChart(view.chartType)) return false;

    // Example: plotLeft 0, slot 120 and firstVisible 50 put x 250 on bar 52. A bar outside the
    // visible range falls back to lastVisible.
    view.cursorBar = slots.BarAt(x);
    if (view.cursorBar < view.firstVisible || view.cursorBar > view.lastVisible)
        view.cursorBar = view.lastVisible;

    OverlayLabel& distance = overlay.label4;
    // Counts bars from the last bar, so cursor bar 52 with lastBar 60 reads -8. The label ends two
    // pixels left of the vertical line.
    distance.text = std::to_string(view.cursorBar - view.lastBar);
    distance.left = x - 2 * px - vx.measure.TextWidth(distance.text);
    OverlayLabel& date = overlay.label2[1];
    const int bar = view.cursorBar;
    // A bar outside the series' slots shows date 0. The label's right edge sits one pixel right of
    // x, on the pane bottom.
    date.text = std::to_string(
        bar >= BarSeries::kFirstSlot && bar <= BarSeries::kLastSlot ? bars.date[bar] : 0);
    date.left = x + px - vx.measure.TextWidth(date.text);
    date.top = view.layout.paneBottom;
    return true;
}

void MouseMove(ChartContext& cx, int buttons, int x, int y) {
    // Only button state 0 or 1 moves the crosshair. A user line is dragged only while its slot is
    // still in drawing state.
    if (buttons != 0 && buttons != 1) return;
    UpdateCrosshair(cx, x, y, false);
    const LineSlots& slots = cx.state.overlay.lineSlots;
    if (slots.inWork >= 0 && slots.state[static_cast<size_t>(slots.inWork)] == kInDrawing)
        DragUserLine(cx, x, y);
}

void MouseDown(ChartContext& cx, int button, int x, int y) {
    LineSlots& slots = cx.state.overlay.lineSlots;
    if (button == kRightButton) return;
    // The press must lie strictly inside the area. It takes the first free slot, and when no slot
    // is free, inWork keeps its old value.
    if (!(x > slots.areaLeft && x < slots.areaRight && y > slots.areaTop && y < slots.areaBottom))
        return;
    for (size_t i = 0; i < slots.state.size(); ++i) {
        if (slots.state[i] == 0) {
            slots.state[i] = kInDrawing;
            slots.inWork = static_cast<int>(i);
            break;
        }
    }
    slots.startX = x;
    slots.startY = y;
}

void MouseUp(ChartContext& cx, int button, int x, int y) {
    LineSlots& slots = cx.state.overlay.lineSlots;
    // The button is recorded before the right-button return, so DoubleClickMarksBar sees right
    // releases too.
    slots.lastButton = button;
    if (button == kRightButton) return;
    if (slots.inWork >= 0 && slots.state[static_cast<size_t>(slots.inWork)] == kInDrawing)
        slots.state[static_cast<size_t>(slots.inWork)] = kFinished;
    // A release at the exact press point, a click without a drag, hides every user line.
    if (x == slots.startX && y == slots.startY) ClearOverlayLines(cx);
}

bool DoubleClickMarksBar(const ChartContext& cx) {
    return cx.state.overlay.lineSlots.lastButton != kRightButton;
}

void DragUserLine(ChartContext& cx, int x, int y) {
    LineSlots& slots = cx.state.overlay.lineSlots;
    // A pointer on the start's column or row is skipped, because the slope below, or the clip's
    // division by it, would divide by zero.
    if (slots.inWork < 0 || x == slots.startX || y == slots.startY) return;
    const double x0 = slots.startX;
    const double y0 = slots.startY;
    // Example: start (100, 200) and pointer (200, 100) give s = -1. With bottom 250, the left end
    // at x 0 would fall at y 300, so it is pulled back to (50, 250).
    const double s = (y0 - y) / (x0 - x);
    const double top = slots.areaTop;
    const double bottom = slots.areaBottom;

    // The line across the area, each end pulled back along the line into top..bottom.
    auto clip = [&](double edgeX, double& outX, double& outY) {
        outX = edgeX;
        outY = y0 + s * (edgeX - x0);
        if (outY < top) {
            outY = top;
            outX = x0 + (top - y0) / s;
        } else if (outY > bottom) {
            outY = bottom;
            outX = x0 + (bottom - y0) / s;
        }
    };
    double lx = 0, ly = 0, rx = 0, ry = 0;
    clip(slots.areaLeft, lx, ly);
    clip(slots.areaRight, rx, ry);

    // The clipped ends are rounded to twips and stored in the in-work slot's line, which is then
    // made visible.
    OverlayLine& line = cx.state.overlay.line1[static_cast<size_t>(slots.inWork)];
    line.x1 = RoundHalfEven(lx);
    line.y1 = RoundHalfEven(ly);
    line.x2 = RoundHalfEven(rx);
    line.y2 = RoundHalfEven(ry);
    line.visible = true;
}

}  // namespace wex
