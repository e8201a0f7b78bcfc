// The investment calculator: the worked example, cut and rounded-down outputs, and input that
// cannot give a result.
#include "ui/investment_calculator.h"

#include <gtest/gtest.h>

#include "session/workspace.h"

namespace wex::test {
namespace {

struct InvestmentCalculatorTest : ::testing::Test {
    InvestmentCalculatorTest() {
        ws.texts.captionTexts[201] = "2";  // prices with two decimals
        ws.texts.dialogTexts[14] = "need";
        ws.texts.dialogTexts[15] = "large";
    }
    Workspace ws;
};

TEST(CalculatorTextTest, CutNotRounded) {
    const std::pair<float, const char*> cases[] = {
        {10.120605F, "10.12"}, {-12.349F, "-12.34"}, {10000.0F, "10000"}, {0.5F, "0.5"},
        {55.0F, "55"},         {0.0F, "0"},          {-0.0F, "0"},         {1234567.0F, "1234567"},
        // An exponent would be cut into a wrong number: written out instead.
        {12340000.0F, "12340000"}, {1e-5F, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(CalculatorText(value), text) << value;
}

TEST_F(InvestmentCalculatorTest, WorkedExampleFillsTheSellPriceWithTheBreakEven) {
    InvestmentCalculator c(ws);
    EXPECT_EQ(c.Text(kRate), "0.55");
    c.SetText(kBuyPrice, "10");
    c.SetText(kQuantity, "1000");
    c.Compute();
    // (10000 + 110 + 0.605) / 1000 + 0.01 = 10.120605, cut to 10.12.
    EXPECT_EQ(c.Text(kBreakEven), "10.12");
    EXPECT_EQ(c.Text(kSellPrice), "10.12");
    EXPECT_EQ(c.Text(kInvested), "10000");
    // Selling 1000 at 10.12: 10120 - 10000 - 55 - 55.66 = 9.34.
    EXPECT_EQ(c.Text(kCommissions), "110.66");
    EXPECT_EQ(c.Text(kProfit), "9.34");
    EXPECT_EQ(c.Text(kAfterSale), "10009.34");
    EXPECT_EQ(c.Text(kProfitRate), "0.09");
    EXPECT_TRUE(c.message().empty());

    // A loss: the rate is rounded down, the other outputs cut towards zero.
    c.SetText(kSellPrice, "9.8");
    c.Compute();
    EXPECT_EQ(c.Text(kProfit), "-308.9");  // 9800 - 10000 - 55 - 53.9
    EXPECT_EQ(c.Text(kProfitRate), "-3.09");

    c.Clear();
    for (int box = kBuyPrice; box <= kProfitRate; ++box)
        EXPECT_EQ(c.Text(box), box == kRate ? "0.55" : "") << box;
}

TEST_F(InvestmentCalculatorTest, EmptyZeroOrTextInputSaysWhatIsMissing) {
    InvestmentCalculator c(ws);
    c.SetText(kBuyPrice, "10");
    c.SetText(kQuantity, "abc");  // reads as 0
    c.Compute();
    EXPECT_EQ(c.Text(kBreakEven), "0");
    EXPECT_EQ(c.Text(kSellPrice), "0");
    EXPECT_EQ(c.Text(kProfitRate), "0.00");
    EXPECT_EQ(c.message(), "need");
    c.Clear();
    c.Compute();
    EXPECT_EQ(c.message(), "need");

    // Numbers beyond a float: no "inf" in any box.
    c.SetText(kBuyPrice, "1e30");
    c.SetText(kQuantity, "1e30");
    c.Compute();
    EXPECT_EQ(c.message(), "large");
    for (int box = kBuyPrice; box <= kProfitRate; ++box)
        EXPECT_EQ(c.Text(box).find("inf"), std::string::npos) << box;
}

}  // namespace
}  // namespace wex::test
