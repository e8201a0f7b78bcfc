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

void DrawItem(Canvas& canvas, const LineItem& line);
void DrawDotted(Canvas& canvas, const LineItem& line);
void DrawItem(Canvas& canvas, const TextItem& text);
void DrawItem(Canvas& canvas, const BoxItem& box);
void DrawCandle(Canvas& canvas, const CandleItem& candle, Rgb up, Rgb down);
void DrawItem(Canvas& canvas, const GridMark& mark);
void DrawItem(Canvas& canvas, const TickMark& mark);

template <typename Item>
void DrawItems(Canvas& canvas, const std::vector<Item>& items) {
    for (const Item& item : items) DrawItem(canvas, item);
}

}  // namespace wex
