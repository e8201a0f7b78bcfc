#include "ui/window_layout.h"

#include <algorithm>

#include "ui/custom_size_model.h"

namespace wex {

namespace {

constexpr size_t kMarkLines = 7;  // 0..6 drawn by the chart, 7..13 their copies

// The rectangle both copies take: the chart less its left frame column.
ChartCopy CopySource(const ViewState& view, int px, int py) {
    // Twips become pixels by integer division. The height adds one pixel's twips first, so with py
    // 15, top 0 and bottom 3000 it is (15+3000)/15 = 201 rows.
    ChartCopy copy;
    copy.source.left = view.chartLeft / px + 1;
    copy.source.top = view.chartTop / py;
    copy.source.width = (view.chartRight - view.chartLeft) / px;
    copy.source.height = (py + view.chartBottom - view.chartTop) / py;
    return copy;
}

}  // namespace

LayoutMode CurrentLayoutMode(const MenuChecks& menu) {
    if (menu.customSize) return LayoutMode::Custom;
    if (menu.leftHalf) return LayoutMode::LeftHalf;
    if (menu.upperHalf) return LayoutMode::UpperHalf;
    return LayoutMode::Full;
}

void ResetToFullFrame(Workspace& ws, Overlay& overlay) {
    ViewState& v = ws.view;
    ws.menu.leftHalf = ws.menu.upperHalf = ws.menu.customSize = false;
    v.chartLeft = v.frameLeft;
    v.chartTop = v.frameTop;
    v.chartRight = v.frameRight;
    v.chartBottom = v.frameBottom;
    for (OverlayLabel& label : overlay.label6) label.text.clear();
    for (OverlayLine& line : overlay.line5) line.visible = false;
}

bool EnterLayoutMode(Workspace& ws, Overlay& overlay, Canvas& canvas, LayoutMode mode) {
    // Custom is never entered here; it is set only by ApplyCustomSize.
    if (mode == LayoutMode::Custom || CurrentLayoutMode(ws.menu) == mode) return false;
    ResetToFullFrame(ws, overlay);
    if (mode == LayoutMode::Full) return true;
    // Only the halves clear the canvas, because the full layout has already returned above.
    canvas.Clear(ws.colors[ColorScheme::backgroundColor]);
    ws.menu.leftHalf = mode == LayoutMode::LeftHalf;
    ws.menu.upperHalf = mode == LayoutMode::UpperHalf;
    return true;
}

void ApplyCustomSize(Workspace& ws, Overlay& overlay, const CustomSizeModel& dialog) {
    ViewState& v = ws.view;
    v.chartRight = dialog.ChartRight();
    v.chartBottom = dialog.ChartBottom();
    ws.menu.leftHalf = ws.menu.upperHalf = false;
    ws.menu.customSize = !dialog.IsFullSize();
    for (size_t k = kMarkLines; k < overlay.line5.size(); ++k) overlay.line5[k].visible = false;
}

ChartCopy ChartCopyRight(const ViewState& view, int px, int py) {
    // Clamping to at least 1 keeps the divisions in CopySource defined.
    px = std::max(1, px);
    py = std::max(1, py);
    ChartCopy copy = CopySource(view, px, py);
    // With px 15, chartLeft 0 and chartRight 3000, source.left is 1, toX is 200 + 1 = 201, and
    // shiftX is 200 × 15 = 3000 twips.
    copy.toX = view.chartRight / px + copy.source.left;
    copy.toY = copy.source.top;
    copy.shiftX = (copy.toX - copy.source.left) * px;
    return copy;
}

ChartCopy ChartCopyDown(const ViewState& view, int px, int py) {
    px = std::max(1, px);
    py = std::max(1, py);
    ChartCopy copy = CopySource(view, px, py);
    copy.toX = copy.source.left;
    copy.toY = view.chartBottom / py + copy.source.top;
    copy.shiftY = (copy.toY - copy.source.top) * py;
    return copy;
}

void CopyChart(Overlay& overlay, Canvas& canvas, const ChartCopy& copy) {
    canvas.CopyPixels(copy.source, copy.toX, copy.toY);
    // Each copy replaces its slot whole, visibility included, so a copy shows exactly when its
    // original does; line5 needs at least 14 lines.
    for (size_t k = 0; k < kMarkLines; ++k) {
        OverlayLine& to = overlay.line5[k + kMarkLines];
        to = overlay.line5[k];
        to.x1 += copy.shiftX;
        to.x2 += copy.shiftX;
        to.y1 += copy.shiftY;
        to.y2 += copy.shiftY;
    }
}

}  // namespace wex
