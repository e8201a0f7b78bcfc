#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart/templates.h"
#include "data/template_file.h"
#include "screening/condition_editor_model.h"
#include "screening/condition_fixture.h"
#include "screening/result_lists.h"
#include "screening/screening_engine.h"
#include "screening/verification_stats.h"
#include "session/run_choices.h"
#include "support/chart_facts.h"

namespace wex {
namespace {

// The fixture's day files hold 120 bars from 2 January 2020; bar 100 is 10 April.
constexpr int32_t kBar100 = 20200410;
constexpr int kOverlaySet = 9;

class ConditionVerificationTest : public test::ConditionTest {
  protected:
    ConditionVerificationTest() {
        LoadChart(0);
        model.Open();
    }

    // Set 9 with these occurrence rows (text, market), loaded into the dialog.
    void LoadSetWithRows(const std::vector<std::pair<std::string, int32_t>>& rows) {
        ConditionSet set = model.set();
        set.occurrenceRows.clear();
        set.rowMarket.fill(0);
        for (size_t r = 0; r < rows.size(); ++r) {
            set.occurrenceRows.push_back(rows[r].first);
            set.rowMarket[r] = rows[r].second;
        }
        ASSERT_TRUE(WriteConditionSetFile(ws.paths.builderDir, kOverlaySet, set));
        model.LoadConditionSet(kOverlaySet - 1);
        ASSERT_EQ(model.set().occurrenceRows.size(), rows.size());
    }

    std::string Row(int index, int32_t date) const {
        return ws.securities.entries[static_cast<size_t>(index)] + ".." + std::to_string(date);
    }

    bool Shown(int entry) const {
        for (const auto& m : ui.messages)
            if (m.text == model.Text(entry) && m.title == "提示！") return true;
        return false;
    }

    ConditionEditorModel model{ws};
};

TEST_F(ConditionVerificationTest, VerificationFillsTheSetWithWhatTheEngineFound) {
    // Nothing enabled: every bar but the last holding period (10 bars) of each of the four
    // stocks occurs; the index entries of market 3 are not stocks.
    model.ShowStatistics(static_cast<int>(StatOption::AvgClose));
    model.VerifyConditionSet();
    EXPECT_FALSE(model.running());
    const ConditionSet& set = model.set();
    EXPECT_EQ(OccurrenceCount(set.stats), 4 * 110);

    // The same run straight on the engine gives the same statistics, rows and yearly estimate.
    ConditionSet copy = set;
    ScreeningRun direct;
    RunSpec spec = MainWindowRunSpec(ws);
    ApplyPeriodChoice(ws.selection, spec);
    spec.startDate = 20190101;
    spec.endDate = 20211231;
    spec.securities = SelectedPositions(ws.selection, ws.securities.Count());
    ScreeningRequest request;
    request.indicatorParams = ws.indicatorParams;
    const std::atomic<bool> stop{false};
    RunScreening(ws, spec, direct, copy, request, stop);
    StatHistogram avgClose = direct.stats.avgCloseHist;
    StatBin(avgClose, kStatExtraBin) = direct.yearly;
    EXPECT_EQ(set.stats.avgCloseHist, avgClose);
    EXPECT_EQ(set.stats.maxHighHist, direct.stats.maxHighHist);
    EXPECT_EQ(set.stats.minLowHist, direct.stats.minLowHist);
    EXPECT_EQ(set.stats.rangeHist, direct.stats.rangeHist);
    EXPECT_GT(direct.yearly, 0);

    // The first 100 occurrences are the first stock's first 100 bars, with their market.
    ASSERT_EQ(set.occurrenceRows.size(), 100U);
    EXPECT_EQ(set.occurrenceRows[0], Row(0, 20200102));
    EXPECT_EQ(set.occurrenceRows[99], Row(0, kBar100));
    for (const int32_t market : set.rowMarket) EXPECT_EQ(market, 1);
    EXPECT_EQ(model.StatisticsSummary(),
              StatisticsSummaryText(ws.texts.dialogTexts, set.stats, StatOption::AvgClose));
    EXPECT_EQ(model.StatisticsSummary().rfind("共 出 现:440次\r", 0), 0U);
    model.ShowStatistics(static_cast<int>(StatOption::Range));
    EXPECT_EQ(model.StatisticsSummary(), "结果见上图");

    // No pattern was used: the listing is rebuilt. Then the reminder, then ready again.
    ASSERT_FALSE(set.conditionText.empty());
    EXPECT_EQ(set.conditionText[0].rfind("时间:", 0), 0U);
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text,
              "本次运行结果未存盘！\n如需保存结果(或参数)请单击(保存参数/结果)按钮。");
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(model.status(), "M5");

    // Saved with the set, and restored with it.
    model.LoadConditionSet(kOverlaySet - 1);
    model.VerifyConditionSet();
    ASSERT_TRUE(model.SaveConditionSet());
    const auto stored = ReadConditionSetFile(ws.paths.builderDir, kOverlaySet);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->stats, model.set().stats);
    EXPECT_EQ(stored->occurrenceRows, model.set().occurrenceRows);
    EXPECT_EQ(stored->rowMarket, model.set().rowMarket);
}

TEST_F(ConditionVerificationTest, StopOrCloseDuringARunKeepsWhatWasMerged) {
    for (const bool byClose : {false, true}) {
        bool checked = false;
        bool refused = false;
        model.SetChangeListener([&] {
            if (!model.running() || model.progressDone() < 1) return;
            // While running only stop and close act.
            checked = model.stopEnabled() && !model.verifyEnabled() && !model.controlsEnabled() &&
                      !model.storeEnabled() && !model.overlayEnabled();
            if (byClose) {
                refused = refused || !model.RequestClose(chart);
            } else {
                model.Stop();
            }
        });
        model.VerifyConditionSet();
        EXPECT_TRUE(checked);
        EXPECT_EQ(refused, byClose);
        EXPECT_TRUE(model.stopping());
        EXPECT_EQ(chart.reloads, 0);  // the dialog stayed
        // The run ended after the first stock: its 110 occurrences are counted and listed.
        EXPECT_EQ(OccurrenceCount(model.set().stats), 110) << byClose;
        EXPECT_EQ(model.set().occurrenceRows.size(), 100U);
        EXPECT_FALSE(model.running());
        EXPECT_TRUE(model.verifyEnabled() && !model.stopEnabled() && model.controlsEnabled());
    }
    // Without a run the close goes through and the main window's chart comes back.
    EXPECT_TRUE(model.RequestClose(chart));
    EXPECT_GT(chart.reloads, 0);
}

TEST_F(ConditionVerificationTest, VerificationLeavesTheChartAsItWas) {
    // A pattern set run on weeks, adjusted, over the main window's span, while the chart shows
    // another security on days with two marks of the user's.
    model.SetEnabled(131, true);
    ASSERT_TRUE(model.patternLoaded());
    ws.selection.periodOption = 1;
    ws.selection.adjustChecked = true;
    LoadChart(1);
    ViewState& v = ws.view;
    v.startDate = 20200201;  // the chart's own span, not the date boxes'
    v.markBars = {30, 60, 0, 0};
    v.markCount = 2;
    const test::ChartFacts before(ws);

    model.VerifyConditionSet();
    EXPECT_TRUE(model.set().conditionText.empty()) << "the run compared with the pattern";
    before.ExpectKeptBy(ws);
}

TEST_F(ConditionVerificationTest, StoreFillsTheGeneralBuffer) {
    model.VerifyConditionSet();
    ASSERT_TRUE(model.StoreOccurrences());
    EXPECT_TRUE(Shown(cond_text::kStored));
    const ResultList& list = ws.resultLists.lists[kGeneralBufferSlot];
    ASSERT_EQ(list.rows.size(), 100U);
    EXPECT_EQ(list.securityIndex[0], 0);
    EXPECT_EQ(list.tag[0], 20200102);
    EXPECT_EQ(list.tag[99], kBar100);
    EXPECT_EQ(list.dirty, 0);
    EXPECT_TRUE(std::filesystem::exists(ws.paths.generalDir + "Genl18.dat"));
}

TEST_F(ConditionVerificationTest, OverlayOfFewerThanTwoUsableSecuritiesStoresNothing) {
    LoadSetWithRows({
        {Row(0, kBar100), 1},             // usable
        {"999999未知..20200410", 1},      // no such security
        {Row(1, 20200110), 1},            // 9 bars, fewer than 80
        {"000001平安银行..20200410", 3},  // no day file
        {"garbage", 1},
    });
    EXPECT_FALSE(model.OverlayOccurrences());
    EXPECT_TRUE(Shown(cond_text::kNoPatternInUse));
    EXPECT_TRUE(Shown(cond_text::kNothingToOverlay));
    EXPECT_FALSE(Shown(cond_text::kOverlayDone));
    EXPECT_FALSE(TemplateExists(ws, 200 + kOverlaySet));
}

TEST_F(ConditionVerificationTest, OverlayAveragesTheChartsIntoTheSetTemplate) {
    struct Case {
        bool pattern;       // condition 131 enabled: its lengths (80 and 40) and marks
        bool redetermines;  // Check1
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.pattern << c.redetermines);
        ui.messages.clear();
        std::filesystem::remove_all(ws.paths.templetDir);
        std::filesystem::create_directories(ws.paths.templetDir);
        ws.view.startDate = 20190101;  // the overlay loaded up to the occurrence dates
        ws.view.endDate = 20211231;
        LoadChart(0);
        ws.view.markBars = {41, 81, 120, 0};
        ws.view.markCount = 3;
        model.Open();  // template 999 from the chart: trend bars 41..120, short 81..120
        LoadSetWithRows({{Row(0, kBar100), 1}, {Row(3, kBar100), 1}, {Row(1, 20200110), 1}});
        if (c.pattern) {
            model.SetEnabled(131, true);
            ASSERT_EQ(model.Param(kTrendLengthParam), 80);
            ASSERT_EQ(model.Param(kShortLengthParam), 40);
        }
        model.SetOverlayRedetermines(c.redetermines);
        ASSERT_TRUE(model.OverlayOccurrences());
        EXPECT_EQ(Shown(cond_text::kNoPatternInUse), !c.pattern);
        EXPECT_TRUE(Shown(cond_text::kOverlayDone));

        LoadedTemplate t;
        ASSERT_EQ(
            LoadTemplateSeries(ws.paths.templetDir, 200 + kOverlaySet, 2048, ws.loaderCache, t),
            TemplateLoad::Loaded);
        EXPECT_EQ(t.info.end, 80);
        EXPECT_EQ(t.info.afterEnd, 80);
        EXPECT_EQ(t.info.toDate, 10000080);
        if (c.pattern && !c.redetermines) {
            EXPECT_EQ(t.info.trendStart, 1);
            EXPECT_EQ(t.info.shortStart, 41);
            EXPECT_EQ(t.info.fromDate, 10000001);
        } else {
            EXPECT_GE(t.info.shortStart, 41);  // placed in the last 40 bars
        }
        // Bar 80 is the occurrence bar of both: 600000 closed at 11.03 with the window's
        // highest high 11.26 (bar 98), 600005 at 28.02 with 29.63 (bar 21): the mean of
        // 11.03 / 0.1126 and 28.02 / 0.2963 is 96.2618. The amounts are constant: 1000.
        const int last = t.lastBar;
        EXPECT_NEAR(t.bars.close[last], 96.2618F, 0.001F);
        EXPECT_NEAR(t.bars.amount[last], 1000.0F, 0.5F);
    }
}

}  // namespace
}  // namespace wex
