#include <gtest/gtest.h>

#include "chart/alt_charts.h"
#include "chart/candle_fixture.h"
#include "chart/param_frames.h"

namespace wex {
namespace {

class CounterClockwiseTest : public test::CandleChartTest {
  protected:
    CounterClockwiseTest() {
        ws.texts.captionTexts[31] = "CCW";
        ws.view.chartType = ChartType::CounterClockwise;
        SetSpinValue(state.alt, kSpinCcwPeriod, 5);
    }
};

// Closes rise to bar 20 and then drop; volumes rise throughout. Over the last 15 bars the
// segments ending at 17..20 close above their 5-bar average, those ending at 21..30 below.
TEST_F(CounterClockwiseTest, PathColouredByTheCloseAgainstItsAverage) {
    LoadBars(30);
    for (int i = 1; i <= 30; ++i)
        ws.bars.close[i] = i <= 20 ? 10.0F + 0.1F * i : 11.0F - 0.1F * (i - 20);
    SetSpinValue(state.alt, kSpinCcwBars, 15);
    DrawCounterClockwiseChart(cx);

    EXPECT_EQ(ws.view.winFirst, 16);
    EXPECT_EQ(ws.view.winLast, 30);
    EXPECT_EQ(Calls(Op::Line, Color(ColorScheme::upColor)).size(), 4U);
    EXPECT_EQ(Calls(Op::Line, Color(ColorScheme::downColor)).size(), 10U);
    // The first point, at the smallest average volume, is ringed.
    const auto rings = Calls(Op::Circle, Color(ColorScheme::upColor));
    ASSERT_EQ(rings.size(), 1U);
    EXPECT_EQ(rings[0].x1, ws.view.layout.plotLeft);
    EXPECT_EQ(rings[0].x2, 105 / 2);
    EXPECT_NE(state.overlay.caption.find("CCW"), std::string::npos);
    EXPECT_TRUE(state.alt.frame1.enabled);
    // The strip above the plot belongs to the parameter frame: no label reaches into it, not
    // the top price label nor the crosshair's value label, which starts at the top.
    const int plotTop = ws.view.chartTop + ParamFrameHeight(ws);
    for (const auto& label : canvas.Of(Op::Text)) EXPECT_GE(label.y1, plotTop) << label.text;
    EXPECT_GE(state.overlay.label2[0].top, plotTop);
}

// Fewer than N + 1 bars: the caption and nothing of the chart.
TEST_F(CounterClockwiseTest, TooFewBarsDrawOnlyTheCaption) {
    LoadBars(5);
    DrawCounterClockwiseChart(cx);
    EXPECT_TRUE(Calls(Op::Line, Color(ColorScheme::upColor)).empty());
    EXPECT_TRUE(Calls(Op::Line, Color(ColorScheme::downColor)).empty());
    EXPECT_TRUE(canvas.Of(Op::Circle).empty());
    EXPECT_TRUE(canvas.Of(Op::Text).empty());
    EXPECT_NE(state.overlay.caption.find("CCW"), std::string::npos);
}

}  // namespace
}  // namespace wex
