/*
 * Tests the cycle model's pieces one by one on small hand-built or synthetic series, over one
 * shared CycleScratch and two 1-based series. Swing marking flags tops and bottoms, and in fit
 * mode it narrows the window to the pivots and joins their values snapped to levels. A trend line
 * and a best period found by variance ratio feed ProjectSeries, which copies the bars before the
 * window and continues the series after the last bar, or repeats the last value and returns 1 when
 * it cannot model it. ForecastClose and CycleWindowOf are checked for the window they choose from
 * a length and marked bars.
 */
#include "forecast/cycle_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace wex {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A line plus two sines of periods 20 and 7.
float Synthetic(int i) {
    // A line plus sines with amplitudes 4 and 1.5, so the series swings by 2·(4 + 1.5) = 11 from
    // top to bottom.
    const double x = i;
    return static_cast<float>(50.0 + 0.05 * x + 4.0 * std::sin(2.0 * kPi * x / 20.0) +
                              1.5 * std::sin(2.0 * kPi * x / 7.0 + 1.0));
}

class CycleModelTest : public ::testing::Test {
  protected:
    // Values go to consecutive 1-based bars starting at from.
    void Fill(const std::vector<float>& values, int from = 1) {
        for (size_t k = 0; k < values.size(); ++k) series[from + static_cast<int>(k)] = values[k];
    }

    std::unique_ptr<CycleScratch> scratch = std::make_unique<CycleScratch>();
    FloatSeries series;
    FloatSeries result;
};

TEST_F(CycleModelTest, SnapTakesTheNearestLevelAndTheLowerOneOnATie) {
    std::array<float, 15> levels{};
    const float lo = 0.0F;
    const float hi = 100.0F;
    // Seven levels fill slots 1..7. With lo 0 and hi 100 they are 0, 25, 38, 50, 62, 75 and 100.
    const std::array<float, 7> fractions = {0.0F, 0.25F, 0.38F, 0.5F, 0.62F, 0.75F, 1.0F};
    for (size_t k = 1; k <= 7; ++k) levels[k] = lo + fractions[k - 1] * (hi - lo);
    const struct {
        float value;
        float snapped;
    } cases[] = {{12.5F, 0.0F},  {12.6F, 25.0F}, {87.5F, 75.0F},  {44.0F, 38.0F},
                 {44.1F, 50.0F}, {-5.0F, 0.0F},  {140.0F, 100.0F}};
    for (const auto& c : cases) EXPECT_EQ(SnapToLevel(levels, c.value), c.snapped) << c.value;
}

// A rise of exactly ten percent on the third bar after the low is a swing; a hair less is not.
TEST_F(CycleModelTest, ARiseOfExactlyTheThresholdAfterTheMinimumBarsTurnsTheLeg) {
    const struct {
        float lastClose;
        bool swing;
    } cases[] = {{11.0F, true}, {10.99F, false}};
    for (const auto& c : cases) {
        // The low of 10 is at bar 2, and 11 at bar 5 is exactly a 10% rise three bars later.
        Fill({11.0F, 10.0F, 10.5F, 10.8F, c.lastClose});
        int p = 1;
        int q = 5;
        // p and q are passed by reference. false here means no fit, so the window stays as given.
        const bool pivots = MarkSwings(p, q, series, scratch->work, kSwingThreshold, kSwingMinBars,
                                       scratch->flags, false, scratch->levels);
        EXPECT_EQ(pivots, c.swing) << c.lastClose;
        if (c.swing) {
            EXPECT_EQ(scratch->flags[2], kBottom);
            EXPECT_EQ(scratch->flags[5], kTop);
        } else {
            for (int i = 1; i <= 5; ++i) EXPECT_EQ(scratch->flags[i], kFalling) << i;
        }
    }
}

// Fit mode: the window narrows to the pivots and the swing line joins their snapped values.
TEST_F(CycleModelTest, TheSwingLineJoinsThePivotsSnappedToTheLevels) {
    // Top 12 at bar 1, low 10 at bar 3, high 14 at bar 8, low 11 at bar 13, then a rise that
    // is the unfinished last leg.
    Fill({12, 11, 10, 11, 12, 13, 13.5F, 14, 13.5F, 13, 12, 11.5F, 11, 11.5F, 12, 12.5F, 13});
    // Fit mode narrows the window from 17 bars to end at bar 13, the last pivot, while the rise
    // after it stays flagged as rising.
    int p = 1;
    int q = 17;
    ASSERT_TRUE(MarkSwings(p, q, series, scratch->work, kSwingThreshold, kSwingMinBars,
                           scratch->flags, true, scratch->levels));
    EXPECT_EQ(p, 1);
    EXPECT_EQ(q, 13);
    EXPECT_EQ(scratch->flags[1], kTop);
    EXPECT_EQ(scratch->flags[3], kBottom);
    EXPECT_EQ(scratch->flags[8], kTop);
    EXPECT_EQ(scratch->flags[13], kBottom);
    EXPECT_EQ(scratch->flags[16], kRising);
    // Levels of 10..14: 10, 11, 11.52, 12, 12.48, 13, 14.
    EXPECT_EQ(scratch->work[1], 12.0F);
    // Between pivots the swing line is a straight line. Bar 2, midway from 12 at bar 1 to 10 at
    // bar 3, gets 11.
    EXPECT_EQ(scratch->work[2], 11.0F);
    EXPECT_EQ(scratch->work[3], 10.0F);
    // The line from 10 at bar 3 to 14 at bar 8, two bars in, gives 10 + 4 · 2/5 = 11.6.
    EXPECT_FLOAT_EQ(scratch->work[5], 10.0F + 4.0F * 2.0F / 5.0F);
    EXPECT_EQ(scratch->work[8], 14.0F);
    EXPECT_EQ(scratch->work[13], 11.0F);
    EXPECT_EQ(scratch->work[14], 0.0F);  // after the last pivot nothing
}

TEST_F(CycleModelTest, TheTrendLineOfAStraightSeriesIsThatLine) {
    for (int i = 1; i <= 40; ++i) series[i] = 3.0F + 0.5F * static_cast<float>(i);
    // A series that lies exactly on 3 + 0.5·i gives back slope 0.5 and intercept 3.
    const TrendLine line = FitTrendLine(series, 1, 40);
    EXPECT_NEAR(line.slope, 0.5F, 1e-4);
    EXPECT_NEAR(line.intercept, 3.0F, 1e-3);
}

TEST_F(CycleModelTest, AmongEqualVarianceRatiosTheShortestPeriodWins) {
    // An exact period of 3 is an exact period of 6 and 9 too.
    const float pattern[] = {1.0F, -2.0F, 1.0F};
    // The pattern repeats every 3 bars and sums to zero, so periods 3, 6, 9 and 12 score the same
    // and the shortest one is returned.
    for (int i = 1; i <= 30; ++i) series[i] = pattern[(i - 1) % 3];
    EXPECT_EQ(FindBestPeriod(series, 1, 30, 14, scratch->ratio), 3);
    for (int i = 1; i <= 30; ++i) series[i] = 0.0F;
    EXPECT_EQ(FindBestPeriod(series, 1, 30, 14, scratch->ratio), 2);  // all ratios equal
    // With a maximum period of 1 or a one-bar window there is no period to try, and 0 comes back.
    EXPECT_EQ(FindBestPeriod(series, 1, 30, 1, scratch->ratio), 0);
    EXPECT_EQ(FindBestPeriod(series, 5, 5, 3, scratch->ratio), 0);
}

// The phases' sums, done side by side, keep each phase's order of addition: every ratio has
// the bits of the plain phase-by-phase sums.
TEST_F(CycleModelTest, VarianceRatiosAreThoseOfPlainPhaseSums) {
    // The window holds 301 bars, and periods 2..150 are scored.
    const int p = 7;
    const int q = 307;
    for (int i = p; i <= q; ++i)
        series[i] = std::sin(static_cast<float>(i) * 0.37F) * 3.0F + static_cast<float>(i % 5);
    // The copy keeps the original values so the reference below can centre them itself.
    FloatSeries x = series;
    ASSERT_GT(FindBestPeriod(series, p, q, 150, scratch->ratio), 0);
    const int n = q - p + 1;
    float sum = 0.0F;
    for (int j = p; j <= q; ++j) sum += x[j];
    const float mean = sum / static_cast<float>(n);
    float ss = 0.0F;
    float total = 0.0F;
    for (int j = p; j <= q; ++j) {
        x[j] = x[j] - mean;
        ss += x[j] * x[j];
        total += x[j];
    }
    // d is total² / n of the centred values. It is near zero but kept so the bits match.
    const float d = total * total / static_cast<float>(n);
    for (int k = 2; k <= 150; ++k) {
        float between = 0.0F;
        // Phase l takes bars l, l+k, l+2k… up to q. Each phase adds its sum squared over its
        // member count.
        for (int l = p; l < p + k; ++l) {
            float group = 0.0F;
            int members = 0;
            for (int j = l; j <= q; j += k, ++members) group += x[j];
            between += group * group / static_cast<float>(members);
        }
        // The ratio is (between − d)/(k − 1) over (ss − between)/(n − k), an F-ratio. It is
        // checked bit for bit.
        const float h = (ss - between) * static_cast<float>(k - 1);
        const float w = (between - d) * static_cast<float>(n - k);
        ASSERT_EQ(scratch->ratio[k], w / h) << k;
    }
}

TEST_F(CycleModelTest, TheModelFindsBothPeriodsAndContinuesTheSeries) {
    const int last = 400;
    for (int i = 1; i <= last; ++i) series[i] = Synthetic(i);
    // A window of 280 ending at bar 400 starts at 121. With 3 in that argument both periods are
    // found, 20 first, and with 0 (below) only the trend is projected.
    ASSERT_EQ(ProjectSeries({1, last}, 1, last, 280, series, result, false, 3, *scratch), 0);
    ASSERT_GE(scratch->periods.size(), 2U);
    EXPECT_EQ(scratch->periods[0], 20);
    EXPECT_EQ(scratch->periods[1], 7);
    // Bars before the window start at 121 are copied unchanged.
    for (int i = 1; i < last - 279; ++i) ASSERT_EQ(result[i], series[i]) << i;
    double worst = 0.0;
    for (int i = last + 1; i <= last + 200; ++i)
        worst = std::max(worst, std::fabs(static_cast<double>(result[i] - Synthetic(i))));
    EXPECT_LT(worst, 0.75);  // the sines swing by 11 from top to bottom
    // The trend alone would miss the cycles by their amplitude.
    scratch->periods.clear();
    ASSERT_EQ(ProjectSeries({1, last}, 1, last, 280, series, result, false, 0, *scratch), 0);
    double trendOnly = 0.0;
    for (int i = last + 1; i <= last + 200; ++i)
        trendOnly = std::max(trendOnly, std::fabs(static_cast<double>(result[i] - Synthetic(i))));
    // The trend alone misses by more than 4, the amplitude of the 20-bar sine.
    EXPECT_GT(trendOnly, 4.0);
}

TEST_F(CycleModelTest, TheCloseFollowsTheSwingsOfTheSyntheticSeries) {
    const int last = 400;
    // A slow sine of amplitude 20 (period ≈ 157 bars) is added so the close has large swings.
    for (int i = 1; i <= last; ++i) series[i] = Synthetic(i) + 20.0F * std::sin(i / 25.0F);
    // A length of 250 ending at bar 400 puts the window start at 400 − 250 + 1 = 151.
    const CloseForecast out = ForecastClose(series, {1, last}, {last, 250});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.windowStart, 151);
    EXPECT_EQ(out.forecast[0], NoValue);
    EXPECT_EQ(out.forecast[1], series[1]);
    // Every forecast bar stays within 0.01..1000000.
    for (int i = 1; i <= kForecastLastBar; ++i) {
        ASSERT_GE(out.forecast[i], 0.01F);
        ASSERT_LE(out.forecast[i], 1000000.0F);
    }
    // The forecast of the next weeks stays near the prices it comes from.
    for (int i = last + 1; i <= last + 20; ++i) EXPECT_NEAR(out.forecast[i], series[last], 30.0);
}

// Too little data, too few pivots, no swing at all: the source over the loaded bars and its
// last value repeated. Pivots 9 bars apart are enough.
TEST_F(CycleModelTest, SeriesThatCannotBeModelledGetAFlatContinuation) {
    const struct {
        const char* name;
        std::vector<float> values;
        int length;
        bool useSwings;
        int status;
    } cases[] = {
        {"shorter than the window", {5, 6, 7, 8, 9, 10, 11, 12}, 10, false, 1},
        {"a window of one bar", {5, 6, 7}, 1, false, 1},
        {"one pivot", {12, 10, 10.5F, 11, 11.5F, 12, 12.5F, 13, 13.5F, 14, 13.5F, 13}, 12, true, 1},
        {"pivots 7 bars apart",
         {12, 10, 10.5F, 11, 11.5F, 12, 12.5F, 13, 14, 13, 12.5F, 12, 12},
         13,
         true,
         1},
        {"pivots 9 bars apart",
         {12, 10, 10.5F, 11, 11.5F, 12, 12.5F, 13, 13.5F, 13.8F, 14, 13, 12.5F, 12, 12},
         15,
         true,
         0},
        {"flat prices", std::vector<float>(30, 7.5F), 20, true, 1},
    };
    for (const auto& c : cases) {
        // The series is reset so a longer earlier case leaves no values behind a shorter one.
        series = FloatSeries{};
        Fill(c.values);
        const int last = static_cast<int>(c.values.size());
        EXPECT_EQ(
            ProjectSeries({1, last}, 1, last, c.length, series, result, c.useSwings, 3, *scratch),
            c.status)
            << c.name;
        // Only the failing cases must copy the source and then repeat its last value to
        // kForecastLastBar.
        if (c.status == 0) continue;
        for (int i = 1; i <= last; ++i) ASSERT_EQ(result[i], series[i]) << c.name << ' ' << i;
        for (int i = last; i <= kForecastLastBar; ++i)
            ASSERT_EQ(result[i], series[last]) << c.name << ' ' << i;
    }
}

TEST_F(CycleModelTest, TheWindowEndsAtTheMarkedBars) {
    const BarRange bars{1, 500};
    const struct {
        std::array<int32_t, 4> marks;
        int count;
        int end;
        int length;
    } cases[] = {
        {{0, 0, 0, 0}, 0, 500, 250},     {{0, 300, 0, 0}, 1, 300, 250},
        {{700, 300, 0, 0}, 1, 300, 250}, {{0, 0, 0, 0}, 1, 500, 250},
        {{0, 400, 0, 120}, 2, 400, 281}, {{120, 0, 400, 0}, 2, 400, 281},
        {{120, 0, 0, 0}, 2, 120, 1},     {{100, 200, 300, 0}, 3, 500, 250},
    };
    for (const auto& c : cases) {
        // Zero marks and marks past the 500 bars are ignored. One usable mark ends the window
        // there. Two marks span the window between them: 120..400 gives 281 bars, whatever their
        // slots, and a lone mark at 120 with a count of two gives a one-bar window. Three marks
        // keep the default of 500 and 250.
        const CycleWindow w = CycleWindowOf(bars, c.marks, c.count, 250);
        EXPECT_EQ(w.end, c.end) << c.marks[0] << ',' << c.marks[1] << " count " << c.count;
        EXPECT_EQ(w.length, c.length) << c.marks[0] << ',' << c.marks[1] << " count " << c.count;
    }
}

}  // namespace
}  // namespace wex
