#include "screening/search_dialog_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart/templates.h"
#include "data/date_text.h"
#include "screening/result_lists.h"
#include "screening/template_dialogs_fixture.h"
#include "session/securities.h"
#include "support/chart_facts.h"

namespace wex {
namespace {

using test::TemplateDialogsTest;

// The browser's labels: "%" shows a percentage, "@" a whole number.
void BrowserTexts(Workspace& ws) {
    auto& d = ws.texts.dialogTexts;
    for (int e = 31; e <= 47; ++e) d[static_cast<size_t>(e)] = "  L" + std::to_string(e);
    d[31] = "  Close";
    d[32] = "%  Range";
    d[37] = "";  // an empty label: no column
    d[40] = "  Ratio";
    d[45] = "%  Sim";
    d[46] = "  To";
    d[47] = "@  Tpl";
    d[14] = "(empty)";
}

TEST_F(TemplateDialogsTest, SearchDialogOpeningSequence) {
    StoreTemplate(3, 0, {10, 30, 50, 60});
    LoadChart(2);
    ws.sideList.selectedRow = 2;
    ws.selection.periodOption = 1;
    ws.selection.adjustChecked = false;
    ws.templateDialogTab = 3;  // the cycle chart asks for the browser
    const int32_t today = TodayDate();

    SearchDialogModel model(ws);
    EXPECT_EQ(ws.savedView.securityIndex, 2);
    EXPECT_EQ(ws.selection.periodMode, 2);  // only the ex-rights box is open
    EXPECT_EQ(ws.selection.periodOption, 0);
    EXPECT_TRUE(ws.selection.adjustChecked);
    EXPECT_EQ(model.PeriodText(0), "M12M15");
    EXPECT_EQ(model.PeriodText(1), "M17");
    EXPECT_EQ(model.FromText(), FormatDateText(today, -168));
    EXPECT_EQ(model.ToText(), FormatDateText(today, 0));
    EXPECT_EQ(model.tab(), 3);
    EXPECT_EQ(model.ClassCaption(8), ws.resultLists.editedTitles[8]);
    EXPECT_FALSE(model.searchEnabled());
    EXPECT_FALSE(model.stopEnabled());
    EXPECT_EQ(model.status(), "M5");
    for (int k = kFirstClassBox; k <= kLastClassBox; ++k) {
        EXPECT_TRUE(model.ClassEnabled(k)) << k;
        EXPECT_FALSE(model.ClassTicked(k)) << k;
    }

    // Later openings keep the span the user left; a date that cannot be read becomes today.
    model.LeaveFromText("3-7-2021");
    model.LeaveToText("13-45-2021");
    EXPECT_EQ(model.FromText(), "03-07-2021");
    EXPECT_EQ(model.ToText(), FormatDateText(today, 0));
    SearchDialogModel again(ws);
    EXPECT_EQ(again.FromText(), "03-07-2021");
}

TEST_F(TemplateDialogsTest, TemplateBoxesAndTheSearchButton) {
    StoreTemplate(3, 0, {10, 30, 50, 60});
    SearchDialogModel model(ws);
    for (int n = 0; n < kTemplateBoxCount; ++n) {
        EXPECT_EQ(model.TemplateCaption(n), TemplateCheckCaption(ws, n)) << n;
        EXPECT_EQ(model.TemplateEnabled(n), n == 3) << n;  // a missing template is disabled
        EXPECT_FALSE(model.TemplateSearching(n)) << n;
    }
    EXPECT_EQ(model.TemplateCaption(4), "M22 4 M21");

    model.SetTemplateTicked(3, true);
    EXPECT_TRUE(model.searchEnabled());
    model.SetTemplateTicked(3, false);
    EXPECT_FALSE(model.searchEnabled());

    model.SetTemplateTicked(3, true);
    model.UpdateTemplateChecks(3);  // box 3 is being searched: dark red, the only one
    for (int n = 0; n < kTemplateBoxCount; ++n) EXPECT_EQ(model.TemplateSearching(n), n == 3);
    EXPECT_TRUE(model.TemplateTicked(3));
    model.UpdateTemplateChecks(-1);
    EXPECT_FALSE(model.TemplateSearching(3));
    EXPECT_TRUE(model.TemplateTicked(3));
    // A template stored meanwhile shows after the refresh.
    StoreTemplate(4, 1, {10, 30, 50, 60});
    model.UpdateTemplateChecks(999);  // the opening's refresh unticks all ten
    EXPECT_TRUE(model.TemplateEnabled(4));
    EXPECT_FALSE(model.TemplateTicked(3));
}

TEST_F(TemplateDialogsTest, SearchFillsAndSavesTheTemplateList) {
    StoreTemplate(3, 0, {10, 30, 50, 60});
    SearchDialogModel model(ws);
    model.SetTab(0);
    model.SetTemplateTicked(3, true);
    std::vector<int> red;
    model.SetChangeListener([&] {
        for (int n = 0; n < kTemplateBoxCount; ++n)
            if (model.TemplateSearching(n) && (red.empty() || red.back() != n)) red.push_back(n);
    });
    model.Search();

    EXPECT_EQ(model.tab(), kTemplateSearchTab);
    EXPECT_EQ(red, std::vector<int>{3});
    EXPECT_FALSE(model.TemplateSearching(3));  // black again afterwards
    EXPECT_FALSE(model.running());
    EXPECT_EQ(model.status(), "M5");
    const ResultList& list = ws.resultLists.lists[kTemplateSearchSlot];
    // The three rising stocks; not the falling one, nor market 3's entries (not stocks).
    ASSERT_EQ(list.rows.size(), 3U);
    for (size_t r = 0; r < 3; ++r) {
        EXPECT_LT(list.securityIndex[r], 3) << r;
        EXPECT_GT(list.key1[r], 0.4F) << r;
        EXPECT_GE(list.key2[r], 30.0F) << r;  // the template's bar where the match ends
        EXPECT_LE(list.key2[r], 50.0F) << r;
        EXPECT_EQ(list.key3[r], 3.0F) << r;
        EXPECT_EQ(list.tag[r], AddDays(20200102, test::kDayBars - 1)) << r;
    }
    EXPECT_EQ(list.fromText, model.FromText());
    EXPECT_EQ(list.toText, model.ToText());
    EXPECT_EQ(list.dateText, ws.endDateText);
    EXPECT_EQ(list.dirty, 0);  // saved
    EXPECT_TRUE(std::filesystem::exists(ws.paths.generalDir + "Genl17.dat"));
    EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(), "M6" + ws.securities.entries[3]),
              ui.statuses.end());
}

TEST_F(TemplateDialogsTest, SearchWithoutATickedTemplateLeavesTheListAlone) {
    StoreTemplate(3, 0, {10, 30, 50, 60});
    FillSlot(kTemplateSearchSlot, {4, 5});
    SearchDialogModel model(ws);
    model.Search();
    EXPECT_EQ(ws.resultLists.lists[kTemplateSearchSlot].rows.size(), 2U);
    EXPECT_EQ(ws.resultLists.lists[kTemplateSearchSlot].securityIndex[0], 4);
    EXPECT_TRUE(ui.statuses.empty() || ui.statuses.back() == "M5");
}

TEST_F(TemplateDialogsTest, StopAndCloseDuringARunKeepWhatWasFound) {
    StoreTemplate(3, 0, {10, 30, 50, 60});
    for (const bool byClose : {false, true}) {
        SearchDialogModel model(ws);
        model.SetTemplateTicked(3, true);
        bool refused = false;
        model.SetChangeListener([&] {
            if (!model.running() || model.progressDone() < 1) return;
            EXPECT_TRUE(model.stopEnabled());
            EXPECT_FALSE(model.controlsEnabled());
            if (byClose) {
                refused = refused || !model.RequestClose(chart);
            } else {
                model.Stop();
            }
        });
        model.Search();
        EXPECT_TRUE(model.stopping());
        EXPECT_EQ(refused, byClose);
        EXPECT_EQ(chart.reloads, 0);  // the window stayed
        // The run ended after the first stock, which is listed and saved.
        const ResultList& list = ws.resultLists.lists[kTemplateSearchSlot];
        ASSERT_EQ(list.rows.size(), 1U) << byClose;
        EXPECT_EQ(list.securityIndex[0], 0);
        EXPECT_EQ(list.dirty, 0);
        EXPECT_FALSE(model.stopEnabled());
        EXPECT_TRUE(model.controlsEnabled());
        EXPECT_TRUE(model.searchEnabled());
    }
}

TEST_F(TemplateDialogsTest, ClosingRestoresTheMainWindow) {
    LoadChart(2);
    ws.sideList.selectedRow = 2;
    SearchDialogModel model(ws);
    // The selection dialog, opened from here, leaves another security and period behind.
    ws.securities.position = 0;
    ws.view.dataPeriod = DataPeriod::Week;
    ws.view.selectedScore = 3;
    EXPECT_TRUE(model.RequestClose(chart));
    const int reloads = chart.reloads;
    EXPECT_GE(reloads, 1);
    EXPECT_TRUE(model.RequestClose(chart));  // once only
    EXPECT_EQ(chart.reloads, reloads);
    EXPECT_EQ(ws.securities.position, 2);
    EXPECT_EQ(ws.view.dataPeriod, DataPeriod::Day);
    EXPECT_EQ(ws.view.selectedScore, -1);
}

TEST_F(TemplateDialogsTest, FormatResultRowColumns) {
    BrowserTexts(ws);
    SearchDialogModel model(ws);
    const struct {
        int slot;
        int row;
        float k1, k2, k3;
        const char* text;  // number in 5, list text, then label + " " + value in 6 per column
    } cases[] = {
        // similarity as a percentage, the end bar as a number, the template as a whole number
        {17, 0, 0.8523F, 40.0F, 3.0F, "1    600000浦发银行  Sim 85.23%  To 40      Tpl 3     "},
        // a value is cut to 6 characters: 100.00% loses its sign
        {17, 9, 1.0F, 7.0F, 2.5F, "10   600000浦发银行  Sim 100.00  To 7       Tpl 2     "},
        // "@" rounds halves to even; zero is "0"
        {17, 99, 0.41F, 12.0F, 0.0F, "100  600000浦发银行  Sim 41.00%  To 12      Tpl 0     "},
        // only the price column; a price with the market's two decimals
        {3, 0, 5.0F, 0.0F, 12.5F, "1    600000浦发银行  Close 12.50 "},
        // a "%" label on key1
        {4, 0, 0.031F, 0.0F, 9.0F, "1    600000浦发银行  Range 3.10%   Close 9.00  "},
        // the general format: at most 7 digits, then cut to 6 characters
        {10, 0, 1.2345678F, 2.0F, 9.0F, "1    600000浦发银行  Ratio 1.2345  Close 9.00  "},
        // column 2's label is empty: no column
        {8, 0, 0.5F, 0.25F, 9.0F, "1    600000浦发银行  L36 0.5     Close 9.00  "},
    };
    for (const auto& c : cases) {
        ResultList& list = ws.resultLists.lists[static_cast<size_t>(c.slot)];
        list.rows.assign(static_cast<size_t>(c.row + 1), ws.securities.entries[0]);
        list.key1[static_cast<size_t>(c.row)] = c.k1;
        list.key2[static_cast<size_t>(c.row)] = c.k2;
        list.key3[static_cast<size_t>(c.row)] = c.k3;
        EXPECT_EQ(model.FormatResultRow(c.slot, c.row), c.text) << c.slot << "/" << c.row;
    }
}

TEST_F(TemplateDialogsTest, ResultBrowserPagesOfEight) {
    BrowserTexts(ws);
    FillSlot(kTemplateSearchSlot, {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2});  // 17 rows
    SearchDialogModel model(ws);
    model.SetTab(2);
    EXPECT_FALSE(model.pageButtonsVisible());
    model.SetTab(kResultTab);
    EXPECT_TRUE(model.pageButtonsVisible());
    EXPECT_EQ(model.ListTitles().size(), 15U);  // slots 3..17
    EXPECT_EQ(model.ListTitles()[14], ws.resultLists.titles[17]);

    const struct {
        const char* step;
        int start;
        bool previous, next;
        int rowsShown;
    } pages[] = {{"open", 0, false, true, 8},    {"next", 8, true, true, 8},
                 {"next", 16, true, false, 1},   {"next", 16, true, false, 1},  // disabled: stays
                 {"previous", 8, true, true, 8}, {"previous", 0, false, true, 8},
                 {"previous", 0, false, true, 8}};
    for (const auto& p : pages) {
        const std::string step = p.step;
        if (step == "open") model.ChooseResultList(kTemplateSearchSlot - kFirstBrowsedSlot);
        if (step == "next") model.NextPage();
        if (step == "previous") model.PreviousPage();
        EXPECT_EQ(model.pageStart(), p.start) << step;
        EXPECT_EQ(model.previousEnabled(), p.previous) << step << p.start;
        EXPECT_EQ(model.nextEnabled(), p.next) << step << p.start;
        const auto& rows = model.PageRows();
        for (int i = 0; i < kResultPageRows; ++i) {
            const std::string want =
                i < p.rowsShown ? model.FormatResultRow(kTemplateSearchSlot, p.start + i) : "";
            EXPECT_EQ(rows[static_cast<size_t>(i)], want) << step << p.start << " row " << i;
        }
    }

    // Exactly eight rows: one page, no next.
    FillSlot(4, {0, 1, 2, 3, 4, 5, 6, 0});
    model.ChooseResultList(1);
    EXPECT_FALSE(model.nextEnabled());
    EXPECT_EQ(model.browsedRow(), 1);

    // An empty slot says so and disables both buttons.
    model.ChooseResultList(2);
    EXPECT_EQ(model.PageRows()[0], "(empty)");
    EXPECT_EQ(model.PageRows()[1], "");
    EXPECT_FALSE(model.previousEnabled());
    EXPECT_FALSE(model.nextEnabled());
}

}  // namespace
}  // namespace wex

namespace wex {
namespace {

TEST_F(TemplateDialogsTest, ClassificationParametersInTheFrame) {
    SearchDialogModel model(ws);
    model.SetClassTicked(10, true);
    EXPECT_TRUE(model.searchEnabled());
    model.SetClassTicked(10, false);
    EXPECT_FALSE(model.searchEnabled());

    ws.resultLists.lists[12].editedParams = {4, 120, 20, 40, 60};
    model.EditClassParameters(12);
    EXPECT_EQ(model.editedClass(), 12);
    EXPECT_FALSE(model.tabsEnabled());
    EXPECT_EQ(model.parameterText(), " 120 20 40 60");
    // A token without digits keeps its parameter.
    model.ConfirmClassParameters("90 x 50");
    EXPECT_EQ(ws.resultLists.lists[12].editedParams, (std::array<int32_t, 5>{4, 90, 20, 50, 60}));
    EXPECT_EQ(model.editedClass(), -1);
    EXPECT_TRUE(model.tabsEnabled());
    EXPECT_EQ(model.ClassCaption(12), ws.resultLists.editedTitles[12]);

    // Slot 14: 0, a negative number or nothing for the first parameter gives -1.
    ws.resultLists.lists[14].editedParams = {3, 1, 5, 30, 0};
    for (const char* text : {"0 5 30", "-3 5 30", ""}) {
        model.EditClassParameters(14);
        model.ConfirmClassParameters(text);
        EXPECT_EQ(ws.resultLists.lists[14].editedParams[1], -1) << text;
    }
    model.EditClassParameters(14);
    model.ConfirmClassParameters("2 6 25");
    EXPECT_EQ(ws.resultLists.lists[14].editedParams, (std::array<int32_t, 5>{3, 2, 6, 25, 0}));
    // Cancelled: nothing changes.
    model.EditClassParameters(14);
    model.CancelClassParameters();
    EXPECT_EQ(ws.resultLists.lists[14].editedParams[1], 2);
}

}  // namespace
}  // namespace wex

namespace wex {
namespace {

// The main window's reload: the current security from the date boxes, its marks gone.
class ReloadingChart : public ChartHost {
  public:
    void ReloadAndRedraw(Workspace& ws) override {
        ++reloads;
        if (!ws.view.redrawFlag) return;
        const int32_t today = TodayDate();
        ws.view.startDate = ParseDateText(ws.startDateText, today);
        ws.view.endDate = ParseDateText(ws.endDateText, today);
        std::string status;
        LoadBarSeries(ws, -1, FindMarketOfSelection(ws), status);
        ws.view.redrawFlag = false;
    }
    int reloads = 0;
};

TEST_F(TemplateDialogsTest, SearchRunsClassificationsThenTemplates) {
    StoreTemplate(3, 0, {10, 30, 50, 60});
    ApplyListParamDefaults(ws.resultLists);
    for (ResultList& list : ws.resultLists.lists) list.editedParams = list.params;
    SearchDialogModel model(ws);
    model.SetClassTicked(6, true);
    model.SetTemplateTicked(3, true);
    model.Search();
    EXPECT_FALSE(model.running());
    EXPECT_EQ(model.tab(), kTemplateSearchTab);
    // Both lists are filled, finished with the dialog's span and saved.
    for (const int slot : {6, kTemplateSearchSlot}) {
        const ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
        EXPECT_FALSE(list.rows.empty()) << slot;
        EXPECT_EQ(list.fromText, model.FromText()) << slot;
        EXPECT_EQ(list.dirty, 0) << slot;
    }
    // Every stock, the falling one too, has a run of rising closes of 0 or more bars.
    EXPECT_EQ(ws.resultLists.lists[6].rows.size(), 4U);
    EXPECT_EQ(ws.resultLists.lists[kTemplateSearchSlot].rows.size(), 3U);
    EXPECT_TRUE(std::filesystem::exists(ws.paths.generalDir + "Genl06.dat"));
}

TEST_F(TemplateDialogsTest, StoppedClassificationSkipsTheTemplates) {
    StoreTemplate(3, 0, {10, 30, 50, 60});
    ApplyListParamDefaults(ws.resultLists);
    for (ResultList& list : ws.resultLists.lists) list.editedParams = list.params;
    FillSlot(kTemplateSearchSlot, {4, 5});
    SearchDialogModel model(ws);
    model.SetClassTicked(6, true);
    model.SetTemplateTicked(3, true);
    std::vector<int> tabs;
    model.SetChangeListener([&] {
        if (!model.running()) return;
        tabs.push_back(model.tab());
        if (model.progressDone() >= 2) model.Stop();
    });
    model.Search();
    EXPECT_TRUE(model.stopping());
    EXPECT_EQ(std::count(tabs.begin(), tabs.end(), kTemplateSearchTab), 0);
    // The classification keeps what it found before the stop, listed and saved.
    const ResultList& rising = ws.resultLists.lists[6];
    ASSERT_EQ(rising.rows.size(), 2U);
    EXPECT_EQ(rising.dirty, 0);
    // The template list stays as the earlier search left it.
    const ResultList& templates = ws.resultLists.lists[kTemplateSearchSlot];
    EXPECT_EQ(templates.rows.size(), 2U);
    EXPECT_EQ(templates.securityIndex[0], 4);
}

TEST_F(TemplateDialogsTest, SearchLeavesTheChartAndItsMarksAlone) {
    StoreTemplate(3, 0, {10, 30, 50, 60});
    ApplyListParamDefaults(ws.resultLists);
    for (ResultList& list : ws.resultLists.lists) list.editedParams = list.params;
    // The user's chart: security 2 on day bars, not adjusted, two marks placed with F7.
    LoadChart(2);
    ws.sideList.selectedRow = 2;
    ViewState& v = ws.view;
    v.dataPeriod = DataPeriod::Day;
    v.adjustMode = false;
    v.markBars = {40, 90, 0, 0};
    v.markCount = 2;
    const test::ChartFacts before(ws);
    const auto same = [&](const char* when) {
        before.ExpectKeptBy(ws, when);
    };

    ReloadingChart reloading;
    SearchDialogModel model(ws);
    ASSERT_TRUE(ws.selection.adjustChecked);  // the runs load adjusted data
    model.SetClassTicked(6, true);
    model.SetClassTicked(15, true);
    model.SetTemplateTicked(3, true);
    model.SetChangeListener([&] {
        if (model.running()) same("during the run");
    });
    model.Search();
    EXPECT_FALSE(ws.resultLists.lists[kTemplateSearchSlot].rows.empty());
    same("after the run");
    // Closing reloads the same bars: the marks come back with them.
    EXPECT_TRUE(model.RequestClose(reloading));
    EXPECT_GE(reloading.reloads, 1);
    same("after closing");
}

}  // namespace
}  // namespace wex
