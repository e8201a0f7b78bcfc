#pragma once
// Paints the controls that lie over the chart (titles, crosshair lines and labels, user-drawn
// and marking lines) from their engine state, as the main window shows them over its chart
// image.
#include <QPainter>

#include "chart/overlay.h"

namespace wex {

void PaintOverlay(QPainter& painter, const Overlay& overlay, int twipsPerPixelX,
                  int twipsPerPixelY);

}  // namespace wex
