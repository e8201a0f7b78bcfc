/*
 * Holds the custom-size dialog's width and height in pixels, each kept between a minimum and the
 * frame's size converted from twips. Every change from a text box or a spin arrow goes through
 * Set, which clamps it, and FullSize resets both values to the maximum. Preview and the twip
 * accessors only read this state.
 */
#include "ui/custom_size_model.h"

#include <algorithm>

#include "core/encoding.h"
#include "core/numeric.h"
#include "session/workspace.h"

namespace wex {

CustomSizeModel::CustomSizeModel(int frameRight, int frameBottom, int twipsPerPixelX,
                                 int twipsPerPixelY)
    : twipsPerPixelX_(std::max(1, twipsPerPixelX)), twipsPerPixelY_(std::max(1, twipsPerPixelY)) {
    // For example, a frameRight of 9000 at 15 twips per pixel gives 600 pixels; a negative frame
    // gives 0.
    maximum_[0] = std::max(0, RoundHalfEven(static_cast<double>(frameRight) / twipsPerPixelX_));
    maximum_[1] = std::max(0, RoundHalfEven(static_cast<double>(frameBottom) / twipsPerPixelY_));
    // A frame smaller than the minimum is the minimum itself.
    minimum_[0] = std::min(kMinimumWidth, maximum_[0]);
    minimum_[1] = std::min(kMinimumHeight, maximum_[1]);
    value_ = maximum_;
}

CustomSizeModel::CustomSizeModel(const Workspace& ws)
    : CustomSizeModel(ws.view.frameRight, ws.view.frameBottom, ws.screen.twipsPerPixelX,
                      ws.screen.twipsPerPixelY) {}

void CustomSizeModel::Set(int index, int value) {
    const size_t k = Slot(index);
    value_[k] = std::clamp(value, minimum_[k], maximum_[k]);
}

void CustomSizeModel::TextLeft(int index, const std::string& text) {
    std::string packed;
    for (const char c : text) {
        if (c != ' ') packed += c;
    }
    // For example, " 1 2 0 0" becomes "1200" and is clamped into range. Only five characters are
    // read, so "123456" counts as 12345.
    Set(index, ValInt(Utf8Left(packed, 5)));
}

void CustomSizeModel::Spin(int index, int direction) {
    // A direction of 0 gives a step of 0, which still clamps the current value.
    const int step = direction > 0 ? kSpinStep : direction < 0 ? -kSpinStep : 0;
    Set(index, Value(index) + step);
}

void CustomSizeModel::FullSize() {
    value_ = maximum_;
}

bool CustomSizeModel::IsFullSize() const {
    return value_ == maximum_;
}

PixelRect CustomSizeModel::Preview(int boxWidth, int boxHeight) const {
    const auto scale = [](int value, int full, int box) {
        // A zero-size frame or box gives an empty preview instead of dividing by zero. For
        // example, a width of 300 out of 600 in a 200-pixel box gives 100.
        if (full <= 0 || box <= 0) return 0;
        return RoundHalfEven(static_cast<double>(value) * box / full);
    };
    return {0, 0, scale(value_[0], maximum_[0], boxWidth),
            scale(value_[1], maximum_[1], boxHeight)};
}

}  // namespace wex
