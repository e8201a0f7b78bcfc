/*
 * Runs the parameter frames of the X/O chart (frame2) and the counter-clockwise chart (frame1) and
 * their four spin controls, and frames every draw of those two charts. Spin values live in
 * alt.spin, indexed by item minus kSpinBoxPercent, and every write passes through SetSpinValue's
 * clamp. A draw calls BeginFrameChart first: it switches to the whole-window layout, hides the
 * other frame, places its own frame disabled, clears the bar-chart overlays and returns the plot.
 * After drawing, EndFrameChart records the plot for the crosshair and user lines, asks the
 * crosshair for the header, and only then enables the frame again.
 */
#include "chart/param_frames.h"

#include <algorithm>
#include <string>

#include "chart/cursor_view.h"
#include "chart/header.h"
#include "chart/layout.h"
#include "core/numeric.h"

namespace wex {

namespace {

// Any chart type other than Xo maps to frame1.
ParamFrame& FrameOf(AltChartState& alt, ChartType chartType) {
    return chartType == ChartType::Xo ? alt.frame2 : alt.frame1;
}

}  // namespace

void InitParamFrames(AltChartState& alt, const ViewState& view) {
    // The whole state is reset before the spins are set, so each start value is clamped against
    // the default range of its spin. A length above a spin's max is kept as that max.
    alt = AltChartState{};
    SetSpinValue(alt, kSpinBoxPercent, 3);
    SetSpinValue(alt, kSpinXoBars, view.xoLength);
    SetSpinValue(alt, kSpinCcwPeriod, 5);
    SetSpinValue(alt, kSpinCcwBars, view.ccwLength);
}

SpinControl* FindSpin(AltChartState& alt, int item) {
    // Items 10..13 map to spin[0..3]; for example, item 12 maps to spin[2].
    if (item < kSpinBoxPercent || item > kSpinCcwBars) return nullptr;
    return &alt.spin[static_cast<size_t>(item - kSpinBoxPercent)];
}

const SpinControl* FindSpin(const AltChartState& alt, int item) {
    if (item < kSpinBoxPercent || item > kSpinCcwBars) return nullptr;
    return &alt.spin[static_cast<size_t>(item - kSpinBoxPercent)];
}

int SpinValue(const AltChartState& alt, int item) {
    const SpinControl* spin = FindSpin(alt, item);
    // An unknown item reads as 0, the same value SetSpinValue returns for it.
    return spin != nullptr ? spin->value : 0;
}

int SetSpinValue(AltChartState& alt, int item, int value) {
    SpinControl* spin = FindSpin(alt, item);
    if (spin == nullptr) return 0;
    // std::clamp requires min <= max in the spin.
    spin->value = std::clamp(value, spin->min, spin->max);
    return spin->value;
}

int EnterSpinText(AltChartState& alt, int item, std::string_view text) {
    return SetSpinValue(alt, item, ValInt(text));
}

void ShowParamFrame(ChartContext& cx, ChartType chartType) {
    // Chart types without a frame leave the state untouched.
    if (!HasParamFrame(chartType)) return;
    ParamFrame& frame = FrameOf(cx.state.alt, chartType);
    frame.left = cx.ws.view.chartLeft;
    frame.top = cx.ws.view.chartTop + cx.ws.screen.twipsPerPixelY;
    frame.visible = true;
}

// Two text rows plus four pixels: with charHeight 180 and 15 twips per pixel, that is 360 + 60 =
// 420 twips.
int ParamFrameHeight(const Workspace& ws) {
    // One row of captions, number boxes and the redraw button.
    return 2 * ws.screen.charHeight + 4 * ws.screen.twipsPerPixelY;
}

FramePlot BeginFrameChart(const ViewContext& vx, ChartType chartType, FrameBackdrop& backdrop) {
    Workspace& ws = vx.ws;
    ViewState& v = ws.view;
    // The half-window and custom-size flags are cleared, and the chart's corner is moved to the
    // frame's corner, before ComputeLayout recomputes the layout.
    ws.menu.leftHalf = ws.menu.upperHalf = ws.menu.customSize = false;
    v.chartLeft = v.frameLeft;
    v.chartTop = v.frameTop;
    ComputeLayout(ws);
    for (OverlayLabel& label : vx.state.overlay.label6) label.left = v.layout.plotLeft;

    AltChartState& alt = vx.state.alt;
    // Passing the opposite type hides frame1 when drawing X/O and frame2 for any other chart.
    FrameOf(alt, chartType == ChartType::Xo ? ChartType::CounterClockwise : ChartType::Xo).visible =
        false;
    ParamFrame& own = FrameOf(alt, chartType);
    // The layout may have moved from a half window: the frame follows the chart's corner.
    own.left = v.chartLeft;
    own.top = v.chartTop + ws.screen.twipsPerPixelY;
    // The frame stays disabled while the chart draws, until EndFrameChart enables it.
    own.enabled = false;

    // Titles, values of the cursor bar, crosshair labels and marking lines belong to the bar
    // charts.
    Overlay& overlay = vx.state.overlay;
    for (OverlayLabel& label : overlay.label6) {
        label.text.clear();
        label.visible = false;
    }
    for (OverlayLine& line : overlay.line5) line.visible = false;
    for (std::string& value : overlay.label8) value.clear();
    overlay.label2[1].visible = false;
    overlay.label4.visible = false;
    overlay.label4.text.clear();
    // Pane records from 1 on are marked unused with bottom -1; EndFrameChart refills record 0 and,
    // when scaled, record 1.
    for (size_t r = 1; r < overlay.paneRecords.size(); ++r) overlay.paneRecords[r].bottom = -1;

    const ColorScheme& colors = ws.colors;
    backdrop.background = colors[ColorScheme::backgroundColor];
    const Rgb frame = colors[ColorScheme::frameColor];
    // The outer frame starts one pixel above frameTop.
    backdrop.outerFrame = {v.frameLeft,  v.frameTop - ws.screen.twipsPerPixelY,
                           v.frameRight, v.frameBottom,
                           frame,        false};
    backdrop.chartFrame = {v.chartLeft, v.chartTop, v.chartRight, v.chartBottom, frame, false};

    FramePlot plot;
    plot.left = v.layout.plotLeft;
    // The plot starts below the frame strip and ends one character width short of the chart's
    // right edge.
    plot.top = v.chartTop + ParamFrameHeight(ws);
    plot.right = v.chartRight - ws.screen.charWidth;
    plot.bottom = v.layout.paneBottom;
    return plot;
}

HeaderRenderData EndFrameChart(const ViewContext& vx, ChartType chartType, const FramePlot& plot,
                               bool scaled, float high, float low) {
    Overlay& overlay = vx.state.overlay;
    // line4[1] spans the plot's height and line4[0] spans its width.
    overlay.line4[1].y1 = plot.top;
    overlay.line4[1].y2 = plot.bottom;
    overlay.line4[0].x1 = plot.left;
    overlay.line4[0].x2 = plot.right;
    // Record 0 carries the plot's edges without a scale; record 1 is written only when the chart
    // has a vertical scale high..low.
    overlay.paneRecords[0] = {plot.top, plot.bottom, 0.0F, 0.0F, 1, plot.left, plot.right};
    if (scaled) overlay.paneRecords[1] = {plot.top, plot.bottom, high, low, 1, 0, 0};
    LineSlots& slots = overlay.lineSlots;
    slots.areaLeft = plot.left;
    slots.areaTop = plot.top;
    slots.areaRight = plot.right;
    slots.areaBottom = plot.bottom;
    // The cursor source is forgotten before the crosshair is computed for bar -1.
    ForgetCursorSource(vx.state);
    HeaderRenderData header = ComputeCrosshair(vx, -1, 0, false);
    FrameOf(vx.state.alt, chartType).enabled = true;
    return header;
}

void RenderFrameBackdrop(Canvas& canvas, const FrameBackdrop& backdrop) {
    // The order matters: the clear comes first, so both frames draw over it.
    canvas.Clear(backdrop.background);
    DrawItem(canvas, backdrop.outerFrame);
    DrawItem(canvas, backdrop.chartFrame);
}

}  // namespace wex
