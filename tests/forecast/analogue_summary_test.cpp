/*
 * Checks the pure helpers behind the analogue dialog: the balance file parser, the threshold and
 * amplitude conditions, the search start date, the pattern amplitude, correlation entries, and the
 * verdict with its texts. NumberedTexts stands in for the dialog's texts, with each entry reading
 * its own number, so the expected strings show which entries were used. Stats builds verification
 * statistics from moves given as percentages of a close of 100.
 */
#include "forecast/analogue_summary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "screening/condition_catalogue.h"
#include "screening/verification_stats.h"

namespace wex {
namespace {

// Entry n of the dialog's texts reads "<n>".
std::vector<std::string> NumberedTexts() {
    // Sixty entries cover every text index the formatters use here, the highest being 44.
    std::vector<std::string> texts(60);
    for (size_t n = 0; n < texts.size(); ++n) texts[n] = "<" + std::to_string(n) + ">";
    return texts;
}

// This is the price formatter handed to DescribeAnalogues and TargetLine: two decimals, rounded by
// printf.
std::string TwoDecimals(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

TEST(AnalogueBalance, ThresholdsReadInOrderOrTheDefaults) {
    const struct {
        const char* text;
        BalanceSettings expected;
        BalanceFile state;
    } cases[] = {
        {"84,84,0\r\n", {84, 84, 0}, BalanceFile::Ok},
        {"80\n70\n5\n", {80, 70, 5}, BalanceFile::Ok},  // one value a line
        {"80, 70", {80, 70, 0}, BalanceFile::Ok},       // the third may be missing
        {"\n\n90,60,1", {90, 60, 1}, BalanceFile::Ok},  // blank lines passed over
        {"84", {}, BalanceFile::Damaged},               // one threshold only
        {"eighty,84,0", {}, BalanceFile::Damaged},
        {"150,84,0", {}, BalanceFile::Damaged},  // not a percentage
        {"", {}, BalanceFile::Damaged},
    };
    for (const auto& c : cases) {
        // The state starts as Missing, so each case shows the parser setting Ok or Damaged itself.
        BalanceFile state = BalanceFile::Missing;
        EXPECT_EQ(ParseBalance(c.text, &state), c.expected) << c.text;
        EXPECT_EQ(state, c.state) << c.text;
    }
    BalanceFile state = BalanceFile::Ok;
    // A directory with no balance file gives the default settings and the state Missing.
    EXPECT_EQ(ReadBalance("/nonexistent/", &state), BalanceSettings{});
    EXPECT_EQ(state, BalanceFile::Missing);
}

TEST(AnalogueConditions, ThresholdsLessThePrecisionAndTheAmplitudeBand) {
    const ConditionSet cleared = ClearedConditionSet(DesignConditionSet(), "");
    const struct {
        bool lower, lowest;
        std::optional<float> amplitude;
        int32_t threshold, low, high;  // high -1: no amplitude condition
    } cases[] = {
        {false, true, 3.0F, 72, 2, 6},    // 84 - 12; 1.5 rounds to 2
        {true, false, 2.5F, 80, 1, 5},    // 84 - 4; 1.25 to 1
        {false, false, 5.0F, 84, 2, 10},  // 2.5 rounds to even
        {false, false, 0.4F, 84, 0, 1},   // 0.2 to 0, 0.8 to 1
        {false, false, 30000.0F, 84, 15000, ParamAt(126).max},
        {false, false, std::nullopt, 84, 0, -1},  // no usable low: no amplitude
    };
    for (const auto& c : cases) {
        ConditionSet set = cleared;
        // The lowest precision takes 12 off the threshold of 84, the lower precision 4, and
        // neither takes nothing. Both together still take 12.
        const int32_t k = PrecisionReduction(c.lower, c.lowest);
        // Low is amplitude / 2 and high is amplitude x 2, each rounded half to even. Example: 3.0
        // gives 1.5, which rounds to 2, and 6. High is held at the maximum of parameter 126.
        SetAnalogueConditions(set, BalanceSettings{}, k, c.amplitude, 37);
        EXPECT_EQ(set.params[118], c.threshold);
        EXPECT_EQ(set.params[121], c.threshold);
        // Conditions 131 and 133 are always switched on and 132 and 134 always off, whatever the
        // amplitude.
        EXPECT_TRUE(set.enabled[131] && set.enabled[133]);
        EXPECT_FALSE(set.enabled[132] || set.enabled[134]);
        if (c.high < 0) {
            EXPECT_FALSE(set.enabled[37]);
            continue;
        }
        EXPECT_TRUE(set.enabled[37]);
        EXPECT_EQ(set.params[124], 37);
        EXPECT_EQ(set.params[125], c.low);
        EXPECT_EQ(set.params[126], c.high);
    }
    EXPECT_EQ(PrecisionReduction(true, true), 12);
}

TEST(AnalogueSpan, TwoYearsBackFromTheFirstOfTheMonth) {
    // The day is moved to the first of the month before going back two years. That is why 20040229
    // gives 20020201 and never asks for a 29 February that does not exist.
    EXPECT_EQ(AnalogueStartDate(20001201), 19981201);
    EXPECT_EQ(AnalogueStartDate(20040229), 20020201);
    EXPECT_EQ(AnalogueStartDate(20250717), 20230701);
}

TEST(AnalogueAmplitude, HighestHighOverLowestLow) {
    // Bars 1..3 of a 1-based series.
    const float high[] = {0, 11, 12, 10.5F};
    const float low[] = {0, 10, 9.6F, 10};
    EXPECT_EQ(PatternAmplitude(high, low, 1, 3), (12.0F - 9.6F) / 9.6F * 100.0F);
    EXPECT_EQ(PatternAmplitude(high, low, 1, 1), (11.0F - 10.0F) / 10.0F * 100.0F);
    const float zeroLow[] = {0, 10, 0.0001F, 10};
    // A lowest low this close to zero gives no amplitude at all, rather than a huge one.
    EXPECT_FALSE(PatternAmplitude(high, zeroLow, 1, 3).has_value());
}

TEST(AnalogueCorrelation, EntryByHowCloselyTheIndexWasFollowed) {
    const struct {
        float r;
        int entry;
    } cases[] = {{1.0F, 17},  {0.8F, 17},   {0.79F, 18}, {0.6F, 18},  {0.4F, 19},
                 {0.39F, 20}, {-0.39F, 20}, {-0.4F, 21}, {-1.0F, 21}, {-2.0F, 22}};
    for (const auto& c : cases) EXPECT_EQ(CorrelationEntry(c.r), c.entry) << c.r;
}

// Occurrences with the given (low %, high %, average %) each.
VerificationStats Stats(const std::vector<std::array<int, 3>>& moves) {
    VerificationStats stats;
    for (const auto& [low, high, avg] : moves) {
        // With a close of 100, each point of price is one percent of move.
        const float close = 100.0F;
        RecordOccurrence(stats,
                         {close, close + static_cast<float>(avg), close + static_cast<float>(high),
                          close + static_cast<float>(low)},
                         0, StatBinWidth::OnePoint);
    }
    return stats;
}

TEST(AnalogueVerdict, RatioOfWeightedRisesAndFallsAndTheBand) {
    // Ten analogues: ranges -2..3 (x4), -1..1 (x4), -5..6 and 0..8; averages +2 x3, -1 x4, 0 x3.
    std::vector<std::array<int, 3>> moves;
    for (int i = 0; i < 4; ++i) moves.push_back({-2, 3, i < 3 ? 2 : -1});
    for (int i = 0; i < 4; ++i) moves.push_back({-1, 1, i < 3 ? -1 : 0});
    moves.push_back({-5, 6, 0});
    moves.push_back({0, 8, 0});
    const AnalogueVerdict v = JudgeAnalogues(Stats(moves));
    EXPECT_EQ(v.count, 10);
    // up = 2 x 3 = 6, down = 1 x 4 = 4.
    EXPECT_EQ(v.ratio, 1.5F);
    EXPECT_TRUE(v.rising);
    // Covered by more than 60 %: -1 (9 of 10), 0 and 1 (10); not -2 (5) or 2 and 3 (exactly 6).
    EXPECT_EQ(v.width, 2);
    // Shares: -5 .1, -4..-3 .1, -2 .5, -1 .9, 0 1, 1 1, 2 .6, 3 .6, 4..6 .2, 7..8 .1.
    const PriceTarget expected[6] = {{-1, -1}, {3, 0.6}, {1, 1.0}, {-1, 0.9}, {-1, -1}, {-2, 0.5}};
    for (size_t line = 0; line < 6; ++line) {
        EXPECT_EQ(v.targets[line].share, expected[line].share) << line;
        if (expected[line].share >= 0)
            EXPECT_EQ(v.targets[line].level, expected[line].level) << line;
    }
}

TEST(AnalogueVerdict, NoFallsReadAsRisingAndNoAnalogueAsNoResult) {
    // Averages all 0: up and down both 0.
    const AnalogueVerdict flat = JudgeAnalogues(Stats({{-1, 1, 0}, {-1, 1, 0}}));
    // With no falls, the ratio reads 9999 and counts as rising.
    EXPECT_EQ(flat.ratio, 9999.0F);
    EXPECT_TRUE(flat.rising);
    const std::vector<std::string> t = NumberedTexts();
    // With no occurrences, the targets hold only entry 30, and the count and verdict stay empty.
    const AnalogueTexts none = DescribeAnalogues(t, VerificationStats{}, 10, TwoDecimals);
    EXPECT_EQ(none.targets, "<30>");
    EXPECT_EQ(none.count, "");
    EXPECT_EQ(none.verdict, "");
}

TEST(AnalogueTexts, CountVerdictAndTheTargetTable) {
    const std::vector<std::string> t = NumberedTexts();
    // Two analogues, both covering -1..1, one rising 1 % on average, one flat.
    const AnalogueTexts out =
        DescribeAnalogues(t, Stats({{-1, 1, 1}, {-1, 1, 0}}), 10, TwoDecimals);
    EXPECT_EQ(out.count, "<31>2");
    // Entry 32 marks a rising majority. Entry 35 follows with the band's width of 2 levels (-1 to
    // 1) in percent. A falling majority with no band gives 33 then 34.
    EXPECT_EQ(out.verdict, "<32><35>2%");
    // Levels -1, 0, 1 are covered by all (share 1): only the "over 70 %" lines find one.
    const std::string none = "<44>";
    // The header puts the close after entry 36. Each of the six lines, entries 37 to 42, either
    // shows a price or entry 44 for none. Prices are close x (1 + level / 100), so 10.10 and 9.90,
    // and lines are separated by \r.
    EXPECT_EQ(out.targets,
              "<36>10)\r<37>" + none + "\r<38>" + none +
                  "\r<39>10.10       <43>100.00%     \r<40>9.90        <43>100.00%     "
                  "\r<41>" +
                  none + "\r<42>" + none);
    // A falling majority without a band.
    const AnalogueTexts down =
        DescribeAnalogues(t, Stats({{-3, 0, -2}, {0, 3, 1}}), 10, TwoDecimals);
    EXPECT_EQ(down.verdict, "<33><34>");
}

TEST(AnalogueTexts, TargetLinePadsPriceAndShare) {
    const std::vector<std::string> t = NumberedTexts();
    // Price and percentage are each padded with spaces to 12 characters: "12.35" takes 7 more,
    // "40.00%" takes 6 more.
    EXPECT_EQ(TargetLine(t, 12.345F, 0.4F, "L:", TwoDecimals), "L:12.35       <43>40.00%      ");
    // A negative share prints entry 44 instead of a price.
    EXPECT_EQ(TargetLine(t, 1, -1, "L:", TwoDecimals), "L:<44>");
    // Wider than the column: nothing cut.
    EXPECT_EQ(TargetLine(t, 123456789, 1, "", TwoDecimals), "123456792.00<43>100.00%     ");
}

}  // namespace
}  // namespace wex
