// The template search: the similarity rules, and the whole-market run giving one list whatever
// the number of workers.
#include "screening/template_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/app_paths.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "screening/result_lists.h"
#include "session/run_choices.h"
#include "session/workspace.h"
#include "support/temp_dir.h"
#include "wave_market.h"

namespace wex::test {
namespace {

// A template of `n` bars with the given closes and volumes, marks t0 = 1, s, e.
std::unique_ptr<LoadedTemplate> Pattern(const std::vector<float>& closes,
                                        const std::vector<float>& volumes, int shortStart,
                                        int end) {
    auto t = std::make_unique<LoadedTemplate>();
    for (size_t k = 0; k < closes.size(); ++k) {
        t->bars.close[static_cast<int>(k) + 1] = closes[k];
        t->bars.volume[static_cast<int>(k) + 1] = volumes[k];
    }
    t->firstBar = 1;
    t->lastBar = static_cast<int>(closes.size());
    t->marks = {0, "", 1, 1, shortStart, end, end};
    return t;
}

// Alternating 1, 2, 1, 2...: windows of even length match a series ending in 2 exactly
// (correlation 1), windows of odd length are its mirror image.
std::vector<float> Alternating(int n, float first) {
    std::vector<float> v;
    for (int k = 0; k < n; ++k) v.push_back(k % 2 == 0 ? first : 3.0F - first);
    return v;
}

TEST(TemplateSimilarity, TiesKeepTheLongerWindow) {
    // Template bars 1..10 (1, 2, 1, ...), short start 7: candidates 10, 9, 8, 7. The security's
    // bar 30 is a 1, so the odd windows 9 and 7 both match exactly and the even ones are mirrored.
    const auto t = Pattern(Alternating(10, 1.0F), std::vector<float>(10, 5.0F), 7, 10);
    const std::vector<float> closes = Alternating(31, 2.0F);
    SimilarityScratch scratch;
    const float* c = closes.data() - 1;  // bar k at c[k]
    const TemplateMatch m = TemplateSimilarity(*t, c, c, 30, false, scratch);
    EXPECT_EQ(m.endBar, 9);
    EXPECT_EQ(m.similarity, 1.0F);
}

TEST(TemplateSimilarity, VolumesWeighOnlyBesideAPositivePriceMatch) {
    const auto t = Pattern(Alternating(10, 1.0F), Alternating(10, 1.0F), 10, 10);
    const std::vector<float> closes = Alternating(20, 1.0F);   // ends in 2: prices match
    const std::vector<float> volumes = Alternating(20, 2.0F);  // ends in 1: volumes mirrored
    SimilarityScratch scratch;
    const float* c = closes.data() - 1;
    const float* v = volumes.data() - 1;
    // Prices alone: a perfect match.
    EXPECT_EQ(TemplateSimilarity(*t, c, v, 20, false, scratch).endBar, 10);
    // 0.7 x 1 + 0.3 x (-1) is just below 0.4 in floats: not a match.
    const TemplateMatch weighted = TemplateSimilarity(*t, c, v, 20, true, scratch);
    EXPECT_EQ(weighted.endBar, -1);
    // A mirrored price window is no match at all, and its volumes are not consulted.
    const std::vector<float> mirrored = Alternating(20, 2.0F);
    const float* m = mirrored.data() - 1;
    const float* same = closes.data() - 1;  // volumes that would match perfectly
    EXPECT_EQ(TemplateSimilarity(*t, m, same, 20, true, scratch).endBar, -1);
    // Too few bars for the template: no match.
    EXPECT_EQ(TemplateSimilarity(*t, c, v, 9, false, scratch).endBar, -1);
}

// A market of 60 stocks (and an index) whose recent closes wander with different phases, so the
// list has ties, near-ties and non-matches.
class TemplateSearchTest : public ::testing::Test {
  protected:
    TemplateSearchTest() {
        // Every seventh has too few bars for the template.
        WriteWaveMarket(dir, ws, kStocks, 300, [](int s) { return s % 7 == 3 ? 30 : 200 + s; });

        // Template 3: 60 bars of a wave, short part from bar 45.
        auto bars = std::make_unique<BarSeries>();
        for (int k = 1; k <= 60; ++k) {
            bars->date[k] = 20200100 + k;
            bars->close[k] = bars->open[k] = bars->high[k] = bars->low[k] =
                10.0F + static_cast<float>((k * 7) % 13) * 0.1F;
            bars->amount[k] = 1000.0F;
            bars->volume[k] = static_cast<float>(100 + (k * 5) % 17);
        }
        TemplateInfo info;
        info.name = "T";
        info.period = 1;
        info.trendStart = 1;
        info.shortStart = 45;
        info.end = 55;
        info.afterEnd = 60;
        info.fromDate = bars->date[1];
        info.toDate = bars->date[60];
        EXPECT_TRUE(WriteTemplateFiles(ws.paths.templetDir, 3, info, *bars, 1, 60));
        info.shortStart = 50;
        EXPECT_TRUE(WriteTemplateFiles(ws.paths.templetDir, 5, info, *bars, 1, 60));
    }

    RunSpec Spec(int jobs) const {
        RunSpec spec = MainWindowRunSpec(ws);
        spec.securities = SelectedPositions(ws.selection, ws.securities.Count());
        spec.jobs = jobs;
        return spec;
    }

    static std::string Rows(const ResultList& list) {
        std::string out;
        for (size_t r = 0; r < kListRowCount && list.securityIndex[r] >= 0; ++r) {
            out += std::to_string(list.securityIndex[r]) + ":" + std::to_string(list.key1[r]) +
                   ":" + std::to_string(list.key2[r]) + ":" + std::to_string(list.key3[r]) + ":" +
                   std::to_string(list.tag[r]) + "\n";
        }
        return out;
    }

    static constexpr int kStocks = 60;
    TempDir dir;
    Workspace ws;
};

TEST_F(TemplateSearchTest, SameListForAnyNumberOfWorkers) {
    TemplateSearchRequest request;
    request.templates = {3, 4, 5};  // 4 does not exist and is skipped
    request.withVolume = true;
    const std::atomic<bool> stop{false};
    std::string serial;
    std::unique_ptr<TemplateSearchOutcome> first;
    for (const int jobs : {1, 2, 7}) {
        auto out =
            std::make_unique<TemplateSearchOutcome>(SearchTemplates(ws, Spec(jobs), request, stop));
        EXPECT_EQ(out->templatesSearched, 2);
        EXPECT_FALSE(out->stopped);
        if (jobs == 1) {
            serial = Rows(out->ranked);
            first = std::move(out);
            continue;
        }
        EXPECT_EQ(Rows(out->ranked), serial) << jobs << " workers";
    }
    const ResultList& list = first->ranked;
    // Both templates found rows; the index and the short series never appear; ranked descending.
    bool sawThree = false;
    bool sawFive = false;
    for (size_t r = 0; r < kListRowCount && list.securityIndex[r] >= 0; ++r) {
        const int32_t index = list.securityIndex[r];
        EXPECT_NE(index, 0);
        EXPECT_NE((index - 1) % 7, 3) << index;
        EXPECT_GT(list.key1[r], 0.4F);
        if (r > 0) {
            EXPECT_LE(list.key1[r], list.key1[r - 1]);
        }
        sawThree |= list.key3[r] == 3.0F;
        sawFive |= list.key3[r] == 5.0F;
    }
    EXPECT_TRUE(sawThree && sawFive);

    // Committed: the rows replace the slot's, listed with their texts.
    ResultList& slot = ws.resultLists.lists[kTemplateSearchSlot];
    slot.securityIndex.fill(1);
    slot.rows.assign(kListRowCount, "old");
    ws.endDateText = "12-31-2024";
    CommitRankedRows(ws, kTemplateSearchSlot, list, "01-01-2019", "12-31-2019");
    EXPECT_EQ(Rows(slot), serial);
    EXPECT_EQ(slot.rows.size(),
              static_cast<size_t>(std::count(serial.begin(), serial.end(), '\n')));
    EXPECT_EQ(slot.rows[0], ws.securities.entries[static_cast<size_t>(slot.securityIndex[0])]);
    EXPECT_EQ(slot.fromText, "01-01-2019");
    EXPECT_EQ(slot.dateText, "12-31-2024");
    EXPECT_EQ(slot.dirty, 1);
}

TEST_F(TemplateSearchTest, StopKeepsWhatWasMerged) {
    TemplateSearchRequest request;
    request.templates = {3, 5};
    std::atomic<bool> stop{false};
    TemplateSearchHooks hooks;
    int lastDone = 0;
    std::vector<int> searched;
    hooks.progress = [&](const RunProgress& progress, int n) {
        EXPECT_EQ(progress.total, 2 * (kStocks + 1));
        EXPECT_GE(progress.done, lastDone);
        lastDone = progress.done;
        if (searched.empty() || searched.back() != n) searched.push_back(n);
        if (progress.done >= kStocks + 1 + 20) stop = true;
    };
    const auto out =
        std::make_unique<TemplateSearchOutcome>(SearchTemplates(ws, Spec(2), request, stop, hooks));
    EXPECT_TRUE(out->stopped);
    // The second template's turn counts on from the first's; it stopped within it.
    EXPECT_EQ(searched, (std::vector<int>{3, 5}));
    bool sawFive = false;
    for (size_t r = 0; r < kListRowCount && out->ranked.securityIndex[r] >= 0; ++r) {
        if (out->ranked.key3[r] != 5.0F) continue;
        sawFive = true;
        EXPECT_LT(out->ranked.securityIndex[r], 20);
    }
    EXPECT_TRUE(sawFive);
}

TEST_F(TemplateSearchTest, ChosenSecuritiesEachTemplateWithItsOwnPeriod) {
    TemplateSearchRequest request;
    request.templates = {3};
    const std::atomic<bool> stop{false};
    RunSpec spec = Spec(2);
    spec.securities = {0, 5, 9, 12};  // the index is no stock
    const auto few =
        std::make_unique<TemplateSearchOutcome>(SearchTemplates(ws, spec, request, stop));
    ASSERT_GE(few->ranked.securityIndex[0], 0);
    for (size_t r = 0; r < kListRowCount && few->ranked.securityIndex[r] >= 0; ++r) {
        const int32_t index = few->ranked.securityIndex[r];
        EXPECT_TRUE(index == 5 || index == 9 || index == 12) << index;
    }
    // Template 3 was saved from day bars: the run's period does not count.
    const auto day =
        std::make_unique<TemplateSearchOutcome>(SearchTemplates(ws, Spec(1), request, stop));
    spec = Spec(1);
    spec.period = DataPeriod::Week;
    const auto week =
        std::make_unique<TemplateSearchOutcome>(SearchTemplates(ws, spec, request, stop));
    EXPECT_EQ(Rows(week->ranked), Rows(day->ranked));
}

}  // namespace
}  // namespace wex::test
