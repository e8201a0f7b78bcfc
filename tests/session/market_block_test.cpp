/*
 * Tests NextNumberToken and ExpandDataPath, then LoadMarketBlock, which fills one Market from a
 * nine-line definition block and a three-line own-code group. The fixture sets programDir to "/w/"
 * and currentDataDir to "c:\ml30", so the @ and ? expansions have known results.
 */
#include "session/market_block.h"

#include <gtest/gtest.h>

#include "core/number_token.h"
#include "session/workspace.h"

namespace wex {
namespace {

// Each case gives the input text, the expected target, the text left after the call, and a reason
// that is printed when the case fails.
struct TokenCase {
    const char* text;
    int32_t expected;  // the target starts at -7
    const char* rest;
    const char* why;
};

// Each call takes the first blank-separated token off the text. It writes the target only for a
// number from 1 to 9999999, cut to an integer after keeping the last six digits of a longer digit
// run. Every other token is consumed and leaves the target alone.
TEST(NextNumberTokenTest, TokenRules) {
    const TokenCase cases[] = {
        {"12 34", 12, "34 ", "first token; the rest keeps the blank appended to the text"},
        {"   7", 7, "", "leading blanks skipped"},
        {"1234567", 234567, "", "seven digits: only the last six count"},
        {"12345678 9", 345678, "9 ", "eight digits: the last six"},
        {"\xe8\x82\xa1"
         "1234567",
         234567, "", "what stands before the last six digits is cut off"},
        {"\xe8\x82\xa1"
         "12",
         -7, "", "a token that is not a number"},
        {"2.9", 2, "", "cut to an integer"},
        {"0", -7, "", "zero is refused"},
        {"-3", -7, "", "negatives are refused"},
        {"1e7", -7, "", "above 9999999 is refused"},
        {"9e6", 9000000, "", "up to 9999999 is taken"},
        {"abc def", -7, "def ", "text is refused but consumed"},
        {"", -7, "", "empty text"},
        {"   ", -7, "", "blanks only"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // The -7 sentinel shows whether the call wrote the target at all.
        int32_t target = -7;
        NextNumberToken(text, target);
        EXPECT_EQ(target, c.expected) << c.why;
        EXPECT_EQ(text, c.rest) << c.why;
    }
}

// There are eight numbers, so the ninth call finds nothing and leaves its -1.
TEST(NextNumberTokenTest, ReadsAListInOrder) {
    std::string text = " 1 40  1 6 7 8 1 3";
    std::vector<int32_t> values;
    for (int i = 0; i < 9; ++i) {
        int32_t v = -1;
        NextNumberToken(text, v);
        values.push_back(v);
    }
    EXPECT_EQ(values, (std::vector<int32_t>{1, 40, 1, 6, 7, 8, 1, 3, -1}));
}

class MarketBlockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.paths.programDir = "/w/";
        ws.sources.currentDataDir = "c:\\ml30";
    }
    Workspace ws;
};

// In these cases @ becomes programDir and ? followed by a backslash becomes currentDataDir.
// Backslashes turn into slashes and trailing blanks go, but a one-character input comes back
// unchanged.
TEST_F(MarketBlockTest, ExpandDataPath) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"@data\\shase\\names.dat", "/w/data/shase/names.dat"},
        {"?\\data\\day\\", "c:/ml30/data/day/"},
        {"?\\a+@b  ", "c:/ml30/a+/w/b"},  // both markers, trailing blanks dropped
        {"x ", "x"},
        {" ", " "},  // one character stays as it is
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandDataPath(ws, c.in), c.out) << c.in;
}

TEST_F(MarketBlockTest, LoadsANineLineBlock) {
    // Market numbers are one-based, so block 2 fills markets[1]. Each source joined by "+" is
    // expanded, and the reserved line loses its blanks. With ownCodeFile off, the own-code group
    // gives only ownCodeSource.
    LoadMarketBlock(ws, 2,
                    {"Shanghai SE", "@sh\\names.dat+@sh\\more.dat", "?\\base\\", "@day\\",
                     "@week\\", "@month\\", " 1 40 1 6 7 8 1 3", "600 601", " r e s "},
                    {"@sh\\own.nam", " 5 5 5", "6 0 0"}, false);
    const Market& m = ws.markets[1];
    EXPECT_EQ(m.enabled, 1);
    EXPECT_EQ(m.title, "SHANGHAI SE");
    EXPECT_EQ(m.nameSources, "/w/sh/names.dat+/w/sh/more.dat");
    EXPECT_EQ(m.fundamentalsDir, "c:/ml30/base/");
    EXPECT_EQ(m.dayDir, "/w/day/");
    EXPECT_EQ(m.weekDir, "/w/week/");
    EXPECT_EQ(m.monthDir, "/w/month/");
    EXPECT_EQ(m.ownCodeSource, "/w/sh/own.nam");
    EXPECT_EQ(m.stockPrefixes, "600601");
    EXPECT_EQ(m.reserved, "res");
    EXPECT_EQ((std::array{m.headerSkip, m.recordLength, m.codeStart, m.codeLength, m.nameStart,
                          m.nameLength, m.prefixStart, m.prefixLength}),
              (std::array<int32_t, 8>{1, 40, 1, 6, 7, 8, 1, 3}));
}

TEST_F(MarketBlockTest, MissingAndBadNumbersLeaveOne) {
    Market& m = ws.markets[0];
    m.nameLength = 99;
    // Layout numbers missing from the line become 1, even overwriting the preset 99.
    LoadMarketBlock(ws, 1, {"t", "", "", "", "", "", " 9 30 2", "", ""}, {}, false);
    EXPECT_EQ((std::array{m.headerSkip, m.recordLength, m.codeStart, m.codeLength, m.nameStart,
                          m.nameLength, m.prefixStart, m.prefixLength}),
              (std::array<int32_t, 8>{9, 30, 2, 1, 1, 1, 1, 1}));
    // Refused tokens 0, x and -4 each leave 1 in their field, while the valid 12 still lands in
    // codeLength.
    LoadMarketBlock(ws, 1, {"t", "", "", "", "", "", " 0 x -4 12", "", ""}, {}, false);
    EXPECT_EQ(m.headerSkip, 1);
    EXPECT_EQ(m.recordLength, 1);
    EXPECT_EQ(m.codeStart, 1);
    EXPECT_EQ(m.codeLength, 12);
}

TEST_F(MarketBlockTest, NoneBlockDisablesTheMarket) {
    ws.markets[3].enabled = 1;
    LoadMarketBlock(ws, 4, {"<none>"}, {"", " 1 24", ""}, true);
    EXPECT_EQ(ws.markets[3].enabled, 0);
    EXPECT_EQ(ws.markets[3].title, "<NONE>");
    EXPECT_EQ(ws.markets[3].nameSources, "");
}

TEST_F(MarketBlockTest, SelfBuiltCodeFileReplacesSourcePrefixesAndNumbers) {
    // With ownCodeFile set, the own-code group replaces the name sources, the prefixes and the
    // layout numbers.
    ws.view.ownCodeFile = true;
    LoadMarketBlock(ws, 1, {"t", "@names.dat", "", "", "", "", " 1 40 1 6 7 8 1 3", "600", ""},
                    {"@own.nam", " 1 14 1 6 7 8 1 2", "60 00"}, false);
    const Market& m = ws.markets[0];
    EXPECT_EQ(m.nameSources, "/w/own.nam");
    EXPECT_EQ(m.stockPrefixes, "6000");
    EXPECT_EQ(m.recordLength, 14);
    EXPECT_EQ(m.prefixLength, 2);
}

TEST_F(MarketBlockTest, MarketOutsideOneToFourIsIgnored) {
    const MarketTable before = ws.markets;
    // Market numbers 0 and 5 lie outside 1 to 4, so both calls leave every market untouched.
    LoadMarketBlock(ws, 0, {"x"}, {}, false);
    LoadMarketBlock(ws, 5, {"x"}, {}, false);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(ws.markets[i].title, before[i].title);
}

}  // namespace
}  // namespace wex
