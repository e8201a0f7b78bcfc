#include "forecast/pattern_code.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace wex {
namespace {

TEST(PatternCodeTest, QuantizeLevel) {
    struct Case {
        float value, lo, hi;
        int levels, expected;
    };
    const Case cases[] = {
        {5.0F, 5.0F, 5.00005F, 6, 0},  // range below 0.0001: undefined
        {1.0F, 1.0F, 2.0F, 6, 1},      // the bottom: 0 x 6 -> 0, + 1
        {2.0F, 1.0F, 2.0F, 6, 6},      // the top: 6 + 1 becomes 6
        {1.25F, 1.0F, 2.0F, 6, 3},     // 1.5 -> 2 (half to even), + 1
        {1.75F, 1.0F, 2.0F, 6, 5},     // 4.5 -> 4 (half to even), + 1
        {0.5F, 0.0F, 4.0F, 400, 51},   // the flow chart's 400 levels: 50 + 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuantizeLevel(c.value, c.lo, c.hi, c.levels), c.expected)
            << c.value << " in " << c.lo << ".." << c.hi;
}

TEST(PatternCodeTest, StateClassCorners) {
    struct Case {
        int lp, lv, expected;
    };
    const Case cases[] = {{1, 1, 1}, {2, 2, 1}, {5, 1, 2},  {6, 2, 2},  {1, 5, 3},  {2, 6, 3},
                          {5, 5, 4}, {6, 6, 4}, {3, 1, 99}, {1, 3, 99}, {4, 6, 99}, {3, 4, 99}};
    for (const Case& c : cases) EXPECT_EQ(StateClass(c.lp, c.lv), c.expected) << c.lp << c.lv;
}

TEST(PatternCodeTest, NormalizeCode) {
    struct Case {
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"11", ""},                // shorter than four digits: invalid
        {"3456", "3456"},          // four digits stay
        {"345612", "345611"},      // digits 5..6 folded: 1 and 2 -> 1
        {"34565634", "34566634"},  // 5 and 6 -> 6, 3 and 4 stay
        {"11112345", "11111346"},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeCode(c.code), c.expected) << c.code;
}

TEST(PatternCodeTest, KeyPaddingOfShortCodes) {
    struct Case {
        const char* code;
        std::vector<float> keys;  // fields 3..9
    };
    // The code padded with nines, read as overlapping pairs.
    const Case cases[] = {
        {"1234", {12, 23, 34, 49, 99, 99, 99}},
        {"345611", {34, 45, 56, 61, 11, 19, 99}},
        {"11611666", {11, 16, 61, 11, 16, 66, 66}},  // eight digits: no padding read
    };
    for (const Case& c : cases) {
        PatternRecord r;
        r.Field(2) = r.Field(10) = 7.0F;
        SetKeyFields(c.code, r);
        EXPECT_EQ(r.Field(2), 0.0F);
        EXPECT_EQ(r.Field(10), 0.0F);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(r.Field(3 + k), c.keys[static_cast<size_t>(k)]) << c.code << " key " << k;
    }
}

// Averages of bars 16, 15, ... (newest first) in a window 11..16. Values span 0..6 in both, so a
// value x has level x + 1 (6 has 6).
std::unique_ptr<PatternAverages> Averages(const std::vector<std::pair<int, int>>& newestFirst) {
    auto a = std::make_unique<PatternAverages>();
    int bar = 16;
    for (const auto& [p, v] : newestFirst) {
        a->price[bar] = static_cast<float>(p);
        a->volume[bar] = static_cast<float>(v);
        --bar;
    }
    return a;
}

TEST(PatternCodeTest, CodeListsTheStatesNewestFirst) {
    // 16: levels 1,1 (class 1); 15: 2,1 (class 1 again, left out); 14: 6,1 (class 2);
    // 13: 3,3 (no class, left out); 12: 1,6 (class 3); 11: 6,6 (class 4).
    auto a = Averages({{0, 0}, {1, 0}, {6, 0}, {2, 2}, {0, 6}, {6, 6}});
    EXPECT_EQ(PatternCode(*a, 16, 6), "11611666");

    // A class may come back once another came between; the code stops at eight digits.
    a = Averages({{6, 6}, {0, 0}, {6, 6}, {0, 6}, {6, 0}, {0, 0}});
    EXPECT_EQ(PatternCode(*a, 16, 6), "66116616");

    // Nothing but the newest bar's class: two digits, no file and no key.
    a = Averages({{0, 0}, {3, 3}, {1, 1}, {6, 3}, {3, 6}, {0, 0}});
    EXPECT_EQ(PatternCode(*a, 16, 6), "11");
    PatternParams params;
    params.longWindow = params.shortWindow = 6;
    PatternRecord key;
    EXPECT_EQ(PatternFileName(*a, 16, params), "");
    EXPECT_FALSE(PatternKey(*a, 16, params, key));

    // Flat price averages over the window: no code at all.
    a = Averages({{2, 0}, {2, 6}, {2, 3}});
    EXPECT_EQ(PatternCode(*a, 16, 3), "");

    // A four-digit code is a valid file name and key.
    a = Averages({{0, 0}, {6, 6}, {3, 3}, {0, 0}, {6, 6}, {3, 3}});
    params.longWindow = params.shortWindow = 3;
    EXPECT_EQ(PatternFileName(*a, 16, params), "1166.DAT");
    ASSERT_TRUE(PatternKey(*a, 16, params, key));
    EXPECT_EQ(key.Field(6), 69.0F);
    EXPECT_EQ(key.Field(7), 99.0F);
}

TEST(PatternCodeTest, ChangeBuckets) {
    struct Case {
        float before, after;
        int expected;
    };
    const Case cases[] = {
        {10.0F, 10.7F, 9},  // +7 %: beyond the top bucket
        {10.0F, 9.4F, 0},   // -6 %: beyond the bottom bucket
        {10.0F, 10.0F, 4},  // unchanged: bucket 4 stands for 0 %
        {10.0F, 10.1F, 5},  // +1 %
        {8.0F, 8.24F, 7},   // +3 % (a hair under in floats)
        {10.0F, 9.7F, 1},   // -3 %
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeBucket(c.before, c.after), c.expected) << c.before << " -> " << c.after;
}

TEST(PatternCodeTest, OutcomeFieldsAreRelativeToTheCodedClose) {
    auto bars = std::make_unique<BarSeries>();
    for (int i = 1; i <= 30; ++i) {
        bars->close[i] = 10.0F + static_cast<float>(i) * 0.1F;
        bars->open[i] = bars->close[i] - 0.05F;
        bars->high[i] = bars->close[i] + 0.2F;
        bars->low[i] = bars->close[i] - 0.2F;
    }
    bars->high[9] = 25.0F;  // more than double the base: clamped to 1
    PatternRecord r;
    SetOutcomeFields(*bars, 5, r);
    const float base = bars->close[5];
    EXPECT_EQ(r.Field(11), (bars->open[6] - base) / base);
    EXPECT_EQ(r.Field(31), (bars->close[6] - base) / base);
    EXPECT_EQ(r.Field(50), (bars->close[25] - base) / base);
    EXPECT_EQ(r.Field(70), (bars->high[25] - base) / base);
    EXPECT_EQ(r.Field(54), 1.0F);
    EXPECT_EQ(r.Field(90), (bars->low[25] - base) / base);
    // Each day's change (about +0.7 %..+1 %) counts once, in bucket 5.
    for (int d = 0; d < 5; ++d) {
        for (int b = 0; b < 10; ++b)
            EXPECT_EQ(r.Field(91 + 10 * d + b), b == 5 ? 1.0F : 0.0F) << d << ' ' << b;
    }
}

}  // namespace
}  // namespace wex

namespace wex {
namespace {

// The kept window extremes give the codes a scan of each window gives, for every bar.
TEST(PatternCodeTest, KeptExtremesGiveTheScannedCodes) {
    auto bars = std::make_unique<BarSeries>();
    uint32_t seed = 12345;
    float close = 20.0F;
    for (int i = 1; i <= 700; ++i) {
        seed = seed * 1664525U + 1013904223U;
        close *= 1.0F + (static_cast<float>(seed >> 8) / 16777216.0F - 0.5F) * 0.06F;
        bars->close[i] = close;
        bars->volume[i] = 1000.0F + static_cast<float>(seed % 5000);
        if (i > 300 && i < 340) bars->close[i] = bars->volume[i] = 50.0F;  // flat: no codes
    }
    PatternParams params;
    params.priceAverage = 3;
    params.volumeAverage = 7;
    params.longerAverage = 7;
    params.longWindow = 60;
    params.shortWindow = 10;
    auto kept = std::make_unique<PatternAverages>();
    ComputePatternAverages(*bars, 1, 700, params, *kept);
    auto scanned = std::make_unique<PatternAverages>(*kept);
    for (auto& e : scanned->extremes) e.window = 0;
    int codes = 0;
    for (int q = 7 + 60; q <= 700; ++q) {
        for (const int n : {params.longWindow, params.shortWindow}) {
            const std::string code = PatternCode(*kept, q, n);
            ASSERT_EQ(code, PatternCode(*scanned, q, n)) << "bar " << q << " window " << n;
            codes += !code.empty();
        }
    }
    EXPECT_GT(codes, 1000);
}

}  // namespace
}  // namespace wex
