// The screening engine: the conditions on hand-worked series, the bar window of each run mode,
// and the whole-market run giving the serial result, limits included, for any number of workers.
#include "screening/screening_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app_paths.h"
#include "data/bar_loader.h"
#include "data/loader_cache.h"
#include "data/template_file.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "indicators/indicators.h"
#include "session/run_choices.h"
#include "session/workspace.h"
#include "support/temp_dir.h"
#include "wave_market.h"

namespace wex::test {
namespace {

// Bars 1..n from closes (and volumes); open = close, high and low `spread` around it.
std::unique_ptr<BarSeries> MakeBars(const std::vector<float>& closes,
                                    const std::vector<float>& volumes = {}, float spread = 0) {
    auto b = std::make_unique<BarSeries>();
    for (size_t k = 0; k < closes.size(); ++k) {
        const int j = static_cast<int>(k) + 1;
        b->date[j] = AddDays(20200101, j);
        b->close[j] = b->open[j] = closes[k];
        b->high[j] = closes[k] + spread;
        b->low[j] = closes[k] - spread;
        b->volume[j] = k < volumes.size() ? volumes[k] : 100.0F;
        b->amount[j] = b->volume[j] * closes[k];
    }
    return b;
}

// Nothing enabled, one bar of holding period, every bar verified.
ConditionSet BaseSet() {
    ConditionSet set = ClearedConditionSet(DesignConditionSet(), "t");
    set.enabled.fill(0);
    set.params[0] = 1;
    set.params[46] = 0;
    return set;
}

IndicatorParams TableParams() {
    IndicatorParams p;
    p.p[0] = {6, 12, 0};   // RSI
    p.p[1] = {10, 0, 0};   // OBV
    p.p[2] = {9, 3, 3};    // KDJ
    p.p[3] = {12, 26, 9};  // MACD
    p.p[5] = {6, 12, 0};   // BIAS
    p.p[8] = {10, 2, 2};   // SAR
    p.p[11] = {10, 1, 1};  // BOLL, narrow enough for the close to leave it
    p.p[12] = {5, 20, 60};  // Zwc
    p.p[15] = {20, 0, 0};   // Zwx
    return p;
}

struct Evaluation {
    ScreenPattern pattern;
    ScreenIndex index;
    IndicatorParams params = TableParams();
    std::unique_ptr<ScreeningScratch> scratch = std::make_unique<ScreeningScratch>();
    SecurityResult result;

    std::vector<int32_t> Run(const ConditionSet& set, const BarSeries& bars, int lastBar,
                             RunMode mode = RunMode::Verify, int firstBar = 1) {
        const ScreeningInput in{set, params, mode, pattern, nullptr};
        EvaluateSecurity(in, bars, firstBar, lastBar, index, *scratch, result);
        return result.bars;
    }
};

using Bars = std::vector<int32_t>;

// Closes 10, 11, 12, 11, 10, 9, 10, 11, 12, 13 and volumes 100, 200, 300, 200, 100, 100, 200,
// 300, 400, 500; with one bar of holding period bars 1..9 are tested.
struct PriceCase {
    const char* what;
    std::vector<std::pair<int, int32_t>> params;
    std::vector<int> conditions;
    Bars expected;
};

TEST(ScreeningConditions, PriceAndVolumeOnAHandWorkedSeries) {
    const auto bars = MakeBars({10, 11, 12, 11, 10, 9, 10, 11, 12, 13},
                               {100, 200, 300, 200, 100, 100, 200, 300, 400, 500});
    const std::vector<PriceCase> cases = {
        {"nothing enabled: every bar but the holding period", {}, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"two successive rises", {{18, 2}}, {35}, {3, 8, 9}},
        {"two successive falls", {{19, 2}}, {36}, {5, 6}},
        {"change over 3 bars in 0..100 %", {{20, 3}, {21, 0}, {22, 100}}, {34}, {4, 8, 9}},
        {"close between 11 and 12 yuan", {{59, 11}, {60, 12}}, {54}, {2, 3, 4, 8, 9}},
        // MA3: 11, 11.33, 11, 10, 9.67, 10, 11 from bar 3; none before.
        {"close at or above its 3-bar average", {{4, 3}, {107, 1}}, {21}, {3, 7, 8, 9}},
        {"upper half of the 3-bar range", {{15, 3}, {16, 50}, {17, 100}}, {33}, {3, 7, 8, 9}},
        {"3-bar amplitude 15..100 %", {{124, 3}, {125, 15}, {126, 100}}, {37}, {3, 5, 6, 8, 9}},
        {"volume not below the bar before", {{116, 1}}, {55}, {2, 3, 6, 7, 8, 9}},
        // Falling volume over 4 bars, one miss in four (25 %) allowed.
        {"volume falling, 4 bars, fuzziness 25", {{116, 4}, {117, 25}}, {56}, {6, 7}},
        {"volume over its 2-bar average by 10 %", {{23, 1}, {24, 2}, {26, 110}}, {41}, {2, 3, 7, 8, 9}},
        {"two conditions: both must hold", {{18, 2}, {59, 11}, {60, 12}}, {35, 54}, {3, 8, 9}},
        {"verified span: the last 4 bars", {{46, 4}}, {}, {6, 7, 8, 9}},
    };
    Evaluation e;
    for (const PriceCase& c : cases) {
        ConditionSet set = BaseSet();
        for (const auto& [id, value] : c.params) set.params[static_cast<size_t>(id)] = value;
        for (const int id : c.conditions) set.enabled[static_cast<size_t>(id)] = 1;
        EXPECT_EQ(e.Run(set, *bars, 10), c.expected) << c.what;
    }
}

TEST(ScreeningConditions, HeldComparisonToleratesItsFuzziness) {
    // A flat close with one-bar drops: at a drop the close is below its 2-bar average (a miss),
    // the bar after it is above again.
    const auto bars = MakeBars(std::vector<float>(40, 10.0F));
    for (const int drop : {25, 30}) bars->close[drop] = 9.0F;
    Evaluation e;
    ConditionSet set = BaseSet();
    set.enabled[21] = 1;  // close >= MA(p4)
    set.params[4] = 2;
    set.params[107] = 20;
    set.params[114] = 10;
    // Bars 20..39 can be tested (the window may not start before bar 1); bar 39 looks at bars
    // 20..39: two misses of twenty are 10 %, which the fuzziness allows.
    Bars got = e.Run(set, *bars, 40);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), 20);
    EXPECT_EQ(got.back(), 39);
    // A third miss is 15 %: the windows holding all three drops fail.
    bars->close[35] = 9.0F;
    got = e.Run(set, *bars, 40);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), 20);
    EXPECT_EQ(got.back(), 34);
}

TEST(ScreeningConditions, GapsCountAcrossGapFreeBarsAndEachConditionFromZero) {
    // Bars with spread 0.5: a step of +2 is an up gap, of -2 a down gap, of 0 no gap.
    const std::vector<float> steps = {0, 2, 0, 2, 0, 0, 2, 0, -2, 2, 2, 0};
    std::vector<float> closes;
    float c = 20;
    for (const float s : steps) closes.push_back(c += s);
    closes.push_back(c);  // the holding bar
    const auto bars = MakeBars(closes, {}, 0.5F);
    const int last = static_cast<int>(closes.size());
    Evaluation e;
    ConditionSet set = BaseSet();
    set.params[49] = 3;  // at least three up gaps
    set.enabled[49] = 1;
    // Up gaps at bars 2, 4, 7, 10, 11; a down gap at 9. Bar 7 counts 7, 4, 2 across the
    // gap-free bars; bar 11 counts 11, 10 and then meets the down gap.
    EXPECT_EQ(e.Run(set, *bars, last), (Bars{7}));
    // Exactly two up gaps: bar 4 (4, 2, then nothing back to the start); bar 11 (11, 10, then
    // the down gap ends it).
    set.enabled[49] = 0;
    set.enabled[47] = 1;
    set.params[7] = 2;
    EXPECT_EQ(e.Run(set, *bars, last), (Bars{4, 11}));
    // Both: each counts from zero, so no bar is both "at least 3" and "exactly 2".
    set.enabled[49] = 1;
    EXPECT_EQ(e.Run(set, *bars, last), Bars{});
    set.params[49] = 2;
    EXPECT_EQ(e.Run(set, *bars, last), (Bars{4, 11}));
}

TEST(ScreeningConditions, MacdReversalWithAZeroHistogramHolds) {
    // Prices of 0: the averages start from 0, so DIF, DEA and the histogram are exactly 0 from
    // bar 10 (1 + the signal period) on.
    const auto bars = MakeBars(std::vector<float>(30, 0.0F));
    Evaluation e;
    ConditionSet set = BaseSet();
    set.enabled[69] = 1;
    set.params[11] = 5;
    const Bars got = e.Run(set, *bars, 30);
    // From bar 15 on (bar j - 5 must have a value); a red or a rising histogram never holds.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), 15);
    EXPECT_EQ(got.back(), 29);
    set.enabled[69] = 0;
    for (const int id : {61, 62, 63}) {
        set.enabled[static_cast<size_t>(id)] = 1;
        EXPECT_EQ(e.Run(set, *bars, 30), Bars{}) << id;
        set.enabled[static_cast<size_t>(id)] = 0;
    }
}

// A wandering series long enough for every indicator to turn several times.
std::unique_ptr<BarSeries> Wave(int n) {
    std::vector<float> closes;
    std::vector<float> volumes;
    for (int k = 0; k < n; ++k) {
        const double x = k;
        closes.push_back(static_cast<float>(20 + 3 * std::sin(x / 7) + 1.5 * std::sin(x / 2.3) +
                                            0.02 * x));
        volumes.push_back(static_cast<float>(1000 + 400 * std::sin(x / 5) + 13 * (k % 7)));
    }
    auto b = MakeBars(closes, volumes, 0.3F);
    for (int j = 1; j <= n; ++j) b->open[j] = b->close[j] - 0.1F * static_cast<float>(j % 3);
    return b;
}

// What a condition reads from its indicator's lines at bar j (prev = j - 1), as the condition
// list describes it.
struct IndicatorCase {
    int condition;
    int indicator;
    std::function<bool(const IndicatorLines&, const BarSeries&, int)> holds;
};

bool V(float x) {
    return x < 1e32F;
}

TEST(ScreeningConditions, IndicatorConditionsReadTheRightLines) {
    const int n = 200;
    const auto bars = Wave(n);
    const std::vector<IndicatorCase> cases = {
        {61, 4, [](const IndicatorLines& l, const BarSeries&, int j) { return V(l.line3[j]) && l.line3[j] > 0; }},
        {65, 4, [](const IndicatorLines& l, const BarSeries&, int j) { return V(l.line1[j]) && l.line1[j] > 0; }},
        {68, 4, [](const IndicatorLines& l, const BarSeries&, int j) { return V(l.line2[j]) && l.line2[j] < 0; }},
        {71, 9, [](const IndicatorLines& l, const BarSeries& b, int j) { return V(l.line1[j]) && l.line1[j] <= b.close[j]; }},
        {81, 3, [](const IndicatorLines& l, const BarSeries&, int j) { return V(l.line1[j]) && l.line1[j] > l.line2[j]; }},
        {86, 3, [](const IndicatorLines& l, const BarSeries&, int j) { return V(l.line1[j]) && l.line3[j] < l.line1[j]; }},
        {91, 1, [](const IndicatorLines& l, const BarSeries&, int j) { return V(l.line1[j]) && l.line1[j] > l.line2[j]; }},
        {101, 6, [](const IndicatorLines& l, const BarSeries&, int j) { return j > 1 && V(l.line1[j - 1]) && l.line1[j] > l.line1[j - 1]; }},
        {105, 12, [](const IndicatorLines& l, const BarSeries& b, int j) {
             return j > 1 && V(l.line3[j - 1]) && b.close[j - 1] < l.line3[j - 1] && b.close[j] >= l.line3[j]; }},
        {108, 12, [](const IndicatorLines& l, const BarSeries& b, int j) {
             return j > 1 && V(l.line2[j - 1]) && b.close[j - 1] > l.line2[j - 1] && b.close[j] <= l.line2[j]; }},
        {111, 12, [](const IndicatorLines& l, const BarSeries& b, int j) { return V(l.line1[j]) && b.close[j] > l.line1[j]; }},
        {116, 12, [](const IndicatorLines& l, const BarSeries& b, int j) { return V(l.line3[j]) && b.close[j] < l.line3[j]; }},
        {141, 13, [](const IndicatorLines& l, const BarSeries&, int j) {
             return j > 1 && V(l.line1[j - 1]) && V(l.line2[j - 1]) && l.line1[j - 1] <= l.line2[j - 1] && l.line1[j] >= l.line2[j]; }},
        {153, 16, [](const IndicatorLines& l, const BarSeries& b, int j) { return V(l.line1[j]) && b.close[j] >= l.line1[j]; }},
    };
    const IndicatorParams params = TableParams();
    Evaluation e;
    for (const IndicatorCase& c : cases) {
        IndicatorLines lines;
        IndicatorScratch scratch;
        ComputeIndicator(IndicatorInput{*bars, n}, params, c.indicator, 1, n, lines, scratch);
        Bars expected;
        for (int j = 1; j < n; ++j) {
            if (c.holds(lines, *bars, j)) expected.push_back(j);
        }
        ConditionSet set = BaseSet();
        set.enabled[static_cast<size_t>(c.condition)] = 1;
        const Bars got = e.Run(set, *bars, n);
        EXPECT_EQ(got, expected) << "condition " << c.condition;
        EXPECT_FALSE(expected.empty()) << "condition " << c.condition << " never holds here";
        EXPECT_LT(expected.size(), static_cast<size_t>(n - 1)) << c.condition;
    }
}

TEST(ScreeningConditions, StockSelectionTestsOnlyTheLastBar) {
    const auto bars = MakeBars({10, 11, 12, 11, 10, 9, 10, 11, 12, 13});
    Evaluation e;
    ConditionSet set = BaseSet();
    EXPECT_EQ(e.Run(set, *bars, 10, RunMode::Select), (Bars{10}));
    set.params[0] = 5;  // the holding period plays no part
    EXPECT_EQ(e.Run(set, *bars, 10, RunMode::Select), (Bars{10}));
    // Two successive falls held at bars 5 and 6, not at the last bar.
    set.enabled[36] = 1;
    set.params[19] = 2;
    EXPECT_EQ(e.Run(set, *bars, 10, RunMode::Select), Bars{});
    EXPECT_EQ(e.Run(set, *bars, 10, RunMode::Verify), (Bars{5}));  // bars 1..5 with p0 = 5
}

TEST(ScreeningConditions, HoldingOutcomeLooksAtTheFollowingBars) {
    const auto bars = MakeBars({10, 11, 12, 11, 10, 9, 10, 11, 12, 13}, {}, 1.0F);
    Evaluation e;
    ConditionSet set = BaseSet();
    set.params[0] = 3;
    set.params[59] = 9;  // only bar 6 closes at 9
    set.params[60] = 9;
    set.enabled[54] = 1;
    ASSERT_EQ(e.Run(set, *bars, 10), (Bars{6}));
    const HoldingOutcome& o = e.result.outcomes.at(0);
    EXPECT_EQ(o.close, 9.0F);
    EXPECT_EQ(o.avgClose, (10.0F + 11.0F + 12.0F) / 3.0F);  // bars 7..9, summed from the last
    EXPECT_EQ(o.highestHigh, 13.0F);
    EXPECT_EQ(o.lowestLow, 9.0F);
    EXPECT_EQ(e.result.dates.at(0), bars->date[6]);
}

TEST(ScreeningConditions, IndexConditionsUseTheIndexBarOfTheSameDate) {
    const auto bars = MakeBars({10, 10, 10, 10, 10, 10, 10, 10});
    // The index misses the stock's bar 3 and rises 1 % a bar.
    auto ref = std::make_unique<ReferenceIndex>();
    int k = 0;
    for (int j = 1; j <= 6; ++j) {
        if (j == 3) continue;
        ++k;
        ref->refDates[k] = bars->date[j];
        ref->refClose[k] = 1000.0F + 10.0F * static_cast<float>(k);
    }
    ref->refFirst = 1;
    ref->refLast = k;
    Evaluation e;
    IndexDates(*ref, e.index);
    EXPECT_EQ(IndexBarOfDate(e.index, bars->date[4]), 3);
    EXPECT_EQ(IndexBarOfDate(e.index, bars->date[3]), 1) << "no such date: the first index bar";
    ConditionSet set = BaseSet();
    set.enabled[14] = 1;  // change over one index bar within 0..2 %
    set.params[32] = 1;
    set.params[33] = 0;
    set.params[34] = 2;
    PrepareIndexConditions(set, e.index);
    // Bar 1 maps to index bar 1 (no bar before it), bar 3 to the first index bar as well.
    EXPECT_EQ(e.Run(set, *bars, 6), (Bars{2, 4, 5}));
    // A date out of order is still found.
    bars->date[7] = bars->date[2];
    EXPECT_EQ(e.Run(set, *bars, 8), (Bars{2, 4, 5, 6, 7}));
    // Without an index nothing holds.
    Evaluation none;
    EXPECT_EQ(none.Run(set, *bars, 6), Bars{});
}

TEST(ScreeningConditions, PatternSimilarityFindsThePatternItself) {
    const auto bars = Wave(120);
    CurrentTemplate marks;
    marks.trendStartBar = 61;
    marks.shortStartBar = 81;
    marks.endBar = 90;
    Evaluation e;
    e.pattern = MakeScreenPattern(*bars, marks);
    ASSERT_TRUE(e.pattern.used);
    EXPECT_EQ(e.pattern.trendLength, 30);
    EXPECT_EQ(e.pattern.shortLength, 10);
    ConditionSet set = BaseSet();
    set.enabled[131] = 1;
    set.enabled[133] = 1;
    set.params[118] = 99;
    set.params[121] = 99;
    const Bars got = e.Run(set, *bars, 120);
    EXPECT_NE(std::find(got.begin(), got.end(), 90), got.end());
    EXPECT_LT(got.size(), 10U);
    // Without a loaded pattern the conditions never hold.
    e.pattern = ScreenPattern{};
    EXPECT_EQ(e.Run(set, *bars, 120), Bars{});
}

TEST(ScreeningYearly, EstimateIsRoundedAndCapped) {
    // 12 occurrences in 3 securities over 240 index bars of a 10-security list: 40 a year.
    EXPECT_EQ(YearlyEstimate(12, 3, 240, 10), 40);
    // Halves go to even: 0.5 a year.
    EXPECT_EQ(YearlyEstimate(1, 1, 480, 1), 0);
    EXPECT_EQ(YearlyEstimate(3, 1, 480, 1), 2);
    EXPECT_EQ(YearlyEstimate(10240, 1, 1, 4000), 999999);
    EXPECT_EQ(YearlyEstimate(5, 0, 0, 1), 1200) << "nothing tested and no index count as 1";
}

// 40 stocks and an index.
class ScreeningRunTest : public ::testing::Test {
  protected:
    ScreeningRunTest() {
        // Every ninth stock is shorter than the holding period.
        WriteWaveMarket(dir, ws, kStocks, 400, [](int s) { return s % 9 == 4 ? 5 : 150 + 5 * s; },
                        {30, 80, 90, 150});
        ws.indicatorParams = TableParams();
        ws.texts.dialogTexts[stat_text::kRunning] = "R:";
        ws.texts.dialogTexts[stat_text::kFound] = " F:";
        ws.texts.dialogTexts[stat_text::kTimes] = "x";
    }

    ScreeningRun Run(ConditionSet& set, RunMode mode, int jobs, int32_t limit,
                     ScreeningOutcome* outcome = nullptr) {
        ScreeningRun run;
        run.runMode = mode;
        run.occurrenceLimit = limit;
        const std::atomic<bool> stop{false};
        const ScreeningOutcome out = RunScreening(ws, Spec(jobs), run, set, Request(), stop);
        if (outcome != nullptr) *outcome = out;
        return run;
    }

    // Every security, the whole span, the period choice of the selection dialog.
    RunSpec Spec(int jobs) const {
        RunSpec spec = MainWindowRunSpec(ws);
        ApplyPeriodChoice(ws.selection, spec);
        spec.securities = SelectedPositions(ws.selection, ws.securities.Count());
        spec.jobs = jobs;
        return spec;
    }
    ScreeningRequest Request() const {
        ScreeningRequest request;
        request.indicatorParams = ws.indicatorParams;
        return request;
    }

    static constexpr int kStocks = 40;
    TempDir dir;
    Workspace ws;
};

TEST_F(ScreeningRunTest, LimitCutsWhereASerialRunWouldForAnyNumberOfWorkers) {
    ConditionSet set = BaseSet();
    set.params[0] = 5;
    set.params[4] = 5;
    set.params[5] = 10;
    set.params[6] = 20;
    set.enabled[27] = 1;  // MA5 >= MA10
    set.enabled[61] = 1;  // red histogram
    ScreeningOutcome outcome;
    const ScreeningRun all = Run(set, RunMode::Verify, 1, kVerifyOccurrenceLimit, &outcome);
    EXPECT_FALSE(outcome.limitReached);
    const int32_t total = OccurrenceCount(all.stats);
    ASSERT_GT(total, 200);
    EXPECT_EQ(all.hits.size(), static_cast<size_t>(total));
    EXPECT_EQ(all.rows.size(), 100U);
    // Short securities and the index are not counted.
    EXPECT_EQ(all.securitiesTested, static_cast<float>(kStocks - 4));
    // A limit in the middle of some security's occurrences.
    const int32_t limit = total / 2 + 1;
    const ScreenHit& cut = all.hits[static_cast<size_t>(limit - 1)];
    ASSERT_EQ(all.hits[static_cast<size_t>(limit)].securityIndex, cut.securityIndex)
        << "the fixture should put the limit inside a security";
    ScreeningRun serial;
    for (const int jobs : {1, 2, 5}) {
        const ScreeningRun r = Run(set, RunMode::Verify, jobs, limit, &outcome);
        EXPECT_TRUE(outcome.limitReached);
        EXPECT_EQ(OccurrenceCount(r.stats), limit);
        ASSERT_EQ(r.hits.size(), static_cast<size_t>(limit));
        EXPECT_EQ(r.hits.back(), cut);
        EXPECT_TRUE(std::equal(r.hits.begin(), r.hits.end(), all.hits.begin()));
        if (jobs == 1) {
            serial = r;
            continue;
        }
        EXPECT_EQ(r.stats, serial.stats) << jobs;
        EXPECT_EQ(r.securitiesTested, serial.securitiesTested) << jobs;
        EXPECT_EQ(r.progressText, serial.progressText) << jobs;
        EXPECT_EQ(r.rows.size(), serial.rows.size());
        for (size_t q = 0; q < r.rows.size(); ++q) {
            EXPECT_EQ(r.rows[q].text, serial.rows[q].text);
            EXPECT_EQ(r.rows[q].market, serial.rows[q].market);
        }
    }
    // The security where the limit fell is counted as tested; none after it.
    const std::string& entry = ws.securities.entries[static_cast<size_t>(cut.securityIndex)];
    EXPECT_EQ(serial.progressText, "R:" + entry + " F:" + std::to_string(limit) + "x");
    EXPECT_EQ(serial.rows[0].text.substr(0, entry.size()).empty(), false);
    char date[16];
    std::snprintf(date, sizeof date, "%8d", all.hits[0].date);
    const std::string& first = ws.securities.entries[static_cast<size_t>(all.hits[0].securityIndex)];
    EXPECT_EQ(serial.rows[0].text, first + ".." + date);
    EXPECT_EQ(serial.rows[0].market, 1);
    // Element -51 of the average-close array carries the yearly estimate.
    EXPECT_EQ(StatBin(serial.stats.avgCloseHist, kStatExtraBin), serial.yearly);
    EXPECT_GT(serial.yearly, 0);
}

TEST_F(ScreeningRunTest, YearlyEstimateWithoutAnIndexCountsTheSecuritysOwnBars) {
    std::filesystem::remove(dir.path() + "day/000001.day");
    ws.texts.messageTexts[36] = "No data found.";
    ConditionSet set = BaseSet();
    set.params[0] = 5;
    ScreeningOutcome outcome;
    const ScreeningRun run = Run(set, RunMode::Verify, 2, kVerifyOccurrenceLimit, &outcome);
    // The missing index is for the caller to tell, once the run is over.
    EXPECT_EQ(outcome.indexMessages, std::vector<std::string>{"NO DATA FOUND."});
    // Nothing enabled: every bar but the holding period of every tested security occurs.
    int32_t occurrences = 0;
    for (int s = 0; s < kStocks; ++s) {
        if (s % 9 != 4) occurrences += 150 + 5 * s - 5;
    }
    ASSERT_EQ(OccurrenceCount(run.stats), occurrences);
    // The last tested security has 150 + 5 * 39 bars.
    EXPECT_EQ(run.yearly, YearlyEstimate(occurrences, kStocks - 4, 345, kStocks + 1));
    EXPECT_LT(run.yearly, 999999);
}

TEST_F(ScreeningRunTest, StockSelectionStopsAtTheHundredthListedSecurity) {
    ConditionSet set = BaseSet();
    set.name = "S";
    ScreeningRun run;
    run.runMode = RunMode::Select;
    // An earlier set of the same run listed 97 securities.
    run.rows.assign(97, RunResultRow{"old", 1});
    const std::atomic<bool> stop{false};
    const ScreeningOutcome out = RunScreening(ws, Spec(3), run, set, Request(), stop);
    EXPECT_TRUE(out.limitReached);
    ASSERT_EQ(run.rows.size(), 100U);
    EXPECT_EQ(run.hits.size(), 3U);
    // Every stock with bars is listed (the short ones too: only the last bar counts).
    EXPECT_EQ(run.securitiesTested, 3.0F);
    EXPECT_EQ(run.hits[0].securityIndex, 1);
    const std::string& entry = ws.securities.entries[1];
    EXPECT_EQ(run.rows[97].text.substr(0, entry.size() + 2), entry + "..");
    EXPECT_EQ(run.rows[97].text.substr(run.rows[97].text.size() - 3), "..S");
    EXPECT_EQ(run.progressText, "R:" + ws.securities.entries[3] + " F:100x");
}

TEST_F(ScreeningRunTest, StopEndsBetweenTwoSecuritiesAndAMissingPatternRunsNothing) {
    ConditionSet set = BaseSet();
    ScreeningRun run;
    std::atomic<bool> stop{false};
    ScreeningHooks hooks;
    hooks.progress = [&](const RunProgress& progress, const std::string&) {
        EXPECT_EQ(progress.total, kStocks + 1);
        if (progress.done >= 10) stop = true;
    };
    ScreeningOutcome out = RunScreening(ws, Spec(2), run, set, Request(), stop, hooks);
    EXPECT_TRUE(out.stopped);
    for (const ScreenHit& hit : run.hits) EXPECT_LT(hit.securityIndex, 10);

    set.enabled[131] = 1;
    stop = false;
    for (const PatternChoice choice : {PatternChoice::CurrentChart, PatternChoice::None}) {
        ScreeningRun none;
        ScreeningRequest request = Request();
        request.patternChoice = choice;
        out = RunScreening(ws, Spec(2), none, set, request, stop);
        EXPECT_TRUE(out.patternFailed);
        EXPECT_EQ(none.securitiesTested, 0.0F);
        EXPECT_TRUE(none.hits.empty());
    }
}

TEST_F(ScreeningRunTest, ThePatternIsReadFromItsTemplateFile) {
    // Template 999 from bars 41..70 of 600001 (entry 2): trend 30 bars, short term 10.
    auto bars = std::make_unique<BarSeries>();
    LoaderCache cache;
    const RunSpec spec = Spec(2);
    const LoadOutcome loaded =
        LoadSeries(MakeRunLoadRequest(ws, spec, 1, ws.securities.entries[2]), cache, *bars);
    ASSERT_TRUE(loaded.loaded);
    TemplateInfo info;
    info.period = 1;
    info.trendStart = 41;
    info.shortStart = 61;
    info.end = info.afterEnd = 70;
    info.fromDate = bars->date[41];
    info.toDate = bars->date[70];
    ASSERT_TRUE(WriteTemplateFiles(ws.paths.templetDir, kCurrentPatternTemplate, info, *bars, 41, 70));

    ConditionSet set = BaseSet();
    set.params[0] = 5;
    set.enabled[131] = 1;
    set.enabled[133] = 1;
    set.params[118] = 99;
    set.params[121] = 99;
    ScreeningRun run;
    ScreeningRequest request = Request();
    request.patternChoice = PatternChoice::CurrentChart;
    const std::atomic<bool> stop{false};
    const ScreeningOutcome out = RunScreening(ws, spec, run, set, request, stop);
    EXPECT_TRUE(out.patternOk);
    EXPECT_FALSE(out.patternFailed);
    EXPECT_EQ(set.params[kTrendLengthParam], 30);
    EXPECT_EQ(set.params[kShortLengthParam], 10);
    // The pattern's own place is found.
    const ScreenHit own{2, 1, bars->date[70]};
    EXPECT_NE(std::find(run.hits.begin(), run.hits.end(), own), run.hits.end());
    EXPECT_LT(run.hits.size(), 40U * 30U) << "the conditions keep only the similar bars";
}

}  // namespace
}  // namespace wex::test
