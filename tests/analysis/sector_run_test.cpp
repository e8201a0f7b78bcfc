/*
 * Tests the sector search on a made-up market of F10 texts. RunSectorSearch must give the same
 * matches in list order for any number of workers, end at the hundredth match, keep what it found
 * when the stop flag is set, and never match unreadable texts. RecordSectorResult must write a
 * run's matches into the sector's result list. Each test builds the market with WriteMarket, then
 * share-total criteria with Shares and a run spec with Spec, all sharing one stop flag.
 */
#include "analysis/sector_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "screening/result_lists.h"
#include "session/run_choices.h"

namespace wex {
namespace {

using test::AnalysisTest;

// The fixture adds the mass config that criteria are built from and the stop flag that every run
// in a test reads.
class SectorRunTest : public AnalysisTest {
  protected:
    // Stock i has i * 100 + 100 万股 in total; every third has no file, every fifth an empty one.
    void WriteMarket(int stocks) {
        SetSecurities(stocks);
        for (int i = 0; i < stocks; ++i) {
            // The file check comes before the empty check, so a stock that is both (14, 29, ...)
            // gets no file at all.
            if (i % 3 == 2) continue;
            if (i % 5 == 4) {
                WriteF10Bytes(i, "");
                continue;
            }
            // Stock 6, for example, has 700 万股.
            WriteF10(i, "公司\n总股本：" + std::to_string(i * 100 + 100) + "万股\n");
        }
        // Only label 1 is set, and Shares switches on only criterion 1, so the search looks for
        // this label in each text.
        mass.labels[1] = "总股本";
    }
    SectorCriteria Shares(int lower, int upper) {
        SectorDefinition d;
        d.switches[1] = 1;
        // The bounds are inclusive: Shares(500, 2500) covers stocks 4 (500) through 24 (2500).
        d.bounds[0] = lower;
        d.bounds[1] = upper;
        return MakeSectorCriteria(mass, d, "");
    }
    RunSpec Spec(int jobs) const {
        RunSpec spec = MainWindowRunSpec(ws);
        // Replaces the main window's list with the selected positions, so a test can narrow the
        // run by choosing securities.
        spec.securities = SelectedPositions(ws.selection, ws.securities.Count());
        spec.jobs = jobs;
        return spec;
    }
    MassConfig mass;
    // Atomic because the workers read it while a progress hook on another thread may set it.
    std::atomic<bool> stop{false};
};

TEST_F(SectorRunTest, MatchesInListOrderForAnyNumberOfWorkers) {
    WriteMarket(40);
    std::vector<int32_t> serial;
    // jobs 1 comes first, so serial holds the one-worker result before any other run is compared
    // with it.
    for (const int jobs : {1, 2, 3, 8}) {
        const SectorRunOutcome out = RunSectorSearch(ws, Spec(jobs), Shares(500, 2500), stop);
        if (jobs == 1) serial = out.matches;
        EXPECT_EQ(out.matches, serial) << jobs;
        EXPECT_FALSE(out.limitReached);
        EXPECT_FALSE(out.stopped);
    }
    // Stocks 4..24 are in bounds (index = stock + 1); those without a text are not tested.
    std::vector<int32_t> expected;
    // Traced: 4 has an empty file, 5 has none, so 6 is the first match, pushed as index 7.
    for (int i = 4; i <= 24; ++i)
        if (i % 3 != 2 && i % 5 != 4) expected.push_back(i + 1);
    EXPECT_EQ(serial, expected);

    // Recorded in the sector's slot: its rows replaced, stamped with the end date.
    const int slot = SectorSlot(ws, 0);
    EXPECT_EQ(slot, 19);
    ResultList& list = ws.resultLists.lists[19];
    // Stale indexes, rows and a from-date are planted so the asserts below show that each one is
    // replaced or cleared.
    list.securityIndex.fill(3);
    list.rows.assign(kListRowCount, "old");
    list.fromText = "01-01-2020";
    RecordSectorResult(ws, slot, serial);
    ASSERT_EQ(list.rows.size(), expected.size());
    EXPECT_EQ(list.rows.front(), ws.securities.entries[static_cast<size_t>(expected.front())]);
    EXPECT_EQ(list.securityIndex[expected.size() - 1], expected.back());
    // The index after the last match is -1, ending the list.
    EXPECT_EQ(list.securityIndex[expected.size()], -1);
    EXPECT_EQ(list.dateText, "12-31-2024");
    EXPECT_TRUE(list.fromText.empty());
    EXPECT_EQ(list.dirty, 1);
}

TEST_F(SectorRunTest, HundredthMatchEndsTheSearch) {
    // About 213 of 400 stocks have a readable text, all inside 0..2000000, so the 100-match limit
    // is hit before the list ends.
    WriteMarket(400);
    for (const int jobs : {1, 4}) {
        int lastDone = 0;
        SectorRunHooks hooks;
        // Keeps the done count from the latest report, which is compared with the last match
        // below.
        hooks.progress = [&](const RunProgress& progress, const std::vector<int32_t>&) {
            lastDone = progress.done;
        };
        const SectorRunOutcome out =
            RunSectorSearch(ws, Spec(jobs), Shares(0, 2000000), stop, hooks);
        EXPECT_TRUE(out.limitReached);
        EXPECT_FALSE(out.stopped);
        ASSERT_EQ(out.matches.size(), 100U);
        // The 100th match is the last security merged: the run ends exactly there.
        EXPECT_EQ(lastDone, out.matches.back() + 1) << jobs;
    }
}

TEST_F(SectorRunTest, StopKeepsWhatWasFoundAndSelectionCounts) {
    WriteMarket(30);
    // Only the chosen securities are visited.
    RunSpec spec = Spec(2);
    // Positions 2 and 4 are stocks 1 and 3, both with texts, so both match.
    spec.securities = {2, 4};
    EXPECT_EQ(RunSectorSearch(ws, spec, Shares(0, 2000000), stop).matches,
              (std::vector<int32_t>{2, 4}));

    SectorRunHooks hooks;
    size_t seen = 0;
    hooks.progress = [&](const RunProgress&, const std::vector<int32_t>& matches) {
        // Between reports the matches only grow.
        EXPECT_GE(matches.size(), seen);
        seen = matches.size();
        // The run ends with exactly three matches, so the flag is read before anything more is
        // merged.
        if (matches.size() >= 3) stop = true;
    };
    const SectorRunOutcome out = RunSectorSearch(ws, Spec(2), Shares(0, 2000000), stop, hooks);
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(out.matches.size(), 3U);
}

TEST_F(SectorRunTest, JunkFilesNeverMatchNorCrash) {
    SetSecurities(4);
    mass.labels[1] = "总股本";
    std::string junk;
    // A 300000-byte mix of bytes with no line structure.
    for (int i = 0; i < 300000; ++i) junk += static_cast<char>((i * 7 + i / 13) % 256);
    WriteF10Bytes(0, junk);
    // 70000 digits and no label.
    WriteF10Bytes(1, std::string(70000, '9'));
    WriteF10(2, "无标签的文本 12345 67890\n");
    // The label is present, but its 250-digit number fits no integer; it must be rejected, not
    // wrapped into range.
    WriteF10(3, "x总股本：" + std::string(250, '9') + "万股\n");
    // The bounds take any ordinary share total, so any match here could only come from misreading
    // a file.
    EXPECT_TRUE(RunSectorSearch(ws, Spec(2), Shares(0, 2000000), stop).matches.empty());
}

}  // namespace
}  // namespace wex
