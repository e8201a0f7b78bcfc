/*
 * Tests SectorDialogModel, the state behind the sector-screening dialog. The model lists sector
 * names, loads and saves sector definitions, offers keywords read from mass.ini, clamps typed
 * bounds to each spinner's range and runs a search that fills a result list. The fixture writes
 * six fundamentals texts whose total shares rise by 1000 per stock and whose business scope
 * alternates between 银行 and 地产. The chosen sector s (0-based) is stored as mass/MassNN.dat
 * numbered s + 1, and its matches go to ws.resultLists.lists[19 + s].
 */
#include "analysis/sector_dialog_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analysis/sector_run.h"
#include "analysis_fixture.h"
#include "core/file_util.h"
#include "screening/result_lists.h"
#include "support/chart_facts.h"

namespace wex {
namespace {

class SectorDialogTest : public test::AnalysisTest {
  protected:
    // Stock i gets 1000(i+1) 万股 and 银行 for even i, 地产 for odd i. mass.ini gives a description
    // line, ten labels, a heading and then the keywords, one of them written with a blank inside.
    SectorDialogTest() {
        SetSecurities(6);
        for (int i = 0; i < 6; ++i)
            WriteF10(i, "x总股本：" + std::to_string(1000 * (i + 1)) + "万股\n经营范围：" +
                            (i % 2 == 0 ? "银行" : "地产") + "\n");
        dir.WriteGbk("mass.ini",
                     "说明\n经营范围\n总股本\n流通A股\n每股资本公积金\n每股收益\n"
                     "每股净资产\n净资产收益率\n股东权益比率\n第一大股东持股比例\n自定义\n"
                     "关键词\n银 行\n地产\nNNNN\n");
    }
};

TEST_F(SectorDialogTest, OpensOnSectorOneWithDefaults) {
    SectorDialogModel m(ws);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(m.sectorNames().size(), 16U);
    EXPECT_EQ(m.sectorNames()[0], "T13601");
    EXPECT_EQ(m.name(), "T13601");
    EXPECT_EQ(m.labels(1), "总股本");
    EXPECT_EQ(m.keywordChoices().back(), "NNNN");
    // Start stays disabled until a criterion is ticked; RunRecordsTheSlotAndTheDefinition sees it
    // enabled after SetChecked.
    EXPECT_FALSE(m.startEnabled());
    // Default bounds: all 0, the largest shareholder's pair 2.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.bound(i), i >= 14 ? 2 : 0) << i;
    EXPECT_EQ(ws.selection.periodMode, 1);
}

TEST_F(SectorDialogTest, KeywordsAndBounds) {
    SectorDialogModel m(ws);
    m.ChooseKeyword(0);
    m.ChooseKeyword(1);
    // Chosen keywords are joined with slashes in choice order, and the blank that mass.ini put
    // inside 银 行 is gone.
    EXPECT_EQ(m.keywords(), "银行/地产");
    m.ChooseKeyword(2);
    EXPECT_EQ(m.keywords(), "银行/地产/NNNN") << "the end mark is offered and taken too";
    // Each UndoKeyword drops the most recently chosen keyword.
    m.UndoKeyword();
    m.UndoKeyword();
    EXPECT_EQ(m.keywords(), "银行");
    m.UndoKeyword();
    EXPECT_EQ(m.keywords(), "");

    struct Case {
        int i;
        const char* text;
        int expected;
    };
    // The clamping range depends on the bound's index: share counts 0..2000000, per-share figures
    // from -20000, ratios up to 100, and the holding pair from 2. Text that is not a number gives
    // 0.
    const Case cases[] = {
        {0, " 12 5", 125},          // blanks removed
        {0, "123456789", 1234567},  // first 7 characters
        {0, "2.5", 2},              // halves to even
        {0, "3.5", 4},
        {0, "-5", 0},           // limited to 0..2000000
        {4, "-99999", -20000},  // per-share bounds go down to -20000
        {12, "250", 100},       // ratio up to 100
        {14, "1", 2},           // holding 2..100
        {1, "abc", 0},
    };
    for (const Case& c : cases) {
        m.EnterBoundText(c.i, c.text);
        EXPECT_EQ(m.bound(c.i), c.expected) << c.text;
    }
}

TEST_F(SectorDialogTest, ConfirmSavesAndSectorsSwitch) {
    SectorDialogModel m(ws);
    m.ChooseSector(2);
    m.SetName("银 行 股");
    m.SetChecked(0, true);
    m.ChooseKeyword(0);
    m.SetBound(15, 50);
    m.SetSearchText("自由");
    // Confirm saves sector 2 as Mass03.dat, strips blanks from the name, and updates both the name
    // list and the caption of result list 21.
    m.Confirm();
    EXPECT_TRUE(FileExists(dir.path() + "mass/Mass03.dat"));
    EXPECT_EQ(m.name(), "银行股");
    EXPECT_EQ(m.sectorNames()[2], "银行股");
    EXPECT_EQ(ws.resultLists.titles[21].rfind("银行股", 0), 0U) << "the bankuai item's caption";
    // Switching sectors reloads the saved definition; the search string stays with the dialog and
    // survives the switch.
    m.ChooseSector(0);
    EXPECT_FALSE(m.checked(0));
    EXPECT_EQ(m.searchText(), "自由") << "the search string is kept";
    m.ChooseSector(2);
    EXPECT_TRUE(m.checked(0));
    EXPECT_EQ(m.keywords(), "银行");
    EXPECT_EQ(m.bound(15), 50);
    // Unconfirmed edits are lost.
    m.SetChecked(1, true);
    // Choosing the same sector again reloads it from its file, so the unconfirmed tick is dropped.
    m.ChooseSector(2);
    EXPECT_FALSE(m.checked(1));
}

TEST_F(SectorDialogTest, RunRecordsTheSlotAndTheDefinition) {
    SectorDialogModel m(ws);
    m.ChooseSector(1);
    m.SetChecked(0, true);
    m.ChooseKeyword(0);
    m.SetChecked(1, true);
    m.SetBound(0, 2000);
    m.SetBound(1, 5000);
    EXPECT_TRUE(m.startEnabled());
    int changes = 0;
    m.SetChangeListener([&] { ++changes; });
    // Run saves the definition, fills lists[20], writes it to Genl20.dat and leaves it not dirty,
    // and the listener hears each change along the way.
    m.Run(2);
    EXPECT_GT(changes, 0);
    // Banks (even stocks) with 2000..5000 万股: stocks 2 and 4, indexes 3 and 5.
    const ResultList& list = ws.resultLists.lists[20];
    EXPECT_EQ(list.rows,
              (std::vector<std::string>{ws.securities.entries[3], ws.securities.entries[5]}));
    EXPECT_EQ(m.matches(), list.rows);
    EXPECT_EQ(list.dirty, 0) << "saved";
    EXPECT_TRUE(FileExists(dir.path() + "mass/Mass02.dat")) << "the search saves the sector";
    EXPECT_TRUE(FileExists(dir.path() + "general/Genl20.dat"));
    EXPECT_EQ(m.status(), "M5");
    // Loading the sector again shows the stored matches.
    m.ChooseSector(0);
    EXPECT_TRUE(m.matches().empty());
    m.ChooseSector(1);
    EXPECT_EQ(m.matches().size(), 2U);
}

TEST_F(SectorDialogTest, StatusDuringRunAndCloseStopsIt) {
    SectorDialogModel m(ws);
    m.SetChecked(1, true);
    m.SetBound(1, 2000000);
    bool refused = false;
    std::vector<std::string> statuses;
    // The listener fires during the search. Once two matches exist it asks to close, which is
    // refused but stops the search, so list 19 keeps only those two.
    m.SetChangeListener([&] {
        if (!m.running()) return;
        statuses.push_back(m.status());
        if (!refused && m.matches().size() == 2) refused = !m.RequestClose(chart);
    });
    m.Run(1);
    EXPECT_TRUE(refused) << "closing during a search is refused";
    EXPECT_EQ(ws.resultLists.lists[19].rows.size(), 2U) << "and stops it";
    ASSERT_FALSE(statuses.empty());
    EXPECT_NE(std::find(statuses.begin(), statuses.end(),
                        "M6" + ws.securities.entries[2] + "\u3000\u3000\u3000M72M8"),
              statuses.end());
    // After the run, closing succeeds and reloads the chart exactly once.
    EXPECT_TRUE(m.RequestClose(chart));
    EXPECT_EQ(chart.reloads, 1);
}

TEST_F(SectorDialogTest, RunLeavesTheChartAlone) {
    ViewState& v = ws.view;
    v.dataPeriod = DataPeriod::Week;
    v.adjustMode = true;
    v.startDate = 20200101;
    v.endDate = 20201231;
    v.firstBar = 1;
    v.lastBar = 3;
    v.markBars = {1, 3, 0, 0};
    v.markCount = 2;
    for (int k = 1; k <= 3; ++k) ws.bars.close[k] = 10.0F + static_cast<float>(k);
    // before captures the chart state from ws, and ExpectKeptBy checks it again after a run in
    // which bounds 0..2000000 let all six stocks match.
    const test::ChartFacts before(ws);
    SectorDialogModel m(ws);
    m.SetChecked(1, true);
    m.SetBound(1, 2000000);
    m.Run(2);
    EXPECT_EQ(ws.resultLists.lists[19].rows.size(), 6U);
    before.ExpectKeptBy(ws);
}

TEST_F(SectorDialogTest, MissingOrDamagedFiles) {
    // A damaged sector file keeps what it holds; bounds come back within their spinners.
    SectorDefinition d;
    d.name = "半个";
    d.switches[1] = 7;
    d.bounds[0] = -5;
    d.bounds[12] = 1000;
    ASSERT_TRUE(WriteSectorDefinition(ws, 1, d));
    std::string bytes = *ReadWholeFile(dir.path() + "mass/Mass01.dat");
    // The 96 bytes kept cover the name, the switches and only the start of the bounds. The -5 that
    // survives is raised to its spinner's 0, and switch value 7 leaves box 1 unticked.
    dir.Write("mass/Mass01.dat", bytes.substr(0, 40 + 4 * 14));
    {
        SectorDialogModel m(ws);
        EXPECT_EQ(m.name(), "半个");
        EXPECT_FALSE(m.checked(1));
        EXPECT_EQ(m.bound(0), 0);
        EXPECT_EQ(m.bound(12), 0) << "beyond the cut";
    }
    // No mass.ini: the file message, and no label so nothing matches.
    std::remove((dir.path() + "mass.ini").c_str());
    SectorDialogModel m(ws);
    // The constructor reports the missing file exactly once through the UI, and no keywords are
    // offered.
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_NE(ui.messages[0].text.find("mass.ini"), std::string::npos);
    EXPECT_TRUE(m.keywordChoices().empty());
    m.SetChecked(1, true);
    m.SetBound(1, 2000000);
    m.Run(2);
    EXPECT_TRUE(ws.resultLists.lists[19].rows.empty());
}

}  // namespace
}  // namespace wex
