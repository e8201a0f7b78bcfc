// Keys, the keyboard wizard and the mouse on the chart.
#include "ui/main_window_model.h"

#include <algorithm>

#include "analysis/text_viewer.h"
#include "chart/crosshair.h"
#include "chart/header.h"
#include "chart/layout.h"
#include "chart/navigation.h"
#include "chart/redraw.h"
#include "core/numeric.h"
#include "forecast/cycle_forecast.h"
#include "screening/result_lists.h"
#include "ui/main_window_items.h"
#include "ui/window_layout.h"

namespace wex {

using namespace window_items;

namespace {

constexpr int kKeyF10 = 121;
constexpr int kRightButton = 2;

}  // namespace

RedrawNeed MainWindowModel::KeyDown(int keyCode, int shift) {
    // The codes above 1000 are commands, not keys.
    if (!menu_.windowEnabled || keyCode >= 1000) return RedrawNeed::Nothing;
    // F10 opens the fundamentals, also while a result row disables their menu item.
    if (keyCode == kKeyF10) {
        RequestDialog(DialogRequest::Fundamentals, kTextViewerSection);
        return RedrawNeed::Nothing;
    }
    const RedrawNeed need = Navigate(keyCode, shift);
    // A cursor move or a marking line shows in the header only; Sync has seen the menus.
    if (need != RedrawNeed::Header) Finish();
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

void MainWindowModel::ticu27() {
    PlaceForecastView(ws_.view);
}

RedrawNeed MainWindowModel::Wex3_key27() {
    ViewState& v = ws_.view;
    sideListFocus_ = false;
    v.chartType = ChartType::Candles;
    v.barStyle = BarStyle::Candle;
    ResetToFullFrame(ws_, state_.overlay);
    const RedrawNeed need = Reload();
    StopRun(ws_);  // stops a running whole-market run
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
    // Clicks are not cursor moves: the controls follow them whatever the need (the side panel
    // may show another tab).
    ++uiRevision_;
    sideListFocus_ = false;
    if (lastButton_ == kRightButton && side_.visible) {
        const ChartLayout& l = ws_.view.layout;
        sideTab_ = y <= l.priceBottom ? 2 : y < l.panelsBottom ? 1 : 0;
    }
    return RedrawNeed::Nothing;
}

RedrawNeed MainWindowModel::DoubleClick() {
    ++uiRevision_;
    ChartContext cx = Context();
    if (!DoubleClickMarksBar(cx)) return RedrawNeed::Nothing;
    return Navigate(kCommandMarkLine, kShiftNone);
}

}  // namespace wex
