// Templates on the main window's series: storing the marked bars, showing a template, the
// automatic marks and the current chart's pattern.
#include "chart/templates.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/candle_fixture.h"
#include "chart/header.h"
#include "chart/navigation.h"
#include "chart/redraw.h"
#include "core/app_paths.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "data/day_file.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// n daily closes: a rise, a fall and a rise again, so the window extremes are known:
// bar 1..30 rising to 13.0 at bar 30, falling to 9.0 at bar 70, rising after.
std::string DayFile(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) {
        DayRecord r;
        r.date = AddDays(20200101, i);
        r.close = i <= 30   ? 10000 + 100 * i
                  : i <= 70 ? 13000 - 100 * (i - 30)
                            : 9000 + 50 * (i - 70);
        r.open = r.high = r.low = r.close;
        r.amount = 90000;
        r.volume = 1000 + i;
        EncodeDayRecord(r, out);
    }
    return out;
}

class TemplatesTest : public test::CandleChartTest {
  protected:
    TemplatesTest() {
        ws.paths = MakeAppPaths(dir.path());
        EnsureWorkingDirectories(ws.paths);
        Market& m = ws.markets[0];
        m.enabled = 1;
        m.codeLength = 6;
        m.dayDir = dir.path() + "day\\";
        m.firstIndex = 0;
        m.lastIndex = 0;
        ws.securities.entries = {"600000浦发银行"};
        ws.securities.position = 0;
        dir.Write("day/600000.DAY", DayFile(100));
        ws.startDateText = "01-01-2019";
        ws.endDateText = "12-31-2021";
        ws.view.maxBars = 2000;
        for (int k = 21; k <= 31; ++k) ws.texts.messageTexts[k] = "M" + std::to_string(k);
        ws.texts.messageTexts[2] = "Warning";
        ws.view.redrawFlag = true;
        ReloadAndRedraw(cx);
    }
    void Marks(std::array<int32_t, 4> bars) {
        ws.view.markBars = bars;
        ws.view.markCount = static_cast<int32_t>(
            std::count_if(bars.begin(), bars.end(), [](int32_t b) { return b != 0; }));
    }
    test::TempDir dir;
};

TEST_F(TemplatesTest, StoredTemplateIsShownWithItsMarks) {
    ASSERT_EQ(ws.view.lastBar, 100);
    Marks({60, 20, 0, 50});  // three marks in any slot order: after-end = end
    ASSERT_TRUE(SaveTemplate(ws, 4, TemplateSaveMode::Ask));
    EXPECT_EQ(ws.view.markBars, (std::array<int32_t, 4>{0, 20, 50, 60}));  // sorted back
    EXPECT_TRUE(ui.questions.empty());                                     // nothing to overwrite
    ASSERT_TRUE(ReadTemplateInfo(ws, 4));
    EXPECT_EQ(ws.templateInfo.trendStart, 20);
    EXPECT_EQ(ws.templateInfo.shortStart, 50);
    EXPECT_EQ(ws.templateInfo.end, 60);
    EXPECT_EQ(ws.templateInfo.afterEnd, 60);
    EXPECT_EQ(ws.templateInfo.fromDate, ws.bars.date[20]);
    EXPECT_EQ(TrimRight(ws.templateInfo.name), "600000浦发银行");
    EXPECT_EQ(TemplateListEntry(ws, 4), "M22 4 600000浦发银行M25(M28" +
                                            std::to_string(ws.bars.date[20]) + "M29" +
                                            std::to_string(ws.bars.date[60]) + ")");
    EXPECT_EQ(TemplateCheckCaption(ws, 4), "M22 4 600000浦发银行M25");
    bool exists = true;
    EXPECT_EQ(TemplateListEntry(ws, 5, &exists), "M22 5 M21");
    EXPECT_FALSE(exists);

    // The main window shows it: its own 41 bars, the marks moved onto them, the label as title.
    const float close20 = ws.bars.close[20];
    ws.view.selectedScore = 4;
    ws.view.adjustMode = true;
    ReloadAndRedraw(cx);
    EXPECT_EQ(ws.view.selectedScore, 4);
    EXPECT_EQ(ws.view.lastBar, 41);
    EXPECT_EQ(ws.bars.close[1], close20);
    EXPECT_EQ(ws.view.markBars, (std::array<int32_t, 4>{1, 31, 41, 41}));
    EXPECT_FALSE(ws.view.adjustMode);
    EXPECT_EQ(ws.currentTemplate.endBar, 41);
    EXPECT_NE(cx.state.overlay.caption.find("M22 4"), std::string::npos);

    // Overwriting asks; Cancel keeps the stored template.
    ui.answer = false;
    Marks({1, 5, 10, 0});
    EXPECT_FALSE(SaveTemplate(ws, 4, TemplateSaveMode::Ask));
    ASSERT_EQ(ui.questions.size(), 1U);
    EXPECT_EQ(ui.questions[0], "M22 4M23");
    ASSERT_TRUE(ReadTemplateInfo(ws, 4));
    EXPECT_EQ(ws.templateInfo.trendStart, 20);
}

TEST_F(TemplatesTest, MissingOrDamagedTemplateShowsTheSecurity) {
    ws.view.selectedScore = 7;
    ws.view.redrawFlag = true;
    ReloadAndRedraw(cx);
    EXPECT_EQ(ws.view.selectedScore, -1);
    EXPECT_EQ(ws.view.lastBar, 100);
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "M22 7M30");

    Marks({10, 20, 30, 40});
    ASSERT_TRUE(SaveTemplate(ws, 7, TemplateSaveMode::Overwrite));
    // A ".dat" cut short: the record names bars that are not there.
    const std::string dat = *ReadWholeFile(ws.paths.templetDir + "Temp7.dat");
    dir.Write("templet/Temp7.dat", dat.substr(0, 40 * 20));
    ws.view.selectedScore = 7;
    ReloadAndRedraw(cx);
    EXPECT_EQ(ws.view.selectedScore, -1);
    EXPECT_EQ(ws.view.lastBar, 100);
    ASSERT_EQ(ui.messages.size(), 2U);
    EXPECT_EQ(ui.messages[1].text, "M22 7M31");
}

TEST_F(TemplatesTest, DefaultMarks) {
    // 100 bars, windows of 40: the short window 61..99 has its lowest close at 70 (9.0) and its
    // highest at 99 (10.45); the earlier of the two starts the short part.
    DefaultMarks(ws, 40, 40, 8);
    EXPECT_EQ(ws.view.markCount, 3);
    EXPECT_EQ(ws.view.markBars[2], 100);
    EXPECT_EQ(ws.view.markBars[1], 70);
    EXPECT_EQ(ws.view.markBars[0], 30);  // trend window 21..60: top at 30, bottom at 60
    // Without an earlier window the trend starts with the short part.
    Marks({0, 0, 0, 0});
    DefaultMarks(ws, 40, 0, 8);
    EXPECT_EQ(ws.view.markBars[0], ws.view.markBars[1]);
    // Two user marks stay.
    Marks({33, 44, 0, 0});
    DefaultMarks(ws, 40, 40, 8);
    EXPECT_EQ(ws.view.markBars, (std::array<int32_t, 4>{33, 44, 0, 0}));
    // Fewer than 80 bars: the short window starts at round(lastBar / 2) = 38 (75 / 2 = 37.5).
    ws.view.lastBar = 75;
    Marks({0, 0, 0, 0});
    DefaultMarks(ws, 40, 40, 8);
    EXPECT_EQ(ws.view.markBars[1], 38);  // closes fall from 38 to 70: 38 is the highest
    // Fewer than minBars bars clear the marks, user marks included.
    ws.view.lastBar = 7;
    Marks({2, 3, 0, 0});
    DefaultMarks(ws, 40, 40, 8);
    EXPECT_EQ(ws.view.markCount, 0);
    EXPECT_EQ(ws.view.markBars, (std::array<int32_t, 4>{}));
}

TEST_F(TemplatesTest, CurrentChartPattern) {
    struct Case {
        std::array<int32_t, 4> marks;
        bool usable;
    };
    const Case cases[] = {
        {{30, 60, 0, 0}, true},     // two marks: the last bar completes them
        {{30, 100, 0, 0}, false},   // one of two on the last bar
        {{10, 20, 30, 40}, false},  // four marks
        {{0, 0, 0, 0}, false},     {{10, 20, 30, 0}, true},
    };
    for (const Case& c : cases) {
        std::remove((ws.paths.templetDir + "Temp999.inf").c_str());
        Marks(c.marks);
        EXPECT_EQ(CaptureCurrentPattern(ws), c.usable);
        EXPECT_EQ(TemplateExists(ws, 999), c.usable);
        EXPECT_EQ(ws.view.markCount, c.usable ? 3 : 0);
    }
    // The pattern the conditions compare with, read back from template 999 ({10,20,30}).
    const ConditionPattern p = LoadConditionPattern(ws, PatternChoice::CurrentChart, -1);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.trendLength, 21);
    EXPECT_EQ(p.shortLength, 11);
    EXPECT_EQ(ws.view.markCount, 3);  // a pattern above 100 has no after-end mark
    EXPECT_FALSE(LoadConditionPattern(ws, PatternChoice::SavedWithSet, 0).ok);  // 201 missing
    EXPECT_FALSE(LoadConditionPattern(ws, PatternChoice::None, 0).ok);
    EXPECT_EQ(ws.view.markCount, 0);
}

// A row of the template-search list: the switch key shows its template and back, and the two
// lines of the matched window follow the view.
TEST_F(TemplatesTest, SwitchBetweenAMatchAndItsTemplate) {
    Marks({20, 50, 60, 70});
    ASSERT_TRUE(SaveTemplate(ws, 2, TemplateSaveMode::Overwrite));
    ws.view.chartType = ChartType::Candles;
    const int slot = ws.view.lastClassSlot;
    ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    list.securityIndex[0] = 0;
    list.key1[0] = 0.9F;
    list.key2[0] = 35.0F;  // the match ends at template bar 35
    list.key3[0] = 2.0F;
    list.tag[0] = ws.bars.date[100];
    ws.view.shownList = slot;
    ws.sideList = {{ws.securities.entries[0]}, 0, slot};
    ws.view.redrawFlag = true;
    ReloadAndRedraw(cx);
    DrawMarkLines(cx);
    const auto& lines = cx.state.overlay.line5;
    // On the security: the window of 35 bars ending at the row's date.
    ASSERT_TRUE(lines[5].visible && lines[6].visible);
    const int step = lines[5].x1 - lines[6].x1;

    EXPECT_EQ(HandleNavigationKey(cx, kCommandSwitch, kShiftNone), RedrawNeed::Full);
    EXPECT_EQ(ws.view.selectedScore, 2);
    EXPECT_EQ(ws.view.lastBar, 51);
    DrawMarkLines(cx);
    ASSERT_TRUE(lines[5].visible && lines[6].visible);
    EXPECT_EQ(lines[5].x1 - lines[6].x1, step);  // the same 35 bars, from the template's start

    EXPECT_EQ(HandleNavigationKey(cx, kCommandSwitch, kShiftNone), RedrawNeed::Full);
    EXPECT_EQ(ws.view.selectedScore, -1);
    EXPECT_EQ(ws.view.lastBar, 100);
}

}  // namespace
}  // namespace wex
