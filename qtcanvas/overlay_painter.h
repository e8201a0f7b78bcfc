#pragma once
// Paints the controls that lie over the chart (titles, crosshair lines and labels, user-drawn
// and marking lines) from their engine state, as the main window shows them over its chart
// image.
#include <QPainter>

#include "chart/cursor_layer.h"
#include "chart/overlay.h"

namespace wex {

void PaintOverlay(QPainter& painter, const Overlay& overlay, int twipsPerPixelX,
                  int twipsPerPixelY);

class QtCanvas;

// The cursor layer (cumulative-volume column, Zwo columns) as the chart image's canvas would draw
// it, over the background picture of `image` when it has one.
void PaintCursorLayer(QPainter& painter, const CursorLayer& layer, QtCanvas& image);

}  // namespace wex
