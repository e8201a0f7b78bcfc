// The program's own indicators (ids 13..18) and the remaining-volume series.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "indicator_fixture.h"
#include "indicators/indicators.h"

namespace wex {
namespace {

using test::ExpectLine;

constexpr float N = NoValue;

class SpecialIndicatorTest : public ::testing::Test {
  protected:
    std::unique_ptr<test::IndicatorRig> rig = std::make_unique<test::IndicatorRig>();
    IndicatorContext& cx = rig->cx;
    IndicatorLines& lines = rig->lines;

    // 41 bars at 10 with volume 79, bar 5 reaching 12, and a last bar of volume 39: over the
    // window 2..41 the close lies exactly 20% below the high and the average volume (78) is
    // exactly twice the bar's.
    void LoadZwnSeries() {
        rig->Load(std::vector<float>(41, 10.0F));
        for (int i = 1; i <= 41; ++i) {
            rig->bars.high[i] = rig->bars.low[i] = 10;
            rig->bars.volume[i] = 79;
        }
        rig->bars.high[5] = 12;
        rig->bars.volume[41] = 39;
    }
};

TEST_F(SpecialIndicatorTest, Zwc) {
    CalcZwc(cx, 1, 10, 2, 2, 3);
    // Average of 2 closes from bar 2: 10.5 10.5 11 12 12.5 12 12.5 14.5 14.5.
    // Bar 4: short low 10.5, long low 10.5, long high 11. Bar 5: 11, 10.5, 12.
    // Bar 7: 12, 12, 12.5.
    ExpectLine(lines.line1, 1, {N, N, N, 100, 100.0F / 1.5F}, "zwc1");
    ExpectLine(lines.line2, 1, {N, N, N, 0, 0}, "zwc2");
    EXPECT_EQ(lines.line1[7], 0);
    EXPECT_EQ(lines.line2[7], 100);
    EXPECT_EQ(lines.lineCount, 2);
    EXPECT_EQ(lines.firstValid, 4);
    EXPECT_EQ(lines.styleCode, 1);
}

TEST_F(SpecialIndicatorTest, ZwcOnAFlatAverageDividesByOne) {
    rig->Load(std::vector<float>(12, 10.0F));
    rig->bars.close[12] = 10.5F;
    CalcZwc(cx, 1, 12, 2, 3, 4);
    // Bars 5..11: range 0 -> width 1, both lines 0. Bar 12: average 10.25, range 0.25.
    for (int i = 5; i <= 11; ++i) {
        EXPECT_EQ(lines.line1[i], 0) << i;
        EXPECT_EQ(lines.line2[i], 0) << i;
    }
    EXPECT_EQ(lines.line1[12], 100);
    EXPECT_EQ(lines.line2[12], 0);
}

TEST_F(SpecialIndicatorTest, ZwnQualifiesOnEqualityAndForcesItsWindow) {
    LoadZwnSeries();
    rig->params.p[13][0] = 10;  // the user's choice is ignored
    CalcZwn(cx, 1, 41);
    EXPECT_EQ(rig->params.p[13][0], 40);
    EXPECT_EQ(lines.line1[39], N);
    EXPECT_EQ(lines.line1[40], 0);  // window 1..40: average volume 79, only 1x
    EXPECT_EQ(lines.line1[41], 2.0F * 0.2F * 100.0F);
    EXPECT_EQ(lines.firstValid, 40);
    EXPECT_EQ(lines.lineCount, 1);
}

TEST_F(SpecialIndicatorTest, ZwnGivesNothingOnAFallingBarOrWithoutVolume) {
    LoadZwnSeries();
    rig->bars.open[41] = 10.5F;  // close below open
    CalcZwn(cx, 1, 41);
    EXPECT_EQ(lines.line1[41], 0);

    LoadZwnSeries();
    rig->bars.volume[41] = 0;  // suspended: no ratio to infinity
    CalcZwn(cx, 1, 41);
    EXPECT_EQ(lines.line1[41], 0);
}

TEST_F(SpecialIndicatorTest, ZwrAndZwsClearTheLines) {
    CalcRsi(cx, 1, 10, 2, 3);
    for (const int id : {15, 17}) {
        ASSERT_TRUE(ComputeIndicator(cx, id, 1, 10));
        EXPECT_EQ(lines.lineCount, 0);
        EXPECT_EQ(lines.styleCode, 1);
        EXPECT_EQ(lines.firstValid, 3);  // left from the RSI
        for (int i = BarSeries::kFirstSlot; i <= BarSeries::kLastSlot; ++i) {
            ASSERT_EQ(lines.line1[i], 0);
            ASSERT_EQ(lines.line2[i], 0);
            ASSERT_EQ(lines.line3[i], 0);
        }
    }
}

TEST_F(SpecialIndicatorTest, ZwxIsTheMiddleOfTheRange) {
    CalcZwx(cx, 1, 10, 3);
    // Bar 3: highest high 12, lowest low 9. Bar 4: 13 and 9. Bar 10: 16 and 13.
    ExpectLine(lines.line1, 1, {N, N, 10.5F, 11}, "zwx");
    EXPECT_EQ(lines.line1[10], 14.5F);
    ExpectLine(lines.line2, 1, {N, N}, "line2");
    ExpectLine(lines.line3, 1, {N, N}, "line3");
    EXPECT_EQ(lines.firstValid, 3);
    EXPECT_EQ(lines.styleCode, 7);
}

TEST_F(SpecialIndicatorTest, RemainingVolumeHandChecked) {
    auto volume = std::make_unique<FloatSeries>();
    auto rv = std::make_unique<FloatSeries>();
    (*volume)[1] = 200;
    (*volume)[2] = 50;
    (*volume)[3] = 100;
    (*rv)[4] = 9;  // cleared first
    // 46 x the average is never reached: replacement starts at bar 1.
    // Bar 2 replaces 50/200 of bar 1 (150 left); bar 3 replaces 100/200 of bars 1-2.
    RemainingVolume(*volume, 1, 3, 46, *rv);
    ExpectLine(*rv, 1, {75, 25, 100, 0}, "rv");

    // Four equal bars, k = 3: the running volume first exceeds 300 at bar 4, so only bar 4
    // replaces, a third of each earlier bar.
    for (int i = 1; i <= 4; ++i) (*volume)[i] = 100;
    RemainingVolume(*volume, 1, 4, 3, *rv);
    const float left = 100.0F - 100.0F * (100.0F / 300.0F);
    ExpectLine(*rv, 1, {left, left, left, 100}, "rv k=3");
}

TEST_F(SpecialIndicatorTest, RemainingVolumeReachesBack239Bars) {
    auto volume = std::make_unique<FloatSeries>();
    auto rv = std::make_unique<FloatSeries>();
    (*volume)[1] = 1000;
    (*volume)[241] = 1000;  // its window is bars 2..240: bar 1 is out of reach
    RemainingVolume(*volume, 1, 300, 46, *rv);
    EXPECT_EQ((*rv)[1], 1000);
    (*volume)[241] = 0;
    (*volume)[240] = 1000;  // window 1..239 holds bar 1's 1000: all of it is replaced
    RemainingVolume(*volume, 1, 300, 46, *rv);
    EXPECT_EQ((*rv)[1], 0);
    EXPECT_EQ((*rv)[240], 1000);
}

// The chart keeps the remaining volume as seen from every bar the cursor can reach: each must be
// what one RemainingVolume call up to that bar gives, to the bit. Volumes from a fixed generator
// with quiet stretches, zero bars and late bursts, so that the replacement starts at many bars.
TEST_F(SpecialIndicatorTest, RemainingVolumeAsOfEachBarIsOneCallUpToIt) {
    auto volume = std::make_unique<FloatSeries>();
    auto one = std::make_unique<FloatSeries>();
    auto each = std::make_unique<FloatSeries>();
    uint32_t seed = 12345;
    for (int i = 1; i <= 900; ++i) {
        seed = seed * 1103515245U + 12345U;
        const float r = static_cast<float>((seed >> 8) % 1000) / 1000.0F;
        const float burst = i % 97 < 6 ? 40.0F : 1.0F;
        (*volume)[i] = i % 53 == 0 ? 0.0F : std::floor(100.0F + 900.0F * r * burst);
    }
    struct Case {
        int first, asOfFirst, asOfLast, k;
    };
    const Case cases[] = {
        {1, 1, 900, 46},  // every bar of the series, starts from the first bar to far in
        {3, 1, 60, 46},   // as-of bars before first are skipped; short ranges start at first
        {200, 650, 900, 46}, {1, 400, 420, 3},  // a small k starts the replacement early
        {0, 2250, 2400, 46},                    // cut to the series
        {50, 40, 45, 46},                       // nothing up to first: no visit
    };
    for (const Case& c : cases) {
        std::vector<int> visits;
        RemainingVolumeAsOfEach(
            *volume, c.first, c.asOfFirst, c.asOfLast, c.k, *each,
            [&](int asOf, const FloatSeries& rv) {
                visits.push_back(asOf);
                RemainingVolume(*volume, c.first, asOf, c.k, *one);
                for (int i = std::max(c.first, 1); i <= asOf; ++i) {
                    ASSERT_EQ(std::bit_cast<uint32_t>(rv[i]), std::bit_cast<uint32_t>((*one)[i]))
                        << "as of " << asOf << ", bar " << i;
                }
            });
        std::sort(visits.begin(), visits.end());
        std::vector<int> expected;
        for (int asOf = std::max({c.asOfFirst, c.first, 1});
             asOf <= std::min(c.asOfLast, BarSeries::kLastSlot); ++asOf)
            expected.push_back(asOf);
        EXPECT_EQ(visits, expected) << c.first << ".." << c.asOfLast;
    }
}

TEST_F(SpecialIndicatorTest, ZwoFollowsTheCursor) {
    rig->view.cursorBar = 1;
    ASSERT_TRUE(ComputeIndicator(cx, 18, 1, 10));
    // One bar: nothing to replace, the column is the bar's volume; after the cursor, 0.
    ExpectLine(lines.line1, 1, {10000, 0, 0}, "zwo");
    EXPECT_EQ(lines.lineCount, 1);
    EXPECT_EQ(lines.firstValid, 1);
    EXPECT_EQ(lines.styleCode, 2);

    rig->view.cursorBar = 0;  // no cursor: as of the last bar
    ASSERT_TRUE(ComputeIndicator(cx, 18, 1, 10));
    EXPECT_EQ(lines.line1[10], 100000);
    EXPECT_EQ(lines.line1[9], 0);  // each bar's larger volume replaces all earlier holdings
}

}  // namespace
}  // namespace wex
