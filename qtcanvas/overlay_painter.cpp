/*
 * Paints the chart's overlay lines and labels and its cursor layer onto a QPainter, turning twip
 * coordinates into pixels with the same rounding as the chart canvas. Each entry point wraps its
 * work in save and restore, so the caller's pen, font, clip and hints come back unchanged. The
 * cursor layer is drawn through a temporary QtCanvas that shares the chart image's backdrop, so
 * its clears show the same background picture.
 */
#include "qtcanvas/overlay_painter.h"

#include <QFontMetrics>
#include <QString>

#include "chart/cursor_view.h"
#include "qtcanvas/qt_canvas.h"

namespace wex {

namespace {

// Twips per pixel on each axis; X and Y round to the nearest pixel, e.g. 22 twips at 15 per pixel
// give (44 + 15) / 30 = 1.
struct Scale {
    int tx;
    int ty;
    int X(int twips) const { return TwipsToPixels(twips, tx); }
    int Y(int twips) const { return TwipsToPixels(twips, ty); }
};

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

void PaintLine(QPainter& painter, const OverlayLine& line, const Scale& s) {
    if (!line.visible) return;
    painter.setPen(ChartPen(ToQColor(line.color), painter.device()));
    painter.drawLine(s.X(line.x1), s.Y(line.y1), s.X(line.x2), s.Y(line.y2));
}

void PaintLabel(QPainter& painter, const QFontMetrics& metrics, const OverlayLabel& label,
                const Scale& s) {
    // A hidden or empty label draws nothing at all, not even its opaque background.
    if (!label.visible || label.text.empty()) return;
    const QString text = QString::fromStdString(label.text);
    const int x = s.X(label.left);
    const int y = s.Y(label.top);
    painter.save();
    // A positive clipRight cuts the text off one pixel before that edge, one line high;
    // IntersectClip keeps any clip the caller already set.
    if (label.clipRight > 0)
        painter.setClipRect(
            QRect(QPoint(x, y), QPoint(s.X(label.clipRight) - 1, y + metrics.height())),
            Qt::IntersectClip);
    if (label.opaque) {
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()),
                         ToQColor(label.backColor));
    }
    painter.setPen(ToQColor(label.color));
    // drawText takes a baseline, so the ascent is added to put the label's top at y.
    painter.drawText(x, y + metrics.ascent(), text);
    painter.restore();
}

}  // namespace

void PaintCursorLayer(QPainter& painter, const CursorLayer& layer, QtCanvas& image) {
    if (!layer.shown) return;
    painter.save();
    // The temporary canvas sets its own font, pen and hints on the painter, which the surrounding
    // save and restore undo.
    QtCanvas canvas(painter, image.TwipsPerPixelX(), image.TwipsPerPixelY());
    canvas.ShareBackdrop(image);
    RenderCursorLayer(canvas, layer);
    painter.restore();
}

void PaintOverlay(QPainter& painter, const Overlay& overlay, int twipsPerPixelX,
                  int twipsPerPixelY) {
    // Clamped to at least 1, so TwipsToPixels never divides by zero.
    const Scale s{std::max(1, twipsPerPixelX), std::max(1, twipsPerPixelY)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFont font = ChartFont(s.ty);
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());

    // Drawn in this order, so later groups lie over earlier ones and every label over every line.
    for (const OverlayLine& line : overlay.line5) PaintLine(painter, line, s);
    for (const OverlayLine& line : overlay.line1) PaintLine(painter, line, s);
    for (const OverlayLine& line : overlay.line4) PaintLine(painter, line, s);
    for (const OverlayLabel& label : overlay.label6) PaintLabel(painter, metrics, label, s);
    PaintLabel(painter, metrics, overlay.label4, s);
    for (const OverlayLabel& label : overlay.label2) PaintLabel(painter, metrics, label, s);
    painter.restore();
}

}  // namespace wex
