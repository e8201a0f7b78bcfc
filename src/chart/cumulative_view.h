#pragma once
// The cumulative-volume column as it is drawn: worked out for a cursor bar, then drawn.
#include <vector>

#include "chart/render_items.h"
#include "chart/view_context.h"

namespace wex {

// Computes the remaining volume of bars up to bar (factor k) into ws.indicatorScratch.rv and
// spreads it over the price levels; only the empty column when bar is not a loaded bar.
CumulativeRenderData ComputeCumulativeVolume(const ViewContext& vx, int bar, int k);
// The column of bar from the remaining volume rv as seen from it (bars up to 239 before it are
// read) and the bars' highs, lows and closes, in the layout and scale of the last draw.
CumulativeRenderData CumulativeColumnOf(const Workspace& ws, const DrawState& draw,
                                        const BarSeries& bars, const FloatSeries& rv, int bar);
void RenderCumulativeVolume(Canvas& canvas, const CumulativeRenderData& column);

}  // namespace wex
