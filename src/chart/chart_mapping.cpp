/*
 * Turns the view's zoom level into the slot width and body gap that BarMapping uses to place bars.
 */
#include "chart/chart_mapping.h"

namespace wex {

int SlotWidthOf(const ViewState& view, int twipsPerPixelX) {
    // Zoom levels outside 1..20 are clamped first, so level 25 reads barWidths[19].
    const int w = view.barWidths[static_cast<size_t>(std::clamp(view.zoomLevel, 1, 20) - 1)];
    return w * twipsPerPixelX;
}

int BodyGapOf(int slotWidth, int twipsPerPixelX) {
    return slotWidth >= 4 * twipsPerPixelX ? 2 * twipsPerPixelX : twipsPerPixelX;
}

BarMapping MapBars(const ViewState& view, int twipsPerPixelX) {
    const int slotWidth = SlotWidthOf(view, twipsPerPixelX);
    return {view.layout.plotLeft, view.firstVisible, slotWidth,
            BodyGapOf(slotWidth, twipsPerPixelX)};
}

}  // namespace wex
