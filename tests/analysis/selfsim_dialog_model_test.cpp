// The self-similarity dialog's run: the selection's period reaches the run while the main window
// keeps its own, and the stop button acts from a report.
#include "analysis/selfsim_dialog_model.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "core/file_util.h"
#include "core/text_file.h"
#include "screening/chart_host.h"
#include "screening/selection_dialog_model.h"
#include "screening/wave_market.h"
#include "session/run_choices.h"
#include "support/chart_facts.h"
#include "support/events_ui.h"

namespace wex::test {
namespace {

class NoChart : public ChartHost {
  public:
    void ReloadAndRedraw(Workspace&) override {}
};

class SelfSimDialogTest : public ::testing::Test {
  protected:
    SelfSimDialogTest() {
        WriteWaveMarket(dir, ws, 14, 300, [](int s) { return s % 4 == 1 ? 12 : 120 + 13 * s; },
                        {20, 60, 70, 120, true});
        ws.ui = &ui;
        for (int n = 0; n < 100; ++n)
            ws.texts.messageTexts[static_cast<size_t>(n)] = "M" + std::to_string(n);
        ws.texts.captionTexts[201] = "2";
        ws.texts.dialogTexts.assign(26, "");
        for (size_t e = 1; e < 26; ++e) ws.texts.dialogTexts[e] = "S" + std::to_string(e);
        ws.startDateText = "01-01-2019";
        ws.endDateText = "12-31-2020";
    }

    // What the engine writes for the whole list with a period choice, as wexcli runs it.
    std::string EngineFile(int periodOption, bool adjust) {
        ws.selection.periodOption = periodOption;
        ws.selection.adjustChecked = adjust;
        UpdatePeriodControls(ws);
        SelfSimilarRequest request;
        request.params = params;
        request.texts = ws.texts.dialogTexts;
        request.endDateText = ws.endDateText;
        request.periodTexts = ws.selection.periodStatusText;
        RunSpec spec = MainWindowRunSpec(ws);
        ApplyPeriodChoice(ws.selection, spec);
        spec.startDate = 20190101;
        spec.endDate = 20201231;
        spec.securities = AllPositions(ws);
        const std::atomic<bool> stop{false};
        EXPECT_TRUE(RunSelfSimilarity(ws, spec, request, stop).written);
        return ReadWholeFile(SelfSimilarFilePath(ws)).value_or("");
    }

    TempDir dir;
    Workspace ws;
    EventsUi ui;
    NoChart chart;
    SelfSimilarParams params{true, 90, false, 40, 0, 5, 3};
};

// Week data chosen in the selection dialog: the run's file is the engine's for weeks (not days),
// its header shows the choice, and the main window's view and bars are as they were.
TEST_F(SelfSimDialogTest, RunTakesTheSelectionsPeriodAndLeavesTheMainWindowAlone) {
    const std::string days = EngineFile(0, false);
    const std::string weeks = EngineFile(1, true);
    ASSERT_NE(weeks, days);

    ViewState& v = ws.view;
    v.dataPeriod = DataPeriod::Day;
    v.adjustMode = false;
    v.startDate = 20190301;
    v.endDate = 20190601;
    v.markBars = {5, 8, 0, 0};
    v.markCount = 2;
    v.firstBar = 1;
    v.lastBar = 2;
    ws.bars.date[1] = 20190301;
    ws.bars.date[2] = 20190304;
    ws.bars.close[2] = 7.5F;
    const test::ChartFacts before(ws);

    SelfSimilarDialogModel model(ws, params);
    // The user's choice in gform1 after the dialog opened.
    ws.selection.periodOption = 1;
    ws.selection.adjustChecked = true;
    UpdatePeriodControls(ws);
    model.SetJobs(2);
    int reports = 0;
    ui.onEvents = [&] {
        ++reports;
        EXPECT_TRUE(model.running());
        EXPECT_EQ(v.dataPeriod, DataPeriod::Day);
        EXPECT_FALSE(v.adjustMode);
    };
    model.Run();
    EXPECT_GT(reports, 0);
    EXPECT_FALSE(model.running());
    EXPECT_FALSE(model.outcome().stopped);
    EXPECT_EQ(model.outcome().lines, 15);
    EXPECT_EQ(ReadWholeFile(SelfSimilarFilePath(ws)).value_or(""), weeks);
    const auto lines = ReadTextLines(SelfSimilarFilePath(ws)).value_or(std::vector<std::string>{});
    ASSERT_GT(lines.size(), 3U);
    EXPECT_EQ(lines[0], "S14" + ws.endDateText);
    EXPECT_EQ(lines[1], ws.texts.Message(13) + ws.texts.Message(15));
    EXPECT_EQ(lines[2], ws.texts.Message(17));
    EXPECT_EQ(model.status(), ws.texts.Message(5));

    before.ExpectKeptBy(ws);
    EXPECT_TRUE(ui.messages.empty());
}

// The stop button pressed while the run reports: it ends after the security being merged, with
// the lines so far written; the dialog may close once it has.
TEST_F(SelfSimDialogTest, StopFromAReportWritesTheLinesSoFar) {
    SelfSimilarDialogModel model(ws, params);
    model.SetJobs(2);
    bool refused = false;
    ui.onEvents = [&] {
        if (model.progressDone() < 4) return;
        refused = refused || !model.RequestClose(chart);
        model.Stop();
    };
    model.Run();
    EXPECT_TRUE(refused) << "closing is refused while the run goes on";
    EXPECT_FALSE(model.running());
    EXPECT_TRUE(model.outcome().stopped);
    EXPECT_GE(model.outcome().lines, 4);
    EXPECT_LT(model.outcome().lines, 15);
    const auto lines = ReadTextLines(SelfSimilarFilePath(ws)).value_or(std::vector<std::string>{});
    ASSERT_EQ(lines.size(), 11U + static_cast<size_t>(model.outcome().lines) + 1U);
    EXPECT_EQ(lines.back(), "NNNN");
    EXPECT_FALSE(model.Results().text.empty());
    ui.onEvents = nullptr;
    EXPECT_TRUE(model.RequestClose(chart));
}

}  // namespace
}  // namespace wex::test
