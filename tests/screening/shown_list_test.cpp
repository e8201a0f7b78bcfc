/*
 * Checks how a result list is put into the main window's side list and how the view comes back
 * after the selection dialog. ChooseShownList shows a slot, moves to the security of its first row
 * and reloads the chart on day data. SaveViewBeforeDialog remembers the selected row's text, and
 * RestoreViewAfterDialog finds that text again.
 */
#include "screening/shown_list.h"

#include <gtest/gtest.h>

#include "screening/lists_fixture.h"

namespace wex {
namespace {

using test::ListsTest;

TEST_F(ListsTest, ChoosingASlotShowsItAndLoadsItsFirstRow) {
    FillSlot(4, {6, 2});
    ws.view.dataPeriod = DataPeriod::Month;
    ws.view.selectedScore = 12;
    // Showing a slot jumps to the security of its first row, 6, and resets the period to Day and
    // the score to -1 before a single chart reload.
    ASSERT_TRUE(ChooseShownList(ws, 4, chart));
    EXPECT_EQ(ws.view.shownList, 4);
    EXPECT_EQ(ws.sideList.rows, ws.resultLists.lists[4].rows);
    EXPECT_EQ(ws.sideList.selectedRow, 0);
    EXPECT_EQ(ws.securities.position, 6);
    EXPECT_EQ(ws.view.dataPeriod, DataPeriod::Day);
    EXPECT_EQ(ws.view.selectedScore, -1);
    EXPECT_EQ(chart.reloads, 1);
    EXPECT_TRUE(chart.lastRedrawFlag);

    // An empty slot: a warning, and nothing changes.
    EXPECT_FALSE(ChooseShownList(ws, 5, chart));
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "M42");
    EXPECT_EQ(ui.messages[0].title, "M2");
    EXPECT_EQ(ws.view.shownList, 4);
    EXPECT_EQ(ws.sideList.shownSlot, 4);
    EXPECT_EQ(chart.reloads, 1);
}

TEST_F(ListsTest, RestoreViewAfterDialogReturnsToTheRememberedSecurity) {
    FillSlot(3, {5, 1});
    ws.securities.position = 2;
    ws.view.shownList = 0;
    ShowListInMainWindow(ws);
    EXPECT_EQ(ws.sideList.selectedRow, 2);
    SaveViewBeforeDialog(ws);
    EXPECT_EQ(ws.savedView.selectedText, "600004白云机场");

    // The dialog's run walks other securities on week data and shows a result list.
    ws.view.shownList = 3;
    ShowListInMainWindow(ws);
    ws.securities.position = 6;
    ws.view.dataPeriod = DataPeriod::Week;
    ws.view.redrawFlag = false;
    ws.view.selectedScore = 4;

    // The restore goes back to list 0 and finds the saved text again, so row 2 and position 2
    // return even though the position was moved to 6.
    RestoreViewAfterDialog(ws, chart);
    EXPECT_EQ(ws.view.shownList, 0);
    EXPECT_EQ(ws.sideList.rows, ws.securities.entries);
    EXPECT_EQ(ws.sideList.selectedRow, 2);
    EXPECT_EQ(ws.securities.position, 2);
    EXPECT_EQ(ws.view.dataPeriod, DataPeriod::Day);
    EXPECT_EQ(ws.view.selectedScore, -1);
    EXPECT_EQ(chart.reloads, 1);
    EXPECT_TRUE(chart.lastRedrawFlag);

    // The remembered security is gone (the list was rebuilt shorter): the first one instead.
    ws.securities.position = 6;
    SaveViewBeforeDialog(ws);
    SetSecurities({"600000浦发银行"}, {"000001平安银行"});
    // The saved text is not in the new two-entry list, so the restore falls back to row 0.
    RestoreViewAfterDialog(ws, chart);
    EXPECT_EQ(ws.sideList.rows, ws.securities.entries);
    EXPECT_EQ(ws.sideList.selectedRow, 0);
    EXPECT_EQ(ws.securities.position, 0);
}

}  // namespace
}  // namespace wex
