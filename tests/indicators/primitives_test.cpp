#include "indicators/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "indicator_fixture.h"

namespace wex {
namespace {

using test::ExpectLine;
using test::SameBits;

// Heap-held: a FloatSeries is 9 KB.
struct Series {
    std::unique_ptr<FloatSeries> a = std::make_unique<FloatSeries>();
    FloatSeries& operator*() { return *a; }
    float& operator[](int bar) { return (*a)[bar]; }
    void Set(int from, std::initializer_list<float> values) {
        for (const float v : values) (*a)[from++] = v;
    }
};

TEST(MovingAverageTest, MeansAndLeadingNoValue) {
    Series src;
    Series dst;
    src.Set(1, {1, 2, 3, 4, 5, 6});
    MovingAverage(*src, 1, 6, 3, *dst);
    ExpectLine(*dst, 1, {NoValue, NoValue, 2, 3, 4, 5}, "ma3");  // (1+2+3)/3 ...

    // In place: the outgoing value is the source value before the pass.
    MovingAverage(*src, 1, 6, 2, *src);
    ExpectLine(*src, 1, {NoValue, 1.5F, 2.5F, 3.5F, 4.5F, 5.5F}, "ma2 in place");
}

TEST(MovingAverageTest, RunningSumStartsAtTheLastBar) {
    // A huge first value swamps a forward running sum (100000003 rounds to 1e8, and later bars
    // would inherit the loss); from the end, only the bar that holds it is affected.
    Series src;
    Series dst;
    src.Set(1, {1e8F, 3, 5, 7});
    MovingAverage(*src, 1, 4, 2, *dst);
    ExpectLine(*dst, 1, {NoValue, 5e7F, 4, 6}, "ma2");
}

TEST(MovingAverageTest, ShortRangeOnlyFillsNoValue) {
    Series src;
    Series dst;
    src.Set(1, {1, 2, 3});
    dst.Set(1, {7, 7, 7, 7, 7, 7});
    MovingAverage(*src, 1, 3, 5, *dst);
    // first..first+n-2 = 1..4 get NoValue, the rest keeps its contents.
    ExpectLine(*dst, 1, {NoValue, NoValue, NoValue, NoValue, 7, 7}, "short");
    // A period far beyond the series fills to its end and no further.
    MovingAverage(*src, 1, 3, std::numeric_limits<int>::max(), *dst);
    EXPECT_EQ((*dst)[BarSeries::kLastSlot], NoValue);
    // A period below 1 does nothing.
    dst.Set(1, {7});
    MovingAverage(*src, 1, 3, 0, *dst);
    EXPECT_EQ((*dst)[1], 7);
}

TEST(WindowExtremeTest, TiesKeepTheEarliestBarAndNoValueNeverWinsTheMaximum) {
    ViewState view;
    Series s;
    s.Set(1, {5, NoValue, 7, 7, 3, 3, 2e32F});
    view.winFirst = 1;
    view.winLast = 7;
    WindowMax(view, *s);
    WindowMin(view, *s);
    EXPECT_EQ(view.winMaxIndex, 3);  // 7 at bars 3 and 4; NoValue and 2e32 are skipped
    EXPECT_EQ(view.winMinIndex, 5);  // 3 at bars 5 and 6
    EXPECT_FALSE(view.winEmpty);

    // The first bar of the window is the start value, unchecked.
    view.winFirst = 2;
    view.winLast = 2;
    WindowMax(view, *s);
    EXPECT_EQ(view.winMaxIndex, 2);

    // WindowMin has no NoValue test: NoValue beats an infinite start value.
    s.Set(10, {std::numeric_limits<float>::infinity(), NoValue});
    view.winFirst = 10;
    view.winLast = 11;
    WindowMin(view, *s);
    EXPECT_EQ(view.winMinIndex, 11);
    WindowMax(view, *s);
    EXPECT_EQ(view.winMaxIndex, 10);
}

TEST(WindowExtremeTest, EmptyWindowKeepsTheResults) {
    ViewState view;
    Series s;
    view.winMaxIndex = 42;
    view.winMinIndex = 43;
    view.winFirst = 5;
    view.winLast = 4;
    WindowMax(view, *s);
    WindowMin(view, s.a->Bar0());
    EXPECT_TRUE(view.winEmpty);
    EXPECT_EQ(view.winMaxIndex, 42);
    EXPECT_EQ(view.winMinIndex, 43);
    // A window outside the series is cut to it.
    view.winFirst = 2280;
    view.winLast = 99999;
    WindowMax(view, *s);
    EXPECT_FALSE(view.winEmpty);
    EXPECT_EQ(view.winMaxIndex, 2280);
}

TEST(WindowExtremeTest, ReturnsTheBarAndATraceLeavesTheViewAsTheSearchesWould) {
    Series s;
    s.Set(1, {5, 9, 1, 7});
    EXPECT_EQ(WindowMax(*s, 1, 4), 2);
    EXPECT_EQ(WindowMin(s.a->Bar0(), 1, 4), 3);
    EXPECT_EQ(WindowMax(*s, 4, 3), std::nullopt);

    // The same three searches noted in a trace and made on a view.
    WindowTrace trace;
    WindowMax(trace, *s, 1, 2);
    WindowMin(trace, *s, 3, 4);
    WindowMax(trace, *s, 5, 4);  // empty: the maximum's bar stays that of the first search
    ViewState traced;
    traced.winMinIndex = traced.winMaxIndex = 42;
    ApplyWindowTrace(trace, traced);

    ViewState direct;
    direct.winMinIndex = direct.winMaxIndex = 42;
    const int windows[3][2] = {{1, 2}, {3, 4}, {5, 4}};
    for (int k = 0; k < 3; ++k) {
        direct.winFirst = windows[k][0];
        direct.winLast = windows[k][1];
        if (k == 1) {
            WindowMin(direct, *s);
        } else {
            WindowMax(direct, *s);
        }
    }
    EXPECT_EQ(traced.winFirst, 5);
    EXPECT_TRUE(traced.winEmpty);
    EXPECT_EQ(traced.winMaxIndex, 2);
    EXPECT_EQ(traced.winMinIndex, 3);
    EXPECT_EQ(traced.winFirst, direct.winFirst);
    EXPECT_EQ(traced.winLast, direct.winLast);
    EXPECT_EQ(traced.winEmpty, direct.winEmpty);
    EXPECT_EQ(traced.winMaxIndex, direct.winMaxIndex);
    EXPECT_EQ(traced.winMinIndex, direct.winMinIndex);

    // No search: the view keeps everything.
    ApplyWindowTrace(WindowTrace{}, traced);
    EXPECT_EQ(traced.winFirst, 5);
}

TEST(RollingExtremeTest, HandCheckedWindows) {
    ViewState view;
    Series src;
    Series hi;
    Series lo;
    src.Set(1, {3, 1, 4, 1, 5, 9, 2, 6});
    RollingMax(view, 1, 8, 3, *src, *hi);
    RollingMin(view, 1, 8, 3, *src, *lo);
    // Windows of 3 from bar 3; bars 1-2 get the first full window's extreme.
    ExpectLine(*hi, 1, {4, 4, 4, 4, 5, 9, 9, 9}, "max");
    ExpectLine(*lo, 1, {1, 1, 1, 1, 1, 1, 2, 2}, "min");
    // The leading window 1..3 is the last one searched.
    EXPECT_EQ(view.winFirst, 1);
    EXPECT_EQ(view.winLast, 3);
    EXPECT_EQ(view.winMaxIndex, 3);
    EXPECT_EQ(view.winMinIndex, 2);

    // A range shorter than the window: every bar gets the range's extreme.
    RollingMax(view, 1, 2, 5, *src, *hi);
    ExpectLine(*hi, 1, {3, 3}, "short max");
}

TEST(RollingExtremeTest, EnteringNoValueWinsAsTheProgramDoes) {
    // Unlike WindowMax, the rolling update takes an entering bar that is larger, NoValue too.
    ViewState view;
    Series src;
    Series dst;
    src.Set(1, {1, 2, NoValue, 3, 4});
    RollingMax(view, 1, 5, 2, *src, *dst);
    ExpectLine(*dst, 1, {2, 2, NoValue, NoValue, 4}, "max");
}

TEST(RollingExtremeTest, MatchesTheWindowSearchOnRandomSeries) {
    // Small integers give many ties; zeros check that +0 stays +0.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> value(0, 6);
    ViewState view;
    Series src;
    Series hi;
    Series lo;
    for (const int n : {1, 2, 3, 7, 50, 300}) {
        const int first = 1 + n % 4;
        const int last = 900;
        for (int i = first; i <= last; ++i) src[i] = static_cast<float>(value(rng));
        RollingMax(view, first, last, n, *src, *hi);
        RollingMin(view, first, last, n, *src, *lo);
        for (int i = first + n - 1; i <= last; ++i) {
            ViewState w;
            w.winFirst = i - n + 1;
            w.winLast = i;
            WindowMax(w, *src);
            WindowMin(w, *src);
            ASSERT_TRUE(SameBits((*hi)[i], src[w.winMaxIndex])) << "n " << n << " bar " << i;
            ASSERT_TRUE(SameBits((*lo)[i], src[w.winMinIndex])) << "n " << n << " bar " << i;
        }
    }
}

TEST(SortAscendingTest, OrdersAndKeepsTheExchangeSortPlaceOfSignedZeros) {
    std::vector<float> a = {5, -1, 3, 3, 0.5F, -7, 2};
    SortAscending(a.data(), 0, static_cast<int>(a.size()) - 1);
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
    EXPECT_EQ(a.front(), -7);
    EXPECT_EQ(a.back(), 5);

    // -0 and +0 compare equal; where each ends up is the exchange sort's (worked by hand).
    std::vector<float> b = {3, -0.0F, 0.0F, 1};
    SortAscending(b.data(), 0, 3);
    EXPECT_TRUE(std::signbit(b[0]));
    EXPECT_FALSE(std::signbit(b[1]));
    std::vector<float> c = {3, 0.0F, -0.0F, 1};
    SortAscending(c.data(), 0, 3);
    EXPECT_FALSE(std::signbit(c[0]));
    EXPECT_TRUE(std::signbit(c[1]));
    EXPECT_EQ(c[2], 1);
    EXPECT_EQ(c[3], 3);

    // Only the range moves.
    std::vector<float> d = {9, 3, 2, 1, 0};
    SortAscending(d.data(), 1, 3);
    EXPECT_EQ(d, (std::vector<float>{9, 1, 2, 3, 0}));
}

TEST(StandardizeTest, ZScoresAndFlatRanges) {
    std::vector<float> a = {0, 1, 2, 3, 4, 5, 0};
    Standardize(a.data(), 1, 5);
    // mean 3, squared deviations 4+1+0+1+4 = 10, mean square 2.
    const float sd = std::sqrt(2.0F);
    EXPECT_TRUE(SameBits(a[1], -2.0F / sd));
    EXPECT_TRUE(SameBits(a[3], 0.0F));
    EXPECT_TRUE(SameBits(a[5], 2.0F / sd));
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[6], 0);

    // Mean square 2.5e-5 is at most 0.0001: all zeros.
    std::vector<float> b = {0.0F, 0.01F};
    Standardize(b.data(), 0, 1);
    EXPECT_EQ(b, (std::vector<float>{0, 0}));
}

TEST(CorrelationTest, SignAndFlatSeries) {
    std::vector<float> x = {1, 2, 3, 4};
    std::vector<float> y = {2, 4, 6, 8};
    EXPECT_NEAR(Correlation(x.data(), y.data(), 0, 3), 1.0F, 1e-6);
    EXPECT_LT(x[0], 0);  // standardized in place

    x = {1, 2, 3, 4};
    y = {8, 6, 4, 2};
    EXPECT_NEAR(Correlation(x.data(), y.data(), 0, 3), -1.0F, 1e-6);

    x = {1, 2, 3, 4};
    y = {5, 5, 5, 5};
    EXPECT_EQ(Correlation(x.data(), y.data(), 0, 3), 0.0F);
    EXPECT_EQ(Correlation(x.data(), y.data(), 3, 2), 0.0F);  // empty range
}

}  // namespace
}  // namespace wex
