/*
 * Covers the ranked insertion that fills a slot's parallel columns, the parameter defaults applied
 * per slot, and the round trip of dirty slots through their binary and text files into a fresh
 * workspace. A slot's rows end at the first negative security index, which the Rows helper relies
 * on. StoreRunResults turns run rows of the form entry..date into slot rows, then saves and
 * retitles them. Initialisation selects every security.
 */
#include "screening/result_lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/file_util.h"
#include "core/text_file.h"
#include "screening/lists_fixture.h"
#include "screening/result_list_file.h"

namespace wex {
namespace {

using test::ListsTest;

struct Row {
    int32_t index;
    float k1;
};

std::vector<Row> Rows(const ResultList& list) {
    std::vector<Row> rows;
    // Stops at the first row whose security index is negative, the mark of an unused row, so only
    // filled rows are returned.
    for (size_t r = 0; r < kListRowCount && list.securityIndex[r] >= 0; ++r) {
        rows.push_back({list.securityIndex[r], list.key1[r]});
    }
    return rows;
}

TEST(InsertRankedTest, KeepsOrderAndPutsEqualKeysAfterEarlierOnes) {
    struct Case {
        RankOrder order;
        std::vector<int32_t> expected;  // indexes in row order, by hand from the keys below
    };
    // Keys of indexes 0..5: 5, 9, 5, 7, 1, 9.
    const std::vector<float> keys{5, 9, 5, 7, 1, 9};
    // Descending, the keys rank 9 (index 1), 9 (5), 7 (3), 5 (0), 5 (2), 1 (4), so each tie keeps
    // insertion order. Ascending gives 1 (4), 5 (0), 5 (2), 7 (3), 9 (1), 9 (5).
    for (const Case& c : {Case{RankOrder::Descending, {1, 5, 3, 0, 2, 4}},
                          Case{RankOrder::Ascending, {4, 0, 2, 3, 1, 5}}}) {
        ResultList list;
        for (size_t i = 0; i < keys.size(); ++i) {
            InsertRanked(list, static_cast<int32_t>(i), keys[i], 10.0F * keys[i], 2.0F,
                         static_cast<int32_t>(20010101 + i), c.order);
        }
        const auto rows = Rows(list);
        ASSERT_EQ(rows.size(), c.expected.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].index, c.expected[r]) << "row " << r;
            // The other columns travel with their row.
            EXPECT_EQ(list.key2[r], 10.0F * keys[static_cast<size_t>(rows[r].index)]);
            EXPECT_EQ(list.tag[r], 20010101 + rows[r].index);
        }
    }
}

TEST(InsertRankedTest, FullListDropsTheLastRowOrTheNewOne) {
    ResultList list;
    // Keys 1000 down to 901 fill all 100 rows in order, so row i holds index i.
    for (int32_t i = 0; i < kListRowCount; ++i) {
        InsertRanked(list, i, static_cast<float>(1000 - i), 0, 0, 0, RankOrder::Descending);
    }
    ASSERT_EQ(list.securityIndex[99], 99);

    // Ranks after all 100 rows (also an equal key to the last): not stored.
    InsertRanked(list, 500, 901.0F, 0, 0, 0, RankOrder::Descending);
    InsertRanked(list, 501, 0.0F, 0, 0, 0, RankOrder::Descending);
    EXPECT_EQ(list.securityIndex[99], 99);

    // Ranks first: everything moves down and the old row 99 is lost.
    InsertRanked(list, 502, 5000.0F, 0, 0, 0, RankOrder::Descending);
    // Key 5000 ranks first, so the former rows 0..98 move to rows 1..99, leaving index 98 with key
    // 902 at the end.
    EXPECT_EQ(list.securityIndex[0], 502);
    EXPECT_EQ(list.securityIndex[1], 0);
    EXPECT_EQ(list.securityIndex[99], 98);
    EXPECT_EQ(list.key1[99], 902.0F);

    // A negative index would look like an empty row: ignored.
    InsertRanked(list, -1, 9999.0F, 0, 0, 0, RankOrder::Descending);
    EXPECT_EQ(list.securityIndex[0], 502);
}

TEST(ApplyListParamDefaultsTest, ForcesCountsAndReplacesOutOfRangeValues) {
    struct Case {
        int slot;
        std::array<int32_t, 5> stored;
        std::array<int32_t, 5> expected;  // the defaults table of each search
    };
    // Worked from these cases: slot 3 forces a count of 1 and replaces a negative second value by
    // 40. Slot 12 forces 4, turns -1 into 40 and turns 0 into 120. Slot 14 keeps -1, turns -7 into
    // -1 and 0 into 1, and turns a negative fourth value into 30.
    const std::vector<Case> cases{
        {3, {0, 25, 0, 0, 0}, {1, 25, 0, 0, 0}},
        {3, {4, -3, 7, 0, 0}, {1, 40, 7, 0, 0}},         // only the first parameter counts
        {12, {1, 0, 30, -1, 61}, {4, 120, 30, 40, 61}},  // a file written with another count
        {14, {3, -7, 0, 12, 0}, {3, -1, 5, 12, 0}},
        {14, {3, 0, 2, -2, 0}, {3, 1, 2, 30, 0}},
        {14, {3, -1, 2, 3, 0}, {3, -1, 2, 3, 0}},
        {15, {1, 1, 0, 0, 0}, {1, 80, 0, 0, 0}},  // below 2 falls back
        {16, {1, 2, 0, 0, 0}, {1, 2, 0, 0, 0}},
        {18, {3, 5, 6, 7, 8}, {0, 5, 6, 7, 8}},  // no parameters: only the count is forced
    };
    for (const Case& c : cases) {
        ResultListTable table;
        table.lists[static_cast<size_t>(c.slot)].params = c.stored;
        ApplyListParamDefaults(table);
        EXPECT_EQ(table.lists[static_cast<size_t>(c.slot)].params, c.expected) << "slot " << c.slot;
    }
}

TEST_F(ListsTest, SavedListsLoadAgainIntoAFreshWorkspace) {
    FillSlot(3, {5, 1, 2});
    ResultList& list = ws.resultLists.lists[3];
    list.key2[1] = 1.25F;
    list.key3[2] = -3.5F;
    list.tag[0] = 20010105;
    list.dateText = "01-05-2001";
    list.fromText = "01-01-2000";
    list.toText = "12-31-2000";
    list.params = {1, 33, 0, 0, 0};
    list.dirty = 1;
    // Only dirty slots are written, and saving clears the dirty flag, so slot 18 leaves no file.
    ws.resultLists.lists[18].dirty = 0;  // a clean slot is not written
    ASSERT_TRUE(SaveDirtyResultLists(ws));
    EXPECT_EQ(list.dirty, 0);
    EXPECT_FALSE(FileExists(ListFilePath(ws.paths, 18)));

    const auto lines = ReadTextLines(ListTextFilePath(ws.paths, 3));
    ASSERT_TRUE(lines);
    // The text file's first line is the title built from params[1] = 33 and the date text.
    EXPECT_EQ(*lines, (std::vector<std::string>{"33T112(01-05-2001)", "000002万科Ａ",
                                                "600001邯郸钢铁", "600004白云机场", "NNNN"}));

    Workspace fresh;
    fresh.paths = ws.paths;
    fresh.texts = ws.texts;
    fresh.markets = ws.markets;
    fresh.securities = ws.securities;
    LoadAllResultLists(fresh);
    const ResultList& loaded = fresh.resultLists.lists[3];
    EXPECT_EQ(loaded.rows, list.rows);
    EXPECT_EQ(loaded.securityIndex, list.securityIndex);
    EXPECT_EQ(loaded.key1, list.key1);
    EXPECT_EQ(loaded.key2, list.key2);
    EXPECT_EQ(loaded.key3, list.key3);
    EXPECT_EQ(loaded.tag, list.tag);
    EXPECT_EQ(loaded.dateText, "01-05-2001");
    EXPECT_EQ(loaded.fromText, "01-01-2000");
    EXPECT_EQ(loaded.toText, "12-31-2000");
    EXPECT_EQ(loaded.params, (std::array<int32_t, 5>{1, 33, 0, 0, 0}));
    // Loading copies the stored parameters into the edited ones as well.
    EXPECT_EQ(loaded.editedParams, loaded.params);
    EXPECT_EQ(fresh.resultLists.titles[3], "33T112(01-05-2001)");
    EXPECT_TRUE(fresh.resultLists.slotEnabled[3]);
    // A slot without a file starts empty with its defaults.
    EXPECT_TRUE(fresh.resultLists.lists[4].rows.empty());
    EXPECT_EQ(fresh.resultLists.lists[4].params, (std::array<int32_t, 5>{1, 20, 0, 0, 0}));
    EXPECT_FALSE(fresh.resultLists.slotEnabled[4]);
}

TEST_F(ListsTest, StoreRunResultsParsesRowsOfTheRunLists) {
    const std::vector<RunResultRow> rows{
        {"600004白云机场..20010105..SET 1", 1},
        {"000002万科Ａ..19991231", 3},
        {"999999GONE..20000101", 3},  // not listed any more: index 0, as the lookup gives
    };
    ASSERT_TRUE(StoreRunResults(ws, kScreeningSlot, rows, "02-01-2001"));
    const ResultList& list = ws.resultLists.lists[kScreeningSlot];
    EXPECT_EQ(list.rows,
              (std::vector<std::string>{"600004白云机场", "000002万科Ａ", "600000浦发银行"}));
    EXPECT_EQ(list.securityIndex[0], 2);
    EXPECT_EQ(list.securityIndex[1], 5);
    // The unlisted code took index 0, so its row shows entry 0's text.
    EXPECT_EQ(list.securityIndex[2], 0);
    EXPECT_EQ(list.securityIndex[3], -1);
    EXPECT_EQ(list.tag[0], 20010105);
    EXPECT_EQ(list.tag[1], 19991231);
    EXPECT_EQ(list.dateText, "02-01-2001");
    EXPECT_EQ(list.dirty, 0);
    // The screening slot's title puts a space before the date, unlike slot 3's.
    EXPECT_EQ(ws.resultLists.titles[kScreeningSlot], "T111 (02-01-2001)");
    EXPECT_TRUE(ws.resultLists.slotEnabled[kScreeningSlot]);

    // A run that lists nothing leaves only the terminator, the title and "NNNN", and the slot
    // can no longer be chosen. Other slots never take rows.
    ASSERT_TRUE(StoreRunResults(ws, kScreeningSlot, {}, "02-02-2001"));
    ASSERT_TRUE(StoreRunResults(ws, 5, rows, "02-02-2001"));
    EXPECT_TRUE(ws.resultLists.lists[5].rows.empty());
    const auto bytes = ReadWholeFile(ListFilePath(ws.paths, kScreeningSlot));
    ASSERT_TRUE(bytes);
    const auto stored = DecodeListFile(*bytes);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->rows.empty());
    // An empty list is stored as just the -1 terminator at the start of the file.
    EXPECT_EQ(bytes->substr(0, 4), std::string("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(ReadTextLines(ListTextFilePath(ws.paths, kScreeningSlot)),
              (std::vector<std::string>{"T111 (02-02-2001)", "NNNN"}));
    EXPECT_FALSE(ws.resultLists.slotEnabled[kScreeningSlot]);
}

TEST_F(ListsTest, InitialisationSelectsAllSecuritiesOnDayData) {
    ws.selection.periodOption = 2;
    ws.selection.adjustChecked = true;
    InitialiseResultLists(ws);
    // With period option 2 and adjust checked, all seven flags are set and every entry is listed.
    // The status texts join messages 12 and 15, then 16, and the side list shows slot 0.
    EXPECT_EQ(ws.selection.flags, std::vector<char>(7, '1'));
    EXPECT_EQ(ws.selection.listTexts, ws.securities.entries);
    EXPECT_EQ(ws.selection.periodStatusText[0], "M12M15");
    EXPECT_EQ(ws.selection.periodStatusText[1], "M16");
    EXPECT_EQ(ws.sideList.rows, ws.securities.entries);
    EXPECT_EQ(ws.sideList.shownSlot, 0);
}

}  // namespace
}  // namespace wex
