/*
 * Implements the chart canvas on a QPainter, converting every twip coordinate to pixels with
 * round-half-up division by the canvas's twips per pixel. The pen is swapped only when colour or
 * dash changes, so runs of same-coloured drawing leave the painter alone. A background picture is
 * read once per file name, then scaled and cropped lazily to the device size and cached; clears
 * copy from that backdrop, or from the one of the canvas named by ShareBackdrop. CopyPixels moves
 * pixels inside the painter's QImage and can paint the cursor layer and overlay onto the moved
 * piece first.
 */
#include "qtcanvas/qt_canvas.h"

#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QString>
#include <algorithm>
#include <QtMath>
#include <cmath>
#include "qtcanvas/overlay_painter.h"

namespace wex {

namespace {

constexpr int kFontTwips = 180;  // 9 points

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

// Rounds twips / twipsPerPixel to the nearest integer, halves up, using (2t + p) / 2p; a negative
// numerator takes the floor instead of truncating. Examples at 15 per pixel: 22 gives 1, -8 gives
// -((1 + 29) / 30) = -1, -7 gives 0; at 30 per pixel, -15 gives 0.
int TwipsToPixels(int twips, int twipsPerPixel) {
    const int twice = 2 * twips + twipsPerPixel;
    const int den = 2 * twipsPerPixel;
    return twice >= 0 ? twice / den : -((-twice + den - 1) / den);
}

QFont ChartFont(int twipsPerPixelY) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei Mono"));
    font.setStyleHint(QFont::TypeWriter);
    // 180 twips over the vertical twips per pixel, rounded and at least 1, e.g. 15 per pixel gives
    // a 12-pixel font.
    font.setPixelSize(std::max(
        1, static_cast<int>(std::lround(static_cast<double>(kFontTwips) / twipsPerPixelY))));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QPen ChartPen(const QColor& color, const QPaintDevice* device) {
    // Width 0 is Qt's cosmetic pen, one device pixel whatever the scaling.
    const bool scaled = device != nullptr && device->devicePixelRatio() != 1.0;
    return QPen(color, scaled ? 1.0 : 0.0);
}

QtCanvas::QtCanvas(QPainter& painter, int twipsPerPixelX, int twipsPerPixelY)
    : painter_(painter),
      tx_(std::max(1, twipsPerPixelX)),
      ty_(std::max(1, twipsPerPixelY)),
      metrics_(ChartFont(ty_), painter.device()) {
    painter_.setFont(ChartFont(ty_));
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    pen_ = ChartPen(Qt::black, painter.device());
    // Flat caps end lines at their endpoints instead of extending them by a cap.
    pen_.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen_);
    painter_.setBrush(Qt::NoBrush);
}

int QtCanvas::PixelX(int twips) const {
    return TwipsToPixels(twips, tx_);
}
int QtCanvas::PixelY(int twips) const {
    return TwipsToPixels(twips, ty_);
}

void QtCanvas::UsePen(Rgb color, bool dotted) {
    const QColor c = ToQColor(color);
    // After setDashPattern the style is a custom dash, so anything but SolidLine counts as dotted.
    const bool wasDotted = pen_.style() != Qt::SolidLine;
    if (pen_.color() == c && wasDotted == dotted) return;
    pen_.setColor(c);
    if (dotted)
        pen_.setDashPattern({1.0, 2.0});  // one pixel on, two off
    else
        pen_.setStyle(Qt::SolidLine);
    painter_.setPen(pen_);
}

void QtCanvas::SetBackgroundPicture(const std::string& file) {
    // The same name returns at once, so a file that failed to read is not tried again until the
    // name changes.
    if (file == pictureFile_) return;
    pictureFile_ = file;
    picture_ = QImage();
    backdrop_ = QImage();
    if (file.empty()) return;
    QImageReader reader(QString::fromStdString(file));
    // A broken or foreign file leaves the plain background.
    if (!reader.read(&picture_)) picture_ = QImage();
}

const QImage& QtCanvas::Backdrop() {
    // A canvas sharing another's backdrop keeps no picture of its own.
    if (backdropSource_ != nullptr) return backdropSource_->Backdrop();
    // Device pixels: a picture on a scaled screen is as sharp as the screen.
    const QPaintDevice* device = painter_.device();
    const QSize size(device->width(), device->height());
    // The cached backdrop is reused while the device size stays the same; without a picture the
    // null backdrop_ is returned.
    if (picture_.isNull() || size.isEmpty() || backdrop_.size() == size) return backdrop_;
    // Cover the whole device, keeping the picture's proportions; the middle stays.
    const QImage scaled =
        picture_.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Half the overflow on each side is cut off, e.g. a 1200x800 scaled picture for a 1000x800
    // device starts at (100, 0).
    const QPoint offset((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2);
    backdrop_ = scaled.copy(QRect(offset, size)).convertToFormat(QImage::Format_RGB32);
    // With the device's ratio set, drawing the backdrop at (0, 0) covers the device's logical
    // size.
    backdrop_.setDevicePixelRatio(device->devicePixelRatio());
    return backdrop_;
}

QRect QtCanvas::DeviceRect(const QRect& logical) const {
    const qreal dpr = painter_.device()->devicePixelRatio();
    if (dpr == 1.0) return logical;
    return QRectF(logical.x() * dpr, logical.y() * dpr, logical.width() * dpr,
                  logical.height() * dpr)
        .toAlignedRect();
}

void QtCanvas::Clear(Rgb background) {
    const QPaintDevice* device = painter_.device();
    const qreal dpr = device->devicePixelRatio();
    // The logical size is rounded up, so a fractional last pixel on a scaled device is filled too.
    const QRect all(0, 0, qCeil(device->width() / dpr), qCeil(device->height() / dpr));
    const QImage& backdrop = Backdrop();
    if (backdrop.isNull())
        painter_.fillRect(all, ToQColor(background));
    else
        painter_.drawImage(0, 0, backdrop);
}

void QtCanvas::ClearRectangle(int x1, int y1, int x2, int y2, Rgb background) {
    const QRect box = PixelBox(x1, y1, x2, y2);
    const QImage& backdrop = Backdrop();
    // Without a picture the box is filled; at ratio 1 the same rectangle is copied from the
    // backdrop; otherwise the source is the box in device pixels.
    if (backdrop.isNull())
        painter_.fillRect(box, ToQColor(background));
    else if (backdrop.devicePixelRatio() == 1.0)
        painter_.drawImage(box.topLeft(), backdrop, box);
    else
        painter_.drawImage(QRectF(box), backdrop, QRectF(DeviceRect(box)));
}

void QtCanvas::Line(int x1, int y1, int x2, int y2, Rgb color) {
    UsePen(color, false);
    painter_.drawLine(PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2));
}

void QtCanvas::DottedLine(int x1, int y1, int x2, int y2, Rgb color) {
    UsePen(color, true);
    painter_.drawLine(PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2));
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2, Rgb color) {
    UsePen(color, false);
    const int left = PixelX(std::min(x1, x2));
    const int right = PixelX(std::max(x1, x2));
    const int top = PixelY(std::min(y1, y2));
    const int bottom = PixelY(std::max(y1, y2));
    // An outline covers both corners; a box of no width or height is a line.
    if (left == right || top == bottom)
        painter_.drawLine(left, top, right, bottom);
    else
        painter_.drawRect(QRect(left, top, right - left, bottom - top));
}

QRect QtCanvas::PixelBox(int x1, int y1, int x2, int y2) const {
    const int left = PixelX(std::min(x1, x2));
    const int right = PixelX(std::max(x1, x2));
    const int top = PixelY(std::min(y1, y2));
    const int bottom = PixelY(std::max(y1, y2));
    // Both corner pixels are inside the box, hence the extra 1 in width and height.
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

void QtCanvas::FillRectangle(int x1, int y1, int x2, int y2, Rgb color) {
    painter_.fillRect(PixelBox(x1, y1, x2, y2), ToQColor(color));
}

void QtCanvas::Circle(int cx, int cy, int radius, Rgb color) {
    UsePen(color, false);
    // The radius is scaled on the X axis for both directions, so circles stay round when the axes
    // differ.
    const int r = std::max(0, PixelX(radius));
    painter_.drawEllipse(QPoint(PixelX(cx), PixelY(cy)), r, r);
}

void QtCanvas::FillCircle(int cx, int cy, int radius, Rgb color) {
    UsePen(color, false);
    const int r = std::max(0, PixelX(radius));
    painter_.setBrush(ToQColor(color));
    painter_.drawEllipse(QPoint(PixelX(cx), PixelY(cy)), r, r);
    // The brush is reset so later rectangles and circles are drawn as outlines only.
    painter_.setBrush(Qt::NoBrush);
}

void QtCanvas::Text(int x, int y, std::string_view utf8, Rgb color) {
    UsePen(color, false);
    painter_.drawText(PixelX(x), PixelY(y) + metrics_.ascent(), ToQString(utf8));
}

int QtCanvas::TextWidth(std::string_view utf8) const {
    // Returned in twips, the pixel advance times tx_, to match the coordinates callers use.
    return metrics_.horizontalAdvance(ToQString(utf8)) * tx_;
}

int QtCanvas::TextHeight(std::string_view /*utf8*/) const {
    // One line height whatever the text.
    return metrics_.height() * ty_;
}

void QtCanvas::CopyPixels(const PixelRect& from, int toX, int toY) {
    QPaintDevice* device = painter_.device();
    // Only a QImage device has pixels that can be read back here.
    if (device == nullptr || device->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(device);
    const qreal dpr = image->devicePixelRatio();
    // Bounds in logical pixels, the same units as from.
    const QRect bounds(QPoint(0, 0), image->deviceIndependentSize().toSize());
    // Only pixels of the image are read: a source reaching past its edge would bring in black.
    const QRect source(from.left, from.top, from.width, from.height);
    const QRect kept = source.intersected(bounds);
    if (kept.isEmpty()) return;
    // The destination moves by as much as was cut off the source's top-left, e.g. a source at x =
    // -5 clipped to 0 lands 5 pixels further right.
    const QPoint to(toX + kept.left() - source.left(), toY + kept.top() - source.top());
    if (!QRect(to, kept.size()).intersects(bounds)) return;
    // The piece is taken out first, so that overlapping rectangles copy what was there before.
    QImage piece = image->copy(DeviceRect(kept));
    piece.setDevicePixelRatio(dpr);
    if (copyOverlay_ != nullptr) {
        QPainter over(&piece);
        // The overlay is in whole-image coordinates, so the piece's own origin is shifted to the
        // kept rectangle's corner.
        over.translate(-kept.topLeft());
        if (copyLayer_ != nullptr) PaintCursorLayer(over, *copyLayer_, *this);
        // Painted after the cursor layer, so the overlay lies on top, as in the window.
        PaintOverlay(over, *copyOverlay_, tx_, ty_);
    }
    painter_.drawImage(to, piece);
}

}  // namespace wex
