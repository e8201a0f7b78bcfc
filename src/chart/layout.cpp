#include "chart/layout.h"

#include <algorithm>

#include "core/numeric.h"

namespace wex {

namespace {

// Largest multiple of step at or below value (step > 0).
int FloorTo(int value, int step) {
    const int q = value / step;
    return (value % step != 0 && value < 0 ? q - 1 : q) * step;
}

// A pane's top, moved down from top until the pane's height is a whole number of pixels that
// the grid divisions divide: every grid line then falls on a pixel, evenly spaced, also below
// a half-window bottom that is not on a whole pixel. An inverted pane (a tiny window) becomes
// empty.
int AlignPaneTop(int top, int bottom, int divisions, int twipsPerPixelY) {
    int pixels = std::max((bottom - top) / twipsPerPixelY, 0);
    pixels -= pixels % divisions;
    return bottom - pixels * twipsPerPixelY;
}

}  // namespace

void ComputeLayout(Workspace& ws) {
    ViewState& v = ws.view;
    ChartLayout& l = v.layout;
    const int tx = std::max(1, ws.screen.twipsPerPixelX);
    const int ty = std::max(1, ws.screen.twipsPerPixelY);
    const int cw = ws.screen.charWidth;
    const int ch = ws.screen.charHeight;

    if (!ws.menu.customSize) {
        v.chartRight = v.frameRight;
        v.chartBottom = v.frameBottom;
        // The left half less one pixel; the upper half with integer halving.
        if (ws.menu.leftHalf)
            v.chartRight = RoundHalfEven(v.frameRight - (v.frameRight + tx) / 2.0 - tx);
        if (ws.menu.upperHalf)
            v.chartBottom = v.frameBottom - (v.frameBottom - v.chartTop) / 2 - ty;
    } else {
        // A resize or the docked side panel may have narrowed the frame since the size was set.
        v.chartRight = std::min(v.chartRight, v.frameRight);
        v.chartBottom = std::min(v.chartBottom, v.frameBottom);
    }

    l.priceDivisions = ws.menu.upperHalf ? 8 : 10;
    l.volumeDivisions = ws.menu.upperHalf ? 2 : 4;

    l.plotLeft = 10 * cw + v.chartLeft;
    l.axisX = 10 * cw + v.chartLeft - cw + 3 * tx;

    l.dateStripBottom = v.chartBottom;
    l.paneBottom = v.chartBottom - ch - 2 * ty;
    const int unit = RoundHalfEven((l.paneBottom - v.chartTop) / 100.0);

    // e: the top edge of the volume region, the bottom of the indicator band.
    int e = l.paneBottom;
    if (v.volumePane) {
        l.volumeBottom = l.paneBottom;
        e = FloorTo(l.volumeBottom - v.panelHeightPercent * unit, ty);
        l.volumeTop = AlignPaneTop(ch + e, l.volumeBottom, l.volumeDivisions, ty);
    } else {
        l.volumeTop = l.volumeBottom = l.paneBottom;
    }

    const int panels = std::clamp(v.panelCount, 0, PanelState::kCapacity);
    l.panelsBottom = e;
    l.panelsTop = FloorTo(l.panelsBottom - v.panelHeightPercent * unit * panels, ty);
    if (panels == 0) l.panelsTop = l.panelsBottom;

    l.priceBottom = l.panelsTop;
    l.priceTop = AlignPaneTop(ch + v.chartTop, l.priceBottom, l.priceDivisions, ty);

    const int levelColumn = ws.menu.priceLevels ? 3 * cw : 0;
    const int cumulativeColumn = ws.menu.cumulative ? RoundHalfEven(v.chartRight / 6.4) : 0;
    l.plotRight = v.chartRight - levelColumn - cumulativeColumn;
    l.cumulativeRight = v.chartRight - cumulativeColumn;

    const int slotsPixels = (l.plotRight - l.plotLeft) / tx;
    for (size_t k = 0; k < v.visibleBars.size(); ++k)
        v.visibleBars[k] = std::max(1, slotsPixels / std::max(1, v.barWidths[k]));
}

void ComputeLayout(ChartContext& cx) {
    ComputeLayout(cx.ws);
    for (OverlayLabel& label : cx.state.overlay.label6) label.left = cx.ws.view.layout.plotLeft;
}

int VisibleBarsNow(const ViewState& view) {
    const int level = std::clamp(view.zoomLevel, 1, static_cast<int>(view.visibleBars.size()));
    return std::max(1, view.visibleBars[static_cast<size_t>(level - 1)]);
}

int ApplyVisibleRange(ViewState& view) {
    view.lastVisible = std::min(view.lastVisible, BarSeries::kLastSlot);
    view.firstVisible = view.lastVisible - VisibleBarsNow(view) + 1;
    if (view.firstVisible < view.firstBar) view.firstVisible = view.firstBar;
    if (view.cursorBar < view.firstVisible) view.cursorBar = view.firstVisible;
    if (view.cursorBar > view.lastVisible) view.cursorBar = view.lastVisible;
    return std::min(view.lastVisible, view.lastBar);
}

void MeasureScreen(Workspace& ws, const Canvas& canvas) {
    ws.screen.twipsPerPixelX = canvas.TwipsPerPixelX();
    ws.screen.twipsPerPixelY = canvas.TwipsPerPixelY();
    ws.screen.charWidth = canvas.TextWidth("A");
    ws.screen.charHeight = canvas.TextHeight("A");
}

void SetFullWindowFrame(Workspace& ws, int widthPixels, int heightPixels) {
    ViewState& v = ws.view;
    v.frameLeft = 0;
    v.frameTop = 0;
    v.frameRight = (widthPixels - 1) * ws.screen.twipsPerPixelX;
    v.frameBottom = (heightPixels - 1) * ws.screen.twipsPerPixelY;
    v.chartLeft = v.frameLeft;
    v.chartTop = v.frameTop;
}

}  // namespace wex
