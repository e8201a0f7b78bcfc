#pragma once
// The pieces a renderer draws, placed (twips) and coloured by a view computation.
#include <string>
#include <vector>

#include "chart/canvas.h"

namespace wex {

struct LineItem {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    Rgb color;
};

// Text with its top-left corner at (x, y).
struct TextItem {
    int x = 0;
    int y = 0;
    std::string text;
    Rgb color;
};

// A box between two corners: outlined, or filled.
struct BoxItem {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    Rgb color;
    bool filled = false;
};

struct CircleItem {
    int x = 0;
    int y = 0;
    int radius = 0;
    Rgb color;
};

// A candle: a falling one (open above close) is a filled body over its whole shadow, a rising
// or unchanged one a hollow body with the shadows stopping at it.
struct CandleItem {
    int xL = 0;
    int xR = 0;
    int yClose = 0;
    int yOpen = 0;
    int yHigh = 0;
    int yLow = 0;
};

// A dotted grid line with the label of its value.
struct GridMark {
    LineItem line;
    TextItem label;
};

// A tick on the axis with the label of its value.
struct TickMark {
    LineItem tick;
    TextItem label;
};

// Inline: they run for every item drawn.
inline void DrawItem(Canvas& canvas, const LineItem& line) {
    canvas.Line(line.x1, line.y1, line.x2, line.y2, line.color);
}

inline void DrawDotted(Canvas& canvas, const LineItem& line) {
    canvas.DottedLine(line.x1, line.y1, line.x2, line.y2, line.color);
}

inline void DrawItem(Canvas& canvas, const TextItem& text) {
    canvas.Text(text.x, text.y, text.text, text.color);
}

inline void DrawItem(Canvas& canvas, const BoxItem& box) {
    if (box.filled)
        canvas.FillRectangle(box.x1, box.y1, box.x2, box.y2, box.color);
    else
        canvas.Rectangle(box.x1, box.y1, box.x2, box.y2, box.color);
}

inline void DrawCandle(Canvas& canvas, const CandleItem& c, Rgb up, Rgb down) {
    const int xM = (c.xL + c.xR) / 2;
    if (c.yOpen < c.yClose) {
        canvas.Line(xM, c.yHigh, xM, c.yLow, down);
        canvas.FillRectangle(c.xL, c.yClose, c.xR, c.yOpen, down);
    } else {
        canvas.Rectangle(c.xL, c.yClose, c.xR, c.yOpen, up);
        canvas.Line(xM, c.yHigh, xM, c.yClose, up);
        canvas.Line(xM, c.yOpen, xM, c.yLow, up);
    }
}

inline void DrawItem(Canvas& canvas, const GridMark& mark) {
    DrawDotted(canvas, mark.line);
    DrawItem(canvas, mark.label);
}

inline void DrawItem(Canvas& canvas, const TickMark& mark) {
    DrawItem(canvas, mark.tick);
    DrawItem(canvas, mark.label);
}

template <typename Item>
void DrawItems(Canvas& canvas, const std::vector<Item>& items) {
    for (const Item& item : items) DrawItem(canvas, item);
}

}  // namespace wex
