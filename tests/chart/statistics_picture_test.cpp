/*
 * Lays out and draws the statistics histogram on a recording canvas with fixed text metrics, so
 * every coordinate can be checked by hand. LayoutStatisticsPicture turns the bin counts into a
 * StatisticsRenderData of bars or a curve, labels and plot bounds. StatisticsBinX maps a bin to
 * its x inside that layout. DrawStatisticsPicture then replays the layout as canvas calls.
 */
#include "chart/statistics_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "chart/recording_canvas.h"

namespace wex {
namespace {

// The fill count in the largest-bin test picks out bar rectangles by the bars member of this set.
constexpr StatisticsColors kColors{{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 0, 128}};

// Bins -51..50 live at indices 0..100. Entry -51 is not plotted: in plain mode it holds the yearly
// estimate, in cumulative mode the occurrence count.
int32_t& At(StatisticsBins& bins, int b) {
    return bins[static_cast<size_t>(b + 51)];
}

// The recording canvas measures 105 twips per character and 180 per line. On 15000 x 6000:
// pad = 90; the first bin sits right of the six-character y labels, 630 + 90 = 720; the last at
// 15000 - 90 - 420 / 2 = 14700 ("100%" is 420 wide); the x labels start at
// 6000 - 2 * 180 - 90 = 5550, the plot runs from 180 down to 5460 (5280 high).
class StatisticsPictureTest : public ::testing::Test {
  protected:
    RecordingCanvas canvas;
    // The size and title are fixed here so the coordinates worked out in the class comment hold
    // for every test.
    StatisticsRenderData Layout(const StatisticsBins& bins, bool cumulative) {
        return LayoutStatisticsPicture(bins, cumulative, 15000, 6000, "收益率", kColors, canvas);
    }
};

TEST_F(StatisticsPictureTest, BinsSitUnderTheirPercentLabels) {
    const StatisticsRenderData d = Layout(StatisticsBins{}, false);
    EXPECT_EQ(d.firstBinX, 720);
    EXPECT_EQ(d.lastBinX, 14700);
    EXPECT_EQ(d.plotTop, 180);
    EXPECT_EQ(d.plotBottom, 5460);
    const struct {
        int bin;
        int x;  // 720 + round((bin + 50) * 13980 / 100)
    } cases[] = {{-50, 720},  {0, 7710},  {1, 7850} /* 7129.8 */, {-49, 860} /* 139.8 */,
                 {50, 14700}, {25, 11205} /* 10485 */};
    for (const auto& c : cases) EXPECT_EQ(StatisticsBinX(d, c.bin), c.x) << c.bin;

    // Labels every 25 % are centred on bins -50, -37.5, ..., 50; bin b stands for 2b %.
    ASSERT_EQ(d.xLabels.size(), 9U);
    EXPECT_EQ(d.xLabels.front().text, "-100%");
    EXPECT_EQ(d.xLabels[4].text, "0.0%");
    EXPECT_EQ(d.xLabels.back().text, "100%");
    // Only even k are checked, because odd labels centre on half bins such as -37.5, which the
    // integer StatisticsBinX cannot take (-50 + 25 / 2 gives -38).
    for (int k : {0, 2, 4, 6, 8}) {
        const auto& label = d.xLabels[static_cast<size_t>(k)];
        // Labels are placed by their left edge. "-100%" is 5 * 105 = 525 wide, so its x is 720 -
        // 262 = 458.
        const int centre = label.x + canvas.TextWidth(label.text) / 2;
        EXPECT_EQ(centre, StatisticsBinX(d, -50 + 25 * k / 2)) << label.text;
        EXPECT_EQ(label.y, 5550);
    }
    EXPECT_EQ(d.axisTitle.text, "收益率");
    // 5550 + 180: one line below the percent labels.
    EXPECT_EQ(d.axisTitle.y, 5730);
}

TEST_F(StatisticsPictureTest, LargestBinFillsTheHeightAndLabelsTruncate) {
    StatisticsBins bins{};
    At(bins, -51) = 999;  // the yearly estimate is not a bin
    At(bins, -50) = 1;
    At(bins, 0) = 4;
    At(bins, 1) = 2;
    const StatisticsRenderData d = Layout(bins, false);
    // The 999 at bin -51 is ignored, so the scale is the largest plotted count, 4.
    EXPECT_EQ(d.scaleMax, 4);
    // Half width: 13980 * 3 / 1000 = 41; heights 5280 * n / 4.
    ASSERT_EQ(d.bars.size(), 3U);
    // Tops are 5460 - 5280 * n / 4: a count of 1 gives 4140, 4 gives 180, 2 gives 2820.
    const struct { int x, top; } bars[] = {{720, 4140}, {7710, 180}, {7850, 2820}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.bars[i].x1, bars[i].x - 41);
        EXPECT_EQ(d.bars[i].x2, bars[i].x + 41);
        EXPECT_EQ(d.bars[i].y1, bars[i].top);
        EXPECT_EQ(d.bars[i].y2, 5460);
        EXPECT_TRUE(d.bars[i].filled);
    }
    // trunc(4 - 4k/6): 4, 3.33, 2.67, 2, 1.33, 0.67; every 5280 / 6 = 880 from 180, centred.
    const char* labels[] = {"     4", "     3", "     2", "     2", "     1", "     0"};
    ASSERT_EQ(d.yLabels.size(), 6U);
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(d.yLabels[k].text, labels[k]);
        // Each label is lifted by half a line (90) so it centres on its grid line.
        EXPECT_EQ(d.yLabels[k].y, 180 + 880 * static_cast<int>(k) - 90);
        // Six characters are 630 wide and end at 630, so every label starts at x 0.
        EXPECT_EQ(d.yLabels[k].x + canvas.TextWidth(labels[k]), 720 - 90);  // right-aligned
    }

    DrawStatisticsPicture(canvas, d);
    ASSERT_FALSE(canvas.calls.empty());
    // The picture is cleared before anything else is drawn.
    EXPECT_EQ(canvas.calls.front().op, RecordingCanvas::Op::Clear);
    const auto fills = std::count_if(canvas.calls.begin(), canvas.calls.end(), [](const auto& c) {
        return c.op == RecordingCanvas::Op::FillRectangle && c.color == kColors.bars;
    });
    EXPECT_EQ(fills, 3);
    const auto title = std::find_if(canvas.calls.begin(), canvas.calls.end(),
                                    [](const auto& c) { return c.text == "收益率"; });
    ASSERT_NE(title, canvas.calls.end());
    EXPECT_EQ(title->x1, (720 + 14700 - canvas.TextWidth("收益率")) / 2);
}

TEST_F(StatisticsPictureTest, CumulativeScalesToTheOccurrenceCountAndJoinsTheBins) {
    StatisticsBins bins{};
    // In cumulative mode the count at -51 sets scaleMax, and plotted counts are measured against
    // it.
    At(bins, -51) = 2;  // two occurrences, spanning -1..2 and -1..1
    for (int b = -1; b <= 1; ++b) At(bins, b) = 2;
    At(bins, 2) = 1;
    const StatisticsRenderData d = Layout(bins, true);
    EXPECT_EQ(d.scaleMax, 2);
    // Cumulative mode draws no bars. It draws 100 segments, segment i joining bin -50 + i to bin
    // -49 + i.
    EXPECT_TRUE(d.bars.empty());
    ASSERT_EQ(d.curve.size(), 100U);
    // Segment from bin -2 (0, at the base 5460) up to bin -1 (2, at the top 180).
    const LineItem& rise = d.curve[48];
    EXPECT_EQ(rise.x1, StatisticsBinX(d, -2));
    EXPECT_EQ(rise.y1, 5460);
    EXPECT_EQ(rise.x2, StatisticsBinX(d, -1));
    EXPECT_EQ(rise.y2, 180);
    // Segment 51 ends at bin 2, whose count 1 of 2 sits at 5460 - 5280 / 2.
    EXPECT_EQ(d.curve[51].y2, 5460 - 2640);  // bin 2 at half the height
    EXPECT_EQ(d.yLabels.front().text, "     2");
}

TEST_F(StatisticsPictureTest, EmptyOrTinyPicturesDrawOnlyTheAxes) {
    // A full-size empty histogram, and a 10 x 10 cumulative one smaller than its own padding. Both
    // must keep first <= last and top <= bottom so drawing stays in order.
    for (const int size : {15000, 10}) {
        const StatisticsRenderData d =
            LayoutStatisticsPicture(StatisticsBins{}, size == 10, size, size, "x", kColors, canvas);
        EXPECT_TRUE(d.bars.empty());
        EXPECT_TRUE(d.curve.empty());
        EXPECT_GE(d.lastBinX, d.firstBinX);
        EXPECT_GE(d.plotBottom, d.plotTop);
        for (const auto& label : d.yLabels) EXPECT_EQ(label.text, "     0");
        DrawStatisticsPicture(canvas, d);
    }
}

}  // namespace
}  // namespace wex
