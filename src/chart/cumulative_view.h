#pragma once
// The cumulative-volume column as it is drawn: worked out for a cursor bar, then drawn.
#include <vector>

#include "chart/render_items.h"
#include "chart/view_context.h"

namespace wex {

struct CumulativeRenderData {
    LineItem clearArea;             // cleared to the background colour first
    BoxItem frame;                  // the box of the text block
    LineItem edge;                  // the column's left edge
    std::vector<LineItem> chips;    // one per price level, from the right edge
    std::vector<TextItem> summary;  // the text block under the price pane
};

// Computes the remaining volume of bars up to bar (factor k) into ws.indicatorScratch.rv and
// spreads it over the price levels; only the empty column when bar is not a loaded bar.
CumulativeRenderData ComputeCumulativeVolume(const ViewContext& vx, int bar, int k);
void RenderCumulativeVolume(Canvas& canvas, const CumulativeRenderData& column);

}  // namespace wex
