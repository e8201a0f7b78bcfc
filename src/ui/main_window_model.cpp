#include "ui/main_window_model.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <utility>

#include "chart/header.h"
#include "chart/layout.h"
#include "chart/navigation.h"
#include "chart/panels.h"
#include "chart/param_frames.h"
#include "chart/redraw.h"
#include "chart/reference_index.h"
#include "core/config_colors.h"
#include "core/numeric.h"
#include "core/view_settings.h"
#include "data/date_text.h"
#include "screening/favourites.h"
#include "screening/result_lists.h"
#include "screening/shown_list.h"
#include "ui/calculator.h"
#include "ui/custom_size_model.h"
#include "ui/ma_dialog_model.h"
#include "ui/main_menu.h"
#include "ui/window_layout.h"

namespace wex {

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

constexpr Rgb kHoverColor{200, 0, 0};
constexpr Rgb kLabelColor{0, 0, 0};
constexpr int kKeyF10 = 121;
constexpr int kCustomSizeSection = 209;
constexpr int kRightButton = 2;
constexpr int kOptionCount = 4;
constexpr int kIndicatorLabels = 18;
const std::array<const char*, kOptionCount> kOptionItems = {"toption6", "tlishi", "tleiji",
                                                            "tvolume"};
const std::string kNone = "<NONE>";

// Draws nothing: keeps commands working before the window has given its canvas.
class NullCanvas : public Canvas {
  public:
    int TwipsPerPixelX() const override { return 15; }
    int TwipsPerPixelY() const override { return 15; }
    void Clear(Rgb /*background*/) override {}
    void Line(int, int, int, int, Rgb) override {}
    void DottedLine(int, int, int, int, Rgb) override {}
    void Rectangle(int, int, int, int, Rgb) override {}
    void FillRectangle(int, int, int, int, Rgb) override {}
    void Circle(int, int, int, Rgb) override {}
    void FillCircle(int, int, int, Rgb) override {}
    void Text(int, int, std::string_view, Rgb) override {}
    int TextWidth(std::string_view utf8) const override {
        return static_cast<int>(utf8.size()) * 105;
    }
    int TextHeight(std::string_view /*utf8*/) const override { return 180; }
};

bool IsNotYetAvailable(const std::string& key) {
    return std::find(kNotYetAvailable.begin(), kNotYetAvailable.end(), key) !=
           kNotYetAvailable.end();
}

// "tzhb(3)" -> ("tzhb", 3); "graph1" -> ("graph1", -1).
std::pair<std::string, int> SplitKey(const std::string& key) {
    const size_t open = key.find('(');
    if (open == std::string::npos || key.back() != ')') return {key, -1};
    int32_t index = -1;
    const std::string digits = key.substr(open + 1, key.size() - open - 2);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return {key, -1};
    index = ValInt(digits);
    return {key.substr(0, open), index};
}

// The menu item of a list slot.
std::string SlotKey(int slot) {
    const char* name = slot <= 1    ? "txz0"
                       : slot == 2  ? "txz3"
                       : slot <= 17 ? "txz1"
                       : slot == 18 ? "txz2"
                                    : "bankuai";
    return MenuKey(name, slot);
}

bool IsSlotItem(const std::string& name) {
    return name == "txz0" || name == "txz1" || name == "txz2" || name == "txz3" ||
           name == "bankuai";
}

std::string IndicatorKey(int index) {
    return MenuKey(index <= 11 ? "tzhb" : "tzhb0", index);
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

int FindEntry(const SecurityList& list, const std::string& text) {
    const auto it = std::find(list.entries.begin(), list.entries.end(), text);
    return it == list.entries.end() ? -1 : static_cast<int>(it - list.entries.begin());
}

}  // namespace

DialogPosition PlaceDialog(int screenWidth, int screenHeight, int formWidth, int formHeight,
                           int sidePanelWidth, bool sidePanelVisible, int divisor) {
    if (divisor == 0) divisor = 1;
    const int room = screenWidth - formWidth - (sidePanelVisible ? sidePanelWidth : 0);
    return {room / divisor, (screenHeight - formHeight) / divisor};
}

const std::vector<std::string>& NotYetAvailableItems() {
    return kNotYetAvailable;
}

MainWindowModel::MainWindowModel(Workspace& ws)
    : ws_(ws), nullCanvas_(std::make_unique<NullCanvas>()) {
    side_.width = 200 * ws_.screen.twipsPerPixelX;
}

MainWindowModel::~MainWindowModel() = default;

ChartContext MainWindowModel::Context() {
    if (canvas_ == nullptr) {
        // Whatever changes now is drawn once the window gives its canvas.
        drawPending_ = true;
        return ChartContext{ws_, state_, *nullCanvas_};
    }
    return ChartContext{ws_, state_, *canvas_};
}

void MainWindowModel::SetCanvas(Canvas* canvas) {
    canvas_ = canvas;
    if (canvas_ != nullptr) {
        MeasureScreen(ws_, *canvas_);
        canvas_->SetBackgroundPicture(ws_.display.backgroundPicture);
    }
    drawPending_ = true;
}

void MainWindowModel::SetScreenSize(int widthTwips, int heightTwips) {
    screenWidth_ = widthTwips;
    screenHeight_ = heightTwips;
    DockSidePanel();
}

void MainWindowModel::SetSidePanelWidth(int widthTwips) {
    side_.width = std::max(0, widthTwips);
    DockSidePanel();
}

void MainWindowModel::SetFrame(int left, int top, int right, int bottom) {
    ViewState& v = ws_.view;
    v.frameLeft = left;
    v.frameTop = top;
    v.frameRight = right;
    v.frameBottom = bottom;
    if (screenWidth_ <= 0) screenWidth_ = right + ws_.screen.twipsPerPixelX;
    if (screenHeight_ <= 0) screenHeight_ = bottom;
    v.chartLeft = v.frameLeft;
    v.chartTop = v.frameTop;
    // A custom size outlives a new frame, as far as the frame allows.
    const bool custom = ws_.menu.customSize;
    if (!custom) v.chartBottom = v.frameBottom;
    DockSidePanel();
    if (!custom) v.chartRight = v.frameRight;
    drawPending_ = true;
}

void MainWindowModel::DockSidePanel() {
    ViewState& v = ws_.view;
    const int px = ws_.screen.twipsPerPixelX;
    const int py = ws_.screen.twipsPerPixelY;
    side_.left = screenWidth_ - side_.width;
    side_.height = v.frameBottom - v.frameTop + py;
    if (ws_.viewSettings.wizardStaysOpen) {
        side_.top = v.frameTop;
        side_.visible = true;
        // The chart ends where the panel begins.
        v.frameRight = side_.left - px;
    } else {
        side_.top = -side_.height - 100 * py;
        side_.visible = false;
        v.frameRight = screenWidth_ - px;
    }
}

void MainWindowModel::ShowSidePanel(bool show) {
    side_.visible = show;
    side_.top = show ? ws_.view.frameTop : -side_.height - 100 * ws_.screen.twipsPerPixelY;
}

void MainWindowModel::Start() {
    if (started_) return;
    started_ = true;
    ViewState& v = ws_.view;
    v.indicatorCount = 18;
    v.standardIndicatorCount = 12;
    v.zoomLevels = 20;
    v.barWidths = ViewState{}.barWidths;
    v.chartType = 10;
    v.zoomLevel = 6;
    v.barStyle = 1;
    v.volumePane = menu_.Checked("tvolume") ? 1 : 0;
    if (ws_.startDateText.empty() || ws_.endDateText.empty()) {
        const int32_t today = TodayDate();
        ws_.startDateText = FormatDateText(today, -2867);
        ws_.endDateText = FormatDateText(today, 0);
    }

    ChartContext cx = Context();
    ApplyColours(state_.overlay, ws_.colors);
    BuildPanelTables(cx);
    LoadPanelList(cx);
    InitParamFrames(state_.alt, v);
    InitialiseResultLists(ws_);
    v.shownList = kAllSecuritiesSlot;
    v.redrawFlag = 1;
    v.adjustMode = 0;
    v.dataPeriod = 1;
    v.selectedScore = -1;
    ForgetReferenceIndex(state_.reference);
    DockSidePanel();
    ShowListInMainWindow(ws_);
    UpdateCrosshair(cx, -1, 0, false);
    state_.overlay.caption = ws_.programTitle;
    drawPending_ = true;
    Sync(RedrawNeed::Nothing);
    Redraw();
    Finish();
}

void MainWindowModel::Close() {
    if (closed_) return;
    closed_ = true;
    ws_.view.abortFlag = 2;
    SaveViewSettings(ws_);
}

void MainWindowModel::Redraw() {
    if (!drawPending_ || canvas_ == nullptr) return;
    drawPending_ = false;
    Reload();
    Finish();
}

RedrawNeed MainWindowModel::Reload() {
    SideList& side = ws_.sideList;
    // The side list follows the current security while it shows all of them.
    if (side.shownSlot == kAllSecuritiesSlot && ws_.securities.position >= 0 &&
        static_cast<size_t>(ws_.securities.position) < side.rows.size()) {
        side.selectedRow = ws_.securities.position;
    }
    ChartContext cx = Context();
    wex::ReloadAndRedraw(cx);
    return Sync(RedrawNeed::Full);
}

void MainWindowModel::ReloadAndRedraw(Workspace& /*ws*/) {
    Reload();
}

RedrawNeed MainWindowModel::Sync(RedrawNeed need) {
    MenuSyncInputs in;
    in.listRow = ws_.sideList.selectedRow;
    in.listCount = static_cast<int>(ws_.sideList.rows.size());
    in.currentIsFavourite = IsFavourite(ws_);
    in.panelIds = state_.panels.list.data();
    // The copy items follow the layout checks: those come first.
    const MenuChecks& layout = ws_.menu;
    menu_.Check("allscreen", !layout.leftHalf && !layout.upperHalf && !layout.customSize);
    menu_.Check("hfscreen", layout.leftHalf);
    menu_.Check("hfscreen1", layout.upperHalf);
    menu_.Check("dx400", layout.customSize);
    SyncMainWindowState(ws_, menu_, 1, in);

    for (int slot = 0; slot < kListSlotCount; ++slot)
        menu_.Enable(SlotKey(slot), ws_.resultLists.slotEnabled[static_cast<size_t>(slot)]);
    // Check marks the view records hold.
    menu_.Check("jggs", ws_.viewSettings.crosshairOn);
    menu_.Check("jldk", ws_.viewSettings.wizardStaysOpen);
    menu_.Check("toption6", ws_.view.gapsOn > 0);
    menu_.Check("tlishi", ws_.menu.priceLevels);
    menu_.Check("tleiji", ws_.menu.cumulative);
    menu_.Check("tvolume", ws_.view.volumePane == 1);
    const DisplaySettings& display = ws_.display;
    for (int i = 0; i <= 7; ++i)
        menu_.Check(MenuKey("ps001", i), i <= 3 ? display.scheme == i : display.picture == i);
    // A picture can be chosen only when the background list names it.
    for (int i = 0; i < 4; ++i) {
        menu_.Enable(MenuKey("ps001", 4 + i),
                     !display.backgroundFiles[static_cast<size_t>(i)].empty());
    }
    // Zwr and Zws draw no lines.
    menu_.Enable(MenuKey("tzhb0", 14), false);
    menu_.Enable(MenuKey("tzhb0", 16), false);
    for (const std::string& key : kNotYetAvailable) menu_.Enable(key, false);
    return need;
}

void MainWindowModel::Finish() {
    if (ws_.sideList.rows != sideSnapshot_) {
        sideSnapshot_ = ws_.sideList.rows;
        ++sideRevision_;
    }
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

void MainWindowModel::RequestDialog(DialogRequest dialog, int section) {
    LoadTextSection(ws_, section);
    dialog_ = dialog;
}

RedrawNeed MainWindowModel::Navigate(int key, int shift) {
    if ((key == kKeyPageUp || key == kKeyPageDown) && shift == kShiftNone)
        return MoveSideRow(key == kKeyPageUp ? -1 : 1);
    if (key == kCommandFavourites && shift == kShiftNone) return Favourite();
    ChartContext cx = Context();
    return Sync(HandleNavigationKey(cx, key, shift));
}

RedrawNeed MainWindowModel::MoveSideRow(int step) {
    SideList& side = ws_.sideList;
    const int row = side.selectedRow + step;
    if (side.selectedRow < 0 || row < 0 || static_cast<size_t>(row) >= side.rows.size())
        return RedrawNeed::Nothing;
    const std::string& text = side.rows[static_cast<size_t>(row)];
    const int position = text == kNone ? -1 : FindEntry(ws_.securities, text);
    if (position < 0) return RedrawNeed::Nothing;
    side.selectedRow = row;
    ws_.securities.position = position;
    ws_.view.selectedScore = -1;
    ws_.view.redrawFlag = 1;
    return Reload();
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

RedrawNeed MainWindowModel::CustomSizeClosed(const CustomSizeModel& dialog) {
    ApplyCustomSize(ws_, state_.overlay, dialog);
    const RedrawNeed need = ws_.view.chartType >= 10 ? Reload() : Sync(RedrawNeed::Nothing);
    Finish();
    return need;
}

RedrawNeed MainWindowModel::KeyDown(int keyCode, int shift) {
    // F10 opens the fundamentals, which come later; the codes above 1000 are commands, not keys.
    if (!menu_.windowEnabled || keyCode == kKeyF10 || keyCode >= 1000) return RedrawNeed::Nothing;
    const RedrawNeed need = Navigate(keyCode, shift);
    Finish();
    return need;
}

RedrawNeed MainWindowModel::KeyPress(char key) {
    if (!menu_.windowEnabled) return RedrawNeed::Nothing;
    RedrawNeed need = RedrawNeed::Nothing;
    switch (wizard_.KeyPress(ws_, key)) {
        case KeyboardWizard::Action::Run:
            need = Text1text();
            break;
        case KeyboardWizard::Action::Escape:
            need = Wex3_key27();
            break;
        case KeyboardWizard::Action::None:
            break;
    }
    Finish();
    return need;
}

RedrawNeed MainWindowModel::Text1text() {
    const KeyboardWizard::Result result = wizard_.Run(ws_);
    switch (result.kind) {
        case KeyboardWizard::Result::Kind::Nothing:
            return RedrawNeed::Nothing;
        case KeyboardWizard::Result::Kind::Indicator:
            return ClickIndicator(result.indicatorIndex);
        case KeyboardWizard::Result::Kind::Securities:
            break;
    }
    SideList& side = ws_.sideList;
    side.rows.clear();
    for (const int position : result.positions)
        side.rows.push_back(ws_.securities.entries[static_cast<size_t>(position)]);
    if (side.rows.empty()) side.rows.push_back(kNone);
    side.selectedRow = 0;
    // The hits replace the side list; all securities stay the shown list without refilling it.
    side.shownSlot = -1;
    ws_.view.shownList = kAllSecuritiesSlot;
    sideTab_ = 0;
    if (side.rows.size() == 1) return side.rows[0] == kNone ? Sync(RedrawNeed::Nothing) : fff(0);
    if (!ws_.viewSettings.wizardStaysOpen) ShowSidePanel(true);
    sideListFocus_ = true;
    return Sync(RedrawNeed::Nothing);
}

RedrawNeed MainWindowModel::fff(int row) {
    SideList& side = ws_.sideList;
    if (row < 0 || static_cast<size_t>(row) >= side.rows.size()) return RedrawNeed::Nothing;
    side.selectedRow = row;
    const std::string& text = side.rows[static_cast<size_t>(row)];
    const int position = text == kNone ? -1 : FindEntry(ws_.securities, text);
    if (position < 0) return Sync(RedrawNeed::Nothing);
    ws_.securities.position = position;
    ws_.view.selectedScore = -1;
    ws_.view.redrawFlag = 1;
    const RedrawNeed need = Reload();
    sideListFocus_ = false;
    if (!ws_.viewSettings.wizardStaysOpen) ShowSidePanel(false);
    return need;
}

void MainWindowModel::ticu27() {
    ViewState& v = ws_.view;
    const int visible = VisibleBarsNow(v);
    v.lastVisible = RoundHalfEven(v.lastBar + visible * v.scrollStepPercent / 100.0);
    v.firstVisible = std::max(v.lastVisible - visible + 1, v.firstBar);
    v.lastVisible = std::min(v.firstVisible + visible - 1, v.lastBar + 240);
    v.lastDisplayBar = v.lastBar + 240;
    v.cursorBar = v.lastBar;
    v.chartType = std::max(v.chartType, 10);
}

int MainWindowModel::SpinChanged(int item, int value) {
    return SetSpinValue(state_.alt, item, value);
}

RedrawNeed MainWindowModel::SpinTextEntered(int item, const std::string& text, bool enter) {
    if (FindSpin(state_.alt, item) == nullptr) return RedrawNeed::Nothing;
    EnterSpinText(state_.alt, item, text);
    return enter ? Command24() : RedrawNeed::Nothing;
}

RedrawNeed MainWindowModel::Command24() {
    if (!menu_.windowEnabled) return RedrawNeed::Nothing;
    const RedrawNeed need = Reload();
    Finish();
    return need;
}

RedrawNeed MainWindowModel::Wex3_key27() {
    ViewState& v = ws_.view;
    sideListFocus_ = false;
    v.chartType = 10;
    v.barStyle = 1;
    ResetToFullFrame(ws_, state_.overlay);
    const RedrawNeed need = Reload();
    v.abortFlag = 2;  // stops a running whole-market run
    return need;
}

RedrawNeed MainWindowModel::MouseDown(int button, int x, int y) {
    lastButton_ = button;
    ChartContext cx = Context();
    wex::MouseDown(cx, button, x, y);
    return RedrawNeed::Nothing;
}

RedrawNeed MainWindowModel::MouseMove(int buttons, int x, int y) {
    if (buttons != 0 && buttons != 1) return RedrawNeed::Nothing;
    ChartContext cx = Context();
    wex::MouseMove(cx, buttons, x, y);
    return Sync(RedrawNeed::Header);
}

RedrawNeed MainWindowModel::MouseUp(int button, int x, int y) {
    lastButton_ = button;
    ChartContext cx = Context();
    wex::MouseUp(cx, button, x, y);
    return RedrawNeed::Header;
}

RedrawNeed MainWindowModel::Click(int /*x*/, int y) {
    sideListFocus_ = false;
    if (lastButton_ == kRightButton && side_.visible) {
        const ChartLayout& l = ws_.view.layout;
        sideTab_ = y <= l.priceBottom ? 2 : y < l.panelsBottom ? 1 : 0;
    }
    return RedrawNeed::Nothing;
}

RedrawNeed MainWindowModel::DoubleClick() {
    ChartContext cx = Context();
    if (!DoubleClickMarksBar(cx)) return RedrawNeed::Nothing;
    return Navigate(kCommandMarkLine, kShiftNone);
}

RedrawNeed MainWindowModel::ChooseList(int slot) {
    sideListFocus_ = false;
    const RedrawNeed need =
        ChooseShownList(ws_, slot, *this) ? RedrawNeed::Full : RedrawNeed::Nothing;
    Finish();
    return need;
}

RedrawNeed MainWindowModel::SelectSecurityRow(int row) {
    const RedrawNeed need = fff(row);
    Finish();
    return need;
}

void MainWindowModel::HighlightSecurityRow(int row) {
    SideList& side = ws_.sideList;
    if (row < 0 || static_cast<size_t>(row) >= side.rows.size()) return;
    side.selectedRow = row;
    Sync(RedrawNeed::Nothing);
}

RedrawNeed MainWindowModel::SideListKeyPress(char key) {
    if (key == 27) {
        const RedrawNeed need = Wex3_key27();
        Finish();
        return need;
    }
    if ((key == '\r' || key == '\n') && wizard_.Buffer().empty())
        return SelectSecurityRow(ws_.sideList.selectedRow);
    return KeyPress(key);
}

void MainWindowModel::SideListFocusLost() {
    if (!ws_.viewSettings.wizardStaysOpen) ShowSidePanel(false);
}

RedrawNeed MainWindowModel::ClickOption(int index) {
    if (ws_.view.chartType < 10 || index < 0 || index >= kOptionCount) return RedrawNeed::Nothing;
    return RunCommand(kOptionItems[static_cast<size_t>(index)]);
}

RedrawNeed MainWindowModel::ClickIndicator(int index) {
    // Zwr (14) and Zws (16) have no lines to show.
    if (ws_.view.chartType < 10 || index < 0 || index >= kIndicatorLabels || index == 14 ||
        index == 16) {
        return RedrawNeed::Nothing;
    }
    return RunCommand(IndicatorKey(index));
}

void MainWindowModel::HoverOption(int index) {
    if (ws_.view.chartType >= 10) optionHover_ = index;
}

void MainWindowModel::HoverIndicator(int index) {
    if (ws_.view.chartType >= 10) indicatorHover_ = index;
}

void MainWindowModel::HoverTabs() {
    if (sideTab_ != 1) return;
    optionHover_ = indicatorHover_ = -1;
}

bool MainWindowModel::SetDateText(std::string& box, const std::string& text) {
    // A date the boxes cannot read would silently become today at the next reload.
    if (DateTextToNumber(text, 0) == 0) {
        if (ws_.ui != nullptr) ws_.ui->SetStatus(ws_.texts.Message(43) + text);
        dateErrorShown_ = true;
        return false;
    }
    std::string normal = text;
    NormalizeDateText(normal, TodayDate());
    const bool changed = normal != box;
    box = std::move(normal);
    if (changed && std::exchange(dateErrorShown_, false) && ws_.ui != nullptr)
        ws_.ui->SetStatus(ws_.texts.Message(5));
    return true;
}

bool MainWindowModel::SetStartDateText(const std::string& text) {
    return SetDateText(ws_.startDateText, text);
}

bool MainWindowModel::SetEndDateText(const std::string& text) {
    return SetDateText(ws_.endDateText, text);
}

RedrawNeed MainWindowModel::EnterDateBox(int box, const std::string& text) {
    if (!menu_.windowEnabled || (box != 3 && box != 4)) return RedrawNeed::Nothing;
    if (!SetDateText(box == 3 ? ws_.startDateText : ws_.endDateText, text))
        return RedrawNeed::Nothing;
    // The reference index was loaded for the old range.
    ForgetReferenceIndex(state_.reference);
    ws_.view.redrawFlag = 1;
    const RedrawNeed need = Reload();
    Finish();
    return need;
}

void MainWindowModel::ReportNoCalculator() {
    if (ws_.ui == nullptr) return;
    std::string names;
    for (const std::string& program : CalculatorPrograms())
        names += (names.empty() ? "" : ", ") + program;
    ws_.ui->ShowMessage(ws_.texts.Message(39) + names, ws_.texts.Message(2), MessageKind::Warning);
}

RedrawNeed MainWindowModel::MovingAveragesClosed(MaDialogModel& dialog) {
    if (dialog.Close()) {
        ws_.startDateText = dialog.StartText();
        ws_.endDateText = dialog.EndText();
    }
    if (ws_.view.redrawFlag == 1) ForgetReferenceIndex(state_.reference);
    const RedrawNeed need = Reload();
    Finish();
    return need;
}

RedrawNeed MainWindowModel::SystemParametersClosed() {
    ForgetReferenceIndex(state_.reference);
    RebuildIndicatorTables();
    LoadAllResultLists(ws_);
    // The security list may have been rebuilt: refill the side list whatever it holds.
    ws_.sideList.shownSlot = -1;
    RestoreViewAfterDialog(ws_, *this);
    Finish();
    return RedrawNeed::Full;
}

void MainWindowModel::RebuildIndicatorTables() {
    ChartContext cx = Context();
    BuildPanelTables(cx);
}

const std::string& MainWindowModel::StartDateText() const {
    return ws_.startDateText;
}

const std::string& MainWindowModel::EndDateText() const {
    return ws_.endDateText;
}

std::string MainWindowModel::Caption() const {
    return state_.overlay.caption.empty() ? ws_.programTitle : state_.overlay.caption;
}

std::string MainWindowModel::LoadHint() const {
    const LoadResult& load = state_.load;
    const TextTables& texts = ws_.texts;
    if (load.capped) return texts.Message(70) + std::to_string(ws_.view.maxBars) + texts.Message(71);
    if (load.lastDate > 0) return texts.Message(72) + std::to_string(load.lastDate);
    return {};
}

std::string MainWindowModel::MenuCaption(const std::string& key) const {
    const auto [name, index] = SplitKey(key);
    if (IsSlotItem(name)) return ListTitle(index);
    if (name == "tfile") return ws_.texts.Caption(index);
    const auto& entries = EntriesByKey();
    const auto it = entries.find(key);
    return it == entries.end() ? std::string() : wex::MenuCaption(ws_.texts, *it->second);
}

std::string MainWindowModel::DialogCaption(DialogRequest dialog) const {
    std::string caption;
    switch (dialog) {
        case DialogRequest::SystemParameters:
            caption = MenuCaption("csshezhi");
            break;
        case DialogRequest::MovingAverages:
            caption = MenuCaption("tgao");
            break;
        case DialogRequest::About:
            caption = MenuCaption("help2");
            break;
        case DialogRequest::CustomSize:
            caption = ws_.texts.Caption(152);
            break;
        default:
            return ws_.programTitle;
    }
    return ws_.programTitle + "  " + caption;
}

std::string MainWindowModel::OptionLabel(int index) const {
    if (index < 0 || index >= kOptionCount) return {};
    const ViewState& v = ws_.view;
    const bool on = index == 0   ? v.gapsOn > 0
                    : index == 1 ? ws_.menu.priceLevels
                    : index == 2 ? ws_.menu.cumulative
                                 : v.volumePane == 1;
    return (on ? ws_.texts.Caption(199) : std::string(" ")) + " " + ws_.texts.Caption(142 + index);
}

std::string MainWindowModel::IndicatorLabel(int index) const {
    if (index < 0 || index >= kIndicatorLabels) return {};
    const auto& list = state_.panels.list;
    const bool shown = std::find(list.begin() + 1, list.end(), index + 1) != list.end();
    return (shown ? ws_.texts.Caption(199) : std::string(" ")) + MenuCaption(IndicatorKey(index));
}

Rgb MainWindowModel::OptionLabelColor(int index) const {
    return index == optionHover_ ? kHoverColor : kLabelColor;
}

Rgb MainWindowModel::IndicatorLabelColor(int index) const {
    return index == indicatorHover_ ? kHoverColor : kLabelColor;
}

std::string MainWindowModel::GroupLabel(int index) const {
    static constexpr std::array<int, 4> kEntries = {46, 61, 141, 161};
    if (index < 0 || index >= 4) return {};
    return ws_.texts.Caption(kEntries[static_cast<size_t>(index)]);
}

DialogRequest MainWindowModel::TakeDialogRequest() {
    return std::exchange(dialog_, DialogRequest::None);
}

DialogPosition MainWindowModel::PlaceDialog(int formWidth, int formHeight) const {
    return wex::PlaceDialog(screenWidth_, screenHeight_, formWidth, formHeight, side_.width,
                            side_.visible, 2);
}

bool MainWindowModel::TakeSideListFocus() {
    return std::exchange(sideListFocus_, false);
}

int MainWindowModel::ListSlotCount() const {
    return LastListSlot(ws_) + 1;
}

const std::string& MainWindowModel::ListTitle(int slot) const {
    static const std::string empty;
    if (slot < 0 || slot >= kListSlotCount) return empty;
    return ws_.resultLists.titles[static_cast<size_t>(slot)];
}

bool MainWindowModel::ListEnabled(int slot) const {
    return slot >= 0 && slot < kListSlotCount &&
           ws_.resultLists.slotEnabled[static_cast<size_t>(slot)];
}

int MainWindowModel::ChosenList() const {
    return ws_.view.shownList;
}

const std::vector<std::string>& MainWindowModel::SideRows() const {
    return ws_.sideList.rows;
}

int MainWindowModel::SideRow() const {
    return ws_.sideList.selectedRow;
}

}  // namespace wex
