#pragma once
// What every chart draws on, in twips. The GUI paints with QPainter on the window or a QImage;
// tests record the calls.
#include <string>
#include <string_view>

#include "core/settings.h"

namespace wex {

// A rectangle of device pixels.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual int TwipsPerPixelX() const = 0;
    virtual int TwipsPerPixelY() const = 0;

    // Clear and ClearRectangle show the background picture, when the canvas has one, in
    // place of the plain colour.
    virtual void Clear(Rgb background) = 0;
    virtual void ClearRectangle(int x1, int y1, int x2, int y2, Rgb background) {
        FillRectangle(x1, y1, x2, y2, background);
    }
    // The picture file behind the chart; empty for none. A canvas that cannot show it, or a
    // file it cannot read, keeps the plain colour.
    virtual void SetBackgroundPicture(const std::string& /*file*/) {}
    virtual void Line(int x1, int y1, int x2, int y2, Rgb color) = 0;
    virtual void DottedLine(int x1, int y1, int x2, int y2, Rgb color) = 0;
    // Outline and filled box between two corners (either order).
    virtual void Rectangle(int x1, int y1, int x2, int y2, Rgb color) = 0;
    virtual void FillRectangle(int x1, int y1, int x2, int y2, Rgb color) = 0;
    virtual void Circle(int cx, int cy, int radius, Rgb color) = 0;
    virtual void FillCircle(int cx, int cy, int radius, Rgb color) = 0;
    // Text with its top-left corner at (x, y), in the chart font at size 9.
    virtual void Text(int x, int y, std::string_view utf8, Rgb color) = 0;
    virtual int TextWidth(std::string_view utf8) const = 0;
    virtual int TextHeight(std::string_view utf8) const = 0;

    // Copies a rectangle of what has been drawn, unchanged, to (toX, toY), all in pixels. What
    // falls outside the drawing surface is left out. A canvas without a surface of its own
    // copies nothing.
    virtual void CopyPixels(const PixelRect& /*from*/, int /*toX*/, int /*toY*/) {}
};

}  // namespace wex
