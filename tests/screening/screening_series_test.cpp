#include "screening/screening_series.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wex {
namespace {

constexpr float kNone = 1e32F;

// Series indexed from bar 0; bar 1 is the first bar.
struct Held {
    const char* why;
    std::vector<float> a, b;
    HeldOp op;
    int j, duration, fuzziness;
    bool holds;
};

TEST(HeldComparisonTest, DurationAndFuzziness) {
    // 20 bars where a >= b except at the bars listed as misses.
    auto misses = [](std::vector<int> at) {
        std::vector<float> a(21, 5.0F);
        for (int m : at) a[static_cast<size_t>(m)] = 1.0F;
        return a;
    };
    const std::vector<float> b(21, 3.0F);
    const Held cases[] = {
        {"d20 f10, 2 misses = 10 %", misses({4, 9}), b, HeldOp::AtLeast, 20, 20, 10, true},
        {"d20 f10, 3 misses = 15 %", misses({4, 9, 20}), b, HeldOp::AtLeast, 20, 20, 10, false},
        {"window starts before the first bar", misses({}), b, HeldOp::AtLeast, 19, 20, 100, false},
        {"d1 tests only j", misses({4}), b, HeldOp::AtLeast, 4, 1, 100, false},
        {"d0 tests only j", misses({3}), b, HeldOp::AtLeast, 4, 0, 0, true},
        {"at most", misses({4}), b, HeldOp::AtMost, 4, 1, 0, true},
        {"equal holds both ways", {0, 3, 3}, {0, 3, 3}, HeldOp::AtMost, 2, 2, 0, true},
        // 1 miss in 3 bars: trunc(33.3) = 33 > 32 fails, not > 33 holds.
        {"truncated share fails", {0, 5, 1, 5}, {0, 3, 3, 3}, HeldOp::AtLeast, 3, 3, 32, false},
        {"truncated share holds", {0, 5, 1, 5}, {0, 3, 3, 3}, HeldOp::AtLeast, 3, 3, 33, true},
        {"b without value misses", {0, 5, 5}, {0, 3, kNone}, HeldOp::AtLeast, 2, 1, 100, false},
        {"b without value in the window", {0, 5, 5}, {0, kNone, 3}, HeldOp::AtLeast, 2, 2, 49,
         false},
        {"a without value is compared", {0, kNone}, {0, 3}, HeldOp::AtLeast, 1, 1, 0, true},
    };
    for (const Held& c : cases) {
        SCOPED_TRACE(c.why);
        HeldMisses held;
        held.Count(c.a.data(), c.b.data(), c.op, 1, c.j);
        EXPECT_EQ(held.Holds(c.j, c.duration, c.fuzziness), c.holds);
    }
}

TEST(GapSeriesTest, UpDownAndTouchingBars) {
    BarSeries bars;
    // bar: low, high
    const float lows[] = {0, 10, 12.5F, 12, 9, 9, 11};
    const float highs[] = {0, 12, 13, 12.5F, 11.9F, 10, 12};
    for (int m = 1; m <= 6; ++m) {
        bars.low[m] = lows[m];
        bars.high[m] = highs[m];
    }
    std::vector<int8_t> gap(8, 7);
    ComputeGapSeries(bars, 1, 6, gap.data());
    // 2: low 12.5 > 12 up; 3: high 12.5 only touches the low 12.5, none; 4: high 11.9 < 12
    // down; 5: overlaps; 6: low 11 > high 10 up.
    EXPECT_EQ(std::vector<int8_t>(gap.begin() + 1, gap.begin() + 7),
              (std::vector<int8_t>{0, 1, 0, -1, 0, 1}));
    EXPECT_EQ(gap[7], 7);  // nothing written past the last bar
}

// Gaps written as a string from the first bar: '+' up, '-' down, '.' none; j is the last bar.
struct GapCase {
    const char* gaps;
    int n;
    bool exactUp, minimumUp;
};

std::vector<int8_t> Gaps(const std::string& s) {
    std::vector<int8_t> g(s.size() + 1, 0);
    for (size_t i = 0; i < s.size(); ++i) g[i + 1] = s[i] == '+' ? 1 : s[i] == '-' ? -1 : 0;
    return g;
}

std::string Mirror(std::string s) {
    for (char& c : s) c = c == '+' ? '-' : c == '-' ? '+' : c;
    return s;
}

TEST(GapCountTest, ExactAndMinimumBothDirections) {
    const GapCase cases[] = {
        {"..+", 1, true, true},
        {"...", 1, false, false},          // j itself must be a gap
        {".+.", 1, false, false},
        {"+..+..+", 3, true, true},        // counted across gap-free bars
        {"+.-.+.+", 3, false, false},      // a down gap in between ends the count
        {"++.+.+", 3, false, true},        // a fourth up gap before: not exactly 3
        {"-+.+.+", 3, true, true},         // a down gap before the third ends the look-back
        {"+-+.+.+", 3, true, true},
        {"..+.+", 3, false, false},        // the series starts first
        {"+++", 2, false, true},
        {"+", 1, true, true},              // the first bar itself carries no gap in practice
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.gaps);
        const std::vector<int8_t> up = Gaps(c.gaps);
        const int j = static_cast<int>(up.size()) - 1;
        EXPECT_EQ(ExactGapCount(up.data(), j, c.n, 1, 1), c.exactUp);
        EXPECT_EQ(MinimumGapCount(up.data(), j, c.n, 1, 1), c.minimumUp);
        const std::vector<int8_t> down = Gaps(Mirror(c.gaps));
        EXPECT_EQ(ExactGapCount(down.data(), j, c.n, -1, 1), c.exactUp);
        EXPECT_EQ(MinimumGapCount(down.data(), j, c.n, -1, 1), c.minimumUp);
    }
}

TEST(GapCountTest, ExactAndMinimumCountIndependently) {
    // 47 with n = 2 and 49 with n = 3 at the same bar: each counts from zero at j.
    const std::vector<int8_t> g = Gaps("+.+.+");
    EXPECT_FALSE(ExactGapCount(g.data(), 5, 2, 1, 1));
    EXPECT_TRUE(MinimumGapCount(g.data(), 5, 3, 1, 1));
    EXPECT_TRUE(ExactGapCount(g.data(), 5, 3, 1, 1));
    EXPECT_TRUE(MinimumGapCount(g.data(), 5, 2, 1, 1));
    // A later first bar hides the earlier gaps.
    EXPECT_TRUE(ExactGapCount(g.data(), 5, 2, 1, 2));
}

}  // namespace
}  // namespace wex
