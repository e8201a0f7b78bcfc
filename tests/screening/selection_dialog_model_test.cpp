/*
 * Checks how the security selection for a screening run is filled and edited. FillSelectionDialog
 * builds the per-security flags and the listed indexes and texts from all securities, from chosen
 * candidate slots or from the general buffer. SelectionDialogModel's buttons edit that list and
 * enable themselves from what is selected. The period controls accept a choice only in the modes
 * that allow it. Each test reads the shared workspace after every call, so its steps run in order
 * and each one builds on the state the previous one left.
 */
#include "screening/selection_dialog_model.h"

#include <gtest/gtest.h>

#include "screening/lists_fixture.h"
#include "screening/result_lists.h"

namespace wex {
namespace {

using test::ListsTest;

// Joins the flag characters into one string with one character per security, so a whole selection
// can be compared in one expectation.
std::string Flags(const Workspace& ws) {
    return std::string(ws.selection.flags.begin(), ws.selection.flags.end());
}

TEST_F(ListsTest, FillSelectionDialogModes) {
    // Both slots list their securities out of index order, which lets the expectations tell list
    // order apart from security order.
    FillSlot(3, {5, 1});
    FillSlot(18, {6, 0, 3});
    auto& candidates = ws.selection.candidates;

    FillSelectionDialog(ws, SelectionFill::All);
    EXPECT_EQ(Flags(ws), "1111111");
    EXPECT_EQ(ws.selection.listTexts, ws.securities.entries);

    candidates[3] = true;
    // Reselect keeps only the securities in the chosen slots. Slot 3 gives indexes 1 and 5, which
    // shows as flags 0100010.
    FillSelectionDialog(ws, SelectionFill::Reselect);
    EXPECT_EQ(Flags(ws), "0100010");
    EXPECT_EQ(ws.selection.listIndexes, (std::vector<int32_t>{1, 5}));  // SecurityList order
    EXPECT_EQ(ws.selection.listTexts, (std::vector<std::string>{"600001邯郸钢铁", "000002万科Ａ"}));

    candidates[3] = false;
    candidates[18] = true;
    // Add merges slot 18's 6, 0 and 3 into the existing 1 and 5 instead of replacing them, which
    // gives indexes 0, 1, 3, 5 and 6.
    FillSelectionDialog(ws, SelectionFill::Add);
    EXPECT_EQ(Flags(ws), "1101011");

    // The general-buffer fill replaces the earlier selection. The flags show 0, 3 and 6 while the
    // listed indexes keep the order 6, 0, 3.
    FillSelectionDialog(ws, SelectionFill::GeneralBuffer);
    EXPECT_EQ(Flags(ws), "1001001");
    EXPECT_EQ(ws.selection.listIndexes, (std::vector<int32_t>{6, 0, 3}));  // the buffer's order

    candidates[0] = true;  // all securities outweighs the groups
    FillSelectionDialog(ws, SelectionFill::Reselect);
    EXPECT_EQ(Flags(ws), "1111111");
    // IsSelectedForRun checks the flags by index. Index 6 is within the seven securities, while 7
    // and -1 fall outside and read as not selected.
    EXPECT_TRUE(IsSelectedForRun(ws.selection, 6));
    EXPECT_FALSE(IsSelectedForRun(ws.selection, 7));
    EXPECT_FALSE(IsSelectedForRun(ws.selection, -1));
}

// Each button follows the list it acts on: Reselect needs a chosen candidate slot and Delete needs
// a selected listed row.
TEST_F(ListsTest, SelectionDialogButtonsFollowTheirLists) {
    FillSlot(18, {6, 0, 3});
    FillSelectionDialog(ws, SelectionFill::All);
    SelectionDialogModel dialog(ws);
    dialog.Show();
    EXPECT_TRUE(dialog.visible());
    EXPECT_FALSE(dialog.reselectEnabled());
    EXPECT_FALSE(dialog.deleteEnabled());
    EXPECT_TRUE(dialog.confirmEnabled());

    dialog.Reselect();  // disabled: nothing changes
    EXPECT_EQ(Flags(ws), "1111111");

    dialog.SetListedSelected(1, true);
    dialog.SetListedSelected(4, true);
    EXPECT_TRUE(dialog.deleteEnabled());
    // Delete removes listed rows 1 and 4 from both the indexes and the texts and clears the row
    // selection, so Delete turns itself off again.
    dialog.Delete();
    EXPECT_EQ(Flags(ws), "1011011");
    EXPECT_EQ(ws.selection.listIndexes, (std::vector<int32_t>{0, 2, 3, 5, 6}));
    EXPECT_EQ(ws.selection.listTexts.size(), 5U);
    EXPECT_FALSE(dialog.deleteEnabled());
    EXPECT_FALSE(dialog.listedSelected(0));

    dialog.SetCandidateSelected(18, true);
    EXPECT_TRUE(dialog.reselectEnabled());
    dialog.SetListedSelected(0, true);
    // Reselect replaces the whole list with slot 18's securities, so the earlier deletion of 1 and
    // 4 no longer shows.
    dialog.Reselect();
    EXPECT_EQ(Flags(ws), "1001001");
    EXPECT_FALSE(dialog.deleteEnabled());  // the refilled list has nothing selected
    EXPECT_TRUE(dialog.reselectEnabled());
    dialog.SetCandidateSelected(18, false);
    EXPECT_FALSE(dialog.reselectEnabled());

    dialog.Close();
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(Flags(ws), "1001001");  // closing keeps the choice for the next run
}

// Each of modes 0 to 3 gates the period options and the adjust box separately. A call on a
// disabled control leaves its value at the cleared default.
TEST_F(ListsTest, PeriodControlsFollowThePeriodMode) {
    struct Case {
        int32_t periodMode;
        bool options;
        bool adjust;
    };
    for (const Case c :
         {Case{0, true, true}, Case{1, false, false}, Case{2, false, true}, Case{3, true, false}}) {
        // Clears the selection state so that one case's choices cannot carry over into the next
        // case.
        ws.selection = {};
        ws.selection.periodMode = c.periodMode;
        SelectionDialogModel dialog(ws);
        dialog.ChoosePeriod(1);
        dialog.SetAdjust(true);
        EXPECT_EQ(PeriodOptionsEnabled(c.periodMode), c.options);
        EXPECT_EQ(AdjustBoxEnabled(c.periodMode), c.adjust);
        // ChoosePeriod(1) takes effect only where the options are enabled; otherwise periodOption
        // stays 0. For example, mode 2 keeps 0 but does take the adjust tick.
        EXPECT_EQ(ws.selection.periodOption, c.options ? 1 : 0) << "mode " << c.periodMode;
        EXPECT_EQ(ws.selection.adjustChecked, c.adjust) << "mode " << c.periodMode;
    }
}

// Both status texts are rebuilt on each change. The first joins the period text with M15: M14 for
// option 2 and M13 for option 1. The second shows the adjust box: M17 when checked and M16 when
// unchecked.
TEST_F(ListsTest, PeriodChoiceAndStatusTexts) {
    ws.selection.periodMode = 0;
    SelectionDialogModel dialog(ws);
    dialog.ChoosePeriod(2);
    dialog.SetAdjust(true);
    EXPECT_EQ(ws.selection.periodStatusText[0], "M14M15");
    EXPECT_EQ(ws.selection.periodStatusText[1], "M17");
    // ReadPeriodChoice copies the dialog's choice into the main view: option 2 becomes Month here,
    // and option 1 becomes Week further down.
    ReadPeriodChoice(ws);
    EXPECT_EQ(ws.view.dataPeriod, DataPeriod::Month);
    EXPECT_TRUE(ws.view.adjustMode);

    // Unchecking does not take an adjusted main window back to actual prices.
    dialog.SetAdjust(false);
    dialog.ChoosePeriod(1);
    EXPECT_EQ(ws.selection.periodStatusText[0], "M13M15");
    EXPECT_EQ(ws.selection.periodStatusText[1], "M16");
    ReadPeriodChoice(ws);
    EXPECT_EQ(ws.view.dataPeriod, DataPeriod::Week);
    EXPECT_TRUE(ws.view.adjustMode);
}

}  // namespace
}  // namespace wex
