/*
 * Covers the parameter spins and frames for the alternative chart types. Spin start values are
 * taken from the view, and out-of-range values are clamped. Typed text is parsed and clamped into
 * the spin's range. A frame appears one pixel below the chart's top-left corner, and only for
 * chart types that have one.
 */
#include "chart/param_frames.h"

#include <gtest/gtest.h>

#include "chart/candle_fixture.h"

namespace wex {
namespace {

using ParamFramesTest = test::CandleChartTest;

TEST_F(ParamFramesTest, StartValuesComeFromTheSystemParameters) {
    ws.view.xoLength = 250;
    ws.view.ccwLength = 99999;  // beyond the spin's range
    InitParamFrames(state.alt, ws.view);
    EXPECT_EQ(SpinValue(state.alt, kSpinBoxPercent), 3);
    EXPECT_EQ(SpinValue(state.alt, kSpinXoBars), 250);
    EXPECT_EQ(SpinValue(state.alt, kSpinCcwPeriod), 5);
    // 99999 lies beyond the spin's range, so it is clamped to 20000.
    EXPECT_EQ(SpinValue(state.alt, kSpinCcwBars), 20000);
    EXPECT_FALSE(state.alt.frame1.visible);
    EXPECT_FALSE(state.alt.frame2.visible);
}

// Text18(i): the typed integer, clamped into UpDown2(i)'s range.
TEST_F(ParamFramesTest, TypedValuesAreClampedIntoTheSpinRange) {
    struct Case {
        int item;
        const char* text;
        int kept;
    };
    const Case cases[] = {
        {kSpinBoxPercent, "5", 5},   {kSpinBoxPercent, "0", 1},     {kSpinBoxPercent, "250", 100},
        {kSpinBoxPercent, "abc", 1}, {kSpinBoxPercent, " 7x", 7},   {kSpinXoBars, "3", 10},
        {kSpinCcwPeriod, "2.5", 2},  {kSpinCcwPeriod, "1000", 999}, {kSpinCcwBars, "-4", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnterSpinText(state.alt, c.item, c.text), c.kept) << c.item << " " << c.text;
        EXPECT_EQ(SpinValue(state.alt, c.item), c.kept) << c.item << " " << c.text;
    }
    // Item 9 has no spin, and entering text for an unknown item returns 0.
    EXPECT_EQ(FindSpin(state.alt, 9), nullptr);
    EXPECT_EQ(EnterSpinText(state.alt, 14, "5"), 0);
}

TEST_F(ParamFramesTest, FrameShownAtTheChartCornerOnePixelDown) {
    ws.view.chartLeft = 300;
    ws.view.chartTop = 450;
    ShowParamFrame(cx, ChartType::Xo);
    EXPECT_TRUE(state.alt.frame2.visible);
    EXPECT_EQ(state.alt.frame2.left, 300);
    // 465 is the chart top 450 plus one pixel (15).
    EXPECT_EQ(state.alt.frame2.top, 465);
    EXPECT_FALSE(state.alt.frame1.visible);
    ShowParamFrame(cx, ChartType::Candles);  // no frame for the bar charts
    EXPECT_FALSE(state.alt.frame1.visible);
}

}  // namespace
}  // namespace wex
