/*
 * Keeps the main window's side list in step with the chosen result slot, and saves and restores
 * the view around analysis dialogs. ShowListInMainWindow copies the slot's rows into ws.sideList
 * and picks the selected row; ChooseShownList and RestoreViewAfterDialog call it and then reload
 * the chart through ChartHost. SaveViewBeforeDialog must run before a dialog changes the view,
 * because RestoreViewAfterDialog reads only what was stored in ws.savedView.
 */
#include "screening/shown_list.h"

#include <algorithm>

#include "screening/chart_host.h"
#include "screening/result_lists.h"
#include "session/workspace.h"

namespace wex {

namespace {

// Slot 0 reads the security list itself and any other slot reads its result list; the caller keeps
// the slot in range.
const std::vector<std::string>& RowsOf(const Workspace& ws, int slot) {
    return slot == kAllSecuritiesSlot ? ws.securities.entries
                                      : ws.resultLists.lists[static_cast<size_t>(slot)].rows;
}

// The side list's selected row makes its security current, as a click in the list does.
void SelectRowSecurity(Workspace& ws) {
    const SideList& side = ws.sideList;
    // A selected row of -1 or past the end leaves the current security unchanged.
    if (side.selectedRow < 0 || static_cast<size_t>(side.selectedRow) >= side.rows.size()) return;
    const std::string& text = side.rows[static_cast<size_t>(side.selectedRow)];
    const auto& entries = ws.securities.entries;
    // The first security whose text equals the row's text becomes current; when none matches, the
    // position stays as it was.
    const auto it = std::find(entries.begin(), entries.end(), text);
    if (it != entries.end()) ws.securities.position = static_cast<int32_t>(it - entries.begin());
}

}  // namespace

void ShowListInMainWindow(Workspace& ws) {
    // An out-of-range shownList is clamped, so -2 shows all securities.
    const int slot = std::clamp(ws.view.shownList, 0, LastListSlot(ws));
    const std::vector<std::string>& rows = RowsOf(ws, slot);
    SideList& side = ws.sideList;
    // Only the slot and the row count are compared, so a slot whose rows changed while their
    // number stayed the same is not recopied.
    if (side.shownSlot == slot && side.rows.size() == rows.size()) return;
    side.rows = rows;
    side.shownSlot = slot;
    if (slot == kAllSecuritiesSlot) {
        const int32_t position = ws.securities.position;
        // For all securities a row's index equals the security's index, so the current security's
        // row is selected.
        side.selectedRow =
            position >= 0 && static_cast<size_t>(position) < side.rows.size() ? position : -1;
    } else {
        side.selectedRow = side.rows.empty() ? -1 : 0;
    }
}

bool ChooseShownList(Workspace& ws, int slot, ChartHost& chart) {
    if (slot < 0 || slot > LastListSlot(ws)) return false;
    // Slot 0 counts as empty through HasSecurities; the other slots count as empty when their
    // result list has no rows.
    const bool empty = slot == kAllSecuritiesSlot ? !HasSecurities(ws) : RowsOf(ws, slot).empty();
    if (empty) {
        if (ws.ui != nullptr) {
            ws.ui->ShowMessage(ws.texts.Message(42), ws.texts.Message(2), MessageKind::Warning);
        }
        return false;
    }
    ws.view.shownList = slot;
    ShowListInMainWindow(ws);
    SelectRowSecurity(ws);
    // Choosing a list always switches to day data and clears the selected score before the single
    // reload.
    ws.view.dataPeriod = DataPeriod::Day;
    ws.view.redrawFlag = true;
    ws.view.selectedScore = -1;
    chart.ReloadAndRedraw(ws);
    return true;
}

void SaveViewBeforeDialog(Workspace& ws) {
    const SideList& side = ws.sideList;
    SavedView& saved = ws.savedView;
    saved.shownList = ws.view.shownList;
    saved.securityIndex = ws.securities.position;
    saved.selectedRow = side.selectedRow;
    saved.selectedText =
        side.selectedRow >= 0 && static_cast<size_t>(side.selectedRow) < side.rows.size()
            ? side.rows[static_cast<size_t>(side.selectedRow)]
            : std::string();
    const ViewState& v = ws.view;
    saved.dataPeriod = static_cast<int32_t>(v.dataPeriod);
    saved.adjustMode = v.adjustMode;
    saved.lastBar = v.lastBar;
    // The date of the last bar is saved so that restoring can tell whether the same bars came
    // back; it is 0 when there is no last bar.
    saved.lastBarDate = v.lastBar > 0 ? ws.bars.date[v.lastBar] : 0;
    saved.markBars = v.markBars;
    saved.markCount = v.markCount;
    saved.lastVisible = v.lastVisible;
    saved.cursorBar = v.cursorBar;
    saved.lastDisplayBar = v.lastDisplayBar;
}

void RestoreViewAfterDialog(Workspace& ws, ChartHost& chart) {
    ws.view.shownList = kAllSecuritiesSlot;
    ShowListInMainWindow(ws);
    int32_t index = ws.savedView.securityIndex;
    // A saved index outside the refilled list falls back to row 0, and sameSecurity then becomes
    // false, so the marks are not restored.
    if (index < 0 || static_cast<size_t>(index) >= ws.sideList.rows.size()) index = 0;
    ws.sideList.selectedRow = ws.sideList.rows.empty() ? -1 : index;
    const bool sameSecurity = index == ws.savedView.securityIndex;
    ws.securities.position = index;
    // The chart comes back as the user left it: a run never changes its period or adjustment.
    const SavedView& saved = ws.savedView;
    ViewState& v = ws.view;
    // A saved period outside 1..3 is clamped into that range.
    v.dataPeriod = static_cast<DataPeriod>(std::clamp(saved.dataPeriod, 1, 3));
    v.adjustMode = saved.adjustMode;
    v.redrawFlag = true;
    v.selectedScore = -1;
    // The first reload sets lastBar; the marks and scroll position come back only when the
    // security, the bar count and the last bar's date all match, and a second reload draws them.
    chart.ReloadAndRedraw(ws);
    // The same bars again: the marks and the scrolled position too.
    if (sameSecurity && v.lastBar == saved.lastBar && v.lastBar > 0 &&
        ws.bars.date[v.lastBar] == saved.lastBarDate) {
        v.markBars = saved.markBars;
        v.markCount = saved.markCount;
        v.lastVisible = saved.lastVisible;
        v.cursorBar = saved.cursorBar;
        v.lastDisplayBar = saved.lastDisplayBar;
        chart.ReloadAndRedraw(ws);
    }
}

}  // namespace wex
