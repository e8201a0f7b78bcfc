#pragma once
// The chart canvas on a QPainter: a window or a QImage. Twips become pixels with the canvas's
// twips per pixel; lines are drawn without antialiasing so that grids stay one pixel sharp.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <string>

#include "chart/canvas.h"
#include "chart/cursor_layer.h"
#include "chart/overlay.h"

namespace wex {

// The chart font: a CJK font with half-width Latin letters, so that labels padded with blanks
// line up, at size 9 (180 twips).
QFont ChartFont(int twipsPerPixelY);

// The chart's one-pixel pen. On a plain screen a cosmetic pen (one device pixel); on a scaled one
// a pen of one logical pixel, so that lines keep their weight and stay sharp.
QPen ChartPen(const QColor& color, const QPaintDevice* device);

// Twips to the nearest pixel (halves up), for every piece painted over the chart.
int TwipsToPixels(int twips, int twipsPerPixel);

class QtCanvas : public Canvas {
  public:
    // The painter must be active on its device for the canvas's lifetime.
    QtCanvas(QPainter& painter, int twipsPerPixelX, int twipsPerPixelY);

    int TwipsPerPixelX() const override { return tx_; }
    int TwipsPerPixelY() const override { return ty_; }

    // With a background picture these draw the part of it they cover.
    void Clear(Rgb background) override;
    void ClearRectangle(int x1, int y1, int x2, int y2, Rgb background) override;
    // The picture is read once per file and scaled to cover the device, centred.
    void SetBackgroundPicture(const std::string& file) override;
    void Line(int x1, int y1, int x2, int y2, Rgb color) override;
    void DottedLine(int x1, int y1, int x2, int y2, Rgb color) override;
    void Rectangle(int x1, int y1, int x2, int y2, Rgb color) override;
    void FillRectangle(int x1, int y1, int x2, int y2, Rgb color) override;
    void Circle(int cx, int cy, int radius, Rgb color) override;
    void FillCircle(int cx, int cy, int radius, Rgb color) override;
    void Text(int x, int y, std::string_view utf8, Rgb color) override;
    int TextWidth(std::string_view utf8) const override;
    int TextHeight(std::string_view utf8) const override;
    // Within the painter's image; a painter on anything else copies nothing. With an overlay
    // set, the piece is copied as the window shows it, the cursor layer and the overlay painted
    // over it.
    void CopyPixels(const PixelRect& from, int toX, int toY) override;
    void SetCopyOverlay(const Overlay* overlay, const CursorLayer* layer = nullptr) {
        copyOverlay_ = overlay;
        copyLayer_ = layer;
    }
    // Clears show the background picture of `source` (a canvas on the same chart image) as it
    // has it, instead of one of their own.
    void ShareBackdrop(QtCanvas& source) { backdropSource_ = &source; }

    // Twips to the nearest pixel.
    int PixelX(int twips) const;
    int PixelY(int twips) const;

  private:
    void UsePen(Rgb color, bool dotted);
    QRect PixelBox(int x1, int y1, int x2, int y2) const;
    // A rectangle of logical pixels in the device's own pixels.
    QRect DeviceRect(const QRect& logical) const;
    // The picture at the device's size; null without a readable picture.
    const QImage& Backdrop();

    QPainter& painter_;
    int tx_;
    int ty_;
    QFontMetrics metrics_;
    QPen pen_;
    const Overlay* copyOverlay_ = nullptr;
    const CursorLayer* copyLayer_ = nullptr;
    QtCanvas* backdropSource_ = nullptr;
    std::string pictureFile_;
    QImage picture_;
    QImage backdrop_;
};

}  // namespace wex
