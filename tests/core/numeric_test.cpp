#include "core/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace wex {
namespace {

TEST(NumericTest, RoundingFamilies) {
    struct Case {
        double in;
        int32_t halfEven, floor, fix;
    };
    // Halves go to the even neighbour; Int rounds down; Fix cuts towards zero.
    const Case cases[] = {
        {2.5, 2, 2, 2},     {3.5, 4, 3, 3},
        {-2.5, -2, -3, -2}, {-3.5, -4, -4, -3},
        {2.4999, 2, 2, 2},  {-0.6, -1, -1, 0},
        {7.0, 7, 7, 7},     {1e12, INT32_MAX, INT32_MAX, INT32_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.in), c.halfEven) << c.in;
        EXPECT_EQ(IntFloor(c.in), c.floor) << c.in;
        EXPECT_EQ(Fix(c.in), c.fix) << c.in;
    }
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
}

TEST(NumericTest, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"  42", 42},   {"12ab", 12}, {"abc", 0}, {"-7.25x", -7.25},   {"3.4.5", 3.4},
        {"1 2 3", 123}, {"", 0},      {"-", 0},   {"2e3", 2000},       {"2e", 2},
        {".5", 0.5},    {"+8", 8},    {"007", 7}, {"1e999", INFINITY},
    };
    for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.value) << c.text;
    EXPECT_EQ(ValInt("2.5"), 2);
    EXPECT_EQ(ValInt("3.5"), 4);
}

TEST(NumericTest, ShortestFloatReadsBackToTheSameBits) {
    for (const float f : {10.5F, 0.1F, 1e32F, 3.14159274F, 100.0F, 16777217.0F, 1e-7F, -2.75F}) {
        const std::string text = ShortestFloat(f);
        const float back = std::strtof(text.c_str(), nullptr);
        EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
    }
    EXPECT_EQ(ShortestFloat(10.5F), "10.5");
    EXPECT_EQ(ShortestFloat(1e32F), "1e+32");
}

TEST(NumericTest, GeneralNumberTextKeepsSevenSignificantDigits) {
    const struct {
        float value;
        const char* text;  // what 7 significant digits give
    } cases[] = {
        {40.0F, "40"},                  // no decimals for a whole number
        {0.4F, "0.4"},                  // 0.4f is 0.4000000059604645: the digits past 7 drop
        {1.2345678F, "1.234568"},       // rounded at the 7th digit
        {-0.03125F, "-0.03125"},        // exact in binary
        {1234567.0F, "1234567"},        // 7 integer digits still fixed
        {12345678.0F, "1.234568E+07"},  // an 8th integer digit needs the exponent
        {0.00001F, "1E-05"},            // as small as fixed notation stops
        {-0.0F, "0"},                   // no sign on zero
        {1e32F, "1E+32"},               // the no-value marker
    };
    for (const auto& c : cases) EXPECT_EQ(GeneralNumberText(c.value), c.text) << c.value;
}

TEST(NumericTest, SignedNumberTextHasSignPosition) {
    EXPECT_EQ(SignedNumberText(9), " 9");
    EXPECT_EQ(SignedNumberText(0), " 0");
    EXPECT_EQ(SignedNumberText(-3), "-3");
}

}  // namespace
}  // namespace wex
