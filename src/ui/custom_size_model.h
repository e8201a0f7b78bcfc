#pragma once
// The custom-size dialog: the width and height of the chart rectangle in pixels, each between a
// minimum (400 x 300, or the frame's own size when smaller) and the frame's size.
#include <array>
#include <string>

#include "chart/canvas.h"

namespace wex {

struct Workspace;

class CustomSizeModel {
  public:
    static constexpr int kWidth = 0;   // UpDown1(0), Text1(0)
    static constexpr int kHeight = 1;  // UpDown1(1), Text1(1)
    static constexpr int kMinimumWidth = 400;
    static constexpr int kMinimumHeight = 300;
    static constexpr int kSpinStep = 10;  // pixels per arrow click

    // Opens on the chart frame (twips): both values start at the frame's size in pixels.
    CustomSizeModel(int frameRight, int frameBottom, int twipsPerPixelX, int twipsPerPixelY);
    explicit CustomSizeModel(const Workspace& ws);

    int Value(int index) const { return value_[Slot(index)]; }
    int Minimum(int index) const { return minimum_[Slot(index)]; }
    int Maximum(int index) const { return maximum_[Slot(index)]; }
    // What Text1(index) shows.
    std::string Text(int index) const { return std::to_string(Value(index)); }

    // Leaving Text1(index): the text without blanks, its first five characters as a number,
    // clamped into the spin range.
    void TextLeft(int index, const std::string& text);
    // An arrow of UpDown1(index): direction +1 up, -1 down.
    void Spin(int index, int direction);
    // Command3: both values back to the full frame.
    void FullSize();
    bool IsFullSize() const;

    // The chosen rectangle inside a preview box of this size, which stands for the whole frame.
    PixelRect Preview(int boxWidth, int boxHeight) const;

    // On closing: the chart's right and bottom edges in twips.
    int ChartRight() const { return value_[0] * twipsPerPixelX_; }
    int ChartBottom() const { return value_[1] * twipsPerPixelY_; }

  private:
    static size_t Slot(int index) { return index == kHeight ? 1 : 0; }
    void Set(int index, int value);

    int twipsPerPixelX_;
    int twipsPerPixelY_;
    std::array<int, 2> value_{};
    std::array<int, 2> minimum_{};
    std::array<int, 2> maximum_{};
};

}  // namespace wex
