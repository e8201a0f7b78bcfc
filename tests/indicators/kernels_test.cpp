/*
 * Checks the numeric kernels against plain reference loops and compares results bit for bit.
 * WindowSums must add each window from its oldest bar. The sliding maximum and minimum must match
 * a linear search, even with signed zeros, NoValue, NaN and infinity. The float threshold
 * constants must decide like their decimal forms on the floats nearest them, and Select must
 * return the exact bits of the side it picks.
 */
#include "indicators/kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "indicator_fixture.h"

namespace wex {
namespace {

using test::SameBits;

// Values spread over many magnitudes, so any change in the order of additions changes bits.
std::vector<float> WildValues(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> mantissa(-1.0F, 1.0F);
    std::uniform_int_distribution<int> exponent(-8, 8);
    std::vector<float> v(static_cast<size_t>(count));
    // Each value is a mantissa in (-1, 1) scaled by 2 to a power from -8 to 8, so magnitudes
    // differ by up to 2^16.
    for (auto& x : v) x = std::ldexp(mantissa(rng), exponent(rng));
    return v;
}

TEST(WindowSumsTest, EachWindowAddsFromItsOldestBar) {
    const std::vector<float> v = WildValues(400, 1);
    std::vector<float> out(v.size());
    for (const int n : {1, 5, 26, 99}) {
        // out[j] holds v[j-n+1..j]; starting at n-1 makes the first window full, e.g. n = 5 gives
        // out[4] = ((((v0+v1)+v2)+v3)+v4).
        kernels::WindowSums(v.data(), n - 1, 399, n, out.data());
        for (int j = n - 1; j <= 399; ++j) {
            // The reference starts from 0 and adds oldest first, so only the same order of
            // additions gives the same bits.
            float s = 0.0F;
            for (int k = j - n + 1; k <= j; ++k) s += v[static_cast<size_t>(k)];
            ASSERT_TRUE(SameBits(out[static_cast<size_t>(j)], s)) << "n " << n << " j " << j;
        }
    }
}

// The value the window search finds, straight from its definition.
float SearchMax(const std::vector<float>& v, int from, int to) {
    // Later values replace the best only when strictly greater and below 1e32, so ties keep the
    // earlier bits (-0 before +0), NaN never replaces, and a value of 1e32 or above wins only as
    // the window's first element.
    float best = v[static_cast<size_t>(from)];
    for (int i = from + 1; i <= to; ++i) {
        const float x = v[static_cast<size_t>(i)];
        if (x > best && x < 1e32F) best = x;
    }
    return best;
}

// No upper cap here; only a strictly smaller value replaces the best, so ties and NaN keep the
// earlier element.
float SearchMin(const std::vector<float>& v, int from, int to) {
    float best = v[static_cast<size_t>(from)];
    for (int i = from + 1; i <= to; ++i) {
        if (v[static_cast<size_t>(i)] < best) best = v[static_cast<size_t>(i)];
    }
    return best;
}

TEST(SlidingExtremesTest, SameValuesAsTheWindowSearch) {
    std::vector<float> ordinary = WildValues(300, 2);
    // Signed zeros, NoValue and NaN take the plain search; the results must agree anyway.
    std::vector<float> odd = ordinary;
    odd[10] = -0.0F;
    odd[11] = 0.0F;
    odd[40] = NoValue;
    odd[41] = std::numeric_limits<float>::quiet_NaN();
    odd[77] = -std::numeric_limits<float>::infinity();
    std::vector<float> out(300);
    for (const auto* v : {&ordinary, &odd}) {
        // n = 300 spans the whole vector and yields one result at i = 299; n = 1 returns each
        // input unchanged.
        for (const int n : {1, 2, 9, 40, 300}) {
            kernels::SlidingMaxValues(v->data(), 0, 299, n, out.data());
            for (int i = n - 1; i <= 299; ++i) {
                ASSERT_TRUE(SameBits(out[static_cast<size_t>(i)], SearchMax(*v, i - n + 1, i)))
                    << "max n " << n << " i " << i;
            }
            kernels::SlidingMinValues(v->data(), 0, 299, n, out.data());
            for (int i = n - 1; i <= 299; ++i) {
                ASSERT_TRUE(SameBits(out[static_cast<size_t>(i)], SearchMin(*v, i - n + 1, i)))
                    << "min n " << n << " i " << i;
            }
        }
    }
}

TEST(ThresholdTest, FloatFormsDecideLikeTheDecimals) {
    // The floats around each threshold, where a wrong form would flip the decision.
    auto around = [](float t, auto check) {
        float x = t;
        for (int i = 0; i < 4; ++i) x = std::nextafter(x, 0.0F);
        for (int i = 0; i < 9; ++i, x = std::nextafter(x, 1.0F)) check(static_cast<double>(x), x);
    };
    around(kernels::kThousandth, [](double d, float x) {
        // Holding on all nine floats means kThousandth is the first float above 0.001.
        EXPECT_EQ(d > 0.001, x >= kernels::kThousandth) << x;
        EXPECT_EQ(d <= 0.001, x < kernels::kThousandth) << x;
    });
    // kHundredth is the last float not above 0.01.
    around(kernels::kHundredth,
           [](double d, float x) { EXPECT_EQ(d > 0.01, x > kernels::kHundredth) << x; });
    around(kernels::kTenThousandth, [](double d, float x) {
        EXPECT_EQ(d > 0.0001, x > kernels::kTenThousandth) << x;
        EXPECT_EQ(d <= 0.0001, x <= kernels::kTenThousandth) << x;
    });
    around(kernels::kFifth, [](double d, float x) {
        // kFifth is the first float at or above 0.2.
        EXPECT_EQ(d >= 0.2, x >= kernels::kFifth) << x;
        EXPECT_EQ(d < 0.2, x < kernels::kFifth) << x;
    });
}

TEST(SelectTest, KeepsTheBitsOfTheChosenSide) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // -0.0F must survive, and a NaN on the side not chosen must not leak into the result.
    EXPECT_TRUE(SameBits(kernels::Select(true, -0.0F, 1.0F), -0.0F));
    EXPECT_TRUE(SameBits(kernels::Select(false, nan, 2.5F), 2.5F));
    EXPECT_TRUE(std::isnan(kernels::Select(true, nan, 2.5F)));
}

}  // namespace
}  // namespace wex
