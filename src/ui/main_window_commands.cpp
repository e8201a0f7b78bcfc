// The menu and tool-bar commands of the main window, by item key, beside the menu table.
#include "ui/main_window_model.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "analysis/flow_chart_model.h"
#include "analysis/sector_dialog_model.h"
#include "analysis/text_viewer.h"
#include "chart/crosshair.h"
#include "chart/header.h"
#include "chart/layout.h"
#include "chart/navigation.h"
#include "chart/panels.h"
#include "chart/param_frames.h"
#include "forecast/accuracy_dialog_model.h"
#include "forecast/analogue_summary.h"
#include "forecast/cycle_forecast.h"
#include "forecast/database_dialog_model.h"
#include "forecast/self_similarity.h"
#include "screening/favourites.h"
#include "screening/selection_dialog_model.h"
#include "screening/shown_list.h"
#include "screening/stock_selection_model.h"
#include "session/config_colors.h"
#include "session/view_settings.h"
#include "ui/calculator.h"
#include "ui/investment_calculator.h"
#include "ui/main_menu.h"
#include "ui/main_window_items.h"
#include "ui/window_layout.h"

namespace wex {

using namespace window_items;

namespace {

// Items whose dialog or chart comes with a later piece of the program. Each of those removes
// its keys here; until then the items show but stay disabled and their commands do nothing.
const std::vector<std::string> kNotYetAvailable = {};

// Text sections loaded for the dialogs requested below. RequestDialog hands them to
// LoadTextSection before storing the request.
constexpr int kCustomSizeSection = 209;
constexpr int kTemplateManagerSection = 204;
constexpr int kSearchDialogSection = 205;
constexpr int kConditionDialogSection = 212;

// A linear search over a short list. While the list is empty, no key is refused here.
bool IsNotYetAvailable(const std::string& key) {
    return std::find(kNotYetAvailable.begin(), kNotYetAvailable.end(), key) !=
           kNotYetAvailable.end();
}

// Menu entries by key, sub-menu titles included.
const std::map<std::string, const MenuEntry*>& EntriesByKey() {
    // Built once from the static menu table, so the stored entry addresses stay valid. Separators
    // and EndSubMenu markers are left out because their keys would all be the empty name. If a key
    // ever repeated, emplace would keep the first entry.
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
    // Maps an item name to the sub-menu that holds it. RunCommand can then refuse an item whose
    // sub-menu is disabled even when the item itself is enabled. Names not listed return nullptr
    // and need no such check.
    if (name == "tzhb") return "tzhibiao1";
    if (name == "tzhb0") return "tzhibiao";
    if (name == "toption6" || name == "tlishi" || name == "tleiji" || name == "tvolume")
        return "tzhibiao2";
    return nullptr;
}

}  // namespace

// Exposes the same list RunCommand consults, so callers can see which keys it refuses.
const std::vector<std::string>& NotYetAvailableItems() {
    return kNotYetAvailable;
}

// The command of each menu item, by the item's name; the index of an item array comes along.
// A later dialog adds its rows here and its handler in a part of its own.
const std::map<std::string, MainWindowModel::CommandHandler>& MainWindowModel::Commands() {
    using M = MainWindowModel;
    // These shared handlers are created on every call, but only the first call uses them, because
    // the static map below is initialised once. chooseList passes the item's array index straight
    // through as the list slot.
    const CommandHandler chooseList = [](M& m, const std::string&, int index) {
        return m.ChooseList(index);
    };
    const CommandHandler candles = [](M& m, const std::string& name, int) {
        m.ws_.view.chartType = ChartType::Candles;
        // graph1 gives candles, graph4 bars, and graph5 (the only other name mapped to this
        // handler) a close line. The chart type is set to Candles as well, so these items also
        // leave any other chart type.
        m.ws_.view.barStyle = name == "graph1"   ? BarStyle::Candle
                              : name == "graph4" ? BarStyle::Bar
                                                 : BarStyle::CloseLine;
        return m.Reload();
    };
    const CommandHandler paramChart = [](M& m, const std::string& name, int) {
        ViewState& v = m.ws_.view;
        // graph2 selects Xo and graph3 CounterClockwise. The parameter frame for that type is
        // shown before the reload.
        v.chartType = name == "graph2" ? ChartType::Xo : ChartType::CounterClockwise;
        ChartContext cx = m.Context();
        ShowParamFrame(cx, v.chartType);
        return m.Reload();
    };
    const CommandHandler breakChart = [](M& m, const std::string& name, int) {
        ViewState& v = m.ws_.view;
        v.chartType = ChartType::LineBreak;
        // The break count follows the item's digit: txinjia3 gives 3, txinjia4 gives 4 and
        // txinjia5 gives 5.
        v.breakCount = name == "txinjia3" ? 3 : name == "txinjia4" ? 4 : 5;
        v.barStyle = BarStyle::Candle;
        return m.Reload();
    };
    const CommandHandler towerChart = [](M& m, const std::string& name, int) {
        ViewState& v = m.ws_.view;
        // tbaota gives Tower, tcckx1 Relative and tcckx2 WeekdayCycle. Only tcckx1 keeps the
        // current bar style.
        v.chartType = name == "tbaota"   ? ChartType::Tower
                      : name == "tcckx1" ? ChartType::Relative
                                         : ChartType::WeekdayCycle;
        if (name != "tcckx1") v.barStyle = BarStyle::Candle;
        return m.Reload();
    };
    const CommandHandler period = [](M& m, const std::string& name, int) {
        ViewState& v = m.ws_.view;
        // toption3, toption4 and toption5 give day, week and month data. redrawFlag is set as well
        // as reloading.
        v.dataPeriod = name == "toption3"   ? DataPeriod::Day
                       : name == "toption4" ? DataPeriod::Week
                                            : DataPeriod::Month;
        v.redrawFlag = true;
        return m.Reload();
    };
    const CommandHandler adjust = [](M& m, const std::string& name, int) {
        ViewState& v = m.ws_.view;
        // toption1 clears adjustMode; toption2, the only other name mapped here, sets it.
        v.adjustMode = name != "toption1";
        v.redrawFlag = true;
        return m.Reload();
    };
    const CommandHandler option = [](M& m, const std::string& name, int) {
        // The item's position in kOptionItems picks the case in ToggleOption. A name that is not
        // found yields the list's size, which falls into ToggleOption's default case.
        const auto it = std::find(kOptionItems.begin(), kOptionItems.end(), name);
        return m.ToggleOption(static_cast<int>(it - kOptionItems.begin()));
    };
    const CommandHandler pages = [](M& m, const std::string& name, int) {
        // tbefor acts as PageUp and tnext as PageDown, both without shift. Navigate turns these
        // into a one-row move of the side list.
        return m.Navigate(name == "tbefor" ? kKeyPageUp : kKeyPageDown, kShiftNone);
    };
    const CommandHandler maMode = [](M& m, const std::string& name, int) {
        // F2 then steps the mode once: 0 -> 1, 1 -> 2, 2 -> 0.
        m.ws_.view.maMode = name == "tjiajunline"     ? MaMode::None
                            : name == "tliangjunline" ? MaMode::Price
                                                      : MaMode::PriceAndVolume;
        // Worked through with the F2 step: tnoline stores PriceAndVolume (2), and F2 steps it
        // round to 0.
        return m.Navigate(kKeyF2, kShiftNone);
    };
    const CommandHandler layout = [](M& m, const std::string& name, int) {
        // allscreen gives Full, hfscreen LeftHalf and hfscreen1 UpperHalf.
        return m.SetLayoutMode(name == "allscreen"  ? LayoutMode::Full
                               : name == "hfscreen" ? LayoutMode::LeftHalf
                                                    : LayoutMode::UpperHalf);
    };
    const CommandHandler zoom = [](M& m, const std::string& name, int) {
        // The navigation items replay key strokes through HandleNavigationKey: tbig and tsmall are
        // Up and Down, tmoveb and tmoven Ctrl+Left and Ctrl+Right, kmoveb and kmoven Alt+Left and
        // Alt+Right, and bhome and bend Ctrl+Home and Ctrl+End.
        return m.Navigate(name == "tbig" ? kKeyUp : kKeyDown, kShiftNone);
    };
    const CommandHandler scroll = [](M& m, const std::string& name, int) {
        return m.Navigate(name == "tmoveb" ? kKeyLeft : kKeyRight, kShiftCtrl);
    };
    const CommandHandler step = [](M& m, const std::string& name, int) {
        return m.Navigate(name == "kmoveb" ? kKeyLeft : kKeyRight, kShiftAlt);
    };
    const CommandHandler ends = [](M& m, const std::string& name, int) {
        return m.Navigate(name == "bhome" ? kKeyHome : kKeyEnd, kShiftCtrl);
    };

    // Keys are item names without an index. RunCommand splits the index off the key and passes it
    // as the third argument.
    static const std::map<std::string, CommandHandler> commands = {
        {"txz0", chooseList},
        {"txz1", chooseList},
        {"txz2", chooseList},
        {"txz3", chooseList},
        {"bankuai", chooseList},
        {"ps001",
         [](M& m, const std::string&, int index) {
             // Only ps001(0..7) reach ChooseScheme; any other index asks for no redraw.
             return index >= 0 && index <= 7 ? m.ChooseScheme(index) : RedrawNeed::Nothing;
         }},
        {"tzhouqi1", [](M& m, const std::string&, int) { return m.CycleForecast(); }},
        {"tfile10",
         [](M& m, const std::string&, int) {
             // Close runs before the quit flag is set. The handler itself asks for no redraw.
             m.Close();
             m.quitRequested_ = true;
             return RedrawNeed::Nothing;
         }},
        {"graph1", candles},
        {"graph4", candles},
        {"graph5", candles},
        {"graph2", paramChart},
        {"graph3", paramChart},
        {"txinjia3", breakChart},
        {"txinjia4", breakChart},
        {"txinjia5", breakChart},
        {"tbaota", towerChart},
        {"tcckx1", towerChart},
        {"tcckx2", towerChart},
        {"toption3", period},
        {"toption4", period},
        {"toption5", period},
        {"toption1", adjust},
        {"toption2", adjust},
        {"tzhb",
         [](M& m, const std::string&, int index) {
             // Each name accepts only its own index range, so tzhb with an index of 12 or more
             // does nothing, as does tzhb0 below 12.
             return index >= 0 && index <= 11 ? m.ToggleIndicator(index) : RedrawNeed::Nothing;
         }},
        {"tzhb0",
         [](M& m, const std::string&, int index) {
             return index >= 12 && index <= 17 ? m.ToggleIndicator(index) : RedrawNeed::Nothing;
         }},
        {"toption6", option},
        {"tlishi", option},
        {"tleiji", option},
        {"tvolume", option},
        {"tbefor", pages},
        {"tnext", pages},
        {"tzxuan",
         [](M& m, const std::string&, int) { return m.Navigate(kCommandFavourites, kShiftNone); }},
        {"tmoban",
         [](M& m, const std::string&, int) { return m.Navigate(kCommandMarkLine, kShiftNone); }},
        {"tqiehuan",
         [](M& m, const std::string&, int) { return m.Navigate(kCommandSwitch, kShiftNone); }},
        {"jggs",
         [](M& m, const std::string&, int) {
             // The crosshair is updated right after the toggle so that the drawn state follows the
             // new setting. Only the header is redrawn.
             m.ws_.viewSettings.crosshairOn = !m.ws_.viewSettings.crosshairOn;
             ChartContext cx = m.Context();
             UpdateCrosshair(cx, -1, 0, false);
             return m.Sync(RedrawNeed::Header);
         }},
        {"jldk",
         [](M& m, const std::string&, int) {
             m.ws_.viewSettings.wizardStaysOpen = !m.ws_.viewSettings.wizardStaysOpen;
             m.DockSidePanel();
             // The chart takes the width the panel gave up, or gives it back.
             return m.Reload();
         }},
        {"tjiajunline", maMode},
        {"tliangjunline", maMode},
        {"tnoline", maMode},
        {"tjsq",
         [](M& m, const std::string&, int) {
             // PATH may be unset, in which case an empty string is searched. If no calculator is
             // found, ReportNoCalculator lists the programs looked for; otherwise the calculator
             // dialog is requested.
             const char* path = std::getenv("PATH");
             m.calculator_ = FindCalculator(path == nullptr ? "" : path);
             if (m.calculator_.empty()) {
                 m.ReportNoCalculator();
             } else {
                 m.dialog_ = DialogRequest::Calculator;
             }
             return RedrawNeed::Nothing;
         }},
        {"allscreen", layout},
        {"hfscreen", layout},
        {"hfscreen1", layout},
        {"zuoyi", [](M& m, const std::string&, int) { return m.CopyChartRight(); }},
        {"zuoyi1", [](M& m, const std::string&, int) { return m.CopyChartDown(); }},
        {"dx400",
         [](M& m, const std::string&, int) {
             // Dialog items only load their text section and record the request. The window
             // collects it through TakeDialogRequest, and the matching Closed method does the work
             // afterwards.
             m.RequestDialog(DialogRequest::CustomSize, kCustomSizeSection);
             return RedrawNeed::Nothing;
         }},
        {"ttzglq",
         [](M& m, const std::string&, int) {
             m.RequestDialog(DialogRequest::InvestmentCalculator, kCalculatorSection);
             return RedrawNeed::Nothing;
         }},
        {"tbig", zoom},
        {"tsmall", zoom},
        {"tmoveb", scroll},
        {"tmoven", scroll},
        {"kmoveb", step},
        {"kmoven", step},
        {"bhome", ends},
        {"bend", ends},
        {"tgao",
         [](M& m, const std::string&, int) {
             m.RequestDialog(DialogRequest::MovingAverages, 203);
             return RedrawNeed::Nothing;
         }},
        {"csshezhi",
         [](M& m, const std::string&, int) {
             // The view is saved before the dialog opens, and SystemParametersClosed puts it back
             // through RestoreViewAfterDialog.
             SaveViewBeforeDialog(m.ws_);
             m.RequestDialog(DialogRequest::SystemParameters, 104);
             return RedrawNeed::Nothing;
         }},
        {"help2",
         [](M& m, const std::string&, int) {
             m.RequestDialog(DialogRequest::About, 108);
             return RedrawNeed::Nothing;
         }},
        {"look3",
         [](M& m, const std::string&, int) {
             m.RequestDialog(DialogRequest::TemplateSearch, kSearchDialogSection);
             return RedrawNeed::Nothing;
         }},
        {"look1",
         [](M& m, const std::string&, int) {
             m.RequestDialog(DialogRequest::ConditionEditor, kConditionDialogSection);
             return RedrawNeed::Nothing;
         }},
        {"tjqfx",
         [](M& m, const std::string&, int) {
             m.RequestDialog(DialogRequest::Analogue, kAnalogueSection);
             return RedrawNeed::Nothing;
         }},
        {"look4",
         [](M& m, const std::string&, int) {
             m.RequestDialog(DialogRequest::TemplateManager, kTemplateManagerSection);
             return RedrawNeed::Nothing;
         }},
        {"jbzl",
         [](M& m, const std::string&, int) {
             m.RequestDialog(DialogRequest::Fundamentals, kTextViewerSection);
             return RedrawNeed::Nothing;
         }},
        {"jbfenlei",
         [](M& m, const std::string&, int) {
             m.RequestDialog(DialogRequest::Sectors, kSectorSection);
             return RedrawNeed::Nothing;
         }},
        {"tliushui",
         [](M& m, const std::string&, int) {
             // gform1 offers day data with the ex-rights box set; the chart opens beside the
             // main window, which stays usable.
             SelectionSet& s = m.ws_.selection;
             s.periodOption = 0;
             s.adjustChecked = true;
             // The period controls are refreshed after both fields change so that they show the
             // values just set.
             UpdatePeriodControls(m.ws_);
             m.RequestDialog(DialogRequest::FlowChart, kFlowSection);
             return RedrawNeed::Nothing;
         }},
        {"tjyc1",
         [](M& m, const std::string&, int) {
             // Unlike tzhouqi1, this only switches the chart type and reloads; no menu check is
             // set.
             m.ws_.view.chartType = ChartType::QuickForecast;
             return m.Reload();
         }},
        {"TJchuanjian",
         [](M& m, const std::string&, int) {
             m.RequestDialog(DialogRequest::ForecastDatabase, kDatabaseDialogSection);
             return RedrawNeed::Nothing;
         }},
        {"tjjianyian",
         [](M& m, const std::string&, int) {
             m.RequestDialog(DialogRequest::AccuracyTest, kAccuracyDialogSection);
             return RedrawNeed::Nothing;
         }},
        {"look2",
         [](M& m, const std::string&, int) {
             m.RequestDialog(DialogRequest::SelfSimilarity, kSelfSimilarSection);
             return RedrawNeed::Nothing;
         }},
        // tfile(1..9) are menus but for tfile(4), a command on the menu bar.
        {"tfile",
         [](M& m, const std::string&, int index) {
             // Only tfile(4) does anything. The other top menus open their entry lists and have no
             // command of their own.
             if (index == 4) m.RequestDialog(DialogRequest::StockSelection, kStockSelectionSection);
             return RedrawNeed::Nothing;
         }},
    };
    return commands;
}

RedrawNeed MainWindowModel::RunCommand(const std::string& key) {
    // A command must pass every gate: the window must be enabled, the key must not be on the
    // not-yet list, and the menu state must enable the key. The sub-menu check follows once the
    // name is known. A refused command returns before Finish.
    if (!menu_.windowEnabled || IsNotYetAvailable(key) || !menu_.Enabled(key))
        return RedrawNeed::Nothing;
    // For example, tzhb(3) splits into name tzhb and index 3; the handler is found by name and
    // receives the index.
    const auto [name, index] = SplitKey(key);
    if (const char* parent = ParentMenu(name); parent != nullptr && !menu_.Enabled(parent))
        return RedrawNeed::Nothing;
    const auto& commands = Commands();
    const auto it = commands.find(name);
    const RedrawNeed need =
        it == commands.end() ? RedrawNeed::Nothing : it->second(*this, name, index);
    Finish();
    return need;
}

RedrawNeed MainWindowModel::CycleForecast() {
    ViewState& v = ws_.view;
    // The derived bars of another chart type are no series to project: the security's own
    // bars come back first.
    if (v.chartType != ChartType::Candles) {
        v.chartType = ChartType::Candles;
        v.redrawFlag = true;
        Reload();
    }
    // The check is set before ShowCycleForecast and taken back when that call reports failure.
    // Failure asks for no redraw but still syncs the controls.
    menu_.Check("tzhouqi1", true);
    ChartContext cx = Context();
    if (!ShowCycleForecast(cx)) {
        menu_.Check("tzhouqi1", false);
        return Sync(RedrawNeed::Nothing);
    }
    return Sync(RedrawNeed::Full);
}

RedrawNeed MainWindowModel::Navigate(int key, int shift) {
    // Page keys without shift move the side list one row instead of the chart, and the favourites
    // command is handled here. Every other key goes to HandleNavigationKey, and its result is
    // synced.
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
    // Index 0 toggles gaps, 1 price levels and 2 cumulative; 3 or any larger index toggles the
    // volume pane.
    switch (index) {
        case 0:
            v.gapsOn = !v.gapsOn;
            break;
        case 1:
            ws_.menu.priceLevels = !ws_.menu.priceLevels;
            break;
        case 2:
            ws_.menu.cumulative = !ws_.menu.cumulative;
            break;
        default:
            v.volumePane = !v.volumePane;
            break;
    }
    // Only bar charts reload after the toggle; other chart types just sync the controls.
    return IsBarChart(v.chartType) ? Reload() : Sync(RedrawNeed::Nothing);
}

RedrawNeed MainWindowModel::ToggleIndicator(int index) {
    // The menu index is zero-based and indicator ids start at 1, so tzhb(0) is indicator 1. The
    // search starts at list element 1, so element 0 never counts as a shown indicator.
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
    // Stored values out of range fall back to 0: the scheme must be 0..3 and the picture 4..7.
    // Items 0..3 pick a scheme and items 4..7 toggle a picture; for example, choosing 5 while
    // picture 5 is set gives picture 0.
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
    // The background picture is pushed only when a canvas exists.
    if (canvas_ != nullptr) canvas_->SetBackgroundPicture(ws_.display.backgroundPicture);
    return Reload();
}

RedrawNeed MainWindowModel::SetLayoutMode(LayoutMode mode) {
    ChartContext cx = Context();
    // When EnterLayoutMode returns false, nothing is reloaded or synced.
    if (!EnterLayoutMode(ws_, state_.overlay, cx.canvas, mode)) return RedrawNeed::Nothing;
    return IsBarChart(ws_.view.chartType) ? Reload() : Sync(RedrawNeed::Nothing);
}

RedrawNeed MainWindowModel::CopyChartRight() {
    ChartContext cx = Context();
    // The copy position is derived from the view and the screen's twips-per-pixel scale. Only the
    // header is reported for redraw.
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
    // List-slot items take the list title at their index, and tfile(n) takes caption entry n.
    // Everything else comes from the menu table, and an unknown key gets an empty caption.
    const auto [name, index] = SplitKey(key);
    if (IsSlotItem(name)) return ListTitle(index);
    if (name == "tfile") return ws_.texts.Caption(index);
    const auto& entries = EntriesByKey();
    const auto it = entries.find(key);
    return it == entries.end() ? std::string() : wex::MenuCaption(ws_.texts, *it->second);
}

}  // namespace wex
