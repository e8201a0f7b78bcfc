#include "analysis/sector_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "screening/result_lists.h"

namespace wex {
namespace {

using test::AnalysisTest;

class SectorRunTest : public AnalysisTest {
  protected:
    // Stock i has i * 100 + 100 万股 in total; every third has no file, every fifth an empty one.
    void WriteMarket(int stocks) {
        SetSecurities(stocks);
        for (int i = 0; i < stocks; ++i) {
            if (i % 3 == 2) continue;
            if (i % 5 == 4) {
                WriteF10Bytes(i, "");
                continue;
            }
            WriteF10(i, "公司\n总股本：" + std::to_string(i * 100 + 100) + "万股\n");
        }
        mass.labels[1] = "总股本";
    }
    SectorCriteria Shares(int lower, int upper) {
        SectorDefinition d;
        d.switches[1] = 1;
        d.bounds[0] = lower;
        d.bounds[1] = upper;
        return MakeSectorCriteria(mass, d, "");
    }
    std::vector<int32_t> Rows(int slot) const {
        std::vector<int32_t> rows;
        const ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
        for (const int32_t i : list.securityIndex)
            if (i >= 0) rows.push_back(i);
        EXPECT_EQ(rows.size(), list.rows.size());
        return rows;
    }
    MassConfig mass;
    std::atomic<bool> stop{false};
};

TEST_F(SectorRunTest, MatchesInListOrderForAnyNumberOfWorkers) {
    WriteMarket(40);
    const int slot = SectorSlot(ws, 0);
    EXPECT_EQ(slot, 19);
    std::vector<int32_t> serial;
    for (const int jobs : {1, 2, 3, 8}) {
        const SectorRunOutcome out = RunSectorSearch(ws, Shares(500, 2500), slot, jobs, stop);
        const std::vector<int32_t> rows = Rows(slot);
        if (jobs == 1) serial = rows;
        EXPECT_EQ(rows, serial) << jobs;
        EXPECT_EQ(out.found, static_cast<int>(rows.size()));
        EXPECT_FALSE(out.limitReached);
    }
    // Stocks 4..24 are in bounds (index = stock + 1); those without a text are not tested.
    std::vector<int32_t> expected;
    for (int i = 4; i <= 24; ++i)
        if (i % 3 != 2 && i % 5 != 4) expected.push_back(i + 1);
    EXPECT_EQ(serial, expected);
    EXPECT_EQ(ws.resultLists.lists[19].rows.front(),
              ws.securities.entries[static_cast<size_t>(expected.front())]);
}

TEST_F(SectorRunTest, HundredthMatchEndsTheSearch) {
    WriteMarket(400);
    for (const int jobs : {1, 4}) {
        int lastDone = 0;
        SectorRunHooks hooks;
        hooks.progress = [&](int done, int, int32_t, int) { lastDone = done; };
        const SectorRunOutcome out = RunSectorSearch(ws, Shares(0, 2000000), 20, jobs, stop, hooks);
        EXPECT_TRUE(out.limitReached);
        EXPECT_FALSE(out.stopped);
        const std::vector<int32_t> rows = Rows(20);
        ASSERT_EQ(rows.size(), 100U);
        // The 100th match is the last security merged: the run ends exactly there.
        EXPECT_EQ(lastDone, rows.back() + 1) << jobs;
    }
    RecordSectorResult(ws, 20);
    const ResultList& list = ws.resultLists.lists[20];
    EXPECT_EQ(list.dateText, "12-31-2024");
    EXPECT_EQ(list.dirty, 1);
    EXPECT_TRUE(list.fromText.empty());
}

TEST_F(SectorRunTest, StopKeepsWhatWasFoundAndSelectionCounts) {
    WriteMarket(30);
    // Only the chosen securities are visited.
    ws.selection.flags.assign(ws.selection.flags.size(), '0');
    ws.selection.flags[2] = ws.selection.flags[4] = '1';
    RunSectorSearch(ws, Shares(0, 2000000), 19, 2, stop);
    EXPECT_EQ(Rows(19), (std::vector<int32_t>{2, 4}));

    ws.selection.flags.assign(ws.selection.flags.size(), '1');
    SectorRunHooks hooks;
    hooks.progress = [&](int, int, int32_t, int found) {
        if (found >= 3) stop = true;
    };
    const SectorRunOutcome out = RunSectorSearch(ws, Shares(0, 2000000), 19, 2, stop, hooks);
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(Rows(19).size(), 3U);
}

TEST_F(SectorRunTest, JunkFilesNeverMatchNorCrash) {
    SetSecurities(4);
    mass.labels[1] = "总股本";
    std::string junk;
    for (int i = 0; i < 300000; ++i) junk += static_cast<char>((i * 7 + i / 13) % 256);
    WriteF10Bytes(0, junk);
    WriteF10Bytes(1, std::string(70000, '9'));
    WriteF10(2, "无标签的文本 12345 67890\n");
    WriteF10(3, "x总股本：" + std::string(250, '9') + "万股\n");
    RunSectorSearch(ws, Shares(0, 2000000), 19, 2, stop);
    EXPECT_TRUE(Rows(19).empty());
}

}  // namespace
}  // namespace wex
