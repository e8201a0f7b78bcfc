#include "ui/custom_size_model.h"

#include <gtest/gtest.h>

namespace wex {
namespace {

constexpr int kPx = 15;
constexpr int kW = CustomSizeModel::kWidth;
constexpr int kH = CustomSizeModel::kHeight;

// A frame of width x height pixels, as the main window gives it in twips.
CustomSizeModel Open(int width, int height) {
    return CustomSizeModel(width * kPx, height * kPx, kPx, kPx);
}

// Leaving a text box: blanks out, five characters, a number, clamped into the spin range.
// Expected values worked out by hand from those rules.
TEST(CustomSizeModelTest, TypedValuesAreClampedIntoTheFrame) {
    const struct {
        int frameWidth, frameHeight, index;
        const char* text;
        int expected;
    } cases[] = {
        {1000, 700, kW, "100", 400},            // raised to the minimum
        {350, 700, kW, "100", 350},             // a narrow frame is its own minimum
        {350, 700, kW, "999", 350},             // lowered to the frame
        {1000, 700, kW, "1200", 1000},          // lowered to the frame
        {1000, 700, kW, " 6 5 0 ", 650},        // blanks anywhere
        {1000, 700, kW, "0080012", 800},        // the first five characters: "00800"
        {1000, 700, kW, "0 0 8 0 0 1 2", 800},  // blanks go before the five are taken
        {1000, 700, kW, "512.5", 512},          // halves to even
        {1000, 700, kW, "abc", 400},            // no number: 0, raised
        {1000, 700, kW, "-50", 400},            // negative: raised
        {1000, 700, kH, "100", 300},            // the height's minimum
        {1000, 200, kH, "100", 200},            // a low frame is its own minimum
        {1000, 700, kH, "9999", 700},           // lowered to the frame
    };
    for (const auto& c : cases) {
        CustomSizeModel m = Open(c.frameWidth, c.frameHeight);
        m.TextLeft(c.index, c.text);
        EXPECT_EQ(m.Value(c.index), c.expected) << c.text;
        EXPECT_EQ(m.Text(c.index), std::to_string(c.expected)) << c.text;
        // The other value keeps its start, the frame size.
        const int other = c.index == kW ? kH : kW;
        EXPECT_EQ(m.Value(other), other == kW ? c.frameWidth : c.frameHeight) << c.text;
    }
}

TEST(CustomSizeModelTest, OpensOnTheFrameAndFullSizeGoesBackToIt) {
    CustomSizeModel m = Open(1000, 700);
    EXPECT_EQ(m.Minimum(kW), 400);
    EXPECT_EQ(m.Minimum(kH), 300);
    EXPECT_EQ(m.Maximum(kW), 1000);
    EXPECT_EQ(m.Maximum(kH), 700);
    EXPECT_TRUE(m.IsFullSize());
    EXPECT_EQ(m.ChartRight(), 1000 * kPx);
    EXPECT_EQ(m.ChartBottom(), 700 * kPx);

    m.TextLeft(kH, "699");
    EXPECT_FALSE(m.IsFullSize());
    EXPECT_EQ(m.ChartBottom(), 699 * kPx);
    m.FullSize();
    EXPECT_TRUE(m.IsFullSize());
    EXPECT_EQ(m.Value(kH), 700);

    // A frame given in twips that are not whole pixels rounds to the nearest pixel.
    const CustomSizeModel odd(1000 * 12 + 6, 700 * 12 + 7, 12, 12);
    EXPECT_EQ(odd.Maximum(kW), 1000);  // 1000.5: halves to even
    EXPECT_EQ(odd.Maximum(kH), 701);
    EXPECT_EQ(odd.ChartRight(), 1000 * 12);
}

TEST(CustomSizeModelTest, ArrowsStepWithinTheRange) {
    CustomSizeModel m = Open(1000, 700);
    m.Spin(kW, 1);
    EXPECT_EQ(m.Value(kW), 1000);
    m.Spin(kW, -1);
    EXPECT_EQ(m.Value(kW), 1000 - CustomSizeModel::kSpinStep);
    m.TextLeft(kH, "305");
    m.Spin(kH, -1);
    EXPECT_EQ(m.Value(kH), 300);
    m.Spin(kH, 1);
    EXPECT_EQ(m.Value(kH), 300 + CustomSizeModel::kSpinStep);
}

TEST(CustomSizeModelTest, PreviewScalesTheChosenSizeIntoTheBox) {
    CustomSizeModel m = Open(1000, 700);
    const PixelRect full = m.Preview(200, 140);
    EXPECT_EQ(full.left, 0);
    EXPECT_EQ(full.top, 0);
    EXPECT_EQ(full.width, 200);
    EXPECT_EQ(full.height, 140);
    m.TextLeft(kW, "500");
    m.TextLeft(kH, "350");
    const PixelRect half = m.Preview(200, 140);
    EXPECT_EQ(half.width, 100);
    EXPECT_EQ(half.height, 70);
    EXPECT_EQ(m.Preview(0, 0).width, 0);

    // A window too small for any chart: empty ranges, no division by zero.
    const CustomSizeModel none = Open(0, 0);
    EXPECT_EQ(none.Value(kW), 0);
    EXPECT_EQ(none.Preview(200, 140).width, 0);
}

}  // namespace
}  // namespace wex
