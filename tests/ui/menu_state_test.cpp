/*
 * Checks how MenuState records enabled and checked flags per menu key, both as first built and
 * after SyncMainWindowState derives them from a Workspace's view. It also checks that the static
 * menu tables join an entry's caption pieces and have the expected sizes. Each test builds its own
 * Workspace and MenuState, so no state passes between tests.
 */
#include "ui/menu_state.h"

#include <gtest/gtest.h>

#include "ui/main_menu.h"

namespace wex {
namespace {

TEST(MenuStateTest, InitialStates) {
    const MenuState menu;
    EXPECT_TRUE(menu.Checked("tvolume"));
    EXPECT_TRUE(menu.Checked("allscreen"));
    EXPECT_FALSE(menu.Checked("graph1"));
    EXPECT_FALSE(menu.Enabled("ps001(5)"));
    EXPECT_TRUE(menu.Enabled("ps001(3)"));
    EXPECT_FALSE(menu.Enabled("tzhb0(14)"));
    EXPECT_FALSE(menu.Enabled("tzhb0(16)"));
    EXPECT_TRUE(menu.Enabled("tzhb0(15)"));
}

TEST(MenuStateTest, ScrollItemsFollowTheVisibleRange) {
    Workspace ws;
    MenuState menu;
    ws.view.firstBar = 1;
    ws.view.lastBar = 500;
    ws.view.firstVisible = 1;  // at the first bar
    ws.view.lastVisible = 120;
    ws.view.zoomLevel = 20;
    // With firstVisible equal to firstBar, the items that move backward are expected disabled and
    // the forward ones enabled; each loop streams the key so a failure names it.
    SyncMainWindowState(ws, menu, 1, {});
    for (const char* key : {"tmoveb", "kmoveb", "bhome", "tbig"})
        EXPECT_FALSE(menu.Enabled(key)) << key;
    for (const char* key : {"tmoven", "kmoven", "bend", "tsmall"})
        EXPECT_TRUE(menu.Enabled(key)) << key;
    EXPECT_TRUE(menu.Checked("graph1"));
    EXPECT_TRUE(menu.Checked("tjiajunline"));

    // Only the chart type changes before the second sync, yet the check moves from graph1 to
    // graph2 and tsmall turns off, so every sync recomputes the flags rather than adding to them.
    ws.view.chartType = ChartType::Xo;
    SyncMainWindowState(ws, menu, 1, {});
    EXPECT_FALSE(menu.Enabled("tsmall"));
    EXPECT_TRUE(menu.Checked("graph2"));
    EXPECT_FALSE(menu.Checked("graph1"));
}

TEST(MenuStateTest, DataItemsAndPanels) {
    Workspace ws;
    MenuState menu;
    ws.view.chartType = ChartType::QuickForecast;
    ws.view.dataPeriod = DataPeriod::Week;
    // Of the four panel slots, the ids 4 and 18 are expected to check tzhb(3) and tzhb0(17), while
    // the zero slots leave tzhb(0) unchecked.
    const int panels[4] = {0, 4, 18, 0};
    MenuSyncInputs in;
    in.panelIds = panels;
    SyncMainWindowState(ws, menu, 1, in);
    EXPECT_TRUE(menu.Enabled("toption3"));
    EXPECT_FALSE(menu.Enabled("toption4"));
    EXPECT_FALSE(menu.Enabled("tjyc1"));
    EXPECT_TRUE(menu.Checked("toption4"));
    EXPECT_TRUE(menu.Checked("tzhb(3)"));
    EXPECT_TRUE(menu.Checked("tzhb0(17)"));
    EXPECT_FALSE(menu.Checked("tzhb(0)"));

    ws.view.chartType = ChartType::Candles;
    ws.view.selectedScore = 5;
    SyncMainWindowState(ws, menu, 1, in);
    EXPECT_FALSE(menu.Enabled("toption3"));
    EXPECT_FALSE(menu.Enabled("jbzl"));
    EXPECT_TRUE(menu.Enabled("tqiehuan"));
}

TEST(MainMenuTest, CaptionsJoinTheirEntries) {
    TextTables texts;
    // Entries 47, 211 and 140 are the RSI entry's caption pieces; MenuCaption joins them in that
    // order with no separator, so the trailing blank in the first piece gives the only space.
    texts.captionTexts[47] = "相对强弱 ";
    texts.captionTexts[211] = "RSI";
    texts.captionTexts[140] = "..";
    // MainMenus is indexed from zero while each TopMenu carries its own index, so element 5 has
    // index 6.
    const auto& other = MainMenus()[5];
    ASSERT_EQ(other.index, 6);
    const MenuEntry& rsi = other.entries[1];
    EXPECT_EQ(rsi.Key(), "tzhb(0)");
    EXPECT_EQ(MenuCaption(texts, rsi), "相对强弱 RSI..");
    EXPECT_EQ(ToolBarItems().size(), 21U);
    EXPECT_EQ(MainMenus().size(), 9U);
}

}  // namespace
}  // namespace wex
