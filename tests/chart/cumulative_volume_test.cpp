#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "candle_fixture.h"
#include "chart/candle_renderer.h"
#include "chart/redraw.h"

namespace wex::test {
namespace {

class CumulativeVolumeTest : public CandleChartTest {
  protected:
    void SetUp() override { ws.menu.cumulative = true; }

    // Draws the chart, then the column for the cursor bar alone.
    void Draw(int bar) {
        state.showNewestPending = true;
        RedrawChart(cx);
        canvas.calls.clear();
        DrawCumulativeVolume(cx, bar, 46);
    }

    std::vector<std::string> TextBlock() const {
        const ChartLayout& l = ws.view.layout;
        std::vector<std::string> lines;
        for (int i = 0; i < 5; ++i) {
            const int y = l.priceBottom + 60 + i * (180 + 15);
            for (const Call& c : canvas.Of(Op::Text))
                if (c.x1 == l.cumulativeRight + 60 && c.y1 == y) lines.push_back(c.text);
        }
        return lines;
    }
};

// One bar, low 10, high 12, close 11, volume 1000, all of it still held: buckets of 2/128 each
// take 1000 / 128; the 64 below the close hold 500 of T = 993.1875; no gain.
TEST_F(CumulativeVolumeTest, TextBlockOfASingleBar) {
    LoadBars(1);
    BarSeries& b = ws.bars;
    b.low[1] = 10.0F;
    b.high[1] = 12.0F;
    b.open[1] = b.close[1] = 11.0F;
    b.volume[1] = 1000.0F;
    Draw(1);
    const std::vector<std::string> expected = {"8", "Gain:50", "Loss:50(0)", "Total:", "993"};
    EXPECT_EQ(TextBlock(), expected);
}

// Two bars: the second (volume 400) replaces 400 of the first's 1000. G = (12 - 10) * 600 > 0,
// P = 1 + 6000 + 4800: the gain 11 % goes after the share at or below the close.
TEST_F(CumulativeVolumeTest, PositiveGainFollowsTheShareBelowTheClose) {
    LoadBars(2);
    BarSeries& b = ws.bars;
    b.volume[1] = 1000.0F;
    b.volume[2] = 400.0F;
    b.close[1] = 10.0F;
    b.close[2] = 12.0F;
    b.low[1] = 9.9F;
    b.high[1] = 10.1F;
    b.low[2] = 11.9F;
    b.high[2] = 12.1F;
    Draw(2);
    const auto lines = TextBlock();
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 4), "(11)");
    EXPECT_EQ(lines[2].find('('), std::string::npos);
    EXPECT_EQ(lines[3], "Total:");
}

// The lines start at the right edge; the largest bucket spans the whole column.
TEST_F(CumulativeVolumeTest, LinesGrowFromTheRightEdge) {
    LoadBars(300);
    Draw(300);
    const ViewState& v = ws.view;
    const int width = v.chartRight - v.layout.cumulativeRight;
    auto lines = Calls(Op::Line, Color(ColorScheme::chipBelowColor));
    const auto above = Calls(Op::Line, Color(ColorScheme::chipAboveColor));
    lines.insert(lines.end(), above.begin(), above.end());
    ASSERT_FALSE(lines.empty());
    int longest = 0;
    for (const Call& c : lines) {
        EXPECT_EQ(c.x2, v.chartRight);
        EXPECT_EQ(c.y1, c.y2);
        EXPECT_GE(c.y1, v.chartTop);
        EXPECT_LE(c.y1, v.layout.priceBottom);
        longest = std::max(longest, c.x2 - c.x1);
    }
    EXPECT_EQ(longest, width - 15);
    // Above the cursor's close in one colour, at or below it in the other.
    const int yClose =
        v.layout.priceBottom - static_cast<int>((ws.bars.close[300] - state.draw.priceLow) *
                                                (v.layout.priceBottom - v.chartTop) /
                                                (state.draw.priceHigh - state.draw.priceLow));
    for (const Call& c : above) EXPECT_LE(c.y1, yClose + 15);
}

TEST_F(CumulativeVolumeTest, ACursorOutsideTheSeriesOnlyClearsTheColumn) {
    LoadBars(10);
    Draw(11);
    EXPECT_TRUE(TextBlock().empty());
    EXPECT_EQ(canvas.Of(Op::ClearRectangle).size(), 1U);
    EXPECT_TRUE(canvas.Of(Op::FillRectangle).empty());
}

}  // namespace
}  // namespace wex::test
