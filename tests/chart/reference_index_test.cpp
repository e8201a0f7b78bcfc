/*
 * Tests loading, caching and reloading of the reference index series for a security. SetUp builds
 * one market with an index and a stock, each in its own day file, loads the stock's 30 bars and
 * sets the view's first bar, cursor and marks. The tests check that index loads leave those
 * untouched. A separate path for runs loads the index over the run's own date span and returns its
 * error text instead of showing it.
 */
#include "chart/reference_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/bar_loader.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "data/loader_cache.h"
#include "session/run_choices.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// n daily records from 2 January 2020 with closes base, base + 0.01, ...
std::string DayFile(int n, int32_t base) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        DayRecord r;
        r.date = AddDays(20200102, i);
        // Closes rise by 10 per record. Judging by the expected closes, the stored integers are
        // thousandths, so 3000000 reads as 3000.00 and 10000 as 10.00.
        r.close = base + 10 * i;
        r.open = r.close;
        r.high = r.close + 50;
        r.low = r.close - 50;
        r.amount = 90000;
        r.volume = 1000;
        EncodeDayRecord(r, out);
    }
    return out;
}

class ReferenceIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.ui = &ui;
        ws.texts.messageTexts[1] = "Error";
        ws.texts.messageTexts[36] = "No data found.";
        Market& m = ws.markets[0];
        m.enabled = 1;
        m.codeLength = 6;
        m.dayDir = dir.path() + "day\\";
        m.firstIndex = 0;
        m.lastIndex = 1;
        ws.securities.entries = {"000001 INDEX", "600000 STOCK"};
        ws.securities.initials = {"I", "S"};
        ws.securities.position = 1;
        ws.view.startDate = 19000101;
        ws.view.endDate = 20991231;
        dir.Write("day/000001.DAY", DayFile(50, 3000000));
        dir.Write("day/600000.DAY", DayFile(30, 10000));

        std::string status;
        // Position 1 is the stock, which has 30 records.
        LoadBarSeries(ws, -1, 1, status);
        ASSERT_EQ(ws.view.lastBar, 30);
        ws.view.firstVisible = 5;
        ws.view.cursorBar = 20;
        // These view values are set only so the tests can show that an index load leaves them
        // unchanged.
        ws.view.markBars = {7, 9, 0, 0};
        ws.view.markCount = 2;
    }

    test::TempDir dir;
    Workspace ws;
    RecordingUserInterface ui;
    ReferenceIndex ref;
};

TEST_F(ReferenceIndexTest, LoadsTheIndexAndKeepsTheSecurity) {
    LoadReferenceIndex(ws, ref, 1);
    EXPECT_EQ(ref.refFirst, 1);
    EXPECT_EQ(ref.refLast, 50);
    EXPECT_FLOAT_EQ(ref.refClose[1], 3000.0F);
    // Bar 50 is 3000000 + 10 × 49 = 3000490, which reads as 3000.49.
    EXPECT_FLOAT_EQ(ref.refClose[50], 3000.49F);
    EXPECT_EQ(ref.refDates[50], AddDays(20200102, 49));

    const ViewState& v = ws.view;
    EXPECT_EQ(v.lastBar, 30);
    EXPECT_EQ(v.firstVisible, 5);
    EXPECT_EQ(v.cursorBar, 20);
    EXPECT_EQ(v.markCount, 2);
    EXPECT_EQ(v.markBars[1], 9);
    EXPECT_FLOAT_EQ(ws.bars.close[30], 10.29F);
    // No bar past 30 is left over from the 50-bar index load.
    EXPECT_EQ(ws.bars.date[31], 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ReferenceIndexTest, CachedUntilThePeriodMarketOrCacheChanges) {
    const ReferenceIndex& r = GetReferenceIndex(ws, ref, 1, 5, 10, 20);
    ASSERT_EQ(r.refLast, 50);
    // Mean of the closes 3000.45 .. 3000.49 (hand sum 15002.35 / 5).
    EXPECT_NEAR(r.refMaTable[0][50], 3000.47F, 0.001F);
    // The 20-bar average first exists at bar 20, so bar 19 holds a value of at least 1e30.
    EXPECT_GE(r.refMaTable[2][19], 1e30F);  // before the 20-bar average starts

    dir.Write("day/000001.DAY", DayFile(40, 5000000));
    GetReferenceIndex(ws, ref, 1, 5, 10, 20);
    // Same market and same periods: the rewritten file is not read.
    EXPECT_EQ(ref.refLast, 50);  // still the cached series

    GetReferenceIndex(ws, ref, 1, 3, 10, 20);  // new periods: averages only
    EXPECT_EQ(ref.refLast, 50);
    // The mean of 3000.47, 3000.48 and 3000.49 is 3000.48.
    EXPECT_NEAR(ref.refMaTable[0][50], 3000.48F, 0.001F);
    EXPECT_EQ(ref.refMaPeriods[0], 3);

    GetReferenceIndex(ws, ref, 1, 0, 0, 0);  // no averages wanted: nothing changes
    EXPECT_EQ(ref.refMaPeriods[0], 3);

    // Week series read from the market's week files, so the reload shows in the bar count.
    ws.view.autoPeriods = false;
    // Pointing the week files at the day directory makes the change of period visible: the
    // 40-record file is read, and its first close is 5000000 / 1000 = 5000.
    ws.markets[0].weekDir = ws.markets[0].dayDir;
    ws.view.dataPeriod = DataPeriod::Week;
    GetReferenceIndex(ws, ref, 1, 3, 10, 20);
    EXPECT_EQ(ref.refLast, 40);  // reloaded for the new period
    EXPECT_FLOAT_EQ(ref.refClose[1], 5000.0F);

    // Forgetting the cache forces the next call to read the file again, so the 45-record rewrite
    // is seen.
    ForgetReferenceIndex(ref);
    dir.Write("day/000001.DAY", DayFile(45, 5000000));
    GetReferenceIndex(ws, ref, 1, 3, 10, 20);
    EXPECT_EQ(ref.refLast, 45);
    EXPECT_EQ(ws.view.lastBar, 30);
}

TEST_F(ReferenceIndexTest, DisabledMarketGivesAnEmptyCachedReference) {
    ws.markets[0].enabled = 0;
    GetReferenceIndex(ws, ref, 1, 5, 10, 20);
    EXPECT_EQ(ref.refLast, 0);
    // The market is recorded even though no series was read, so the empty result is cached like
    // any other.
    EXPECT_EQ(ref.refMarket, 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ReferenceIndexTest, MissingIndexFileIsReportedInCapitals) {
    // The market lists only two securities, so offset 5 points past them.
    ws.markets[0].indexOffset = 5;  // no such list entry
    LoadReferenceIndex(ws, ref, 1);
    EXPECT_EQ(ref.refLast, 0);
    ASSERT_EQ(ui.messages.size(), 1U);
    // The message text is message 36 in upper case, and the title is message 1.
    EXPECT_EQ(ui.messages[0].text, "NO DATA FOUND.");
    EXPECT_EQ(ui.messages[0].title, "Error");
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(ws.view.lastBar, 30);
    // The loading flag is cleared even when the load fails.
    EXPECT_FALSE(ws.view.loadingFlag);
}

TEST_F(ReferenceIndexTest, ARunLoadsTheIndexOverItsOwnSpanAndLeavesTheMessageToItsCaller) {
    RunSpec spec = MainWindowRunSpec(ws);
    // Starting 10 records later leaves 50 - 10 = 40 bars, with first close 3000000 + 100 =
    // 3000.10.
    spec.startDate = AddDays(20200102, 10);  // the run's span, not the view's
    spec.endDate = 20991231;
    LoaderCache cache;
    EXPECT_FALSE(LoadRunReferenceIndex(ws, spec, cache, ref, 1, 5, 10, 20).has_value());
    EXPECT_EQ(ref.refLast, 40);
    EXPECT_FLOAT_EQ(ref.refClose[1], 3000.10F);
    // The last five closes are still 3000.45..3000.49, so the 5-bar average matches the one from
    // the full load.
    EXPECT_NEAR(ref.refMaTable[0][40], 3000.47F, 0.001F);
    EXPECT_EQ(ref.refMaPeriods[0], 5);
    EXPECT_EQ(ref.refMarket, 1);

    ws.markets[0].indexOffset = 5;  // no such list entry
    const auto message = LoadRunReferenceIndex(ws, spec, cache, ref, 1, 5, 10, 20);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, "NO DATA FOUND.");
    EXPECT_EQ(ref.refLast, 0);
    // The run path only returns the text; nothing is shown until ShowIndexMessage is called.
    EXPECT_TRUE(ui.messages.empty());
    ShowIndexMessage(ws, *message);
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].title, "Error");
    EXPECT_EQ(ws.view.lastBar, 30);
}

}  // namespace
}  // namespace wex
