/*
 * Out-of-line drawing helpers that hand each render item's corners, text and colour to the Canvas;
 * the composite marks draw their line first and their label over it.
 */
#include "chart/render_items.h"

namespace wex {

void DrawItem(Canvas& canvas, const LineItem& line) {
    canvas.Line(line.x1, line.y1, line.x2, line.y2, line.color);
}

void DrawDotted(Canvas& canvas, const LineItem& line) {
    canvas.DottedLine(line.x1, line.y1, line.x2, line.y2, line.color);
}

void DrawItem(Canvas& canvas, const TextItem& text) {
    canvas.Text(text.x, text.y, text.text, text.color);
}

void DrawItem(Canvas& canvas, const BoxItem& box) {
    if (box.filled)
        canvas.FillRectangle(box.x1, box.y1, box.x2, box.y2, box.color);
    else
        canvas.Rectangle(box.x1, box.y1, box.x2, box.y2, box.color);
}

// A smaller y lies higher on the canvas, so yOpen < yClose is a falling bar: one line spans high
// to low behind a filled body. A rising or unchanged bar gets a hollow body, with shadows from
// high to close and from open to low, so none crosses the body.
void DrawCandle(Canvas& canvas, const CandleItem& c, Rgb up, Rgb down) {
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

// The dotted line goes first so the label is painted over it.
void DrawItem(Canvas& canvas, const GridMark& mark) {
    DrawDotted(canvas, mark.line);
    DrawItem(canvas, mark.label);
}

void DrawItem(Canvas& canvas, const TickMark& mark) {
    DrawItem(canvas, mark.tick);
    DrawItem(canvas, mark.label);
}

}  // namespace wex
