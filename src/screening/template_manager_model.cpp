/*
 * Backs the template manager dialog with two lists, user templates and condition-set patterns.
 * Refill rebuilds each list's entry texts and existence flags from the workspace, and ClickRow
 * makes a row the selected one and sets the store, delete and show flags of its list. Store and
 * Delete act only on the user list's selected row, then refill and click that row again so the
 * flags match the files now on disk. ShowRow passes the row's template number to the main chart
 * and marks the model closed.
 */
#include "screening/template_manager_model.h"

#include "chart/templates.h"
#include "session/workspace.h"
#include "screening/chart_host.h"

namespace wex {

TemplateManagerModel::TemplateManagerModel(Workspace& ws) : ws_(ws) {
    // Refill must come first: ClickRow ignores rows beyond the filled entries, and Refill also
    // turns the initial -1 selections into 0.
    Refill();
    ClickRow(kUserList, 0);
    ClickRow(kSetList, 0);
}

int TemplateManagerModel::TemplateNumber(int list, int row) {
    // Example: kSetList row 3 gives kFirstSetTemplate + 3; kUserList row 3 gives template 3.
    return list == kSetList ? kFirstSetTemplate + row : row;
}

void TemplateManagerModel::Refill() {
    for (const int list : {kUserList, kSetList}) {
        const size_t i = Index(list);
        // The user list gets 10 rows and the set list 40.
        const int count = list == kUserList ? kUserTemplateCount : kConditionSetCount;
        entries_[i].clear();
        exists_[i].clear();
        for (int row = 0; row < count; ++row) {
            bool exists = false;
            entries_[i].push_back(TemplateListEntry(ws_, TemplateNumber(list, row), &exists));
            exists_[i].push_back(exists);
        }
        // A selection still in range survives a refill; a missing or out-of-range one falls back
        // to row 0.
        if (selected_[i] < 0 || selected_[i] >= count) selected_[i] = 0;
    }
}

void TemplateManagerModel::ClickRow(int list, int row) {
    const size_t i = Index(list);
    // An out-of-range row leaves the selection and all three flags as they were.
    if (row < 0 || static_cast<size_t>(row) >= entries_[i].size()) return;
    selected_[i] = row;
    // All three flags are cleared first, so each branch below sets only the flags that can be on
    // for its list.
    store_[i] = delete_[i] = show_[i] = false;
    if (list == kUserList) {
        // Delete and show both follow whether the row's template exists.
        delete_[i] = show_[i] = exists_[i][static_cast<size_t>(row)];
        // All four marks: trend start, short-term start, end and after-end.
        store_[i] = ws_.view.markCount == 4;
    } else {
        // Condition-set patterns are stored and deleted with their sets, never here.
        show_[i] =
            entries_[i][static_cast<size_t>(row)].find(ws_.texts.Message(21)) == std::string::npos;
    }
}

void TemplateManagerModel::Store() {
    // Only the user list stores, so slot 0 is used directly.
    if (!store_[0]) return;
    SaveTemplate(ws_, TemplateNumber(kUserList, selected_[0]), TemplateSaveMode::Ask);
    // The save may have created or replaced files, so the entries, existence flags and buttons are
    // rebuilt.
    Refill();
    ClickRow(kUserList, selected_[0]);
}

void TemplateManagerModel::Delete() {
    if (!delete_[0]) return;
    const int n = TemplateNumber(kUserList, selected_[0]);
    const TextTables& t = ws_.texts;
    bool remove = true;
    // The question is asked only for an existing template when a ui is attached. Without a ui the
    // files are removed without asking, and Cancel leaves them in place.
    if (TemplateExists(ws_, n) && ws_.ui != nullptr) {
        remove = ws_.ui->AskOkCancel(t.Dialog(3) + TemplateLabel(t, n) + "?", t.Message(2), true);
    }
    if (remove) DeleteTemplateFiles(ws_.paths.templetDir, n);
    Refill();
    ClickRow(kUserList, selected_[0]);
}

bool TemplateManagerModel::Show(int list, ChartHost& chart) {
    // Show is gated by the show flag, but ShowRow is not, so a double click works even on a
    // disabled row.
    if (!show_[Index(list)]) return false;
    return ShowRow(list, selected_[Index(list)], chart);
}

bool TemplateManagerModel::ShowRow(int list, int row, ChartHost& chart) {
    if (row < 0 || static_cast<size_t>(row) >= entries_[Index(list)].size()) return false;
    selected_[Index(list)] = row;
    // The redraw loads the template (or says it cannot and shows the security).
    ws_.view.selectedScore = TemplateNumber(list, row);
    chart.ReloadAndRedraw(ws_);
    // The model is marked closed whatever the redraw did.
    closed_ = true;
    return true;
}

}  // namespace wex
