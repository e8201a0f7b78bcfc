#pragma once
// The parts of the candlestick computation that lay out its frame: shared by candle_view.cpp
// and candle_frame_view.cpp only.
#include <algorithm>
#include <vector>

#include "chart/candle_view.h"
#include "chart/chart_mapping.h"

namespace wex {

// The first bar drawn: slot 0 holds none.
inline int FirstShown(const ViewState& v) {
    return std::max(v.firstVisible, 1);
}

// The bar slots of this draw, once the scales have set the slot width.
inline BarMapping SlotsOf(const ViewState& v, const DrawState& d) {
    return {v.layout.plotLeft, v.firstVisible, d.slotWidth, d.bodyGap};
}

// Axes, price and volume grids with their labels.
void ComputeAxes(const ViewContext& vx, CandleAxesData& out);
// The overlay's areas and pane records of this layout, then the crosshair placed anew.
HeaderRenderData PlaceOverlay(const ViewContext& vx);
// The column right of the bars: where the visible prices lie within the loaded history.
void ComputePriceLevels(const ViewContext& vx, PriceLevelData& out);
// Date labels: a whole date where the year changes, the month where the month changes, never
// two labels closer than one character.
void ComputeDates(const ViewContext& vx, std::vector<TickMark>& out);

}  // namespace wex
