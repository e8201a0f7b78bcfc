#include "chart/chart_mapping.h"

#include <algorithm>
#include <cmath>

#include "core/numeric.h"

namespace wex {

namespace {

// A scale of no height would divide by zero: it counts as one unit high.
float ScaleRange(float high, float low) {
    const float range = high - low;
    return std::fabs(range) <= 0.0001F ? 1.0F : range;
}

}  // namespace

int BarMapping::Left(int bar) const {
    return plotLeft + slotWidth * (bar - firstVisible);
}

int BarMapping::Right(int bar) const {
    return plotLeft + slotWidth * (bar - firstVisible + 1) - bodyGap;
}

int BarMapping::Centre(int bar) const {
    return plotLeft + slotWidth * (bar - firstVisible) + slotWidth / 2;
}

int BarMapping::Boundary(int bar) const {
    return plotLeft + slotWidth * (bar - firstVisible + 1);
}

int BarMapping::CursorX(int bar) const {
    return plotLeft + slotWidth * (bar - firstVisible) + (slotWidth - bodyGap) / 2;
}

int BarMapping::BarAt(int x) const {
    return firstVisible + (slotWidth > 0 ? std::max((x - plotLeft) / slotWidth, 0) : 0);
}

int BarMapping::MarkX(int bar, int twipsPerPixelX) const {
    const double x = plotLeft + static_cast<double>(slotWidth) * (bar - firstVisible) +
                     slotWidth / 2.0 - twipsPerPixelX;
    return RoundHalfEven(x);
}

int SlotWidthOf(const ViewState& view, int twipsPerPixelX) {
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

int ValueY(float value, int top, int bottom, float high, float low) {
    const float share = (value - low) / ScaleRange(high, low);
    return bottom - IntFloor(static_cast<double>(share) * (bottom - top));
}

int ExactY(float value, int top, int bottom, float high, float low) {
    const float share = (high - value) / ScaleRange(high, low);
    return RoundHalfEven(top + static_cast<double>(share) * (bottom - top));
}

int MarkY(float value, int top, int bottom, float high, float low) {
    const float share = (high - value) / (high - low);
    return RoundHalfEven(top + static_cast<double>(share) * (bottom - top));
}

int RoundedY(float value, int top, int bottom, float low, float range) {
    return bottom - IntFloor(static_cast<double>(value - low) * (bottom - top) / range + 0.5);
}

float ValueAtY(int y, int top, int bottom, float high, float low) {
    if (bottom == top) return high;
    return high - static_cast<float>(y - top) / static_cast<float>(bottom - top) * (high - low);
}

}  // namespace wex
