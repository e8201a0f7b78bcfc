#pragma once
// Bar <-> x and value <-> y of the bar charts, in twips. Every chart and overlay that places a
// bar or a value goes through here, so the crosshair lands where the bar was drawn.
#include <algorithm>
#include <cmath>

#include "core/numeric.h"
#include "core/view_state.h"

namespace wex {

// The bar slots of a draw: bar firstVisible + k starts at plotLeft + k * slotWidth.
struct BarMapping {
    int plotLeft = 0;
    int firstVisible = 0;
    int slotWidth = 0;  // twips
    int bodyGap = 0;    // twips between a body's right edge and the next slot

    int Left(int bar) const;      // xL
    int Right(int bar) const;     // xR, right edge of the body
    int Centre(int bar) const;    // xC
    int Boundary(int bar) const;  // right edge of the slot, where bar meets bar + 1
    int CursorX(int bar) const;   // the crosshair on a bar: the middle of its body
    // The bar whose slot holds x; left of the first slot, the first visible bar.
    int BarAt(int x) const;
    // A marking line: the middle of the slot one pixel left, to the nearest twip.
    int MarkX(int bar, int twipsPerPixelX) const;
};

// Slot width (twips) at the view's zoom level, and the gap it leaves after a body.
int SlotWidthOf(const ViewState& view, int twipsPerPixelX);
int BodyGapOf(int slotWidth, int twipsPerPixelX);
BarMapping MapBars(const ViewState& view, int twipsPerPixelX);

// Height of a value in a pane whose top shows high and bottom low (bars, columns, series
// lines: rounded down to the twip). A scale of no height counts as one unit high.
int ValueY(float value, int top, int bottom, float high, float low);
// The same without rounding down (averages, reference lines, marks), to the nearest twip.
int ExactY(float value, int top, int bottom, float high, float low);
// ExactY for a scale known to have height (indicator panels): no guard on the range.
int MarkY(float value, int top, int bottom, float high, float low);
// Measured up from the bottom and rounded half up, over a range given as high - low
// (the cumulative-volume column).
int RoundedY(float value, int top, int bottom, float low, float range);
// The value at height y of a pane (the crosshair's reading); high when the pane has no height.
float ValueAtY(int y, int top, int bottom, float high, float low);

// Inline: they run for every bar and every value drawn.

inline int BarMapping::Left(int bar) const {
    return plotLeft + slotWidth * (bar - firstVisible);
}

inline int BarMapping::Right(int bar) const {
    return plotLeft + slotWidth * (bar - firstVisible + 1) - bodyGap;
}

inline int BarMapping::Centre(int bar) const {
    return plotLeft + slotWidth * (bar - firstVisible) + slotWidth / 2;
}

inline int BarMapping::Boundary(int bar) const {
    return plotLeft + slotWidth * (bar - firstVisible + 1);
}

inline int BarMapping::CursorX(int bar) const {
    return plotLeft + slotWidth * (bar - firstVisible) + (slotWidth - bodyGap) / 2;
}

inline int BarMapping::BarAt(int x) const {
    return firstVisible + (slotWidth > 0 ? std::max((x - plotLeft) / slotWidth, 0) : 0);
}

inline int BarMapping::MarkX(int bar, int twipsPerPixelX) const {
    const double x = plotLeft + static_cast<double>(slotWidth) * (bar - firstVisible) +
                     slotWidth / 2.0 - twipsPerPixelX;
    return RoundHalfEven(x);
}

namespace mapping_detail {

// A scale of no height would divide by zero: it counts as one unit high.
inline float ScaleRange(float high, float low) {
    const float range = high - low;
    return std::fabs(range) <= 0.0001F ? 1.0F : range;
}

}  // namespace mapping_detail

inline int ValueY(float value, int top, int bottom, float high, float low) {
    const float share = (value - low) / mapping_detail::ScaleRange(high, low);
    return bottom - IntFloor(static_cast<double>(share) * (bottom - top));
}

inline int ExactY(float value, int top, int bottom, float high, float low) {
    const float share = (high - value) / mapping_detail::ScaleRange(high, low);
    return RoundHalfEven(top + static_cast<double>(share) * (bottom - top));
}

inline int MarkY(float value, int top, int bottom, float high, float low) {
    const float share = (high - value) / (high - low);
    return RoundHalfEven(top + static_cast<double>(share) * (bottom - top));
}

inline int RoundedY(float value, int top, int bottom, float low, float range) {
    return bottom - IntFloor(static_cast<double>(value - low) * (bottom - top) / range + 0.5);
}

inline float ValueAtY(int y, int top, int bottom, float high, float low) {
    if (bottom == top) return high;
    return high - static_cast<float>(y - top) / static_cast<float>(bottom - top) * (high - low);
}

}  // namespace wex
