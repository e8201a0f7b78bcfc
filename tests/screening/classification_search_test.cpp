// The conventional classification search: each measure on a hand-worked series, the parameter
// text, and the whole-market run giving the same lists for any number of workers.
#include "screening/classification_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app_paths.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "session/run_choices.h"
#include "session/workspace.h"
#include "support/temp_dir.h"
#include "wave_market.h"

namespace wex::test {
namespace {

// Bars 1..n: open = close, high and low one above and below, volumes as given (100 each else).
std::unique_ptr<BarSeries> Bars(const std::vector<float>& closes, std::vector<float> volumes = {}) {
    auto b = std::make_unique<BarSeries>();
    for (size_t k = 0; k < closes.size(); ++k) {
        const int j = static_cast<int>(k) + 1;
        b->date[j] = 20200100 + j;
        b->open[j] = b->close[j] = closes[k];
        b->high[j] = closes[k] + 1;
        b->low[j] = closes[k] - 1;
        b->volume[j] = k < volumes.size() ? volumes[k] : 100.0F;
    }
    return b;
}

std::vector<ClassRow> Measure(int k, std::array<int32_t, 5> p, const BarSeries& b, int lastBar,
                              const ReferenceIndex* index = nullptr) {
    ClassScratch scratch;
    std::vector<ClassRow> rows;
    ClassificationMeasure(k, p, {b, 1, lastBar}, index, scratch, rows);
    return rows;
}

TEST(ClassificationMeasure, HandWorkedSeries) {
    // Closes 10, 12, 8, 9, 11, 10; lows 9, 11, 7, 8, 10, 9; highs 11, 13, 9, 10, 12, 11.
    const auto b = Bars({10, 12, 8, 9, 11, 10}, {100, 200, 300, 400, 500, 600});
    const struct {
        int k;
        std::array<int32_t, 5> p;
        int slot;  // 0: nothing inserted
        float key1, key2;
        RankOrder order;
    } cases[] = {
        // Every bar closes at its open, high + low = 2 x close.
        {3, {1, 3}, 3, 3, 0, RankOrder::Descending},
        {3, {1, 7}, 0, 0, 0, RankOrder::Descending},  // fewer bars than p1
        {4, {1, 2}, 4, (2.0F / 11.0F + 2.0F / 10.0F) / 2.0F, 0, RankOrder::Descending},
        {6, {}, 6, 0, 0, RankOrder::Descending},  // the last close fell: listed with 0
        {7, {}, 7, 1, 0, RankOrder::Descending},
        // Lowest low at bar 3 (7), highest high after it at bar 5 (12).
        {8, {}, 8, 0, 5.0F / 7.0F, RankOrder::Descending},
        // Highest high at bar 2 (13), lowest low after it at bar 3 (7).
        {9, {}, 9, 0, -6.0F / 13.0F, RankOrder::Ascending},
        {10, {2, 2, 4}, 10, 550.0F / 450.0F, 450, RankOrder::Descending},
        {11, {2, 2, 4}, 11, 550.0F / 450.0F, 450, RankOrder::Ascending},
        {10, {2, 2, 7}, 0, 0, 0, RankOrder::Descending},
        {5, {}, 0, 0, 0, RankOrder::Descending},
        {13, {}, 0, 0, 0, RankOrder::Descending},
    };
    for (const auto& c : cases) {
        const auto rows = Measure(c.k, c.p, *b, 6);
        if (c.slot == 0) {
            EXPECT_TRUE(rows.empty()) << c.k;
            continue;
        }
        ASSERT_EQ(rows.size(), 1U) << c.k;
        EXPECT_EQ(rows[0].slot, c.slot) << c.k;
        EXPECT_EQ(rows[0].key1, c.key1) << c.k;
        EXPECT_EQ(rows[0].key2, c.key2) << c.k;
        EXPECT_EQ(rows[0].order, c.order) << c.k;
    }
    // A security that closed lower but never stronger: classification 3 lists nothing.
    const auto weak = Bars({10, 9});
    weak->open[2] = 9.5F;
    EXPECT_TRUE(Measure(3, {1, 1}, *weak, 2).empty());
}

TEST(ClassificationMeasure, AveragesTurnedIntoRisingOrder) {
    // Falling to 8 over bars 1..12, then rising to 16.
    std::vector<float> closes;
    for (int j = 1; j <= 12; ++j) closes.push_back(static_cast<float>(20 - j));
    for (int j = 13; j <= 20; ++j) closes.push_back(static_cast<float>(j - 4));
    const auto b = Bars(closes);
    // The 2-bar average last fell below the 3-bar one at bar 13; the orders hold from bar 14.
    // Window 11..20: high 17 at bar 20, low 7 at bar 12, close 16.
    const auto rows = Measure(12, {4, 10, 2, 3, 4}, *b, 20);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].key1, 0.1F);
    // Only rising: the averages never were in the other order within the window.
    std::vector<float> rising;
    for (int j = 1; j <= 20; ++j) rising.push_back(static_cast<float>(j));
    EXPECT_TRUE(Measure(12, {4, 10, 2, 3, 4}, *Bars(rising), 20).empty());
}

TEST(ClassificationMeasure, AverageCrossRecentOrExpected) {
    // Flat at 10, a dip to 7 and a jump to 16: the 2-bar average crosses the 4-bar one.
    std::vector<float> closes(10, 10.0F);
    for (const float c : {9.0F, 8.0F, 7.0F, 12.0F, 16.0F}) closes.push_back(c);
    auto rows = Measure(14, {3, 3, 2, 4}, *Bars(closes), 15);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].slot, 14);
    // (14 - 10.75) / 10.75 on the last bar.
    EXPECT_EQ(rows[0].key1, 3.25F / 10.75F);
    // p1 = -1: still below, but crossing if the next close repeats the last one: slot 13.
    std::vector<float> expected(10, 10.0F);
    for (const float c : {12.0F, 11.0F, 9.0F, 12.0F}) expected.push_back(c);
    rows = Measure(14, {3, -1, 2, 4}, *Bars(expected), 14);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].slot, kCrossExpectedSlot);
    EXPECT_EQ(rows[0].key1, 1.0F / 11.0F);  // X' = 12, Y' = 11
    // Already above: nothing expected.
    EXPECT_TRUE(Measure(14, {3, -1, 2, 4}, *Bars(closes), 15).empty());
}

TEST(ClassificationMeasure, CorrelationWithTheIndexRanksBothWays) {
    const auto b = Bars({10, 12, 8, 9, 11, 10});
    auto index = std::make_unique<ReferenceIndex>();
    index->refFirst = 1;
    index->refLast = 8;
    auto setIndex = [&](auto close) {
        for (int k = 1; k <= 8; ++k) index->refClose[k] = close(k);
    };
    // The index's last 6 closes follow the security's: r = 1 for 15 only.
    setIndex([&](int k) { return k <= 2 ? 50.0F : 100.0F + b->close[k - 2]; });
    EXPECT_EQ(Measure(15, {1, 6}, *b, 6, index.get()).size(), 1U);
    EXPECT_TRUE(Measure(16, {1, 6}, *b, 6, index.get()).empty());
    // Mirrored: 16 lists the size of the negative correlation.
    setIndex([&](int k) { return k <= 2 ? 50.0F : 100.0F - b->close[k - 2]; });
    auto rows = Measure(16, {1, 6}, *b, 6, index.get());
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_GT(rows[0].key1, 0.99F);
    // A flat index correlates 0: listed by both.
    setIndex([](int) { return 100.0F; });
    EXPECT_EQ(Measure(15, {1, 6}, *b, 6, index.get()).size(), 1U);
    EXPECT_EQ(Measure(16, {1, 6}, *b, 6, index.get()).size(), 1U);
    // Too few bars of the security or of the index, or no index.
    EXPECT_TRUE(Measure(15, {1, 7}, *b, 6, index.get()).empty());
    index->refLast = 4;
    EXPECT_TRUE(Measure(15, {1, 6}, *b, 6, index.get()).empty());
    EXPECT_TRUE(Measure(15, {1, 6}, *b, 6, nullptr).empty());
}

TEST(ClassificationParameters, NextNumberOfTheText) {
    std::string text = "20 abc 30";
    std::array<int32_t, 3> p = {1, 2, 3};
    for (int32_t& value : p) ParseNextNumber(text, value);
    EXPECT_EQ(p, (std::array<int32_t, 3>{20, 2, 30}));  // the token without digits reads as 0
    const struct {
        const char* text;
        int32_t expected;  // starting from 7
    } cases[] = {
        {"123456789", 3456789},  // the last 7 characters
        {"0", 7},  {"-5", 7}, {"", 7}, {"2.5", 2}, {"3.5", 4}, {"  42  ", 42}, {"9999999", 9999999},
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        int32_t value = 7;
        ParseNextNumber(t, value);
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

// 30 stocks and an index.
class ClassificationRunTest : public ::testing::Test {
  protected:
    ClassificationRunTest() {
        WriteWaveMarket(dir, ws, kStocks, 300, [](int s) { return s % 7 == 3 ? 15 : 150 + 3 * s; },
                        {30, 80, 90, 150, true});
        ApplyListParamDefaults(ws.resultLists);
        for (ResultList& list : ws.resultLists.lists) list.editedParams = list.params;
    }

    // A run over every security with the slots' edited parameters, committed into the lists.
    bool Run(ClassificationRequest request, int jobs = 2, int32_t mainStart = 0,
             int32_t mainEnd = 99999999) {
        for (int k = kFirstClassification; k <= kLastClassification; ++k)
            request.params[static_cast<size_t>(k)] =
                ws.resultLists.lists[static_cast<size_t>(k)].editedParams;
        RunSpec spec = MainWindowRunSpec(ws);
        spec.startDate = mainStart;
        spec.endDate = mainEnd;
        spec.securities = AllPositions(ws);
        spec.jobs = jobs;
        const std::atomic<bool> stop{false};
        const auto outcome = std::make_unique<ClassificationOutcome>(
            RunClassificationSearch(ws, spec, request, stop));
        CommitClassification(ws, request, *outcome, "01-01-2019", "06-01-2019");
        return !outcome->stopped;
    }

    std::string Lists() const {
        std::string out;
        for (int k = kFirstClassification; k <= kLastClassification; ++k) {
            const ResultList& list = ws.resultLists.lists[static_cast<size_t>(k)];
            for (size_t r = 0; r < kListRowCount && list.securityIndex[r] >= 0; ++r) {
                out += std::to_string(k) + ":" + std::to_string(list.securityIndex[r]) + ":" +
                       std::to_string(list.key1[r]) + ":" + std::to_string(list.key2[r]) + ":" +
                       std::to_string(list.key3[r]) + ":" + std::to_string(list.tag[r]) + "\n";
            }
        }
        return out;
    }

    static constexpr int kStocks = 30;
    TempDir dir;
    Workspace ws;
};

TEST_F(ClassificationRunTest, SameListsForAnyNumberOfWorkers) {
    ClassificationRequest request;
    request.ticked.fill(true);
    request.spanStart = 20190301;
    request.spanEnd = 20190601;
    ws.resultLists.lists[14].editedParams = {3, 5, 2, 4, 0};
    std::string serial;
    for (const int jobs : {1, 2, 5}) {
        EXPECT_TRUE(Run(request, jobs));
        if (jobs == 1) {
            serial = Lists();
            continue;
        }
        EXPECT_EQ(Lists(), serial) << jobs << " workers";
    }
    const auto rows = [&](int slot) {
        const ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
        return static_cast<int>(std::count_if(list.securityIndex.begin(), list.securityIndex.end(),
                                              [](int32_t i) { return i >= 0; }));
    };
    // Runs of rising and falling closes exist for every stock with bars; the index is no stock.
    EXPECT_EQ(rows(6), kStocks);
    EXPECT_EQ(rows(5), 0);
    EXPECT_EQ(ws.resultLists.lists[6].rows.size(), static_cast<size_t>(kStocks));
    EXPECT_EQ(ws.resultLists.lists[6].params, ws.resultLists.lists[6].editedParams);
    // Every classification row carries the last close and the last bar's date.
    const ResultList& rising = ws.resultLists.lists[6];
    EXPECT_GT(rising.key3[0], 0.0F);
    EXPECT_GE(rising.tag[0], 20190101);
    // The span's change: a 3-month load, its rows dated within it.
    ASSERT_GT(rows(8), 0);
    EXPECT_LE(ws.resultLists.lists[8].tag[0], 20190601);
}

TEST_F(ClassificationRunTest, ExpectedCrossListsOnlyWhereItsSlotIsTicked) {
    ClassificationRequest request;
    request.ticked[14] = true;
    ws.resultLists.lists[14].editedParams = {3, -1, 2, 4, 0};
    ws.resultLists.lists[13].securityIndex[0] = 5;  // an earlier search's row
    Run(request);
    EXPECT_EQ(ws.resultLists.lists[13].securityIndex[0], 5) << "slot 13 untouched";
    EXPECT_EQ(ws.resultLists.lists[14].securityIndex[0], -1);
    request.ticked[13] = true;
    Run(request);
    EXPECT_GE(ws.resultLists.lists[13].securityIndex[0], 1);
    EXPECT_NE(ws.resultLists.lists[13].securityIndex[0], 5);
}

}  // namespace
}  // namespace wex::test

namespace wex::test {
namespace {

TEST_F(ClassificationRunTest, SpanMeasuresAloneLoadOnlyTheirSpan) {
    // A main span that cannot load (it ends before it starts): with only 8 ticked it is never
    // loaded, so 8 lists; with 6 ticked as well the failed main load skips 8 too.
    ClassificationRequest request;
    request.spanStart = 20190301;
    request.spanEnd = 20190601;
    request.ticked[8] = true;
    Run(request, 2, 20200101, 20190101);
    EXPECT_GE(ws.resultLists.lists[8].securityIndex[0], 1);
    request.ticked[6] = true;
    Run(request, 2, 20200101, 20190101);
    EXPECT_EQ(ws.resultLists.lists[8].securityIndex[0], -1);
    EXPECT_EQ(ws.resultLists.lists[6].securityIndex[0], -1);
}

}  // namespace
}  // namespace wex::test

namespace wex::test {
namespace {

TEST_F(ClassificationRunTest, IndexLoadsAndStops) {
    ClassificationRequest request;
    request.ticked[6] = request.ticked[15] = true;
    for (int k = kFirstClassification; k <= kLastClassification; ++k)
        request.params[static_cast<size_t>(k)] =
            ws.resultLists.lists[static_cast<size_t>(k)].editedParams;
    RunSpec spec = MainWindowRunSpec(ws);
    spec.securities = AllPositions(ws);
    spec.jobs = 2;
    std::atomic<bool> stop{false};
    auto out =
        std::make_unique<ClassificationOutcome>(RunClassificationSearch(ws, spec, request, stop));
    EXPECT_TRUE(out->indexErrors.empty());
    EXPECT_GE(out->ranked[15].securityIndex[0], 1);

    // A stop keeps the rows of the securities merged before it.
    int last = 0;
    const RunProgressHook progress = [&](const RunProgress& p) {
        EXPECT_EQ(p.total, kStocks + 1);
        last = p.done;
        if (p.done >= 10) stop = true;
    };
    out = std::make_unique<ClassificationOutcome>(
        RunClassificationSearch(ws, spec, request, stop, progress));
    EXPECT_TRUE(out->stopped);
    EXPECT_EQ(last, 10);
    EXPECT_EQ(std::count_if(out->ranked[6].securityIndex.begin(),
                            out->ranked[6].securityIndex.end(), [](int32_t i) { return i >= 0; }),
              9);  // stocks 1..9: the index is none
    stop = false;

    // An index that cannot be loaded says why; nothing compares with it.
    std::filesystem::remove(dir.path() + "day/000001.day");
    ws.texts.messageTexts[36] = "no data";
    out = std::make_unique<ClassificationOutcome>(RunClassificationSearch(ws, spec, request, stop));
    EXPECT_EQ(out->indexErrors, std::vector<std::string>{"NO DATA"});
    EXPECT_EQ(out->ranked[15].securityIndex[0], -1);
    EXPECT_GE(out->ranked[6].securityIndex[0], 1);
}

}  // namespace
}  // namespace wex::test
