/*
 * Checks how the favourites slot finds, adds and removes the security at the current position,
 * using the fixture's seven entries, where position 5 is 000002万科Ａ. Each toggle updates the slot's
 * rows and security indexes, copies the rows into the side list and saves at once. The dirty flag
 * then returns to 0, and a fresh workspace reloads the same rows. A full list of 100 rows refuses
 * the add with a warning.
 */
#include "screening/favourites.h"

#include <gtest/gtest.h>

#include "core/text_file.h"
#include "screening/lists_fixture.h"
#include "screening/result_list_file.h"
#include "screening/result_lists.h"
#include "screening/shown_list.h"

namespace wex {
namespace {

using test::ListsTest;

TEST_F(ListsTest, FavouriteMatchesWhenTheEntryContainsARow) {
    // Rows written by hand or by an older list may hold only the code.
    ws.resultLists.lists[kFavouritesSlot].rows = {"", "600004", "000001平安银行"};
    struct Case {
        int32_t position;
        int row;
    };
    // A row matches when the current entry contains it. Position 2 (600004白云机场) finds the
    // code-only row 1, position 4 finds row 2, and position 0 does not match the empty row 0.
    for (const Case c : {Case{0, -1}, Case{2, 1}, Case{4, 2}, Case{5, -1}}) {
        ws.securities.position = c.position;
        EXPECT_EQ(FindFavourite(ws), c.row) << "position " << c.position;
    }
}

TEST_F(ListsTest, ToggleFavouriteAddsRemovesAndSaves) {
    ws.resultLists.titles[kFavouritesSlot] = "自选品种";
    ws.view.shownList = kFavouritesSlot;
    ws.resultLists.lists[kFavouritesSlot].rows = {"600000"};
    ws.resultLists.lists[kFavouritesSlot].securityIndex[0] = 0;
    ShowListInMainWindow(ws);

    ws.securities.position = 5;
    EXPECT_EQ(ToggleFavourite(ws), FavouriteChange::Added);
    EXPECT_TRUE(IsFavourite(ws));
    const ResultList& list = ws.resultLists.lists[kFavouritesSlot];
    EXPECT_EQ(list.rows, (std::vector<std::string>{"600000", "000002万科Ａ"}));
    EXPECT_EQ(list.securityIndex[1], 5);
    EXPECT_EQ(ws.sideList.rows, list.rows);
    EXPECT_EQ(list.dirty, 0);
    // The text file starts with the rebuilt title T11, not the title set above, and ends with
    // NNNN.
    EXPECT_EQ(ReadTextLines(ListTextFilePath(ws.paths, kFavouritesSlot)),
              (std::vector<std::string>{"T11", "600000", "000002万科Ａ", "NNNN"}));

    ws.securities.position = 0;
    // With the side list on row 1, removing row 0 moves the later row and its index up and pulls
    // the selection back to 0.
    ws.sideList.selectedRow = 1;
    EXPECT_EQ(ToggleFavourite(ws), FavouriteChange::Removed);
    EXPECT_FALSE(IsFavourite(ws));
    EXPECT_EQ(list.rows, (std::vector<std::string>{"000002万科Ａ"}));
    EXPECT_EQ(list.securityIndex[0], 5);
    EXPECT_EQ(list.securityIndex[1], -1);
    EXPECT_EQ(ws.sideList.rows, list.rows);
    EXPECT_EQ(ws.sideList.selectedRow, 0);

    // The removal is on disk too.
    Workspace fresh;
    fresh.paths = ws.paths;
    fresh.markets = ws.markets;
    fresh.securities = ws.securities;
    LoadAllResultLists(fresh);
    EXPECT_EQ(fresh.resultLists.lists[kFavouritesSlot].rows, list.rows);
}

TEST_F(ListsTest, FullFavouritesWarnAndStayUnchanged) {
    ResultList& list = ws.resultLists.lists[kFavouritesSlot];
    list.rows.assign(kListRowCount, "9");
    ws.securities.position = 1;
    EXPECT_EQ(ToggleFavourite(ws), FavouriteChange::Full);
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "M38");
    EXPECT_EQ(ui.messages[0].title, "M2");
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(list.rows.size(), 100U);

    // One fewer leaves room for the 100th.
    list.rows.pop_back();
    EXPECT_EQ(ToggleFavourite(ws), FavouriteChange::Added);
    EXPECT_EQ(list.rows.size(), 100U);
    EXPECT_EQ(list.securityIndex[99], 1);
}

}  // namespace
}  // namespace wex
