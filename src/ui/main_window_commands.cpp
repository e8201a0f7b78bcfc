// The menu and tool-bar commands of the main window, by item key, beside the menu table.
#include "ui/main_window_model.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "chart/header.h"
#include "chart/layout.h"
#include "chart/navigation.h"
#include "chart/panels.h"
#include "chart/param_frames.h"
#include "core/config_colors.h"
#include "core/view_settings.h"
#include "screening/favourites.h"
#include "screening/shown_list.h"
#include "ui/calculator.h"
#include "ui/main_menu.h"
#include "ui/main_window_items.h"
#include "ui/window_layout.h"

namespace wex {

using namespace window_items;

namespace {

// Items whose dialog or chart comes with a later piece of the program. Each of those removes
// its keys here; until then the items show but stay disabled and their commands do nothing.
const std::vector<std::string> kNotYetAvailable = {
    // Forecasting.
    "tzhouqi1", "tjqfx", "tjyc1",
    // The stock-selection dialog.
    "tfile(4)",
    // Investment calculator.
    "ttzglq",
    // Lab tools: classification, indicator generator, templates, panorama, forecast database,
    // accuracy test, flow chart, fundamentals (also F10), sectors.
    "look3", "look1", "look4", "look2", "TJchuanjian", "tjjianyian", "tliushui", "jbzl",
    "jbfenlei"};

constexpr int kCustomSizeSection = 209;

bool IsNotYetAvailable(const std::string& key) {
    return std::find(kNotYetAvailable.begin(), kNotYetAvailable.end(), key) !=
           kNotYetAvailable.end();
}

// Menu entries by key, sub-menu titles included.
const std::map<std::string, const MenuEntry*>& EntriesByKey() {
    static const std::map<std::string, const MenuEntry*> entries = [] {
        std::map<std::string, const MenuEntry*> map;
        for (const TopMenu& top : MainMenus()) {
            for (const MenuEntry& e : top.entries) {
                if (e.kind == MenuEntryKind::Item || e.kind == MenuEntryKind::SubMenu)
                    map.emplace(e.Key(), &e);
            }
        }
        return map;
    }();
    return entries;
}

// The sub-menu whose state an item also needs.
const char* ParentMenu(const std::string& name) {
    if (name == "tzhb") return "tzhibiao1";
    if (name == "tzhb0") return "tzhibiao";
    if (name == "toption6" || name == "tlishi" || name == "tleiji" || name == "tvolume")
        return "tzhibiao2";
    return nullptr;
}

}  // namespace

const std::vector<std::string>& NotYetAvailableItems() {
    return kNotYetAvailable;
}

RedrawNeed MainWindowModel::RunCommand(const std::string& key) {
    if (!menu_.windowEnabled || IsNotYetAvailable(key) || !menu_.Enabled(key))
        return RedrawNeed::Nothing;
    const auto [name, index] = SplitKey(key);
    if (const char* parent = ParentMenu(name); parent != nullptr && !menu_.Enabled(parent))
        return RedrawNeed::Nothing;

    ViewState& v = ws_.view;
    RedrawNeed need = RedrawNeed::Nothing;
    if (IsSlotItem(name)) {
        need = ChooseList(index);
    } else if (name == "ps001" && index >= 0 && index <= 7) {
        need = ChooseScheme(index);
    } else if (name == "tfile10") {
        Close();
        quitRequested_ = true;
    } else if (name == "graph1" || name == "graph4" || name == "graph5") {
        v.chartType = 10;
        v.barStyle = name == "graph1" ? 1 : name == "graph4" ? 2 : 3;
        need = Reload();
    } else if (name == "graph2" || name == "graph3") {
        v.chartType = name == "graph2" ? 2 : 1;
        ChartContext cx = Context();
        ShowParamFrame(cx, v.chartType);
        need = Reload();
    } else if (name == "txinjia3" || name == "txinjia4" || name == "txinjia5") {
        v.chartType = 11;
        v.breakCount = name == "txinjia3" ? 3 : name == "txinjia4" ? 4 : 5;
        v.barStyle = 1;
        need = Reload();
    } else if (name == "tbaota" || name == "tcckx1" || name == "tcckx2") {
        v.chartType = name == "tbaota" ? 12 : name == "tcckx1" ? 13 : 14;
        if (name != "tcckx1") v.barStyle = 1;
        need = Reload();
    } else if (name == "toption3" || name == "toption4" || name == "toption5") {
        v.dataPeriod = name == "toption3" ? 1 : name == "toption4" ? 2 : 3;
        v.redrawFlag = 1;
        need = Reload();
    } else if (name == "toption1" || name == "toption2") {
        v.adjustMode = name == "toption1" ? 0 : 1;
        v.redrawFlag = 1;
        need = Reload();
    } else if ((name == "tzhb" && index >= 0 && index <= 11) ||
               (name == "tzhb0" && index >= 12 && index <= 17)) {
        need = ToggleIndicator(index);
    } else if (const auto it = std::find(kOptionItems.begin(), kOptionItems.end(), name);
               it != kOptionItems.end()) {
        need = ToggleOption(static_cast<int>(it - kOptionItems.begin()));
    } else if (name == "tbefor" || name == "tnext") {
        need = Navigate(name == "tbefor" ? kKeyPageUp : kKeyPageDown, kShiftNone);
    } else if (name == "tzxuan") {
        need = Navigate(kCommandFavourites, kShiftNone);
    } else if (name == "tmoban") {
        need = Navigate(kCommandMarkLine, kShiftNone);
    } else if (name == "tqiehuan") {
        need = Navigate(kCommandSwitch, kShiftNone);
    } else if (name == "jggs") {
        ws_.viewSettings.crosshairOn = !ws_.viewSettings.crosshairOn;
        ChartContext cx = Context();
        UpdateCrosshair(cx, -1, 0, false);
        need = Sync(RedrawNeed::Header);
    } else if (name == "jldk") {
        ws_.viewSettings.wizardStaysOpen = !ws_.viewSettings.wizardStaysOpen;
        DockSidePanel();
        // The chart takes the width the panel gave up, or gives it back.
        need = Reload();
    } else if (name == "tjiajunline" || name == "tliangjunline" || name == "tnoline") {
        // F2 then steps the mode once: 0 -> 1, 1 -> 2, 2 -> 0.
        v.maMode = name == "tjiajunline" ? 0 : name == "tliangjunline" ? 1 : 2;
        need = Navigate(kKeyF2, kShiftNone);
    } else if (name == "tjsq") {
        const char* path = std::getenv("PATH");
        calculator_ = FindCalculator(path == nullptr ? "" : path);
        if (calculator_.empty()) {
            ReportNoCalculator();
        } else {
            dialog_ = DialogRequest::Calculator;
        }
    } else if (name == "allscreen" || name == "hfscreen" || name == "hfscreen1") {
        need = SetLayoutMode(name == "allscreen"  ? LayoutMode::Full
                             : name == "hfscreen" ? LayoutMode::LeftHalf
                                                  : LayoutMode::UpperHalf);
    } else if (name == "zuoyi") {
        need = CopyChartRight();
    } else if (name == "zuoyi1") {
        need = CopyChartDown();
    } else if (name == "dx400") {
        RequestDialog(DialogRequest::CustomSize, kCustomSizeSection);
    } else if (name == "tbig" || name == "tsmall") {
        need = Navigate(name == "tbig" ? kKeyUp : kKeyDown, kShiftNone);
    } else if (name == "tmoveb" || name == "tmoven") {
        need = Navigate(name == "tmoveb" ? kKeyLeft : kKeyRight, kShiftCtrl);
    } else if (name == "kmoveb" || name == "kmoven") {
        need = Navigate(name == "kmoveb" ? kKeyLeft : kKeyRight, kShiftAlt);
    } else if (name == "bhome" || name == "bend") {
        need = Navigate(name == "bhome" ? kKeyHome : kKeyEnd, kShiftCtrl);
    } else if (name == "tgao") {
        RequestDialog(DialogRequest::MovingAverages, 203);
    } else if (name == "csshezhi") {
        SaveViewBeforeDialog(ws_);
        RequestDialog(DialogRequest::SystemParameters, 104);
    } else if (name == "help2") {
        RequestDialog(DialogRequest::About, 108);
    }
    Finish();
    return need;
}

RedrawNeed MainWindowModel::Navigate(int key, int shift) {
    if ((key == kKeyPageUp || key == kKeyPageDown) && shift == kShiftNone)
        return MoveSideRow(key == kKeyPageUp ? -1 : 1);
    if (key == kCommandFavourites && shift == kShiftNone) return Favourite();
    ChartContext cx = Context();
    return Sync(HandleNavigationKey(cx, key, shift));
}

RedrawNeed MainWindowModel::Favourite() {
    ToggleFavourite(ws_);
    return Sync(RedrawNeed::Nothing);
}

RedrawNeed MainWindowModel::ToggleOption(int index) {
    ViewState& v = ws_.view;
    switch (index) {
        case 0:
            v.gapsOn = v.gapsOn > 0 ? 0 : 1;
            break;
        case 1:
            ws_.menu.priceLevels = !ws_.menu.priceLevels;
            break;
        case 2:
            ws_.menu.cumulative = !ws_.menu.cumulative;
            break;
        default:
            v.volumePane = v.volumePane == 1 ? 0 : 1;
            break;
    }
    return v.chartType >= 10 ? Reload() : Sync(RedrawNeed::Nothing);
}

RedrawNeed MainWindowModel::ToggleIndicator(int index) {
    const int id = index + 1;
    const auto& list = state_.panels.list;
    const bool shown = std::find(list.begin() + 1, list.end(), id) != list.end();
    ChartContext cx = Context();
    if (shown) {
        RemovePanelIndicator(cx, id);
    } else {
        AddPanelIndicator(cx, id);
    }
    return Reload();
}

RedrawNeed MainWindowModel::ChooseScheme(int item) {
    const DisplaySettings& display = ws_.display;
    int scheme = display.scheme >= 0 && display.scheme <= 3 ? display.scheme : 0;
    int picture = display.picture >= 4 && display.picture <= 7 ? display.picture : 0;
    if (item <= 3) {
        scheme = item;
    } else {
        picture = picture == item ? 0 : item;  // the checked picture is taken away
    }
    LoadColourScheme(ws_, scheme, picture);
    // Even when the scheme file is missing: the controls then keep matching the colours kept.
    ApplyColours(state_.overlay, ws_.colors);
    if (canvas_ != nullptr) canvas_->SetBackgroundPicture(ws_.display.backgroundPicture);
    return Reload();
}

RedrawNeed MainWindowModel::SetLayoutMode(LayoutMode mode) {
    ChartContext cx = Context();
    if (!EnterLayoutMode(ws_, state_.overlay, cx.canvas, mode)) return RedrawNeed::Nothing;
    return ws_.view.chartType >= 10 ? Reload() : Sync(RedrawNeed::Nothing);
}

RedrawNeed MainWindowModel::CopyChartRight() {
    ChartContext cx = Context();
    CopyChart(state_.overlay, cx.canvas,
              ChartCopyRight(ws_.view, ws_.screen.twipsPerPixelX, ws_.screen.twipsPerPixelY));
    return RedrawNeed::Header;
}

RedrawNeed MainWindowModel::CopyChartDown() {
    ChartContext cx = Context();
    CopyChart(state_.overlay, cx.canvas,
              ChartCopyDown(ws_.view, ws_.screen.twipsPerPixelX, ws_.screen.twipsPerPixelY));
    return RedrawNeed::Header;
}

std::string MainWindowModel::MenuCaption(const std::string& key) const {
    const auto [name, index] = SplitKey(key);
    if (IsSlotItem(name)) return ListTitle(index);
    if (name == "tfile") return ws_.texts.Caption(index);
    const auto& entries = EntriesByKey();
    const auto it = entries.find(key);
    return it == entries.end() ? std::string() : wex::MenuCaption(ws_.texts, *it->second);
}

}  // namespace wex
