#pragma once
// The parameter frames of the X/O chart (Frame2) and the counter-clockwise chart (Frame1):
// their spin controls UpDown2(10..13) with the buddy boxes Text18, and the redraw button
// Command24 ("&R:重绘"), which the window runs as ReloadAndRedraw.
#include <string_view>

#include "chart/header_view.h"
#include "chart/render_items.h"
#include "chart/view_context.h"

namespace wex {

constexpr int kSpinBoxPercent = 10;  // Frame2 "变化量(%)"
constexpr int kSpinXoBars = 11;      // Frame2 "时间长度"
constexpr int kSpinCcwPeriod = 12;   // Frame1 "均线(Ma)"
constexpr int kSpinCcwBars = 13;     // Frame1 "时间长度"

// Start values: 3 %, xoLength bars, period 5, ccwLength bars (each kept inside its range).
void InitParamFrames(AltChartState& alt, const ViewState& view);

// UpDown2(item), item 10..13; nullptr for any other item.
SpinControl* FindSpin(AltChartState& alt, int item);
const SpinControl* FindSpin(const AltChartState& alt, int item);
int SpinValue(const AltChartState& alt, int item);
// The spin moved (or was set): the value clamped into the spin's range; returns what it kept.
int SetSpinValue(AltChartState& alt, int item, int value);
// Text18(item) left or Enter pressed: the typed text read as an integer (a text without a
// leading number reads 0), clamped into the spin's range. Returns the value kept.
int EnterSpinText(AltChartState& alt, int item, std::string_view text);

// graph2 / graph3: the frame of the X/O or the counter-clockwise chart placed at the chart's
// top-left corner, one pixel below its top, and shown.
void ShowParamFrame(ChartContext& cx, ChartType chartType);
// Height of the strip at the top that the two charts leave to their frame (twips).
int ParamFrameHeight(const Workspace& ws);

// The plot of the two charts: below the frame strip, price labels to its left, one text line
// below it (twips).
struct FramePlot {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What every draw of the two charts starts with: the window cleared and framed.
struct FrameBackdrop {
    Rgb background;
    BoxItem outerFrame;
    BoxItem chartFrame;
};

// Every draw of the X/O or counter-clockwise chart starts here: the whole-window layout, the
// other chart's frame hidden, the own frame placed and disabled, the candlestick overlays
// hidden; the backdrop to draw is filled in. Returns the plot. EndFrameChart gives the
// crosshair and the user lines the plot (a vertical scale high..low when there is one) and
// enables the frame again; it returns what the crosshair has the header draw.
FramePlot BeginFrameChart(const ViewContext& vx, ChartType chartType, FrameBackdrop& backdrop);
HeaderRenderData EndFrameChart(const ViewContext& vx, ChartType chartType, const FramePlot& plot,
                               bool scaled, float high, float low);
void RenderFrameBackdrop(Canvas& canvas, const FrameBackdrop& backdrop);

}  // namespace wex
