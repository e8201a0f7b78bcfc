#pragma once
// The cursor layer worked out from what the last full draw kept, then drawn.
#include "chart/cursor_layer.h"
#include "chart/view_context.h"

namespace wex {

// The end of a full draw of a bar chart: keeps the series the header reads and, with the
// cumulative-volume column or a Zwo panel shown, the remaining volume as seen from every bar the
// cursor can reach. The layer is hidden: the image shows the header of this draw.
void KeepCursorSource(const ViewContext& vx);
// A full draw of a chart without a cursor bar: nothing kept, nothing over the image.
void ForgetCursorSource(ChartState& state);

// The layer for the view's cursor bar from what was kept; hidden when nothing was kept for it.
void UpdateCursorLayer(const ViewContext& vx);
void RenderCursorLayer(Canvas& canvas, const CursorLayer& layer);

}  // namespace wex
