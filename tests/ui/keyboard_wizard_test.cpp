/*
 * Drives KeyboardWizard one key at a time against a small Workspace. A name followed by Space
 * picks an indicator, and Enter searches the security list by code prefix or initials, giving hits
 * as positions in list order. The wizard keeps its buffer between calls, so each test's steps
 * build on the ones before.
 */
#include "ui/keyboard_wizard.h"

#include <gtest/gtest.h>

namespace wex {
namespace {

class KeyboardWizardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.texts.captionTexts[140] = "..";
        ws.texts.captionTexts[211] = "RSI";
        ws.texts.captionTexts[214] = "MACD";
        ws.texts.captionTexts[231] = "Zwo";
        // The last entry's code starts with RSI but its initials do not, so Enter after RSI finds
        // it by code.
        ws.securities.entries = {"000001上证指数", "600000浦发银行", "600004黄河矿业",
                                 "RSI000测试"};
        ws.securities.initials = {"SZZS", "PFYX", "HHKY", "CS"};
    }
    // Stops at the first key that asks to run and returns that result, dropping any keys after it;
    // if no key runs, a default Result comes back.
    KeyboardWizard::Result Type(const std::string& keys) {
        for (const char c : keys) {
            if (wizard.KeyPress(ws, c) == KeyboardWizard::Action::Run) return wizard.Run(ws);
        }
        return {};
    }
    Workspace ws;
    KeyboardWizard wizard;
};

TEST_F(KeyboardWizardTest, SpaceSelectsAnIndicatorEnterSearches) {
    auto r = Type("rsi ");
    EXPECT_EQ(r.kind, KeyboardWizard::Result::Kind::Indicator);
    EXPECT_EQ(r.indicatorIndex, 0);
    r = Type("RSI\r");
    EXPECT_EQ(r.kind, KeyboardWizard::Result::Kind::Securities);
    EXPECT_EQ(r.positions, std::vector<int>{3});
    EXPECT_EQ(Type("zwo ").indicatorIndex, 17);
    EXPECT_EQ(Type("macd ").indicatorIndex, 3);
    EXPECT_TRUE(wizard.Buffer().empty());
}

TEST_F(KeyboardWizardTest, SearchesCodesAndInitialsInListOrder) {
    EXPECT_EQ(Type("6000\r").positions, (std::vector<int>{1, 2}));
    EXPECT_EQ(Type("hhky\r").positions, std::vector<int>{2});
    EXPECT_TRUE(Type("XYZ\r").positions.empty());
    // One character or none does nothing.
    EXPECT_EQ(Type("6\r").kind, KeyboardWizard::Result::Kind::Nothing);
}

TEST_F(KeyboardWizardTest, BufferKeepsSixCharactersAndEditKeys) {
    // The seventh character finds the buffer full and is dropped, and '#' after Backspace is not
    // kept either.
    for (const char c : std::string("6000001")) wizard.KeyPress(ws, c);
    EXPECT_EQ(wizard.Buffer(), "600000");
    wizard.KeyPress(ws, '\b');
    wizard.KeyPress(ws, '#');
    EXPECT_EQ(wizard.Buffer(), "60000");
    EXPECT_EQ(wizard.KeyPress(ws, 27), KeyboardWizard::Action::Escape);
}

}  // namespace
}  // namespace wex
