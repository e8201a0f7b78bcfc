/*
 * Tests the number scanner, the slash-separated label and keyword lists, and the sector matcher
 * that read figures out of fundamentals text. Texts pass through ToCharText first, so positions
 * count characters rather than UTF-8 bytes, and CharTextTest checks that conversion. ScanNumber
 * and ScanNumberWithin read runs of digits after a label position. TakeListItem, EarliestLabel and
 * FirstUsableLabel walk label lists. SectorMatches combines those pieces with the ticked switches
 * and the bounds held in a SectorCriteria.
 */
#include "analysis/sector_criteria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wex {
namespace {

// Converting first makes p count each Chinese character as one position; p, mode and t then go
// unchanged to ScanNumber.
float Scan(const std::string& text, int p, int mode, float t) {
    return ScanNumber(ToCharText(text), p, mode, t);
}

TEST(ScanNumberTest, RunsAndFilters) {
    struct Case {
        const char* text;
        int p;  // 1-based label position; scanning starts after it
        // Mode 0 takes the first complete run; mode 1 passes over runs below t, as the cases with
        // t = 101 and t = 4 show.
        int mode;
        float t;
        float expected;
        const char* why;
    };
    // Each case is traced from the label position. In "x12元34" with p = 1, scanning starts after
    // the x, and the run 12 ends at 元 and is taken. "x12" alone gives kNoNumber because its only
    // run reaches the end of the text.
    const Case cases[] = {
        {"总股本：12345万股", 1, 1, 101, 12345, "plain figure"},
        {"总股本：12,345万股", 1, 1, 101, 345, "the comma ends 12 (below 101), 345 is next"},
        {"(1)总股本：5000万股", 1, 1, 101, 5000, "the heading's 1 is below 101"},
        {"每股收益：0.25元", 1, 0, 0, 0.25F, "first run"},
        {"每股收益：-0.10元", 1, 0, 0, -0.1F, "minus starts a run"},
        {"x-元", 1, 0, 0, 0, "a lone minus is 0"},
        {"x1.2.3元", 1, 0, 0, 1.2F, "a second point ends the number"},
        {"x12", 1, 0, 0, kNoNumber, "a run ending at the end of the text is never taken"},
        {"x12元34", 1, 0, 0, 12, "the earlier run, not cut by the end"},
        {"x5元 7元 200元", 1, 1, 101, 200, "runs below the threshold are passed over"},
        {"x5元 7元", 1, 1, 101, kNoNumber, "no run reaches the threshold"},
        {"x１２３元", 1, 0, 0, kNoNumber, "full-width digits are no digits"},
        {"x3--5元", 1, 1, 4, kNoNumber, "3, the lone minus (0) and -5 are all below 4"},
        {"x3--5元", 1, 0, 0, 3, "mode 0 takes the first run"},
        {"12元", 0, 0, 0, 12, "position 0 scans from the first character"},
        {"12元", 1, 0, 0, 2, "the label's first character is skipped, not the rest"},
        {"x-.5元", 1, 0, 0, -0.5F, "no digit before the point"},
    };
    for (const Case& c : cases) {
        const float v = Scan(c.text, c.p, c.mode, c.t);
        // kNoNumber is a sentinel and is compared exactly; real figures such as -0.1F go through
        // EXPECT_FLOAT_EQ, which allows float rounding.
        if (c.expected == kNoNumber) {
            EXPECT_EQ(v, kNoNumber) << c.text << ": " << c.why;
        } else {
            EXPECT_FLOAT_EQ(v, c.expected) << c.text << ": " << c.why;
        }
    }
}

TEST(ScanNumberTest, LongAndHugeRuns) {
    // A run longer than 256 characters is skipped; the next one is taken.
    const std::string longRun = "x" + std::string(257, '9') + "元7元";
    EXPECT_EQ(Scan(longRun, 1, 0, 0), 7.0F);
    // 256 characters are read: far beyond the float range, so an infinite figure that fails
    // every bound but never crashes.
    const std::string huge = "x" + std::string(256, '9') + "元";
    EXPECT_TRUE(std::isinf(Scan(huge, 1, 0, 0)));
    // The 1 sits 251 places after the point, far below the smallest float, so the figure comes
    // back as exactly 0.
    const std::string tiny = "x0." + std::string(250, '0') + "1元";
    EXPECT_EQ(Scan(tiny, 1, 0, 0), 0.0F);
}

// Runs outside the last two arguments are passed over. The heading's 1 is below 2 and 150 is above
// 100, so 35.5 is taken. With 30 as the upper value, 35.5 fails too.
TEST(ScanNumberTest, WithinRange) {
    const CharText text = ToCharText("(1)第一大股东持股比例：150 35.5%");
    EXPECT_FLOAT_EQ(ScanNumberWithin(text, 1, 2, 100), 35.5F);
    EXPECT_EQ(ScanNumberWithin(text, 1, 2, 30), kNoNumber);
}

// TakeListItem removes items from the front of the list it is given; once the list is empty it
// returns an empty item.
TEST(LabelListTest, ItemsAndPositions) {
    CharText list = ToCharText("甲/乙");
    EXPECT_EQ(FromCharText(TakeListItem(list)), "甲");
    EXPECT_EQ(FromCharText(TakeListItem(list)), "乙");
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(TakeListItem(list).empty());

    // Positions are 1-based characters: 甲 is the fourth character and 乙 the eighth, and 0 means
    // not found.
    const CharText text = ToCharText("总股本甲：1 乙：2");
    // Earliest of both, whatever the list order.
    EXPECT_EQ(EarliestLabel(text, ToCharText("乙/甲")), 4);
    // An empty item ends the walk: only 乙 is searched.
    EXPECT_EQ(EarliestLabel(text, ToCharText("乙//甲")), 8);
    // An empty list and a label absent from the text both give 0.
    EXPECT_EQ(EarliestLabel(text, ToCharText("")), 0);
    EXPECT_EQ(EarliestLabel(text, ToCharText("丙")), 0);
    // First usable label: list order, and not at the very first character.
    EXPECT_EQ(FirstUsableLabel(text, ToCharText("乙/甲")), 8);
    // 总股本 sits at position 1, which is not usable, so the walk moves on to 甲 at 4.
    EXPECT_EQ(FirstUsableLabel(text, ToCharText("总股本/甲")), 4);
    // 丙 is absent and 总 occurs only at position 1, so no label is usable.
    EXPECT_EQ(FirstUsableLabel(text, ToCharText("丙/总")), 0);
}

// A demo-like fundamentals text and labels as the shipped "mass.ini" gives them.
struct CriteriaFixture : ::testing::Test {
    // Labels are indexed by criterion: 0 is the business scope searched for keywords, 1..8 are the
    // numeric figures, and the empty last entry goes with criterion 9, the free search string.
    CriteriaFixture() {
        const char* labels[kCriterionCount] = {
            "经营范围",   "总股本",       "流通A股",      "每股资本公积金",     "每股收益",
            "每股净资产", "净资产收益率", "股东权益比率", "第一大股东持股比例", ""};
        for (int k = 0; k < kCriterionCount; ++k)
            c.labels[static_cast<size_t>(k)] = ToCharText(labels[k]);
    }
    // Ticks only criterion k. For the numeric criteria 1..8 it stores lower and upper in bounds
    // 2(k-1) and 2(k-1)+1; for example, k = 4 writes bounds 6 and 7. Criteria 0 and 9 have no
    // bounds, so lower and upper are ignored for them.
    bool Test(const std::string& text, int k, int lower, int upper) {
        c.switches.fill(0);
        c.switches[static_cast<size_t>(k)] = 1;
        if (k >= 1 && k <= 8) {
            c.bounds[static_cast<size_t>(2 * (k - 1))] = lower;
            c.bounds[static_cast<size_t>(2 * (k - 1) + 1)] = upper;
        }
        return SectorMatches(ToCharText(text), c);
    }
    SectorCriteria c;
};

TEST_F(CriteriaFixture, EdgeCases) {
    struct Case {
        std::string text;
        int k, lower, upper;
        bool pass;
        const char* why;
    };
    // Per-share amounts in yuan are compared in hundredths, so 0.25 must pass 25..25, while ratios
    // keep their raw value and 12.5 passes 12..13. A text that begins with its label fails,
    // because a label at the first character is not usable.
    const std::vector<Case> cases = {
        {"x总股本：12,345万股\r\n", 1, 345, 345, true, "thousands separator: 345"},
        {"x总股本：12345万股\r\n", 1, 12345, 12345, true, "no separator: 12345"},
        {"x(1)总股本：5000万股\r\n", 1, 5000, 5000, true, "heading digit passed over"},
        {"x流通A股：800.5万股\r\n", 2, 800, 801, true, "fraction kept"},
        {"x每股收益：0.25元\r\n", 4, 25, 25, true, "0.25 yuan is 25 fen"},
        {"x每股收益：-0.10元\r\n", 4, -10, -10, true, "-0.10 yuan is -10 fen"},
        {"每股收益：0.25元\r\n", 4, 25, 25, false, "label only at the first character"},
        {"每股收益：0.25元 每股收益：0.5元\r\n", 4, 25, 25, false, "first occurrence is at 1"},
        {"x每股净资产：3.20元\r\n", 5, 320, 320, true, "net assets per share"},
        {"x每股资本公积金：1.5元\r\n", 3, 150, 150, true, "reserve per share"},
        {"x净资产收益率：12.5%\r\n", 6, 12, 13, true, "no factor for ratios"},
        {"x股东权益比率：45%\r\n", 7, 45, 45, true, "equity ratio"},
        {"x(1)第一大股东持股比例：30%\r\n", 8, 30, 30, true, "heading 1 below 2"},
        {"x每股收益：0.25", 4, -20000, 2000000, false, "number at the end of the text"},
        {"x其他内容\r\n", 4, -20000, 2000000, false, "no label: NoValue fails every bound"},
        {"x总股本：0万股\r\n", 1, 0, 0, false, "default bounds: 0 is below 101, never taken"},
        {"x股东权益比率：0%\r\n", 7, 0, 0, true, "default bounds pass an exact 0"},
        {"x第一大股东持股比例：2%\r\n", 8, 2, 2, true, "default holding bounds 2..2"},
    };
    for (const Case& t : cases) EXPECT_EQ(Test(t.text, t.k, t.lower, t.upper), t.pass) << t.why;
}

// Keywords count only within 256 characters of the business-scope label. 物业 lies inside that
// window; 银行 follows 300 filler characters and is missed.
TEST_F(CriteriaFixture, Keywords) {
    const std::string text =
        "x经营范围：房地产开发经营；物业管理\r\n" + std::string(300, 'y') + "银行\r\n";
    c.keywords = ToCharText("银行/物业");
    EXPECT_TRUE(Test(text, 0, 0, 0));
    // Only within 256 characters of the label.
    c.keywords = ToCharText("银行");
    EXPECT_FALSE(Test(text, 0, 0, 0));
    c.keywords = ToCharText("");
    EXPECT_FALSE(Test(text, 0, 0, 0)) << "an empty keyword list matches nothing";
    c.keywords = ToCharText("证券//物业");
    EXPECT_FALSE(Test(text, 0, 0, 0)) << "an empty item ends the walk";
}

// Criterion 9 passes when the search string occurs in the text; an empty search string fails.
TEST_F(CriteriaFixture, SearchStringAndOrder) {
    const std::string text = "x总股本：5000万股\r\n特别处理\r\n";
    c.searchText = ToCharText("特别处理");
    EXPECT_TRUE(Test(text, 9, 0, 0));
    c.searchText.clear();
    EXPECT_FALSE(Test(text, 9, 0, 0));
    // Every ticked criterion must pass.
    c.searchText = ToCharText("特别处理");
    c.switches.fill(0);
    // With two criteria ticked, both must pass. Total shares of 5000 fit 5000..5000, and lowering
    // the upper bound to 4999 fails the whole match.
    c.switches[1] = c.switches[9] = 1;
    c.bounds[0] = 5000;
    c.bounds[1] = 5000;
    EXPECT_TRUE(SectorMatches(ToCharText(text), c));
    c.bounds[1] = 4999;
    EXPECT_FALSE(SectorMatches(ToCharText(text), c));
    c.switches.fill(0);
    EXPECT_FALSE(AnyCriterionTicked(c));
}

// ToCharText yields one element per code point, so the seven visible characters plus the
// ideographic space make 8. Each byte of the cut three-byte sequence becomes U+FFFD, and so does
// the stray 0xFF.
TEST(CharTextTest, RoundTripAndBrokenUtf8) {
    const std::string text = "总股本：12A\u3000";
    EXPECT_EQ(ToCharText(text).size(), 8U);
    EXPECT_EQ(FromCharText(ToCharText(text)), text);
    const CharText broken = ToCharText(std::string("a\xE6\x80") + "b\xFF");
    EXPECT_EQ(broken, (CharText{U'a', U'\uFFFD', U'\uFFFD', U'b', U'\uFFFD'}));
}

}  // namespace
}  // namespace wex
