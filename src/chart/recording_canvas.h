/*
 * Test doubles for Canvas. RecordingCanvas appends each drawing call to calls in order, keeps the
 * last background picture and pixel copies in their own fields, and answers measure queries from
 * fixed numbers given at construction. TeeCanvas records the same way but forwards every call to a
 * target canvas and reports the target's measures instead of its own. Tests read calls directly or
 * filter them by kind with Of.
 */
#pragma once
// A canvas that keeps every call, for tests that assert geometry.
#include <string>
#include <vector>

#include "chart/canvas.h"

namespace wex {

class RecordingCanvas : public Canvas {
  public:
    // These are the drawing calls only: SetBackgroundPicture and CopyPixels are kept apart and
    // never appear in calls.
    enum class Op {
        Clear,
        ClearRectangle,
        Line,
        DottedLine,
        Rectangle,
        FillRectangle,
        Circle,
        FillCircle,
        Text
    };
    // Fields an op does not use stay 0 or empty: Clear has no coordinates, Text puts its position
    // in x1/y1, and circles leave y2 at 0.
    struct Call {
        Op op;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // circles: centre in x1/y1, radius in x2
        Rgb color;
        std::string text;
    };

    // Text measures: a fixed width per character (double for non-ASCII) and a fixed height.
    RecordingCanvas(int twipsPerPixelX = 15, int twipsPerPixelY = 15, int charWidth = 105,
                    int charHeight = 180)
        : tppx_(twipsPerPixelX),
          tppy_(twipsPerPixelY),
          charWidth_(charWidth),
          charHeight_(charHeight) {}

    // A CopyPixels request: the source rectangle and the destination corner.
    struct PixelCopy {
        PixelRect from;
        int toX = 0;
        int toY = 0;
    };

    // Every recorded call, in the order the renderer made it.
    std::vector<Call> calls;
    std::string backgroundPicture;  // the last picture set
    std::vector<PixelCopy> copies;

    // The constructor's values, 15 twips per pixel by default.
    int TwipsPerPixelX() const override { return tppx_; }
    int TwipsPerPixelY() const override { return tppy_; }
    void Clear(Rgb c) override { calls.push_back({Op::Clear, 0, 0, 0, 0, c, {}}); }
    void ClearRectangle(int x1, int y1, int x2, int y2, Rgb c) override {
        calls.push_back({Op::ClearRectangle, x1, y1, x2, y2, c, {}});
    }
    // Replaces the previous picture and records no call.
    void SetBackgroundPicture(const std::string& file) override { backgroundPicture = file; }
    void Line(int x1, int y1, int x2, int y2, Rgb c) override {
        calls.push_back({Op::Line, x1, y1, x2, y2, c, {}});
    }
    void DottedLine(int x1, int y1, int x2, int y2, Rgb c) override {
        calls.push_back({Op::DottedLine, x1, y1, x2, y2, c, {}});
    }
    void Rectangle(int x1, int y1, int x2, int y2, Rgb c) override {
        calls.push_back({Op::Rectangle, x1, y1, x2, y2, c, {}});
    }
    void FillRectangle(int x1, int y1, int x2, int y2, Rgb c) override {
        calls.push_back({Op::FillRectangle, x1, y1, x2, y2, c, {}});
    }
    void Circle(int cx, int cy, int r, Rgb c) override {
        calls.push_back({Op::Circle, cx, cy, r, 0, c, {}});
    }
    void FillCircle(int cx, int cy, int r, Rgb c) override {
        calls.push_back({Op::FillCircle, cx, cy, r, 0, c, {}});
    }
    void Text(int x, int y, std::string_view t, Rgb c) override {
        calls.push_back({Op::Text, x, y, 0, 0, c, std::string(t)});
    }
    // Only ASCII bytes and UTF-8 lead bytes count: an ASCII byte adds charWidth, and a lead byte
    // adds twice that. With the defaults, "A中" measures 105 + 210 = 315.
    int TextWidth(std::string_view t) const override {
        int w = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            const auto b = static_cast<unsigned char>(t[i]);
            if ((b & 0xC0) == 0x80) continue;  // UTF-8 continuation byte
            w += b < 0x80 ? charWidth_ : 2 * charWidth_;
        }
        return w;
    }
    // Every text gets the same height, whatever its content.
    int TextHeight(std::string_view /*t*/) const override { return charHeight_; }
    void CopyPixels(const PixelRect& from, int toX, int toY) override {
        copies.push_back({from, toX, toY});
    }

    // Calls of one kind, in order.
    std::vector<Call> Of(Op op) const {
        // A filtered copy that keeps the original order; calls itself is left unchanged.
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }

  private:
    int tppx_, tppy_, charWidth_, charHeight_;
};

// Records every call and passes it on to another canvas, whose measures it reports: the
// calls a real drawing makes, for comparing two versions of the renderers.
class TeeCanvas : public RecordingCanvas {
  public:
    // Holds a reference, so the target must outlive the tee. The base measures keep their defaults
    // and are never consulted, because every measure is overridden.
    explicit TeeCanvas(Canvas& target) : target_(target) {}

    int TwipsPerPixelX() const override { return target_.TwipsPerPixelX(); }
    int TwipsPerPixelY() const override { return target_.TwipsPerPixelY(); }
    // Each call is recorded first and then forwarded, so calls lists them in the order the target
    // receives them.
    void Clear(Rgb c) override {
        RecordingCanvas::Clear(c);
        target_.Clear(c);
    }
    void ClearRectangle(int x1, int y1, int x2, int y2, Rgb c) override {
        RecordingCanvas::ClearRectangle(x1, y1, x2, y2, c);
        target_.ClearRectangle(x1, y1, x2, y2, c);
    }
    void SetBackgroundPicture(const std::string& file) override {
        RecordingCanvas::SetBackgroundPicture(file);
        target_.SetBackgroundPicture(file);
    }
    void Line(int x1, int y1, int x2, int y2, Rgb c) override {
        RecordingCanvas::Line(x1, y1, x2, y2, c);
        target_.Line(x1, y1, x2, y2, c);
    }
    void DottedLine(int x1, int y1, int x2, int y2, Rgb c) override {
        RecordingCanvas::DottedLine(x1, y1, x2, y2, c);
        target_.DottedLine(x1, y1, x2, y2, c);
    }
    void Rectangle(int x1, int y1, int x2, int y2, Rgb c) override {
        RecordingCanvas::Rectangle(x1, y1, x2, y2, c);
        target_.Rectangle(x1, y1, x2, y2, c);
    }
    void FillRectangle(int x1, int y1, int x2, int y2, Rgb c) override {
        RecordingCanvas::FillRectangle(x1, y1, x2, y2, c);
        target_.FillRectangle(x1, y1, x2, y2, c);
    }
    void Circle(int cx, int cy, int r, Rgb c) override {
        RecordingCanvas::Circle(cx, cy, r, c);
        target_.Circle(cx, cy, r, c);
    }
    void FillCircle(int cx, int cy, int r, Rgb c) override {
        RecordingCanvas::FillCircle(cx, cy, r, c);
        target_.FillCircle(cx, cy, r, c);
    }
    void Text(int x, int y, std::string_view t, Rgb c) override {
        RecordingCanvas::Text(x, y, t, c);
        target_.Text(x, y, t, c);
    }
    // Measures come from the target and are not recorded.
    int TextWidth(std::string_view t) const override { return target_.TextWidth(t); }
    int TextHeight(std::string_view t) const override { return target_.TextHeight(t); }
    // Pixel copies are recorded in copies, not in calls, and are also forwarded.
    void CopyPixels(const PixelRect& from, int toX, int toY) override {
        RecordingCanvas::CopyPixels(from, toX, toY);
        target_.CopyPixels(from, toX, toY);
    }

  private:
    Canvas& target_;
};

}  // namespace wex
