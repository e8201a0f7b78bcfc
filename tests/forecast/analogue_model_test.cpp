/*
 * Tests AnalogueModel against a fixture workspace whose dialog texts come from the shipped
 * Echines.txt. Each test sets the chart's marks or the security selection, builds a model, and
 * checks three things: the pattern taken on opening, the conditions and summaries from Run, and
 * the analyses stored on disk. The fixture routes every UI message to EventsUi. Warned can then
 * look for a given dialog text, and onEvents can act partway through a run. Analyses saved by one
 * model stay on disk for the next model in the same test, so later runs see earlier ones.
 */
#include "forecast/analogue_model.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "chart/templates.h"
#include "core/file_util.h"
#include "data/date_text.h"
#include "data/template_file.h"
#include "screening/template_dialogs_fixture.h"
#include "session/workspace_texts.h"
#include "support/chart_facts.h"
#include "support/events_ui.h"

namespace wex {
namespace {

namespace t = analogue_text;

using test::EventsUi;

// The fixture's market (three rising stocks, one falling, 120 bars from 2 January 2020) with the
// dialog's texts as shipped, 600000 on the chart.
class AnalogueTest : public test::TemplateDialogsTest {
  protected:
    // The texts file is copied into the workspace as GBK before its section is loaded. Messages go
    // to events from here on, so any warning raised while the model opens is recorded.
    AnalogueTest() {
        const auto source = ReadWholeFile(std::string(WEX_DIST_FILES) + "/Echines.txt");
        EXPECT_TRUE(source.has_value());
        dir.WriteGbk("Echines.txt", source.value_or(""));
        EXPECT_TRUE(LoadTextSection(ws, kAnalogueSection));
        ws.ui = &events;
        LoadChart(0);
    }

    std::string Text(int entry) const { return ws.texts.Dialog(entry); }
    // A match needs both the exact dialog text and the Warning kind, so another kind of message
    // with the same text does not count.
    bool Warned(int entry) const {
        for (const auto& m : events.messages) {
            if (m.text == Text(entry) && m.kind == MessageKind::Warning) return true;
        }
        return false;
    }

    EventsUi events;
};

TEST_F(AnalogueTest, OpeningCapturesThePatternOrSaysThereIsNone) {
    {
        // Two marks completed by the last bar: bars 50..120.
        ws.view.markBars = {50, 100, 0, 0};
        ws.view.markCount = 2;
        AnalogueModel model(ws, chart);
        // Opening the dialog must not reload the chart.
        EXPECT_EQ(chart.reloads, 0);
        EXPECT_TRUE(model.patternUsable());
        EXPECT_TRUE(model.runEnabled());
        // Marks at 50 and 100, completed by the last bar, give bars 50 through 120 inclusive: 120
        // - 50 + 1 = 71.
        EXPECT_EQ(model.patternLength(), 71);
        // Lowest low 10.43 (bar 50), highest high 11.47 (bar 119).
        EXPECT_NEAR(model.amplitude(), (11.47 - 10.43) / 10.43 * 100, 1e-3);
        EXPECT_EQ(model.close(), ws.bars.close[120]);
        EXPECT_EQ(model.Label(1), "600000浦发银行");
        EXPECT_EQ(model.Label(2), Text(t::kSecurity) + "600000浦发银行");
        // The market's first entry stands for its index here: 600000 follows itself.
        EXPECT_NEAR(model.correlation(), 1.0F, 1e-6);
        EXPECT_EQ(model.Label(3), Text(17));
        EXPECT_EQ(model.Label(4), "");
    }
    // Each case rewrites the day file with a rising series and reloads the chart. Four marks, or a
    // chart of only seven bars, both leave no usable pattern.
    const struct {
        const char* what;
        int bars;
        int marks;
    } cases[] = {{"four marks", 120, 4}, {"seven bars", 7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("day/600000.DAY", test::RisingDayFile(c.bars, 10000));
        LoadChart(0);
        ws.view.markBars = {10, 20, 30, 40};
        ws.view.markCount = c.marks;
        AnalogueModel model(ws, chart);
        EXPECT_FALSE(model.patternUsable());
        EXPECT_FALSE(model.runEnabled());
        EXPECT_EQ(model.Label(1), Text(t::kNoPattern));
        // Refusing the pattern leaves the mark count as the user set it.
        EXPECT_EQ(ws.view.markCount, c.marks) << "the chart keeps the user's marks";
        model.Run();
        // Run is still callable but tests nothing.
        EXPECT_EQ(model.run().securitiesTested, 0) << "nothing runs without a pattern";
    }
}

TEST_F(AnalogueTest, ThePatternComesFromTheUsersMarksAndTheChartStaysAsItWas) {
    // Where the dialog places the marks when the user set none.
    const auto automatic = AutomaticMarks(ws.bars, 1, test::kDayBars, 40, 40, 8);
    const struct {
        const char* what;
        DataPeriod period;
        std::array<int32_t, 4> marks;
        int32_t count;
        int32_t first, last;  // the pattern's day bars; 0: the day of chart bar marks[0]
    } cases[] = {
        {"none", DataPeriod::Day, {}, 0, automatic[0], test::kDayBars},
        {"one", DataPeriod::Day, {70, 0, 0, 0}, 1, automatic[0], test::kDayBars},
        {"two, completed", DataPeriod::Day, {100, 50, 0, 0}, 2, 50, test::kDayBars},
        {"three", DataPeriod::Day, {90, 0, 30, 60}, 3, 30, 90},
        {"two on weeks", DataPeriod::Week, {10, 0, 15, 0}, 2, 0, test::kDayBars},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ws.view.dataPeriod = c.period;
        LoadChart(0);
        ViewState& v = ws.view;
        v.markBars = c.marks;
        v.markCount = c.count;
        const test::ChartFacts before(ws);
        // Day k of the fixture is 2 January 2020 + k - 1.
        int32_t first = c.first;
        if (first == 0) {
            while (AddDays(20200102, first) < ws.bars.date[c.marks[0]]) ++first;
            ++first;
        }

        AnalogueModel model(ws, chart);
        ASSERT_TRUE(model.patternUsable());
        // Both ends count, so the length is last - first + 1.
        EXPECT_EQ(model.patternLength(), c.last - first + 1);
        // Template 999 holds the pattern on day data.
        const auto info = ReadTemplateInfoFile(ws.paths.templetDir, kCurrentPatternTemplate);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->period, 1);
        EXPECT_EQ(info->fromDate, AddDays(20200102, first - 1));
        EXPECT_EQ(info->toDate, AddDays(20200102, c.last - 1));
        // After the run, the length measured on opening shows up in params[124] of the conditions.
        model.Run(false);
        EXPECT_EQ(model.conditions().params[124], model.patternLength());

        EXPECT_EQ(chart.reloads, 0);
        // The snapshot taken before opening must match the workspace after opening and running.
        before.ExpectKeptBy(ws);
    }
}

TEST_F(AnalogueTest, RunSummarisesStoresAndShowsTheSameForAnyNumberOfWorkers) {
    ws.view.markBars = {50, 100, 0, 0};
    ws.view.markCount = 2;
    std::vector<AnalysisRow> listed;
    ScreeningRun serial;
    std::array<std::string, 7> serialLabels;
    // The serial run comes first and is the reference for the three-worker run. Its stored
    // analysis stays on disk, so the second pass finds two analyses and saves to file 2.
    for (const int jobs : {1, 3}) {
        SCOPED_TRACE(jobs);
        AnalogueModel model(ws, chart);
        model.SetJobs(jobs);
        model.SetCheck(1, true);
        model.Run();
        EXPECT_FALSE(model.running());
        // End 12-31-2021: from 12-01-2019; 84 less 12 with the lowest precision; amplitude
        // 9.97 % gives 5..20 over the pattern's 71 bars.
        EXPECT_EQ(model.searchStart(), 20191201);
        EXPECT_EQ(model.searchEnd(), 20211231);
        const ConditionSet& set = model.conditions();
        // 84 less 12 is 72. The amplitude of 9.97 gives 9.97 / 2 = 4.985, which rounds to 5, and
        // 9.97 x 2 = 19.94, which rounds to 20.
        EXPECT_EQ(set.params[118], 72);
        EXPECT_EQ(set.params[121], 72);
        EXPECT_EQ(set.params[124], 71);
        EXPECT_EQ(set.params[125], 5);
        EXPECT_EQ(set.params[126], 20);
        const int32_t found = OccurrenceCount(model.run().stats);
        ASSERT_GT(found, 0);
        EXPECT_EQ(model.Label(4), Text(t::kCount) + std::to_string(found));
        EXPECT_EQ(model.Label(6).find(Text(t::kTargetHeader)), 0U);
        // The analogue list is capped at 100 even when more occurrences are found.
        EXPECT_EQ(model.analogues().size(), std::min<size_t>(found, 100));
        // Stored, listed newest first and shown from the file.
        ASSERT_FALSE(model.analyses().empty());
        // The file number is the slot the save took: 1 in the first pass and 2 in the second.
        EXPECT_EQ(model.analyses()[0].text, "600000浦发银行..12-31-2021..File:Ana" +
                                                std::to_string(jobs == 1 ? 1 : 2) + ".dat");
        EXPECT_EQ(model.shownRow(), 0);
        EXPECT_TRUE(model.Check(1));
        if (jobs == 1) {
            serial = model.run();
            // Labels 1 to 6 are kept. Index 0 of the array goes unused.
            for (int n = 1; n <= 6; ++n) serialLabels[static_cast<size_t>(n)] = model.Label(n);
            EXPECT_EQ(model.analyses().size(), 1U);
        } else {
            // The statistics and every row's text and market must match the serial run exactly,
            // whatever the number of workers.
            EXPECT_EQ(model.run().stats, serial.stats);
            ASSERT_EQ(model.run().rows.size(), serial.rows.size());
            for (size_t r = 0; r < serial.rows.size(); ++r) {
                EXPECT_EQ(model.run().rows[r].text, serial.rows[r].text);
                EXPECT_EQ(model.run().rows[r].market, serial.rows[r].market);
            }
            for (int n = 1; n <= 6; ++n)
                EXPECT_EQ(model.Label(n), serialLabels[static_cast<size_t>(n)]);
            EXPECT_EQ(model.analyses().size(), 2U);
            // The older analysis shown again: its labels and check boxes come back.
            model.SetCheck(0, true);
            EXPECT_FALSE(model.Check(1)) << "the two boxes exclude each other";
            // Row 1 is the older analysis, since the list is newest first. Showing it restores the
            // labels and boxes saved with it.
            model.ShowAnalysis(1);
            EXPECT_TRUE(model.Check(1));
            EXPECT_FALSE(model.Check(0));
            EXPECT_EQ(model.Label(5), serialLabels[5]);
            // Command22: the analogues into the general buffer.
            EXPECT_TRUE(model.StoreAnalogues());
            EXPECT_TRUE(Warned(t::kStored));
            EXPECT_EQ(ws.resultLists.lists[kGeneralBufferSlot].rows.size(),
                      std::min<size_t>(found, 100));
        }
        // With no run going on, a close request is granted at once.
        EXPECT_TRUE(model.RequestClose());
    }
}

TEST_F(AnalogueTest, NoAnalogueWarnsAndStoresNothing) {
    // Only the falling stock is searched: nothing like a rising pattern.
    ws.selection.flags.assign(ws.selection.flags.size(), '0');
    ws.selection.flags[3] = '1';
    AnalogueModel model(ws, chart);
    ASSERT_TRUE(model.patternUsable());
    model.Run();
    EXPECT_EQ(model.run().securitiesTested, 1);
    EXPECT_TRUE(Warned(t::kNoAnalogue));
    EXPECT_TRUE(model.analyses().empty());
    // Nothing is saved, so slot 1 gets no file.
    EXPECT_FALSE(FileExists(AnalysisPath(ws.paths.analysisDir, 1)));
    EXPECT_EQ(model.Label(4), "");
}

// onEvents fires while the run yields to the UI between securities. During a run, only stop is
// enabled. The first call either stops the run or asks to close.
TEST_F(AnalogueTest, StopAndCloseEndTheRunBetweenTwoSecurities) {
    const struct {
        const char* what;
        std::function<void(AnalogueModel&)> act;
    } cases[] = {{"stop", [](AnalogueModel& m) { m.Stop(); }},
                 {"close", [](AnalogueModel& m) { EXPECT_FALSE(m.RequestClose()); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnalogueModel model(ws, chart);
        model.SetJobs(1);
        int calls = 0;
        events.onEvents = [&] {
            EXPECT_TRUE(model.stopEnabled());
            EXPECT_FALSE(model.runEnabled());
            EXPECT_FALSE(model.controlsEnabled());
            if (++calls == 1) c.act(model);
        };
        model.Run();
        events.onEvents = nullptr;
        EXPECT_TRUE(model.stopping());
        EXPECT_TRUE(model.stopped());
        // The fixture's market has four securities, so fewer than four tested shows the run ended
        // early.
        EXPECT_LT(model.run().securitiesTested, 4);
        // What was found until then is summed up after the warning, and stored.
        if (OccurrenceCount(model.run().stats) > 0) {
            EXPECT_TRUE(Warned(t::kStopped));
            EXPECT_FALSE(model.Label(4).empty());
        }
        EXPECT_FALSE(model.closed());
        EXPECT_TRUE(model.RequestClose());
        EXPECT_TRUE(model.closed());
    }
}

TEST_F(AnalogueTest, DamagedFilesGiveDefaultsAndSaySo) {
    // A non-numeric balance file is only read by Run, so its warning comes then. The threshold
    // falls back to 84.
    dir.Write("balance.ini", "eighty-four\r\n");
    // The damaged analysis index is reported as soon as the model opens.
    ASSERT_TRUE(WriteFileAtomic(ws.paths.analysisDir + "Ana.dat", "damaged"));
    AnalogueModel model(ws, chart);
    EXPECT_TRUE(Warned(t::kIndexDamaged));
    model.Run();
    EXPECT_TRUE(Warned(t::kBalanceDamaged));
    EXPECT_EQ(model.conditions().params[118], 84);
    // The save still succeeds after the damaged index.
    ASSERT_EQ(model.analyses().size(), 1U);
    // A listed analysis whose file went missing, then one damaged: labels and boxes cleared.
    model.SetCheck(0, true);
    // The file behind the only listed row is deleted while the row stays in the list.
    ASSERT_EQ(std::remove(AnalysisPath(ws.paths.analysisDir, 1).c_str()), 0);
    const size_t before = events.messages.size();
    model.ShowAnalysis(0);
    // Exactly one new message, and it is not counted as a warning that the analysis is damaged.
    EXPECT_EQ(events.messages.size(), before + 1) << "the file-missing message";
    EXPECT_EQ(model.Label(4), "");
    EXPECT_EQ(model.Label(6), "");
    EXPECT_FALSE(model.Check(0));
    EXPECT_TRUE(model.analogues().empty());
    // A short record that the decoder refuses is written into the same slot.
    ASSERT_TRUE(WriteFileAtomic(AnalysisPath(ws.paths.analysisDir, 1), "\x05\0\0\0ab"));
    model.ShowAnalysis(0);
    EXPECT_TRUE(Warned(t::kAnalysisDamaged));
}

}  // namespace
}  // namespace wex
