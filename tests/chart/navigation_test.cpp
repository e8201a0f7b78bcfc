/*
 * Tests HandleNavigationKey on a chart of 500 loaded bars, checking both the view it leaves and
 * the RedrawNeed it returns: Nothing, Header or Full. The fixture redraws once so the newest bars
 * are shown, and Key empties the canvas call log before each key, so an empty log afterwards shows
 * the key drew nothing itself. ShowFrom places the visible range by setting lastVisible and
 * redrawing, which leaves firstVisible for the redraw to derive. At zoom level 6 there are 154
 * slots, so a range spans first..first+153.
 */
#include "chart/navigation.h"

#include <gtest/gtest.h>

#include "candle_fixture.h"
#include "chart/redraw.h"

namespace wex::test {
namespace {

// 500 bars at zoom level 6 (154 slots): bars 347..500 visible, cursor on 500.
class NavigationTest : public CandleChartTest {
  protected:
    // showNewestPending makes this first redraw put the right edge on the newest bar, giving
    // 347..500 with the cursor on 500.
    void SetUp() override {
        LoadBars(500);
        state.showNewestPending = true;
        RedrawChart(cx);
    }

    // shift defaults to kShiftNone, so plain arrow and Home/End keys need only the key.
    RedrawNeed Key(int key, int shift = kShiftNone) {
        canvas.calls.clear();
        return HandleNavigationKey(cx, key, shift);
    }

    // Puts the view at first..first+153.
    void ShowFrom(int first) {
        // The cursor is put on first, inside the new range, so the redraw does not move it; the
        // ASSERT stops the test if the redraw clamped the range.
        ws.view.lastVisible = first + 153;
        ws.view.cursorBar = first;
        RedrawChart(cx);
        ASSERT_EQ(ws.view.firstVisible, first);
    }

    // A reference into ws.view, so each check sees what the last key changed.
    const ViewState& v = ws.view;
};

TEST_F(NavigationTest, StartsAtTheNewestBars) {
    EXPECT_EQ(v.firstVisible, 347);
    EXPECT_EQ(v.lastVisible, 500);
    EXPECT_EQ(v.cursorBar, 500);
}

TEST_F(NavigationTest, ZoomKeepsTheRightEdgeAndStopsAtBothEnds) {
    // Going from level 6 to 7 keeps lastVisible and gives 116 slots, so firstVisible = 500 - 116 +
    // 1 = 385.
    EXPECT_EQ(Key(kKeyUp), RedrawNeed::Full);
    EXPECT_EQ(v.zoomLevel, 7);
    EXPECT_EQ(v.lastVisible, 500);
    EXPECT_EQ(v.firstVisible, 500 - 116 + 1);

    EXPECT_EQ(Key(kKeyDown), RedrawNeed::Full);
    EXPECT_EQ(Key(kKeyDown), RedrawNeed::Full);
    EXPECT_EQ(v.zoomLevel, 5);
    EXPECT_EQ(v.firstVisible, 500 - 185 + 1);  // 929 / 5 slots
    EXPECT_EQ(v.lastVisible, 500);

    // Level 20 is the top and level 1 the bottom; past either end the key returns Nothing and
    // draws nothing.
    ws.view.zoomLevel = 20;
    EXPECT_EQ(Key(kKeyUp), RedrawNeed::Nothing);
    EXPECT_EQ(v.zoomLevel, 20);
    EXPECT_TRUE(canvas.calls.empty());

    ws.view.zoomLevel = 1;
    EXPECT_EQ(Key(kKeyDown), RedrawNeed::Nothing);
    EXPECT_EQ(v.zoomLevel, 1);
    EXPECT_TRUE(canvas.calls.empty());
}

// Keeping the right edge at 154 with 185 slots would need firstVisible 154 - 185 + 1 = -30, so the
// range starts at bar 1 and the right edge moves to 185.
TEST_F(NavigationTest, ZoomingOutNearTheFirstBarMovesTheRightEdge) {
    ShowFrom(1);
    Key(kKeyDown);  // 185 slots from bar 1
    EXPECT_EQ(v.firstVisible, 1);
    EXPECT_EQ(v.lastVisible, 185);
}

TEST_F(NavigationTest, ScrollStepsInPercentOfTheVisibleBars) {
    ws.view.scrollStepPercent = 50;
    ShowFrom(100);  // 100..253
    // A Ctrl scroll moves by scrollStepPercent of the 154 visible bars: 50 % is 77, so 100..253
    // becomes 177..330.
    EXPECT_EQ(Key(kKeyRight, kShiftCtrl), RedrawNeed::Full);
    EXPECT_EQ(v.lastVisible, 253 + 77);  // half of 154
    EXPECT_EQ(v.firstVisible, 330 - 153);

    EXPECT_EQ(Key(kKeyLeft, kShiftCtrl), RedrawNeed::Full);
    EXPECT_EQ(v.firstVisible, 177 - 77);
    EXPECT_EQ(v.lastVisible, 100 + 153);

    // Here the Alt step is 10 bars (253 to 263), and Alt+Left brings the range back to 100..253.
    Key(kKeyRight, kShiftAlt);
    EXPECT_EQ(v.lastVisible, 263);
    Key(kKeyLeft, kShiftAlt);
    EXPECT_EQ(v.firstVisible, 100);
    EXPECT_EQ(v.lastVisible, 253);
}

TEST_F(NavigationTest, ScrollsStopAtTheFirstAndTheLastDisplayBar) {
    ws.view.scrollStepPercent = 60;
    ShowFrom(300);  // 300..453
    // 60 % of 154 is 92.4, taken as 92; 453 + 92 = 545 is cut to the last display bar, 500. Once
    // there, both scrolls return Nothing.
    Key(kKeyRight, kShiftCtrl);
    EXPECT_EQ(v.lastVisible, 500);  // 453 + 92 limited
    EXPECT_EQ(Key(kKeyRight, kShiftCtrl), RedrawNeed::Nothing);
    EXPECT_EQ(Key(kKeyRight, kShiftAlt), RedrawNeed::Nothing);

    // 40 - 92 would go below bar 1, so the range stops at 1..154.
    ShowFrom(40);
    Key(kKeyLeft, kShiftCtrl);
    EXPECT_EQ(v.firstVisible, 1);
    EXPECT_EQ(v.lastVisible, 154);
    EXPECT_EQ(Key(kKeyLeft, kShiftCtrl), RedrawNeed::Nothing);
    EXPECT_EQ(Key(kKeyLeft, kShiftAlt), RedrawNeed::Nothing);
}

// Moving the cursor inside the visible range only needs the header redrawn; Home and End go to the
// first and last visible bars and leave the range as it is.
TEST_F(NavigationTest, CursorStepsRedrawOnlyTheHeader) {
    EXPECT_EQ(Key(kKeyLeft), RedrawNeed::Header);
    EXPECT_EQ(v.cursorBar, 499);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(Key(kKeyRight), RedrawNeed::Header);
    EXPECT_EQ(v.cursorBar, 500);
    EXPECT_EQ(Key(kKeyHome), RedrawNeed::Header);
    EXPECT_EQ(v.cursorBar, 347);
    EXPECT_EQ(Key(kKeyEnd), RedrawNeed::Header);
    EXPECT_EQ(v.cursorBar, 500);
    EXPECT_EQ(v.firstVisible, 347);
}

// Left on the first visible bar shifts the range one bar and keeps the cursor on the new first
// bar; on bar 1 there is nowhere to go.
TEST_F(NavigationTest, LeftAtTheFirstVisibleBarScrollsOneBar) {
    Key(kKeyHome);
    EXPECT_EQ(Key(kKeyLeft), RedrawNeed::Full);
    EXPECT_EQ(v.firstVisible, 346);
    EXPECT_EQ(v.lastVisible, 499);
    EXPECT_EQ(v.cursorBar, 346);

    ShowFrom(1);
    EXPECT_EQ(Key(kKeyLeft), RedrawNeed::Nothing);
    EXPECT_EQ(v.firstVisible, 1);
}

// ShowFrom(200) gives 200..353; End puts the cursor on 353, and Right shifts the range to
// 201..354.
TEST_F(NavigationTest, RightAtTheLastVisibleBarScrollsOneBar) {
    ShowFrom(200);
    Key(kKeyEnd);
    EXPECT_EQ(Key(kKeyRight), RedrawNeed::Full);
    EXPECT_EQ(v.lastVisible, 354);
    EXPECT_EQ(v.firstVisible, 201);
    EXPECT_EQ(v.cursorBar, 354);

    // 347..500 already ends on the last display bar, so Right at its end returns Nothing.
    ShowFrom(347);
    Key(kKeyEnd);
    EXPECT_EQ(Key(kKeyRight), RedrawNeed::Nothing);
}

// Ctrl+Home and Ctrl+End jump to 1..154 and 347..500; repeating either key once there returns
// Nothing.
TEST_F(NavigationTest, CtrlHomeAndCtrlEndJumpToTheEnds) {
    EXPECT_EQ(Key(kKeyHome, kShiftCtrl), RedrawNeed::Full);
    EXPECT_EQ(v.firstVisible, 1);
    EXPECT_EQ(v.lastVisible, 154);
    EXPECT_EQ(Key(kKeyHome, kShiftCtrl), RedrawNeed::Nothing);
    EXPECT_EQ(Key(kKeyEnd, kShiftCtrl), RedrawNeed::Full);
    EXPECT_EQ(v.lastVisible, 500);
    EXPECT_EQ(v.firstVisible, 347);
    EXPECT_EQ(Key(kKeyEnd, kShiftCtrl), RedrawNeed::Nothing);
}

// The cursor bar goes into the first empty slot (0 marks a slot as empty): 500 into slot 0, then
// 499 into slot 1. Marking 500 again empties slot 0 and leaves markCount at 1.
TEST_F(NavigationTest, MarkingLinesToggleOnLoadedBarsOnly) {
    EXPECT_EQ(Key(kCommandMarkLine), RedrawNeed::Header);
    EXPECT_EQ(v.markBars[0], 500);
    EXPECT_EQ(v.markCount, 1);
    Key(kKeyLeft);
    Key(kCommandMarkLine);
    EXPECT_EQ(v.markBars[1], 499);
    EXPECT_EQ(v.markCount, 2);
    Key(kKeyRight);
    Key(kCommandMarkLine);  // the same bar again clears its slot
    EXPECT_EQ(v.markBars[0], 0);
    EXPECT_EQ(v.markCount, 1);

    // Four in use: a fifth bar is not marked.
    ws.view.markBars = {490, 491, 492, 493};
    // With all four slots in use, a further mark returns Nothing.
    ws.view.markCount = 4;
    EXPECT_EQ(Key(kCommandMarkLine), RedrawNeed::Nothing);

    // An empty slot after the last bar.
    ws.view.markBars = {0, 0, 0, 0};
    // The cursor sits on 510, past the 500 loaded bars, so no mark is made even though slots are
    // free.
    ws.view.lastDisplayBar = 520;
    ws.view.lastVisible = 520;
    ws.view.cursorBar = 510;
    EXPECT_EQ(Key(kCommandMarkLine), RedrawNeed::Nothing);
    EXPECT_EQ(v.markBars[0], 0);
}

// F2 cycles Price, PriceAndVolume, None and back to Price.
TEST_F(NavigationTest, F2CyclesTheMovingAverageMode) {
    ws.view.maMode = MaMode::Price;
    Key(kKeyF2);
    EXPECT_EQ(v.maMode, MaMode::PriceAndVolume);
    Key(kKeyF2);
    EXPECT_EQ(v.maMode, MaMode::None);
    Key(kKeyF2);
    EXPECT_EQ(v.maMode, MaMode::Price);
}

// For the Xo chart type each view key returns Nothing and the zoom level stays at 6.
TEST_F(NavigationTest, OtherChartTypesIgnoreTheViewKeys) {
    ws.view.chartType = ChartType::Xo;
    for (const int key : {kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd, kKeyF2})
        EXPECT_EQ(Key(key), RedrawNeed::Nothing) << key;
    EXPECT_EQ(v.zoomLevel, 6);
}

// The Page keys step securities.position and load the row they reach; PageUp on row 0 does nothing
// and shows no message.
TEST_F(NavigationTest, PageKeysMoveInTheSecurityListAndLoad) {
    ws.securities.entries = {"600000 A", "600001 B"};
    ws.securities.initials = {"A", "B"};
    ws.securities.position = 0;
    ws.startDateText = "01-01-2000";
    ws.endDateText = "12-31-2020";
    EXPECT_EQ(Key(kKeyPageUp), RedrawNeed::Nothing);  // already on the first row
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Key(kKeyPageDown), RedrawNeed::Full);
    EXPECT_EQ(ws.securities.position, 1);
    // No market holds it here: the load fails loudly and leaves no bars.
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "NO DATA FOUND");
    EXPECT_EQ(ui.messages[0].title, "Error");
    EXPECT_EQ(v.lastBar, 0);
    EXPECT_EQ(v.startDate, 20000101);
    EXPECT_EQ(v.endDate, 20201231);
    EXPECT_EQ(Key(kKeyPageDown), RedrawNeed::Nothing);  // the last row
}

// F8 goes from Month to Day and reloads, which leaves redrawFlag false. With selectedScore set to
// 4 the key returns Nothing and the period stays Day.
TEST_F(NavigationTest, F8CyclesTheDataPeriod) {
    ws.view.dataPeriod = DataPeriod::Month;
    EXPECT_EQ(Key(kKeyF8), RedrawNeed::Full);
    EXPECT_EQ(v.dataPeriod, DataPeriod::Day);
    EXPECT_FALSE(v.redrawFlag);  // reloaded
    ws.view.selectedScore = 4;   // a template's view keeps its period
    EXPECT_EQ(Key(kKeyF8), RedrawNeed::Nothing);
    EXPECT_EQ(v.dataPeriod, DataPeriod::Day);
}

TEST_F(NavigationTest, SwitchLeavesATemplateView) {
    // With the fixture's selectedScore the switch command returns Nothing; with a score of 7 it
    // redraws fully and sets selectedScore to -1.
    EXPECT_EQ(Key(kCommandSwitch), RedrawNeed::Nothing);
    ws.view.selectedScore = 7;
    EXPECT_EQ(Key(kCommandSwitch), RedrawNeed::Full);
    EXPECT_EQ(v.selectedScore, -1);
}

}  // namespace
}  // namespace wex::test
