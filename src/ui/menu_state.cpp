/*
 * Keeps the enabled and checked state of each main-menu item in a map keyed by item key. The
 * constructor registers every item and submenu with default state and sets a few starting marks.
 * SyncMainWindowState then rewrites states from the workspace view and the caller's inputs each
 * time it runs. Get returns the defaults for unknown keys without storing them, while Check and
 * Enable create an entry on first use.
 */
#include "ui/menu_state.h"

#include "ui/main_menu.h"

namespace wex {

// Only Item and SubMenu entries are registered; all other entry kinds get no state here.
MenuState::MenuState() {
    for (const TopMenu& top : MainMenus()) {
        for (const MenuEntry& e : top.entries) {
            if (e.kind == MenuEntryKind::Item || e.kind == MenuEntryKind::SubMenu)
                items_[e.Key()] = ItemState{};
        }
    }
    Check("tvolume", true);
    Check("allscreen", true);
    for (int i = 4; i <= 7; ++i) Enable(MenuKey("ps001", i), false);
    // Zwr and Zws draw no lines.
    Enable(MenuKey("tzhb0", 14), false);
    Enable(MenuKey("tzhb0", 16), false);
}

// Read-only lookup: a missing key reads as enabled and unchecked, and nothing is inserted.
ItemState MenuState::Get(const std::string& key) const {
    const auto it = items_.find(key);
    return it == items_.end() ? ItemState{} : it->second;
}

// Mode 0 only clears windowEnabled and leaves every item state as it was; any other mode enables
// the window and applies all the rules below.
void SyncMainWindowState(const Workspace& ws, MenuState& menu, int mode, const MenuSyncInputs& in) {
    if (mode == 0) {
        menu.windowEnabled = false;
        return;
    }
    menu.windowEnabled = true;
    const ViewState& v = ws.view;
    const bool family = IsBarChart(v.chartType);
    // These items first follow whether the chart is a bar chart; the limit checks below can then
    // disable some of them again.
    for (const char* key : {"tbig", "tsmall", "tmoveb", "tmoven", "kmoveb", "kmoven", "bhome",
                            "bend", "hfscreen", "hfscreen1", "dx400", "allscreen", "tjiajunline",
                            "tliangjunline", "tnoline", "tzhibiao", "tzhibiao1", "tzhibiao2"}) {
        menu.Enable(key, family);
    }
    // At the zoom and scroll limits the matching items turn off. For example, zoomLevel equal to
    // zoomLevels disables "tbig", and a first visible bar equal to the first bar disables the
    // three backward moves.
    if (family) {
        if (v.zoomLevel == v.zoomLevels) menu.Enable("tbig", false);
        if (v.zoomLevel == 1) menu.Enable("tsmall", false);
        if (v.firstVisible == v.firstBar) {
            for (const char* key : {"tmoveb", "kmoveb", "bhome"}) menu.Enable(key, false);
        }
        if (v.lastVisible == v.lastBar) {
            for (const char* key : {"tmoven", "kmoven", "bend"}) menu.Enable(key, false);
        }
    }
    menu.Enable("tjyc1", v.dataPeriod == DataPeriod::Day);

    const bool resultSelected = v.selectedScore >= 0;
    // All five period and adjustment options are off while a result is selected; on QuickForecast
    // only "toption3" can be enabled.
    for (const char* key : {"toption3", "toption4", "toption5", "toption1", "toption2"}) {
        menu.Enable(key, !resultSelected && (v.chartType != ChartType::QuickForecast ||
                                             std::string(key) == "toption3"));
    }
    // Needs a bar chart, a cursor between the first visible bar and the last bar, and no pending
    // redraw.
    menu.Enable("tmoban", family && v.cursorBar >= v.firstVisible && v.cursorBar <= v.lastBar &&
                              !v.redrawFlag);
    // These reads see the enabled states written by the loop above in this same call, so that loop
    // must come first.
    const ItemState half = menu.Get("hfscreen");
    const ItemState upper = menu.Get("hfscreen1");
    menu.Enable("zuoyi", half.checked && half.enabled);
    menu.Enable("zuoyi1", upper.checked && upper.enabled);
    for (const char* key : {"jbzl", "tzxuan", "tjqfx"}) menu.Enable(key, !resultSelected);
    menu.Enable("tqiehuan", v.chartType != ChartType::QuickForecast &&
                                (v.shownList == v.lastClassSlot || resultSelected));
    // Only a shown list other than 0 limits stepping. With listCount 5, listRow 4 disables
    // "tnext", and listRow 0 disables "tbefor".
    menu.Enable("tbefor", !(v.shownList != 0 && in.listRow <= 0));
    menu.Enable("tnext", !(v.shownList != 0 && in.listRow >= in.listCount - 1));

    // Exactly one chart item.
    const char* chart = nullptr;
    // Chart types not handled below leave chart null, so every chart item ends up unchecked.
    switch (v.chartType) {
        case ChartType::Candles:
            // Any bar style other than Bar or CloseLine checks "graph1"; likewise any break count
            // other than 4 or 5 checks "txinjia3".
            chart = v.barStyle == BarStyle::Bar         ? "graph4"
                    : v.barStyle == BarStyle::CloseLine ? "graph5"
                                                        : "graph1";
            break;
        case ChartType::Xo:
            chart = "graph2";
            break;
        case ChartType::CounterClockwise:
            chart = "graph3";
            break;
        case ChartType::LineBreak:
            chart = v.breakCount == 4 ? "txinjia4" : v.breakCount == 5 ? "txinjia5" : "txinjia3";
            break;
        case ChartType::Tower:
            chart = "tbaota";
            break;
        case ChartType::Relative:
            chart = "tcckx1";
            break;
        case ChartType::WeekdayCycle:
            chart = "tcckx2";
            break;
        default:
            break;
    }
    for (const char* key : {"graph1", "graph4", "graph5", "graph2", "graph3", "txinjia3",
                            "txinjia4", "txinjia5", "tbaota", "tcckx1", "tcckx2"}) {
        menu.Check(key, chart != nullptr && std::string(key) == chart);
    }
    menu.Check("tjiajunline", v.maMode == MaMode::Price);
    menu.Check("tliangjunline", v.maMode == MaMode::PriceAndVolume);
    menu.Check("tnoline", v.maMode == MaMode::None);
    // Each slot from 0 to 34 gets a key with a range-dependent base name and the slot as index;
    // slot 10 gives MenuKey("txz1", 10). Only the slot equal to shownList is checked.
    for (int slot = 0; slot <= 34; ++slot) {
        const char* name = slot <= 1    ? "txz0"
                           : slot == 2  ? "txz3"
                           : slot <= 17 ? "txz1"
                           : slot == 18 ? "txz2"
                                        : "bankuai";
        menu.Check(MenuKey(name, slot), v.shownList == slot);
    }
    // Indicator i is checked when id i+1 appears in panels 1 to 3; null panelIds leaves all of
    // them unchecked. Ids 0 to 11 use "tzhb" keys, and 12 to 17 use "tzhb0".
    for (int i = 0; i <= 17; ++i) {
        bool shown = false;
        if (in.panelIds != nullptr) {
            for (int s = 1; s <= 3; ++s) shown = shown || in.panelIds[s] == i + 1;
        }
        menu.Check(MenuKey(i <= 11 ? "tzhb" : "tzhb0", i), shown);
    }
    menu.Check("toption3", v.dataPeriod == DataPeriod::Day);
    menu.Check("toption4", v.dataPeriod == DataPeriod::Week);
    menu.Check("toption5", v.dataPeriod == DataPeriod::Month);
    menu.Check("toption1", !v.adjustMode);
    menu.Check("toption2", v.adjustMode);
    menu.Check("tjyc1", v.chartType == ChartType::QuickForecast);
    // This item is only ever cleared here, never set.
    if (!v.cycleForecastShown) menu.Check("tzhouqi1", false);
    menu.Check("tzxuan", in.currentIsFavourite);
}

}  // namespace wex
