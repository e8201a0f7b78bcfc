#include "screening/template_manager_model.h"

#include <gtest/gtest.h>

#include "chart/templates.h"
#include "screening/template_dialogs_fixture.h"

namespace wex {
namespace {

using test::TemplateDialogsTest;
using List = TemplateManagerModel;

TEST_F(TemplateDialogsTest, ManagerListsBothTemplateRanges) {
    StoreTemplate(3, 0, {10, 30, 50, 60});
    StoreTemplate(205, 1, {20, 40, 60, 0});
    TemplateManagerModel model(ws);
    ASSERT_EQ(model.Entries(List::kUserList).size(), 10U);
    ASSERT_EQ(model.Entries(List::kSetList).size(), 40U);  // condition sets 1..40
    EXPECT_EQ(model.Entries(List::kUserList)[3], TemplateListEntry(ws, 3));
    EXPECT_EQ(model.Entries(List::kUserList)[2], "M22 2 M21");
    EXPECT_EQ(model.Entries(List::kSetList)[4], TemplateListEntry(ws, 205));
    EXPECT_EQ(model.Entries(List::kSetList)[39], "M22 240 M21");
    // The first row of each list is selected and its buttons follow it.
    EXPECT_EQ(model.SelectedRow(List::kUserList), 0);
    EXPECT_EQ(model.SelectedRow(List::kSetList), 0);
    EXPECT_EQ(List::TemplateNumber(List::kSetList, 4), 205);
}

TEST_F(TemplateDialogsTest, ManagerButtonsFollowTheClickedRow) {
    StoreTemplate(3, 0, {10, 30, 50, 60});
    StoreTemplate(205, 1, {20, 40, 60, 0});
    const struct {
        int list;
        int row;
        int markCount;
        bool store, remove, show;  // Command19, Command20, Command21 of that list
    } cases[] = {
        {List::kUserList, 3, 4, true, true, true},     // a template, four marks on the chart
        {List::kUserList, 3, 3, false, true, true},    // storing needs all four marks
        {List::kUserList, 2, 4, true, false, false},   // nothing to delete or show
        {List::kUserList, 2, 0, false, false, false},  //
        {List::kSetList, 4, 4, false, false, true},    // set patterns are only shown here
        {List::kSetList, 5, 4, false, false, false},   // "(not defined)"
    };
    for (const auto& c : cases) {
        ws.view.markCount = c.markCount;
        TemplateManagerModel model(ws);
        model.ClickRow(c.list, c.row);
        EXPECT_EQ(model.StoreEnabled(c.list), c.store) << c.list << "/" << c.row;
        EXPECT_EQ(model.DeleteEnabled(c.list), c.remove) << c.list << "/" << c.row;
        EXPECT_EQ(model.ShowEnabled(c.list), c.show) << c.list << "/" << c.row;
    }
}

TEST_F(TemplateDialogsTest, ManagerStoresTheMarkedBarsAskingBeforeOverwriting) {
    LoadChart(0);
    ws.view.markBars = {60, 10, 50, 30};  // placed in any order
    ws.view.markCount = 4;
    TemplateManagerModel model(ws);
    model.ClickRow(List::kUserList, 4);
    model.Store();
    EXPECT_TRUE(ui.questions.empty());  // nothing to overwrite
    EXPECT_EQ(model.Entries(List::kUserList)[4], TemplateListEntry(ws, 4));
    EXPECT_TRUE(model.DeleteEnabled(List::kUserList));  // the row click ran again
    ASSERT_TRUE(ReadTemplateInfo(ws, 4));
    EXPECT_EQ(ws.templateInfo.trendStart, 10);
    EXPECT_EQ(ws.templateInfo.afterEnd, 60);

    // Cancelled: the old template stays.
    ws.view.markBars = {5, 20, 40, 70};
    ui.answer = false;
    model.Store();
    ASSERT_EQ(ui.questions.size(), 1U);
    EXPECT_EQ(ui.questions[0], "M22 4M23");
    ASSERT_TRUE(ReadTemplateInfo(ws, 4));
    EXPECT_EQ(ws.templateInfo.trendStart, 10);

    ui.answer = true;
    model.Store();
    ASSERT_TRUE(ReadTemplateInfo(ws, 4));
    EXPECT_EQ(ws.templateInfo.trendStart, 5);
    EXPECT_EQ(ws.templateInfo.afterEnd, 70);
}

TEST_F(TemplateDialogsTest, ManagerDeletesAfterTheQuestion) {
    StoreTemplate(7, 0, {10, 30, 50, 60});
    ws.texts.dialogTexts[3] = "Delete ";
    TemplateManagerModel model(ws);
    model.ClickRow(List::kUserList, 7);
    ui.answer = false;
    model.Delete();
    ASSERT_EQ(ui.questions.size(), 1U);
    EXPECT_EQ(ui.questions[0], "Delete M22 7?");
    EXPECT_TRUE(TemplateExists(ws, 7));

    ui.answer = true;
    model.Delete();
    EXPECT_FALSE(TemplateExists(ws, 7));
    EXPECT_EQ(model.Entries(List::kUserList)[7], "M22 7 M21");
    EXPECT_FALSE(model.DeleteEnabled(List::kUserList));
    EXPECT_FALSE(model.ShowEnabled(List::kUserList));
    model.Delete();  // disabled now: no second question
    EXPECT_EQ(ui.questions.size(), 2U);
}

TEST_F(TemplateDialogsTest, ManagerShowsATemplateInTheMainWindowAndCloses) {
    StoreTemplate(3, 0, {10, 30, 50, 60});
    TemplateManagerModel model(ws);
    model.ClickRow(List::kUserList, 2);  // not defined: the button does nothing
    EXPECT_FALSE(model.Show(List::kUserList, chart));
    EXPECT_EQ(chart.reloads, 0);
    EXPECT_FALSE(model.closed());

    model.ClickRow(List::kUserList, 3);
    EXPECT_TRUE(model.Show(List::kUserList, chart));
    EXPECT_EQ(ws.view.selectedScore, 3);
    EXPECT_EQ(chart.reloads, 1);
    EXPECT_TRUE(model.closed());

    // A double click shows whatever row it hits; the condition-set list adds 201.
    TemplateManagerModel again(ws);
    EXPECT_TRUE(again.ShowRow(List::kSetList, 5, chart));
    EXPECT_EQ(ws.view.selectedScore, 206);
    EXPECT_EQ(chart.reloads, 2);
}

}  // namespace
}  // namespace wex
