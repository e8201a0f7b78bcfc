/*
 * Exercises the stock selection model, which runs saved condition sets over the securities.
 * Constructing the model records the current view, sets periodMode to 1, loads the stored results
 * and chooses set 1. ClickSet picks sets and loads the clicked set into the shared
 * ConditionEditorModel. Run tests the chosen sets one at a time, puts new finds before the stored
 * rows, caps the list at kListRowCount, and writes both the results file and the screening slot.
 * Stop and RequestClose end a run between two stocks, and the file format is also checked on its
 * own, including damaged input.
 */
#include "screening/stock_selection_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/binary_record.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "screening/condition_editor_model.h"
#include "screening/condition_fixture.h"
#include "screening/verification_stats.h"
#include "session/workspace_texts.h"
#include "support/chart_facts.h"
#include "support/events_ui.h"

namespace wex {
namespace {

using test::ConditionTest;
using test::EventsUi;

constexpr int kCloseRange = 54;           // close in [p59, p60] yuan
constexpr char kLastDate[] = "20200430";  // bar 120 of the fixture's day files

class StockSelectionTest : public ConditionTest {
  protected:
    StockSelectionTest() : conditions(ws) {
        // The condition model keeps section 212; the dialog then loads its own.
        EXPECT_TRUE(LoadTextSection(ws, kStockSelectionSection));
    }

    // Set `number` listing the stocks whose last close lies in [low, high] yuan.
    void StoreCloseRangeSet(int number, const std::string& name, int32_t low, int32_t high) {
        // Only condition 54 is switched on over the cleared design set. Params 59 and 60 hold its
        // bounds in whole yuan, so bounds of 0 and 25 take closes of 11.19 and 21.19.
        ConditionSet set = ClearedConditionSet(DesignConditionSet(), name);
        set.enabled[kCloseRange] = 1;
        set.params[59] = low;
        set.params[60] = high;
        ASSERT_TRUE(WriteConditionSetFile(ws.paths.builderDir, number, set));
    }

    // Sets 9 and 10 chosen instead of set 1.
    void ChooseSets9And10(StockSelectionModel& model) {
        // ClickSet rows are zero-based: row 0 is set 1, and rows 8 and 9 are sets 9 and 10.
        // Passing false unchooses a set.
        model.ClickSet(0, false);
        model.ClickSet(8, true);
        model.ClickSet(9, true);
    }

    // A result text is the security entry, the last bar's date and the set name joined by two
    // dots, such as an entry followed by ..20200430..低价.
    std::string Row(int index, const std::string& setName) const {
        return ws.securities.entries[static_cast<size_t>(index)] + ".." + kLastDate + ".." +
               setName;
    }

    static std::vector<std::string> Texts(const std::vector<RunResultRow>& rows) {
        std::vector<std::string> texts;
        for (const RunResultRow& row : rows) texts.push_back(row.text);
        return texts;
    }

    ConditionEditorModel conditions;
};

TEST_F(StockSelectionTest, OpeningLoadsSetOneAndTheStoredResults) {
    const std::vector<RunResultRow> stored = {{"600001邯郸钢铁..20200430..甲", 1},
                                              {"000002万科Ａ..20200430..乙", 3}};
    ASSERT_TRUE(WriteSelectionResults(ws, stored));
    ws.sideList.selectedRow = 2;
    ws.securities.position = 2;
    ws.selection.periodMode = 0;

    // The constructor reads the stored rows with their markets and chooses and loads set 1. It
    // leaves Stop disabled because nothing is running.
    StockSelectionModel model(ws, conditions);
    EXPECT_EQ(ws.savedView.securityIndex, 2);
    EXPECT_EQ(ws.selection.periodMode, 1);  // day data, no choice in gform1
    EXPECT_EQ(model.SetNames(), conditions.SetNames());
    ASSERT_EQ(model.SetNames().size(), size_t{kConditionSlotCount});
    EXPECT_TRUE(model.SetChosen(0));
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_EQ(conditions.selectedRow(), 0);
    EXPECT_TRUE(model.runEnabled());
    EXPECT_FALSE(model.stopEnabled());
    EXPECT_EQ(model.Caption(), ws.programTitle + "  T138");
    EXPECT_EQ(model.Text(select_text::kRun), "&R:开始运行");
    EXPECT_EQ(model.status(), "M5");
    ASSERT_EQ(model.rows().size(), 2U);
    EXPECT_EQ(model.rows()[1].text, stored[1].text);
    EXPECT_EQ(model.rows()[1].market, 3);

    // Nothing chosen: nothing to run.
    model.ClickSet(0, false);
    EXPECT_FALSE(model.runEnabled());
    model.ClickSet(5, true);
    EXPECT_TRUE(model.runEnabled());
    EXPECT_EQ(conditions.selectedRow(), 5);
}

TEST_F(StockSelectionTest, DescriptionFromTheInfoFileOrMadeFromTheSet) {
    // The same set is written as both 9 and 10, but only set 10 gets an info file, so set 9's
    // description must be built from the set itself.
    ConditionSet set = ClearedConditionSet(DesignConditionSet(), "有统计");
    set.params[0] = 7;
    // The ordinary bins of each histogram total 4 (3 plus 1, 4, and 4), which is the occurrence
    // count shown. The extra bin's 42 is reported separately as the per-year count.
    StatBin(set.stats.avgCloseHist, 2) = 3;
    StatBin(set.stats.avgCloseHist, -1) = 1;
    StatBin(set.stats.avgCloseHist, kStatExtraBin) = 42;
    StatBin(set.stats.maxHighHist, 5) = 4;
    StatBin(set.stats.minLowHist, -3) = 4;
    ASSERT_TRUE(WriteConditionSetFile(ws.paths.builderDir, 9, set));
    ASSERT_TRUE(WriteConditionSetFile(ws.paths.builderDir, 10, set));
    dir.WriteGbk("builder/Build10.inf", "第一行\n第二行\n");

    StockSelectionModel model(ws, conditions);
    model.ClickSet(8, true);
    const std::vector<std::string>& t = conditions.texts();
    // The built description is joined with carriage returns. It holds the period and adjust texts,
    // the holding time from params[0] and the count, then a heading and summary for each statistic
    // in the order max high, average close, min low, which is not the option order.
    const std::string expected =
        "M12M15\rM17\r预计持股时间7\r共 出 现:4次\r" + conditions.Text(cond_text::kStatOption + 1) +
        "\r" + StatisticsSummaryBody(t, set.stats, StatOption::MaxHigh) + "\r" +
        conditions.Text(cond_text::kStatOption) + "\r" +
        StatisticsSummaryBody(t, set.stats, StatOption::AvgClose) + "\r" +
        conditions.Text(cond_text::kStatOption + 2) + "\r" +
        StatisticsSummaryBody(t, set.stats, StatOption::MinLow);
    EXPECT_EQ(model.description(), expected);
    EXPECT_NE(model.description().find("每年出现:42次"), std::string::npos);
    EXPECT_NE(model.description().find("预计持股期最高价(涨幅超过设定值)统计\r上    涨:4次(100%)"),
              std::string::npos);

    // When an info file exists its lines are used as written, joined by CR LF with the final
    // newline dropped.
    model.ClickSet(9, true);
    EXPECT_EQ(model.description(), "第一行\r\n第二行");
}

TEST_F(StockSelectionTest, TwoSetsRunIntoOneListAndAreStored) {
    StoreCloseRangeSet(9, "低价", 0, 25);    // 600000 at 11.19, 600001 at 21.19
    StoreCloseRangeSet(10, "高价", 26, 40);  // 600004 at 31.19, 600005 at 27.62
    const std::vector<RunResultRow> old = {{"000001平安银行..20200101..旧", 3}};
    ASSERT_TRUE(WriteSelectionResults(ws, old));
    StockSelectionModel model(ws, conditions);
    ChooseSets9And10(model);
    // The listener counts every change notice and records the longest list seen while the run is
    // still going.
    int changes = 0;
    size_t shownWhileRunning = 0;
    model.SetChangeListener([&] {
        ++changes;
        if (model.running()) shownWhileRunning = std::max(shownWhileRunning, model.rows().size());
    });

    // Set 9's finds come first, then set 10's, then the stored row. Each find takes its security's
    // market, 1 here, while the old row keeps 3.
    model.Run();
    const std::vector<std::string> expected = {Row(0, "低价"), Row(1, "低价"), Row(2, "高价"),
                                               Row(3, "高价"), old[0].text};
    EXPECT_EQ(Texts(model.rows()), expected);
    EXPECT_EQ(model.rows()[0].market, 1);
    EXPECT_EQ(model.rows()[4].market, 3);
    EXPECT_GT(changes, 4);
    // The list grows during the run, without the earlier finds.
    EXPECT_GE(shownWhileRunning, 2U);
    EXPECT_LE(shownWhileRunning, 4U);
    EXPECT_FALSE(model.running());
    EXPECT_EQ(model.status(), "M5");
    EXPECT_EQ(ui.statuses.back(), "M5");
    EXPECT_EQ(conditions.selectedRow(), 9);  // the last set run stays loaded

    // The same rows go to the file and to the screening slot. The slot's securityIndex maps each
    // row back to its security, including entry 4 for the old row, and its date is the workspace
    // end date.
    EXPECT_EQ(Texts(ReadSelectionResults(ws)), expected);
    const ResultList& slot = ws.resultLists.lists[kScreeningSlot];
    ASSERT_EQ(slot.rows.size(), 5U);
    EXPECT_EQ(slot.securityIndex[2], 2);
    EXPECT_EQ(slot.securityIndex[4], 4);
    EXPECT_EQ(slot.dateText, ws.endDateText);

    // Running again puts the new finds before the earlier ones.
    model.ClickSet(9, false);
    model.Run();
    EXPECT_EQ(
        Texts(model.rows()),
        (std::vector<std::string>{Row(0, "低价"), Row(1, "低价"), Row(0, "低价"), Row(1, "低价"),
                                  Row(2, "高价"), Row(3, "高价"), old[0].text}));
}

TEST_F(StockSelectionTest, TenNewRowsKeepTheFirstNinetyOfAHundred) {
    std::vector<std::string> shanghai;
    for (int i = 0; i < 10; ++i) {
        const std::string code = "6000" + std::to_string(10 + i);
        shanghai.push_back(code + "股票" + std::to_string(i));
        dir.Write("day/" + code + ".DAY", test::RisingDayFile(test::kDayBars, 10000 + 1000 * i));
    }
    SetSecurities(shanghai, {"000001平安银行"});
    FillSelectionDialog(ws, SelectionFill::All);
    // Bounds of 0 and 1000 yuan let every searched stock match.
    StoreCloseRangeSet(9, "全部", 0, 1000);
    std::vector<RunResultRow> old;
    for (int i = 0; i < kListRowCount; ++i)
        old.push_back({"000001平安银行..2019" + std::to_string(1000 + i) + "..旧", 3});
    ASSERT_TRUE(WriteSelectionResults(ws, old));

    StockSelectionModel model(ws, conditions);
    model.ClickSet(0, false);
    model.ClickSet(8, true);
    // Ten finds plus 100 stored rows exceed kListRowCount. The list keeps the ten new rows and the
    // first 90 old ones, drops the last ten, and the file is cut to the same size.
    model.Run();
    ASSERT_EQ(model.rows().size(), size_t{kListRowCount});
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(model.rows()[static_cast<size_t>(i)].text, Row(i, "全部"));
    for (int i = 0; i < 90; ++i)
        EXPECT_EQ(model.rows()[static_cast<size_t>(10 + i)].text, old[static_cast<size_t>(i)].text);
    EXPECT_EQ(ReadSelectionResults(ws).size(), size_t{kListRowCount});
}

TEST_F(StockSelectionTest, StopAndCloseEndTheRunBetweenTwoStocks) {
    StoreCloseRangeSet(9, "全部", 0, 1000);
    StoreCloseRangeSet(10, "也是全部", 0, 1000);
    const std::vector<RunResultRow> old = {{"000001平安银行..20200101..旧", 3}};
    ASSERT_TRUE(WriteSelectionResults(ws, old));
    // The run calls back into ws.ui while it works. The onEvents handler below checks the controls
    // at each call and acts on the first one.
    EventsUi events;
    ws.ui = &events;
    StockSelectionModel model(ws, conditions);
    ChooseSets9And10(model);

    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {{"stop", [&] { model.Stop(); }},
                 {"close", [&] { EXPECT_FALSE(model.RequestClose(chart)); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        events.onEvents = [&] {
            EXPECT_TRUE(model.running());
            EXPECT_TRUE(model.stopEnabled());
            EXPECT_FALSE(model.runEnabled());
            EXPECT_FALSE(model.controlsEnabled());
            if (++calls == 1) c.act();
        };
        // This count includes rows kept from the previous case, because a stopped run still stores
        // what it found.
        const size_t before = model.rows().size();
        model.Run();
        EXPECT_TRUE(model.stopping());
        EXPECT_FALSE(model.running());
        // The second set never ran; the earlier finds follow what was found.
        EXPECT_EQ(conditions.selectedRow(), 8);
        ASSERT_GE(model.rows().size(), 1U);
        // Fewer rows were added than the four matches a full set 9 would give, so the stop cut set
        // 9 short.
        EXPECT_LT(model.rows().size(), 4 + before);
        EXPECT_EQ(model.rows().back().text, old[0].text);
        EXPECT_EQ(Texts(ReadSelectionResults(ws)), Texts(model.rows()));
        EXPECT_FALSE(model.closed());
    }
    // Once the model is idle, RequestClose closes at once and restores the main view, which is the
    // one chart reload.
    EXPECT_TRUE(model.RequestClose(chart));
    EXPECT_TRUE(model.closed());
    EXPECT_EQ(chart.reloads, 1);
}

TEST_F(StockSelectionTest, RunningLeavesTheChartAsItWas) {
    // Set 9 saved for weeks with the ex-rights box, set 10 for days; loading either reads the
    // current chart's pattern.
    StoreCloseRangeSet(9, "周", 0, 1000);
    StoreCloseRangeSet(10, "日", 0, 1000);
    for (const int number : {9, 10}) {
        auto set = ReadConditionSetFile(ws.paths.builderDir, number);
        ASSERT_TRUE(set.has_value());
        set->periodOption = number == 9 ? 1 : 0;
        set->adjustMode = number == 9 ? 1 : 0;
        ASSERT_TRUE(WriteConditionSetFile(ws.paths.builderDir, number, *set));
    }
    LoadChart(2);
    ws.view.markBars = {30, 60, 0, 0};
    ws.view.markCount = 2;
    StockSelectionModel model(ws, conditions);
    ASSERT_TRUE(ws.currentPatternUsable);
    ChooseSets9And10(model);
    ASSERT_EQ(conditions.patternChoice(), PatternChoice::CurrentChart);
    ViewState& v = ws.view;
    v.markBars = {30, 60, 0, 0};  // the user's marks again, after the capture completed them
    v.markCount = 2;
    // The snapshot is taken after the user's marks are put back, so the comparison below sees any
    // change the run leaves.
    const test::ChartFacts before(ws);

    model.Run();
    // The last week ends on 30 April 2020 as the last day does.
    ASSERT_EQ(model.rows().size(), 8U);
    EXPECT_EQ(model.rows()[0].text, Row(0, "周"));
    // Each set finds the same four stocks, so set 10's first find is at row 4.
    EXPECT_EQ(model.rows()[4].text, Row(0, "日"));
    before.ExpectKeptBy(ws);
}

TEST_F(StockSelectionTest, ClearEmptiesTheListTheFileAndTheScreeningSlot) {
    StoreCloseRangeSet(9, "全部", 0, 1000);
    StockSelectionModel model(ws, conditions);
    model.ClickSet(0, false);
    model.ClickSet(8, true);
    model.Run();
    ASSERT_FALSE(ws.resultLists.lists[kScreeningSlot].rows.empty());
    // ClearResults empties the rows, rewrites the file as a zero count of four zero bytes, and
    // resets the screening slot with -1 as its first security index.
    model.ClearResults();
    EXPECT_TRUE(model.rows().empty());
    const auto bytes = ReadWholeFile(SelectionResultsPath(ws));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, std::string(4, '\0'));
    EXPECT_TRUE(ws.resultLists.lists[kScreeningSlot].rows.empty());
    EXPECT_EQ(ws.resultLists.lists[kScreeningSlot].securityIndex[0], -1);
}

TEST(SelectionResultsFile, CountsCharactersAndReadsBackGbkTexts) {
    const std::vector<RunResultRow> rows = {{"600000浦发银行..20200430..低价", 1},
                                            {"000002万科Ａ..20200430..x", 3}};
    const std::string bytes = EncodeSelectionResults(rows);
    // The layout is a 32-bit little-endian row count, then for each row the text length in
    // characters, the GBK bytes, and the market as another 32-bit value.
    EXPECT_EQ(ReadLe32(bytes.data()), 2);
    // 6 digits, 4 double-byte characters, "..", 8 digits, "..", 2 double-byte characters.
    EXPECT_EQ(ReadLe32(bytes.data() + 4), 24);
    const std::string gbk = Utf8ToGbk(rows[0].text);
    // The 30 GBK bytes against 24 characters come from the six double-byte characters, each of
    // which adds one byte.
    EXPECT_EQ(gbk.size(), 30U);
    EXPECT_EQ(bytes.substr(8, gbk.size()), gbk);
    EXPECT_EQ(ReadLe32(bytes.data() + 8 + gbk.size()), 1);
    const auto back = DecodeSelectionResults(bytes);
    ASSERT_EQ(back.size(), 2U);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].text, rows[i].text);
        EXPECT_EQ(back[i].market, rows[i].market);
    }
}

TEST(SelectionResultsFile, DamagedFilesGiveTheRowsReadSoFar) {
    const std::vector<RunResultRow> rows = {
        {"600000浦发银行..20200430..低价", 1}, {"600001..20200430..b", 1}, {"000001平安", 3}};
    const std::string whole = EncodeSelectionResults(rows);
    // Where each row ends.
    std::vector<size_t> ends;
    for (size_t n = 1; n <= rows.size(); ++n) {
        const std::vector<RunResultRow> first(rows.begin(), rows.begin() + static_cast<long>(n));
        ends.push_back(EncodeSelectionResults(first).size());
    }
    // Every prefix from 0 bytes to the full size must decode to exactly the rows lying wholly
    // inside it. For example, a cut one byte short of ends[0] gives no rows.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        size_t whole_rows = 0;
        while (whole_rows < ends.size() && ends[whole_rows] <= cut) ++whole_rows;
        const auto read = DecodeSelectionResults(std::string_view(whole).substr(0, cut));
        ASSERT_EQ(read.size(), whole_rows) << cut;
        for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].text, rows[i].text) << cut;
    }

    const auto withCount = [&](int32_t count) {
        std::string bytes = whole;
        const std::string field = [&] {
            std::string f;
            AppendLe32(f, count);
            return f;
        }();
        bytes.replace(0, 4, field);
        return DecodeSelectionResults(bytes);
    };
    EXPECT_EQ(withCount(INT32_MAX).size(), 3U);  // a huge count: the rows that are there
    // A count smaller than the rows present stops after that many rows, and a negative count gives
    // none.
    EXPECT_EQ(withCount(2).size(), 2U);
    EXPECT_TRUE(withCount(-1).empty());
    // A text length beyond the file ends the rows there.
    std::string badLength = whole;
    const size_t second = ends[0];
    const std::string huge = [] {
        std::string f;
        AppendLe32(f, 0x40000000);
        return f;
    }();
    // The second row's length field at ends[0] now claims far more text than remains, so only the
    // first row comes back.
    badLength.replace(second, 4, huge);
    EXPECT_EQ(DecodeSelectionResults(badLength).size(), 1U);
    EXPECT_TRUE(DecodeSelectionResults("").empty());
}

TEST_F(StockSelectionTest, FileWrittenWholeAndMissingFileReadsEmpty) {
    EXPECT_TRUE(ReadSelectionResults(ws).empty());
    const std::vector<RunResultRow> rows = {{"600000浦发银行..20200430..低价", 1}};
    ASSERT_TRUE(WriteSelectionResults(ws, rows));
    // The file holds exactly the encoded bytes, and the pattern HMend.dat* finds one entry, so the
    // write leaves no second file behind.
    EXPECT_EQ(ReadWholeFile(SelectionResultsPath(ws)), EncodeSelectionResults(rows));
    // Only the file itself is left in the directory.
    EXPECT_EQ(ListDirectory(ws.paths.generalDir, "HMend.dat*").size(), 1U);
}

}  // namespace
}  // namespace wex
