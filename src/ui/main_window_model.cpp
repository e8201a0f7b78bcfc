#include "ui/main_window_model.h"

#include <algorithm>
#include <utility>

#include "chart/crosshair.h"
#include "chart/header.h"
#include "chart/layout.h"
#include "chart/panels.h"
#include "chart/param_frames.h"
#include "chart/redraw.h"
#include "chart/reference_index.h"
#include "data/date_text.h"
#include "forecast/quick_forecast_chart.h"
#include "screening/favourites.h"
#include "screening/result_lists.h"
#include "screening/shown_list.h"
#include "session/config_colors.h"
#include "session/view_settings.h"
#include "ui/main_window_items.h"

namespace wex {

using namespace window_items;

namespace {

// Draws nothing: keeps commands working before the window has given its canvas.
class NullCanvas : public Canvas {
  public:
    // Fixed metrics give measuring code non-zero sizes before a window exists.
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
    // Counts UTF-8 bytes, not characters, so "abcd" measures 4 * 105 = 420 twips and a three-byte
    // character measures 315.
    int TextWidth(std::string_view utf8) const override {
        return static_cast<int>(utf8.size()) * 105;
    }
    int TextHeight(std::string_view /*utf8*/) const override { return 180; }
};

}  // namespace

MainWindowModel::MainWindowModel(Workspace& ws)
    : ws_(ws), nullCanvas_(std::make_unique<NullCanvas>()) {
    // The designed 200 pixels in twips (3000 at 15 twips per pixel), kept until SetSidePanelWidth
    // replaces it.
    side_.width = 200 * ws_.screen.twipsPerPixelX;
    state_.quickForecastRenderer = DrawQuickForecastChart;
}

MainWindowModel::~MainWindowModel() = default;

ChartContext MainWindowModel::Context() {
    // Falling back to the null canvas lets commands run their state changes before the window
    // exists; only the drawing is lost, and it is redone later.
    if (canvas_ == nullptr) {
        // Whatever changes now is drawn once the window gives its canvas.
        drawPending_ = true;
        return ChartContext{ws_, state_, *nullCanvas_};
    }
    return ChartContext{ws_, state_, *canvas_};
}

// A null canvas is accepted and sends later commands back to the null canvas.
void MainWindowModel::SetCanvas(Canvas* canvas) {
    canvas_ = canvas;
    if (canvas_ != nullptr) {
        // Screen metrics come from the new canvas before anything is drawn on it.
        MeasureScreen(ws_, *canvas_);
        canvas_->SetBackgroundPicture(ws_.display.backgroundPicture);
    }
    // Set even for a null canvas, so the next real canvas gets a full draw from Redraw.
    drawPending_ = true;
}

void MainWindowModel::SetScreenSize(int widthTwips, int heightTwips) {
    screenWidth_ = widthTwips;
    screenHeight_ = heightTwips;
    DockSidePanel();
}

void MainWindowModel::SetSidePanelWidth(int widthTwips) {
    // Negative widths clamp to 0.
    side_.width = std::max(0, widthTwips);
    DockSidePanel();
}

void MainWindowModel::SetFrame(int left, int top, int right, int bottom) {
    ViewState& v = ws_.view;
    v.frameLeft = left;
    v.frameTop = top;
    v.frameRight = right;
    v.frameBottom = bottom;
    // Fallbacks only while SetScreenSize has not run: right 12000 at 15 twips per pixel gives a
    // screen 12015 wide.
    if (screenWidth_ <= 0) screenWidth_ = right + ws_.screen.twipsPerPixelX;
    if (screenHeight_ <= 0) screenHeight_ = bottom;
    v.chartLeft = v.frameLeft;
    v.chartTop = v.frameTop;
    // A custom size outlives a new frame, as far as the frame allows.
    const bool custom = ws_.menu.customSize;
    // chartBottom is set before docking, and chartRight after it, because DockSidePanel narrows
    // frameRight and the chart must take the narrowed edge.
    if (!custom) v.chartBottom = v.frameBottom;
    DockSidePanel();
    if (!custom) v.chartRight = v.frameRight;
    drawPending_ = true;
}

void MainWindowModel::Start() {
    // Start runs at most once; later calls return at once.
    if (started_) return;
    started_ = true;
    ViewState& v = ws_.view;
    v.indicatorCount = 18;
    v.standardIndicatorCount = 12;
    v.zoomLevels = 20;
    v.barWidths = ViewState{}.barWidths;
    v.chartType = ChartType::Candles;
    v.zoomLevel = 6;
    v.barStyle = BarStyle::Candle;
    v.volumePane = menu_.Checked("tvolume");
    // Both boxes are reset when either is empty, so a half-filled pair is never kept.
    if (ws_.startDateText.empty() || ws_.endDateText.empty()) {
        const int32_t today = TodayDate();
        ws_.startDateText = FormatDateText(today, -2867);
        ws_.endDateText = FormatDateText(today, 0);
    }

    // The context is taken before the tables are built, so a missing canvas already marks the
    // first draw as pending.
    ChartContext cx = Context();
    ApplyColours(state_.overlay, ws_.colors);
    BuildPanelTables(cx);
    LoadPanelList(cx);
    InitParamFrames(state_.alt, v);
    InitialiseResultLists(ws_);
    v.shownList = kAllSecuritiesSlot;
    v.redrawFlag = true;
    v.adjustMode = false;
    v.dataPeriod = DataPeriod::Day;
    v.selectedScore = -1;
    ForgetReferenceIndex(state_.reference);
    DockSidePanel();
    ShowListInMainWindow(ws_);
    UpdateCrosshair(cx, -1, 0, false);
    state_.overlay.caption = ws_.programTitle;
    drawPending_ = true;
    // Sync comes first so the menus match the new view even when Redraw finds no canvas and
    // returns early.
    Sync(RedrawNeed::Nothing);
    Redraw();
    Finish();
}

void MainWindowModel::Close() {
    // Guarded so stopping and saving happen once, however often the window closes.
    if (closed_) return;
    closed_ = true;
    StopRun(ws_);
    SaveViewSettings(ws_);
}

void MainWindowModel::Redraw() {
    // Leaves drawPending_ set while there is no canvas, so the draw is not lost.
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
    // Always reports Full; callers pass it on to the window.
    return Sync(RedrawNeed::Full);
}

// Reloads the model's own workspace; the argument is not used.
void MainWindowModel::ReloadAndRedraw(Workspace& /*ws*/) {
    Reload();
}

RedrawNeed MainWindowModel::Sync(RedrawNeed need) {
    // The shared sync reads the list position, the favourite state and the panel ids through these
    // inputs.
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

    // Each slot's menu item follows whether its result list has entries enabled.
    for (int slot = 0; slot < kListSlotCount; ++slot)
        menu_.Enable(SlotKey(slot), ws_.resultLists.slotEnabled[static_cast<size_t>(slot)]);
    // Check marks the view records hold.
    menu_.Check("jggs", ws_.viewSettings.crosshairOn);
    menu_.Check("jldk", ws_.viewSettings.wizardStaysOpen);
    menu_.Check("toption6", ws_.view.gapsOn);
    menu_.Check("tlishi", ws_.menu.priceLevels);
    menu_.Check("tleiji", ws_.menu.cumulative);
    menu_.Check("tvolume", ws_.view.volumePane);
    const DisplaySettings& display = ws_.display;
    // ps001(0..3) mark the colour scheme; ps001(4..7) mark the chosen picture.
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
    for (const std::string& key : NotYetAvailableItems()) menu_.Enable(key, false);
    // Only a real change counts: the rules above turn some items off and on again every time.
    if (!(menu_ == syncedMenu_)) {
        syncedMenu_ = menu_;
        ++uiRevision_;
    }
    return need;
}

void MainWindowModel::Finish() {
    // Compares the row contents, so only a real change bumps sideRevision_.
    if (ws_.sideList.rows != sideSnapshot_) {
        sideSnapshot_ = ws_.sideList.rows;
        ++sideRevision_;
    }
    // The end of a step that may have changed any control.
    ++uiRevision_;
}

int MainWindowModel::SpinChanged(int item, int value) {
    return SetSpinValue(state_.alt, item, value);
}

RedrawNeed MainWindowModel::SpinTextEntered(int item, const std::string& text, bool enter) {
    // An unknown spin item is ignored and the text is dropped.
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
    // Message 5 replaces an earlier error message only when a later date really changes the box;
    // std::exchange clears the flag either way.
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
    // Only boxes 3 and 4 exist; any other number does nothing.
    if (!menu_.windowEnabled || (box != 3 && box != 4)) return RedrawNeed::Nothing;
    if (!SetDateText(box == 3 ? ws_.startDateText : ws_.endDateText, text))
        return RedrawNeed::Nothing;
    // The reference index was loaded for the old range.
    ForgetReferenceIndex(state_.reference);
    ws_.view.redrawFlag = true;
    const RedrawNeed need = Reload();
    Finish();
    return need;
}

const std::string& MainWindowModel::StartDateText() const {
    return ws_.startDateText;
}

const std::string& MainWindowModel::EndDateText() const {
    return ws_.endDateText;
}

std::string MainWindowModel::Caption() const {
    // An empty overlay caption falls back to the program title.
    return state_.overlay.caption.empty() ? ws_.programTitle : state_.overlay.caption;
}

std::string MainWindowModel::LoadHint() const {
    const LoadResult& load = state_.load;
    const TextTables& texts = ws_.texts;
    // A capped load takes precedence over the last-date hint.
    if (load.capped)
        return texts.Message(70) + std::to_string(ws_.view.maxBars) + texts.Message(71);
    if (load.lastDate > 0) return texts.Message(72) + std::to_string(load.lastDate);
    return {};
}

}  // namespace wex
