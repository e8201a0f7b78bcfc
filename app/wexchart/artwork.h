#pragma once
// The program's own pictures, drawn with QPainter: the tool-bar icons, the program icon, the
// splash picture and the candlestick motif they share.
#include <QIcon>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <string>

namespace wex {

// The icon of a tool-bar button by the key of the menu item it runs ("graph1", "tzxuan" ...).
QIcon ToolBarIcon(const std::string& key);

// The program icon: three candles on a dark tile.
QIcon ProgramIcon();

// A row of candles rising along a gentle wave, with a moving-average line over them and faint
// volume columns under them, filling `area`.
void PaintCandleMotif(QPainter& painter, const QRectF& area, int candles, qreal opacity);

struct SplashTexts {
    QString title;
    QString subtitle;
    QString version;
    QString hint;
};

// The full-screen splash picture.
void PaintSplash(QPainter& painter, const QRect& area, const SplashTexts& texts);

}  // namespace wex
