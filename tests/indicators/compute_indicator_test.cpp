// The dispatcher, and every calculator's behaviour at the edges: short and empty ranges, any
// parameter values, flat prices and zero volume.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "indicator_fixture.h"
#include "indicators/indicators.h"

namespace wex {
namespace {

// One row per dispatched id: the line count and style code the lines must report, and the first
// valid bar with default parameters; a firstValid of 0 skips that check.
struct IdCase {
    int id;
    int lineCount;
    int styleCode;
    int firstValid;  // with the default parameters and first = 1; 0: not checked
};

// From the indicator table: lines, style, and where the default periods end.
const IdCase kIds[] = {
    {1, 2, 1, 10},   {2, 2, 1, 5},   {3, 3, 1, 11},  {4, 3, 0, 10},  {5, 1, 1, 5},   {6, 2, 1, 10},
    {7, 2, 1, 10},   {8, 2, 1, 10},  {9, 1, 9, 0},   {10, 1, 1, 27}, {11, 2, 1, 27}, {12, 3, 7, 19},
    {13, 2, 1, 129}, {14, 1, 1, 40}, {16, 1, 7, 21}, {18, 1, 2, 1},
};

class ComputeIndicatorTest : public ::testing::Test {
  protected:
    // Members are initialised in declaration order, so rig must come before cx and lines, which
    // are references into it and stay valid because rig is never replaced.
    std::unique_ptr<test::IndicatorRig> rig = std::make_unique<test::IndicatorRig>();
    IndicatorContext& cx = rig->cx;
    IndicatorLines& lines = rig->lines;

    void SetUp() override { rig->params = test::DefaultParams(); }

    // Writes one sentinel into every slot of all three lines, including the slots below bar 1, so
    // a later check can tell which slots a calculator wrote.
    void FillLines(float value) {
        for (int i = BarSeries::kFirstSlot; i <= BarSeries::kLastSlot; ++i) {
            lines.line1[i] = lines.line2[i] = lines.line3[i] = value;
        }
    }
    // Any k other than 1 or 2 gives line3.
    const FloatSeries& Line(int k) const {
        return k == 1 ? lines.line1 : k == 2 ? lines.line2 : lines.line3;
    }
};

TEST_F(ComputeIndicatorTest, DispatchesEveryIdWithItsShape) {
    rig->LoadRandomWalk(300, 1);
    for (const auto& c : kIds) {
        // Set to -1 first, so the equality checks below prove the dispatcher copied the shape into
        // the view rather than matching a leftover value.
        rig->view.calcLineCount = -1;
        ASSERT_TRUE(ComputeIndicator(cx, c.id, 1, 300)) << c.id;
        EXPECT_EQ(lines.lineCount, c.lineCount) << c.id;
        EXPECT_EQ(lines.styleCode, c.styleCode) << c.id;
        if (c.firstValid > 0) {
            EXPECT_EQ(lines.firstValid, c.firstValid) << c.id;
        }
        EXPECT_EQ(rig->view.calcLineCount, lines.lineCount) << c.id;
        EXPECT_EQ(rig->view.calcFirstValid, lines.firstValid) << c.id;
        EXPECT_EQ(rig->view.calcStyle, lines.styleCode) << c.id;
        // From firstValid on, every line of the indicator holds a value.
        for (int k = 1; k <= lines.lineCount; ++k) {
            for (int i = lines.firstValid; i <= 300; ++i) {
                ASSERT_TRUE(std::isfinite(Line(k)[i])) << c.id << " line " << k << " bar " << i;
            }
        }
    }
    // Ids 0 and 19 fall outside the table: the dispatcher returns false and leaves lineCount as
    // the last valid id (18) set it.
    const int before = lines.lineCount;
    EXPECT_FALSE(ComputeIndicator(cx, 0, 1, 300));
    EXPECT_FALSE(ComputeIndicator(cx, 19, 1, 300));
    EXPECT_EQ(lines.lineCount, before);
}

// The Workspace form must give the same bits as the context form for the same ten closes with high
// and low at close plus and minus 1; id 5 starts at bar 5, as its row in kIds says.
TEST_F(ComputeIndicatorTest, WorkspaceHoldsItsOwnLines) {
    auto ws = std::make_unique<Workspace>();
    ws->indicatorParams = test::DefaultParams();
    for (int i = 1; i <= 10; ++i) {
        ws->bars.close[i] = test::kCloses[i - 1];
        ws->bars.high[i] = ws->bars.close[i] + 1;
        ws->bars.low[i] = ws->bars.close[i] - 1;
    }
    rig->Load({std::begin(test::kCloses), std::end(test::kCloses)});
    ASSERT_TRUE(ComputeIndicator(*ws, 5, 1, 10));
    ASSERT_TRUE(ComputeIndicator(cx, 5, 1, 10));
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(test::SameBits(ws->indicatorLines.line1[i], lines.line1[i]));
    EXPECT_EQ(ws->view.calcFirstValid, 5);
}

TEST_F(ComputeIndicatorTest, ShortSeriesHoldsNoValueAndSpareSlotsStayUntouched) {
    // Which lines are NoValue over a 3-bar series with the default periods (OBV's own line
    // has no leading gap, MTM's average leaves the bars before its distance alone).
    struct Case {
        int id;
        std::vector<int> lines;
    };
    const Case cases[] = {{1, {1, 2}},  {2, {2}},    {3, {1, 2, 3}}, {4, {1, 2, 3}},
                          {5, {1}},     {6, {1, 2}}, {7, {1, 2}},    {8, {1}},
                          {9, {1}},     {10, {1}},   {11, {1, 2}},   {12, {1, 2, 3}},
                          {13, {1, 2}}, {14, {1}},   {16, {1, 2, 3}}};
    // Three bars are fewer than every default warm-up, so each listed line must be NoValue on bars
    // 1..3, firstValid must land past bar 3, and the slots from kFirstSlot to 0 must still hold
    // the sentinel 7.
    rig->Load({10, 11, 12});
    for (const auto& c : cases) {
        FillLines(7.0F);
        ASSERT_TRUE(ComputeIndicator(cx, c.id, 1, 3));
        for (const int k : c.lines) {
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(Line(k)[i], NoValue) << c.id << " line " << k;
        }
        for (int k = 1; k <= 3; ++k) {
            for (int i = BarSeries::kFirstSlot; i <= 0; ++i) EXPECT_EQ(Line(k)[i], 7.0F) << c.id;
        }
        EXPECT_GT(lines.firstValid, 3) << c.id;
    }
}

TEST_F(ComputeIndicatorTest, AnyParametersAndRangesStayInsideTheArrays) {
    // Run under AddressSanitizer: a read or write outside the arrays fails the test run.
    const int values[] = {INT_MIN, -5, 0, 1, 2, 2300, INT_MAX};
    struct Range {
        int first;
        int last;
    };
    // Ranges cover the full loaded series, a single bar, an empty range (last < first), a start
    // below 1, an end past the loaded bars and a range wholly past them.
    const Range ranges[] = {{1, 2048}, {1, 1}, {1, 0}, {0, 5000}, {-100, 2288}, {3000, 4000}};
    rig->LoadRandomWalk(2288, 2);
    for (const int v : values) {
        // Every parameter of every indicator gets the same value, including INT_MIN and INT_MAX.
        for (auto& slot : rig->params.p) slot = {v, v, v};
        for (const auto& r : ranges) {
            // The cursor bar takes the same extreme values.
            rig->view.cursorBar = v;
            // Runs ids 15 and 17 as well, which kIds omits; each id from 1 to 18 must still return
            // true and report between 0 and 3 lines.
            for (int id = 1; id <= 18; ++id) {
                ASSERT_TRUE(ComputeIndicator(cx, id, r.first, r.last));
                ASSERT_GE(lines.lineCount, 0);
                ASSERT_LE(lines.lineCount, 3);
            }
        }
    }
}

TEST_F(ComputeIndicatorTest, FlatPricesAndZeroVolumeGiveNoNaN) {
    // Every bar has zero range, zero volume and zero amount; every slot of all three lines on bars
    // 1..120 must be free of NaN for each id.
    rig->Load(std::vector<float>(120, 10.0F));
    for (int i = 1; i <= 120; ++i) {
        rig->bars.high[i] = rig->bars.low[i] = 10;
        rig->bars.volume[i] = 0;
        rig->bars.amount[i] = 0;
    }
    for (int id = 1; id <= 18; ++id) {
        ASSERT_TRUE(ComputeIndicator(cx, id, 1, 120));
        for (int k = 1; k <= 3; ++k) {
            for (int i = 1; i <= 120; ++i)
                ASSERT_FALSE(std::isnan(Line(k)[i])) << id << " " << k << " " << i;
        }
    }
}

}  // namespace
}  // namespace wex
