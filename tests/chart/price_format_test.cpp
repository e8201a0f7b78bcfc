#include <gtest/gtest.h>

#include <string>

#include "chart/candle_renderer.h"
#include "chart/price_format.h"

namespace wex {
namespace {

class PriceFormatTest : public ::testing::Test {
  protected:
    PriceFormatTest() {
        ws.texts.captionTexts[201] = "2";
        ws.texts.messageTexts[51] = "----";
    }
    Workspace ws;
};

// Expected texts by hand: the display format rounds halves away from zero on the float's
// exact value, keeps exactly d decimals and right-aligns up to eight characters in nine.
TEST_F(PriceFormatTest, PricesHaveExactlyTheConfiguredDecimals) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {12.345F, "    12.35"},  // 12.3450002670... rounds up
        {2.675F, "     2.67"},   // 2.6749999523... rounds down
        {0.125F, "     0.13"},   // an exact half goes away from zero
        {0.5F, "     0.50"},     // no integer digit in the format: a leading 0 is added
        {0.0F, "     0.00"},
        {0.001F, "     0.00"},
        {-0.004F, "     0.00"},  // rounds to zero: no sign
        {-1.5F, "    -1.50"},
        {-0.5F, "     -.50"},       // the leading 0 only goes before a text starting with "."
        {9.999F, "    10.00"},      // the carry reaches the integer digits
        {123456.79F, "123456.79"},  // nine characters: not padded
        {1234567.5F, "1234567.50"},
        {1e30F, "     ----"},
        {1e32F, "     ----"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatPrice(ws, c.value), c.text) << c.value;
}

TEST_F(PriceFormatTest, DecimalsComeFromTheCaptionTable) {
    ws.texts.captionTexts[201] = "3";
    EXPECT_EQ(FormatPrice(ws, 1.5F), "    1.500");
    ws.texts.captionTexts[201] = "0";
    EXPECT_EQ(FormatPrice(ws, 12.6F), "      13.");
}

TEST_F(PriceFormatTest, VolumesAreWholeNumbers) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0F, "        0"},  // "#" gives nothing for zero
        {0.4F, "        0"},    {2.5F, "        3"},        {1234.5F, "     1235"},
        {-3.7F, "       -4"},   {12345678.0F, " 12345678"}, {123456792.0F, "123456792"},
        {1.5e9F, "1500000000"}, {1e30F, "     ----"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatVolume(ws, c.value), c.text) << c.value;
}

}  // namespace
}  // namespace wex
