/*
 * Paints the program's artwork with QPainter: toolbar icons, the program icon, a candle-chart
 * motif and the splash screen. Toolbar icons are lambdas in a map keyed by icon name. Each draws
 * on a 20 by 20 grid that IconPixmap scales to the pixmap size, so one drawing serves both the
 * 20-pixel and the 40-pixel pixmaps. The motif builds its bars from a fixed-seed generator, so
 * equal arguments always give the same chart. The splash reuses the motif, and the About box's
 * tile does too. The colour constants at the top are shared by the small helpers.
 */
#include "app/wexchart/artwork.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace wex {

namespace {

const QColor kInk(0x37, 0x41, 0x4f);
const QColor kRed(0xd6, 0x45, 0x3b);
const QColor kGreen(0x2f, 0x9e, 0x5a);
const QColor kBlue(0x2d, 0x6c, 0xc0);
const QColor kPaleBlue(0xc9, 0xdc, 0xf3);
const QColor kGold(0xf0, 0xb4, 0x29);

// Icons are drawn on a 20 x 20 grid; the painter is scaled for larger pixmaps.
using IconDrawer = std::function<void(QPainter&)>;

// The pen is 1.4 units wide by default on the 20-unit grid, with round caps and joins so short
// strokes keep soft ends after scaling.
QPen InkPen(qreal width = 1.4) {
    QPen pen(kInk, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A candle with its wick at x, body from `open` to `close`; the colour tells the direction.
void Candle(QPainter& p, qreal x, qreal high, qreal low, qreal open, qreal close, qreal width) {
    // Equal open and close also count as a rise. In graph1, open 12 and close 6 is drawn red, and
    // open 9.5 and close 14.5 is drawn green.
    const QColor c = close <= open ? kRed : kGreen;  // y grows downwards: a rise has close above
    p.setPen(QPen(c.darker(115), 1.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x, high), QPointF(x, low));
    p.setPen(QPen(c.darker(120), 1.0));
    p.setBrush(c);
    const qreal top = std::min(open, close);
    const qreal bottom = std::max(open, close);
    // The body is at least 1 unit tall, so a candle whose open equals its close still shows a bar.
    p.drawRect(QRectF(x - width / 2, top, width, std::max(1.0, bottom - top)));
}

void WindowFrame(QPainter& p) {
    p.setPen(InkPen(1.3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2.5, 3.5, 15, 13), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // A solid 2.2-unit band across the top of the frame stands for the title bar.
    p.drawRect(QRectF(3, 4, 14, 2.2));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    // The shaft's direction is normalised to unit length. The two barbs start 3.2 units back from
    // the tip and spread 2.8 units to each side along the normal.
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u(d.x() / len, d.y() / len);
    const QPointF n(-u.y(), u.x());
    const QPointF back = to - u * 3.2;
    p.drawLine(to, back + n * 2.8);
    p.drawLine(to, back - n * 2.8);
}

void Chevron(QPainter& p, qreal x, bool left, const QColor& color) {
    p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tip is at (x, 10) and the arms go 4 units away from the side the chevron points to. A
    // left chevron at 3.5 has its arms at x = 7.5.
    const qreal dx = left ? 4.0 : -4.0;
    p.drawPolyline(QPolygonF({QPointF(x + dx, 4.5), QPointF(x, 10), QPointF(x + dx, 15.5)}));
}

void Magnifier(QPainter& p, bool plus) {
    p.setPen(InkPen(1.8));
    p.setBrush(QColor(0xea, 0xf2, 0xfb));
    p.drawEllipse(QPointF(8.5, 8.5), 5.6, 5.6);
    p.setPen(QPen(kInk, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.8, 12.8), QPointF(17.2, 17.2));
    p.setPen(QPen(kBlue, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 8.5), QPointF(11, 8.5));
    if (plus) p.drawLine(QPointF(8.5, 6), QPointF(8.5, 11));
}

void EdgeArrow(QPainter& p, bool toStart) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // The bar stands at the edge the arrow goes to, and the triangle's point meets it: at x = 7.5
    // next to the left bar, at 12.5 next to the right one.
    const qreal barX = toStart ? 4 : 14.5;
    p.drawRoundedRect(QRectF(barX, 4, 2, 12), 0.8, 0.8);
    QPolygonF tri = toStart ? QPolygonF({QPointF(16, 4), QPointF(16, 16), QPointF(7.5, 10)})
                            : QPolygonF({QPointF(4, 4), QPointF(4, 16), QPointF(12.5, 10)});
    p.drawPolygon(tri);
}

void ListWithArrow(QPainter& p, bool up) {
    p.setPen(InkPen(1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2.5, 2.5, 10, 15), 1.2, 1.2);
    p.setPen(QPen(kInk.lighter(160), 1.2));
    // The loop draws four text lines, at y = 6, 8.6, 11.2 and 13.8. The next step, 16.4, is past
    // 14.
    for (qreal y = 6; y <= 14; y += 2.6) p.drawLine(QPointF(4.8, y), QPointF(10.2, y));
    if (up)
        Arrow(p, QPointF(15.5, 17), QPointF(15.5, 4), kBlue);
    else
        Arrow(p, QPointF(15.5, 3), QPointF(15.5, 16), kBlue);
}

// Every key here is a name that ToolBarIcon accepts. Any other key gives a null icon.
std::map<std::string, IconDrawer> Drawers() {
    std::map<std::string, IconDrawer> d;
    d["graph1"] = [](QPainter& p) {
        Candle(p, 4.5, 7, 17, 9.5, 14.5, 4);
        Candle(p, 10, 4, 15, 12, 6, 4);
        Candle(p, 15.5, 2, 12, 8.5, 4, 4);
    };
    d["tzhouqi1"] = [](QPainter& p) {
        QPainterPath solid;
        QPainterPath dashed;
        // There are 33 samples from x = 2 to x = 18 in steps of 0.5. Samples up to x = 11 (i = 0
        // to 18) go into the solid path, and the rest into the dashed one.
        for (int i = 0; i <= 32; ++i) {
            const qreal x = 2 + i * 0.5;
            const qreal y = 10 - 5 * std::sin((x - 2) * 0.62);
            QPainterPath& path = x <= 11 ? solid : dashed;
            // A path holding only its start point still counts as empty.
            if (path.elementCount() == 0)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
        }
        p.setPen(QPen(QColor(0x9a, 0xa5, 0xb1), 1.0, Qt::DotLine));
        // The dotted vertical line at x = 11 marks where the solid curve gives way to the dashed
        // one.
        p.drawLine(QPointF(11, 2.5), QPointF(11, 17.5));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kBlue, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(solid);
        QPen dash(kRed, 1.8, Qt::CustomDashLine, Qt::RoundCap);
        // The dash pattern is in units of the pen width. Dashes 1.8 units long with 2.88-unit gaps
        // turn into dots because of the round caps.
        dash.setDashPattern({1.0, 1.6});
        p.setPen(dash);
        p.drawPath(dashed);
    };
    d["toption6"] = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf6, 0xdf, 0x9c));
        p.drawRect(QRectF(1.5, 8.2, 17, 3.6));
        p.setPen(QPen(kGold.darker(130), 1.0, Qt::DashLine));
        p.drawLine(QPointF(1.5, 8.2), QPointF(18.5, 8.2));
        p.drawLine(QPointF(1.5, 11.8), QPointF(18.5, 11.8));
        Candle(p, 6, 12, 18.5, 17, 13, 4.2);
        Candle(p, 14, 1.5, 8, 7, 3, 4.2);
    };
    d["tlishi"] = [](QPainter& p) {
        p.setPen(InkPen(1.2));
        p.drawLine(QPointF(17.5, 2), QPointF(17.5, 18));
        p.setPen(Qt::NoPen);
        // The bars grow leftwards from the axis at x = 17.5, one every 2.5 units, and the third
        // one is drawn in full blue.
        const qreal lengths[] = {5, 9, 13, 10, 6, 3};
        for (int i = 0; i < 6; ++i) {
            p.setBrush(i == 2 ? kBlue : kBlue.lighter(150));
            p.drawRect(QRectF(17 - lengths[i], 2.8 + i * 2.5, lengths[i], 1.7));
        }
    };
    d["tleiji"] = [](QPainter& p) {
        p.setPen(InkPen(1.2));
        p.drawLine(QPointF(2.5, 2), QPointF(2.5, 18));
        p.setPen(Qt::NoPen);
        const qreal lengths[] = {4, 8, 12, 14, 9, 11, 6};
        for (int i = 0; i < 7; ++i) {
            // The bars grow rightwards from the left axis. The first three are red and the
            // remaining four blue.
            p.setBrush(i < 3 ? kRed : kBlue);
            p.drawRect(QRectF(3, 2.6 + i * 2.2, lengths[i], 1.5));
        }
    };
    d["allscreen"] = [](QPainter& p) {
        WindowFrame(p);
        p.setPen(Qt::NoPen);
        p.setBrush(kPaleBlue);
        p.drawRect(QRectF(3.5, 7, 13, 8.8));
        p.setPen(QPen(kBlue, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(
            QPolygonF({QPointF(4.5, 14), QPointF(8, 10.5), QPointF(11, 12.5), QPointF(15.5, 8.5)}));
    };
    d["hfscreen"] = [](QPainter& p) {
        WindowFrame(p);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(3.5, 7, 6.3, 8.8));
    };
    d["hfscreen1"] = [](QPainter& p) {
        WindowFrame(p);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(3.5, 7, 13, 4.2));
    };
    d["zuoyi"] = [](QPainter& p) {
        WindowFrame(p);
        p.setPen(Qt::NoPen);
        p.setBrush(kPaleBlue);
        p.drawRect(QRectF(3.5, 7, 6.3, 8.8));
        Arrow(p, QPointF(6, 11.4), QPointF(15, 11.4), kBlue);
    };
    d["zuoyi1"] = [](QPainter& p) {
        WindowFrame(p);
        p.setPen(Qt::NoPen);
        p.setBrush(kPaleBlue);
        p.drawRect(QRectF(3.5, 7, 13, 4.2));
        Arrow(p, QPointF(10, 7.8), QPointF(10, 15), kBlue);
    };
    d["tbig"] = [](QPainter& p) { Magnifier(p, true); };
    d["tsmall"] = [](QPainter& p) { Magnifier(p, false); };
    d["tmoveb"] = [](QPainter& p) {
        Chevron(p, 3.5, true, kBlue);
        Chevron(p, 9.5, true, kBlue);
    };
    d["tmoven"] = [](QPainter& p) {
        Chevron(p, 10.5, false, kBlue);
        Chevron(p, 16.5, false, kBlue);
    };
    d["kmoveb"] = [](QPainter& p) { Chevron(p, 7.5, true, kBlue); };
    d["kmoven"] = [](QPainter& p) { Chevron(p, 12.5, false, kBlue); };
    d["bhome"] = [](QPainter& p) { EdgeArrow(p, true); };
    d["bend"] = [](QPainter& p) { EdgeArrow(p, false); };
    d["tbefor"] = [](QPainter& p) { ListWithArrow(p, true); };
    d["tnext"] = [](QPainter& p) { ListWithArrow(p, false); };
    d["tzxuan"] = [](QPainter& p) {
        QPolygonF star;
        // Ten vertices alternate between the outer radius 8.6 and the inner radius 3.7, 36 degrees
        // apart, starting straight up from the centre (10, 10.6).
        for (int i = 0; i < 10; ++i) {
            const qreal r = i % 2 == 0 ? 8.6 : 3.7;
            const qreal a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(10 + r * std::cos(a), 10.6 + r * std::sin(a));
        }
        QLinearGradient fill(QPointF(10, 2), QPointF(10, 18));
        fill.setColorAt(0, kGold.lighter(125));
        fill.setColorAt(1, kGold.darker(108));
        p.setPen(QPen(QColor(0xa8, 0x6a, 0x0c), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(fill);
        p.drawPolygon(star);
    };
    return d;
}

// The pixmap is cleared to transparent before drawing, so only the strokes show. Scaling by pixels
// / 20 maps the grid, for example a factor of 2 for a 40-pixel pixmap.
QPixmap IconPixmap(const IconDrawer& draw, int pixels) {
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixels / 20.0, pixels / 20.0);
    draw(p);
    return pixmap;
}

// A fixed pseudo-random sequence, so the motif looks the same on every start.
class Sequence {
  public:
    // This is a linear congruential step on 32 bits that wraps on overflow. Bits 8 to 23 divided
    // by 65535 give a value from 0 to 1 inclusive.
    double Next() {
        state_ = state_ * 1103515245U + 12345U;
        return static_cast<double>((state_ >> 8) & 0xFFFF) / 65535.0;
    }

  private:
    // The fixed seed makes every Sequence produce the same values, so the motif repeats exactly.
    uint32_t state_ = 20240601U;
};

}  // namespace

QIcon ToolBarIcon(const std::string& key) {
    // The map is built once, on first use, and is shared by every later call.
    static const std::map<std::string, IconDrawer> drawers = Drawers();
    const auto it = drawers.find(key);
    if (it == drawers.end()) return {};
    QIcon icon;
    // Adding 20- and 40-pixel pixmaps lets QIcon pick the sharper one on high-density screens.
    for (const int size : {20, 40}) icon.addPixmap(IconPixmap(it->second, size));
    return icon;
}

QIcon ProgramIcon() {
    QIcon icon;
    // Every size repaints the same 20-unit drawing, a dark rounded tile with three candles, scaled
    // to the pixmap.
    for (const int size : {16, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 20.0, size / 20.0);
        QLinearGradient tile(QPointF(0, 0), QPointF(0, 20));
        tile.setColorAt(0, QColor(0x1c, 0x2c, 0x4a));
        tile.setColorAt(1, QColor(0x0c, 0x14, 0x24));
        p.setPen(Qt::NoPen);
        p.setBrush(tile);
        p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 4, 4);
        Candle(p, 5, 8, 17, 10, 15, 3.4);
        Candle(p, 10, 5, 15, 12.5, 7, 3.4);
        Candle(p, 15, 2.5, 11, 8.5, 4, 3.4);
        icon.addPixmap(pixmap);
    }
    return icon;
}

void PaintCandleMotif(QPainter& painter, const QRectF& area, int candles, qreal opacity) {
    // At least two candles are needed because t divides by candles - 1. An empty area draws
    // nothing.
    if (candles < 2 || area.width() <= 0 || area.height() <= 0) return;
    struct Bar {
        double open, close, high, low, volume;
    };
    Sequence random;
    std::vector<Bar> bars;
    double price = 10.0;
    for (int i = 0; i < candles; ++i) {
        // t runs from 0 at the first candle to 1 at the last.
        const double t = static_cast<double>(i) / (candles - 1);
        // The target rises 9 over the chart, with two sine waves on top, and each close adds noise
        // of at most 0.7 either way.
        const double target = 10.0 + 9.0 * t + 2.2 * std::sin(t * 9.0) + 0.8 * std::sin(t * 23.0);
        const double close = target + (random.Next() - 0.5) * 1.4;
        const double spread = 0.3 + random.Next() * 0.9;
        // Each bar opens at the previous close, starting at 10. High and low reach beyond the body
        // by a random part of the spread plus 0.15, and volume lies between 0.35 and 1.
        bars.push_back({price, close, std::max(price, close) + spread * random.Next() + 0.15,
                        std::min(price, close) - spread * random.Next() - 0.15,
                        0.35 + 0.65 * random.Next()});
        price = close;
    }
    // Since each bar's high is at least 0.3 above its low, high - low is never zero, and Y cannot
    // divide by zero.
    double high = bars[0].high;
    double low = bars[0].low;
    for (const Bar& b : bars) {
        high = std::max(high, b.high);
        low = std::min(low, b.low);
    }
    const qreal priceTop = area.top();
    // Prices take the top 78 % of the area and volume the bottom 16 %, leaving a 6 % gap between
    // them.
    const qreal priceHeight = area.height() * 0.78;
    const qreal volumeBottom = area.bottom();
    const qreal volumeHeight = area.height() * 0.16;
    // Each candle sits in the middle of its slot. With a 108-pixel width and 12 candles, step is 9
    // and the first wick is at left + 4.5.
    const qreal step = area.width() / candles;
    // Y maps the overall high to the top of the price area and the overall low to 78 % of the
    // height below it.
    const auto Y = [&](double v) { return priceTop + (high - v) / (high - low) * priceHeight; };

    // save and restore keep the opacity, pen and brush set here from leaking into the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    // Here a rise means close >= open in price, and it is drawn in the red tone, the same as the
    // icons' Candle.
    const QColor up(0xf0, 0x4a, 0x45);
    const QColor down(0x2c, 0xc2, 0x6e);
    for (int i = 0; i < candles; ++i) {
        const Bar& b = bars[static_cast<size_t>(i)];
        const qreal x = area.left() + step * (i + 0.5);
        const bool rise = b.close >= b.open;
        const QColor c = rise ? up : down;
        // The wick is 9 % of the slot wide, but never thinner than 1 pixel.
        painter.setPen(QPen(c, std::max(1.0, step * 0.09)));
        painter.drawLine(QPointF(x, Y(b.high)), QPointF(x, Y(b.low)));
        // The gradient runs from the body's top to its bottom, lighter above and darker below.
        QLinearGradient body(QPointF(x, Y(std::max(b.open, b.close))),
                             QPointF(x, Y(std::min(b.open, b.close))));
        body.setColorAt(0, c.lighter(125));
        body.setColorAt(1, c.darker(110));
        painter.setPen(Qt::NoPen);
        painter.setBrush(body);
        const qreal top = Y(std::max(b.open, b.close));
        // The body is at least 1.5 pixels tall, so flat bars stay visible.
        const qreal h = std::max(1.5, Y(std::min(b.open, b.close)) - top);
        painter.drawRoundedRect(QRectF(x - step * 0.3, top, step * 0.6, h), step * 0.06,
                                step * 0.06);
        QColor column = c;
        // Alpha 70 makes the volume columns a faint shadow of the candle colour.
        column.setAlpha(70);
        painter.setBrush(column);
        painter.drawRect(QRectF(x - step * 0.3, volumeBottom - volumeHeight * b.volume, step * 0.6,
                                volumeHeight * b.volume));
    }
    // A five-bar average, smoothed, with a soft glow.
    QPainterPath ma;
    // Each point averages the five closes from i - 4 to i, so the curve starts at the fifth
    // candle. Twelve candles give eight points.
    for (int i = 4; i < candles; ++i) {
        double sum = 0;
        for (int k = 0; k < 5; ++k) sum += bars[static_cast<size_t>(i - k)].close;
        const QPointF point(area.left() + step * (i + 0.5), Y(sum / 5));
        if (ma.elementCount() == 0) {
            ma.moveTo(point);
        } else {
            const QPointF last = ma.currentPosition();
            const qreal mid = (last.x() + point.x()) / 2;
            // Both control points sit at the horizontal midpoint, at the previous and the new
            // height. This gives an S-shaped segment with a level tangent at every point.
            ma.cubicTo(QPointF(mid, last.y()), QPointF(mid, point.y()), point);
        }
    }
    painter.setBrush(Qt::NoBrush);
    QColor glow(0xf3, 0xc1, 0x4b, 60);
    // The wide translucent stroke is drawn first and the narrow bright one over it, which gives
    // the glow.
    painter.setPen(QPen(glow, std::max(3.0, step * 0.45), Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(ma);
    painter.setPen(
        QPen(QColor(0xf6, 0xcf, 0x6a), std::max(1.2, step * 0.12), Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(ma);
    painter.restore();
}

// Fills the area with the splash: a dark gradient with a soft light, a grid, the candle motif and
// the four texts. Every size and position is a fraction of the area, so the layout scales with it.
void PaintSplash(QPainter& painter, const QRect& area, const SplashTexts& texts) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal w = area.width();
    const qreal h = area.height();

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(0x0a, 0x11, 0x20));
    sky.setColorAt(0.6, QColor(0x10, 0x1c, 0x33));
    sky.setColorAt(1, QColor(0x0b, 0x13, 0x24));
    painter.fillRect(area, sky);
    QRadialGradient light(QPointF(area.left() + w * 0.72, area.top() + h * 0.38), w * 0.55);
    light.setColorAt(0, QColor(0x2a, 0x4a, 0x80, 90));
    light.setColorAt(1, QColor(0x2a, 0x4a, 0x80, 0));
    painter.fillRect(area, light);

    // A quiet chart grid.
    painter.setPen(QPen(QColor(0x1f, 0x2e, 0x4a), 1));
    // The grid step is one eighteenth of the height but at least 24 pixels, and vertical lines are
    // twice as far apart. A height of 540 gives 30 and 60 pixels, a height of 300 gives 24 and 48.
    const qreal gridStep = std::max(24.0, h / 18);
    for (qreal y = area.top() + gridStep; y < area.bottom(); y += gridStep)
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    for (qreal x = area.left() + gridStep * 2; x < area.right(); x += gridStep * 2)
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));

    // The motif spans 88 % of the width from a 6 % inset, from 40 % to 90 % of the height, with 56
    // candles at 92 % opacity.
    PaintCandleMotif(painter,
                     QRectF(area.left() + w * 0.06, area.top() + h * 0.40, w * 0.88, h * 0.50), 56,
                     0.92);

    // Title block, upper left.
    const qreal left = area.left() + w * 0.08;
    QFont title(QStringLiteral("WenQuanYi Micro Hei"));
    // The title is 10.5 % of the height but at least 28 pixels, so a 400-pixel splash gets a
    // 42-pixel title.
    title.setPixelSize(std::max(28, static_cast<int>(h * 0.105)));
    title.setBold(true);
    title.setLetterSpacing(QFont::PercentageSpacing, 104);
    painter.setFont(title);
    const QFontMetricsF titleMetrics(title);
    // Adding the ascent to 13 % of the height puts the top of the title's letters at that height.
    const qreal titleBase = area.top() + h * 0.13 + titleMetrics.ascent();
    QLinearGradient ink(QPointF(0, titleBase - titleMetrics.ascent()), QPointF(0, titleBase));
    ink.setColorAt(0, QColor(0xff, 0xff, 0xff));
    ink.setColorAt(1, QColor(0xc8, 0xd6, 0xee));
    // A pen with a gradient brush gives the title text a vertical fade from white to pale blue.
    painter.setPen(QPen(QBrush(ink), 1));
    painter.drawText(QPointF(left, titleBase), texts.title);

    const qreal ruleY = titleBase + titleMetrics.descent() + h * 0.012;
    QLinearGradient rule(QPointF(left, 0), QPointF(left + w * 0.36, 0));
    rule.setColorAt(0, QColor(0xf3, 0xc1, 0x4b));
    rule.setColorAt(1, QColor(0xf3, 0xc1, 0x4b, 0));
    // The gold rule is 36 % of the width, fades to transparent at its right end, and is at least 2
    // pixels thick.
    painter.fillRect(QRectF(left, ruleY, w * 0.36, std::max(2.0, h * 0.004)), rule);

    QFont subtitle(QStringLiteral("WenQuanYi Micro Hei"));
    subtitle.setPixelSize(std::max(14, static_cast<int>(h * 0.034)));
    painter.setFont(subtitle);
    painter.setPen(QColor(0xb4, 0xc4, 0xdc));
    const QFontMetricsF subMetrics(subtitle);
    // The subtitle's top sits 2 % of the height below the rule.
    const qreal subBase = ruleY + h * 0.02 + subMetrics.ascent();
    painter.drawText(QPointF(left, subBase), texts.subtitle);

    QFont small(QStringLiteral("WenQuanYi Micro Hei"));
    small.setPixelSize(std::max(11, static_cast<int>(h * 0.018)));
    painter.setFont(small);
    painter.setPen(QColor(0x7d, 0x8f, 0xac));
    // The version line sits under the subtitle's descent, 3 % of the height lower.
    painter.drawText(QPointF(left, subBase + subMetrics.descent() + h * 0.03), texts.version);

    const QFontMetricsF smallMetrics(small);
    const qreal hintWidth = smallMetrics.horizontalAdvance(texts.hint);
    painter.setPen(QColor(0x9f, 0xb0, 0xca));
    // The hint is centred from its measured width, with its baseline 3.5 % of the height above the
    // bottom.
    painter.drawText(QPointF(area.left() + (w - hintWidth) / 2, area.bottom() - h * 0.035),
                     texts.hint);
    painter.restore();
}

}  // namespace wex
