/*
 * Rebuilds the workspace's selection flags and listed securities from the result lists, composes
 * the period status texts, and keeps the gform1 dialog's button states in step with its clicks.
 * The flags hold one character per security, '1' for selected. FillSelectionDialog sets them by
 * mode and then lists the flagged securities in index order, except in the general-buffer mode,
 * which lists them in the buffer's row order. Each model action changes the candidates or the
 * listed marks and then calls Reevaluate, which resizes the marks to the listed rows and
 * recomputes whether reselect and delete are enabled.
 */
#include "screening/selection_dialog_model.h"

#include <algorithm>

#include "screening/result_lists.h"
#include "session/workspace.h"

namespace wex {

namespace {

// A security index read from a result list counts only if it names an existing security; other
// indexes are skipped, so they never reach the flags vector.
bool ValidIndex(const Workspace& ws, int32_t index) {
    return index >= 0 && index < ws.securities.Count();
}

// Flags every security of the chosen candidate groups; row 0 stands for all securities.
void MarkCandidates(Workspace& ws) {
    SelectionSet& s = ws.selection;
    // Candidate row 0 overrides every other chosen group: all flags become '1' and the other rows
    // are not read.
    if (s.candidates[kAllSecuritiesSlot]) {
        std::fill(s.flags.begin(), s.flags.end(), '1');
        return;
    }
    const int last = LastListSlot(ws);
    for (int slot = 1; slot <= last; ++slot) {
        if (!s.candidates[static_cast<size_t>(slot)]) continue;
        const ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
        // At most kListRowCount rows of each list are read, even when the list holds more.
        const size_t rows = std::min(list.rows.size(), static_cast<size_t>(kListRowCount));
        for (size_t r = 0; r < rows; ++r) {
            const int32_t index = list.securityIndex[r];
            if (ValidIndex(ws, index)) s.flags[static_cast<size_t>(index)] = '1';
        }
    }
}

// listTexts[i] and listIndexes[i] always describe the same security, which Delete relies on when
// it erases a row from both; the caller must pass a valid index.
void List(Workspace& ws, int32_t index) {
    ws.selection.listTexts.push_back(ws.securities.entries[static_cast<size_t>(index)]);
    ws.selection.listIndexes.push_back(index);
}

}  // namespace

void FillSelectionDialog(Workspace& ws, SelectionFill mode) {
    SelectionSet& s = ws.selection;
    const auto count = static_cast<size_t>(ws.securities.Count());
    // The flags follow the SecurityList, which is rebuilt when the markets change.
    s.flags.resize(count, '0');
    // The listed rows are rebuilt from scratch in every mode, while resize fills only new
    // positions with '0', so Add keeps the marks already set on existing securities.
    s.listTexts.clear();
    s.listIndexes.clear();
    switch (mode) {
        case SelectionFill::All:
            std::fill(s.flags.begin(), s.flags.end(), '1');
            break;
        case SelectionFill::Reselect:
            std::fill(s.flags.begin(), s.flags.end(), '0');
            MarkCandidates(ws);
            break;
        case SelectionFill::Add:
            MarkCandidates(ws);
            break;
        case SelectionFill::GeneralBuffer: {
            std::fill(s.flags.begin(), s.flags.end(), '0');
            const ResultList& buffer = ws.resultLists.lists[kGeneralBufferSlot];
            const size_t rows = std::min(buffer.rows.size(), static_cast<size_t>(kListRowCount));
            for (size_t r = 0; r < rows; ++r) {
                const int32_t index = buffer.securityIndex[r];
                if (!ValidIndex(ws, index)) continue;
                s.flags[static_cast<size_t>(index)] = '1';
                List(ws, index);
            }
            // Returning here keeps the buffer's row order, and a security that occurs twice in the
            // buffer is listed twice.
            return;
        }
    }
    // The other modes list flagged securities in ascending index, each once; for example, flags
    // "0101" list securities 1 and 3.
    for (size_t i = 0; i < count; ++i) {
        if (s.flags[i] == '1') List(ws, static_cast<int32_t>(i));
    }
}

// periodMode 0 enables both controls, 1 neither, 2 only the ex-rights box and 3 only the period
// options.
bool PeriodOptionsEnabled(int32_t periodMode) {
    return periodMode == 0 || periodMode == 3;
}

bool AdjustBoxEnabled(int32_t periodMode) {
    return periodMode == 0 || periodMode == 2;
}

void UpdatePeriodControls(Workspace& ws) {
    SelectionSet& s = ws.selection;
    const int option = std::clamp(s.periodOption, 0, 2);
    // Example: periodOption 1 gives message 13 followed by message 15; an option of 5 is clamped
    // to 2 and gives message 14.
    s.periodStatusText[0] = ws.texts.Message(12 + option) + ws.texts.Message(15);
    s.periodStatusText[1] = ws.texts.Message(s.adjustChecked ? 17 : 16);
}

void ReadPeriodChoice(Workspace& ws) {
    // Options 0..2 become DataPeriod values 1..3 after clamping, so option 2 (month) becomes 3.
    ws.view.dataPeriod = static_cast<DataPeriod>(std::clamp(ws.selection.periodOption, 0, 2) + 1);
    if (ws.selection.adjustChecked) ws.view.adjustMode = true;
}

SelectionDialogModel::SelectionDialogModel(Workspace& ws) : ws_(ws) {
    Reevaluate();
}

void SelectionDialogModel::Show() {
    visible_ = true;
    // Opening clears every mark in the selected list and sizes the marks to the rows listed now.
    listedSelected_.assign(ws_.selection.listTexts.size(), false);
    confirmEnabled_ = true;
    Reevaluate();
}

void SelectionDialogModel::SetCandidateSelected(int row, bool selected) {
    // Negative rows and rows past the last list slot are ignored.
    if (row < 0 || row > LastListSlot(ws_)) return;
    ws_.selection.candidates[static_cast<size_t>(row)] = selected;
    Reevaluate();
}

void SelectionDialogModel::SetListedSelected(int row, bool selected) {
    // Syncing first makes sure a mark set after a run refilled the list lands on a vector of the
    // right size.
    SyncListedRows();
    if (row < 0 || static_cast<size_t>(row) >= listedSelected_.size()) return;
    listedSelected_[static_cast<size_t>(row)] = selected;
    Reevaluate();
}

bool SelectionDialogModel::listedSelected(int row) const {
    // Stale marks, left from before the listed rows changed, read as unselected, because a const
    // method cannot resync them.
    return row >= 0 && static_cast<size_t>(row) < listedSelected_.size() &&
           ws_.selection.listTexts.size() == listedSelected_.size() &&
           listedSelected_[static_cast<size_t>(row)];
}

void SelectionDialogModel::Reselect() {
    if (!reselectEnabled_) return;
    FillSelectionDialog(ws_, SelectionFill::Reselect);
    listedSelected_.assign(ws_.selection.listTexts.size(), false);
    confirmEnabled_ = true;
    Reevaluate();
}

void SelectionDialogModel::Delete() {
    SyncListedRows();
    if (!deleteEnabled_) return;
    SelectionSet& s = ws_.selection;
    // From the last row up, so the rows still to remove keep their positions.
    for (size_t r = listedSelected_.size(); r-- > 0;) {
        if (!listedSelected_[r]) continue;
        // The security's flag is cleared together with its listed row, so the flags and the list
        // stay in agreement.
        const int32_t index = s.listIndexes[r];
        if (index >= 0 && static_cast<size_t>(index) < s.flags.size()) {
            s.flags[static_cast<size_t>(index)] = '0';
        }
        s.listTexts.erase(s.listTexts.begin() + static_cast<std::ptrdiff_t>(r));
        s.listIndexes.erase(s.listIndexes.begin() + static_cast<std::ptrdiff_t>(r));
    }
    // After a deletion no row stays marked, so Reevaluate disables delete again.
    listedSelected_.assign(s.listTexts.size(), false);
    confirmEnabled_ = true;
    Reevaluate();
}

void SelectionDialogModel::ChoosePeriod(int option) {
    // Options outside 0..2, or any option while the opener's periodMode disables them, are ignored
    // and the status texts stay as they are.
    if (option < 0 || option > 2 || !PeriodOptionsEnabled(ws_.selection.periodMode)) return;
    ws_.selection.periodOption = option;
    UpdatePeriodControls(ws_);
}

void SelectionDialogModel::SetAdjust(bool checked) {
    if (!AdjustBoxEnabled(ws_.selection.periodMode)) return;
    ws_.selection.adjustChecked = checked;
    UpdatePeriodControls(ws_);
}

void SelectionDialogModel::Close() {
    // Closing recomposes the status texts, so the run dialog shows the final choice.
    UpdatePeriodControls(ws_);
    visible_ = false;
}

// The listed rows changed behind the dialog (a run refilled the selection): drop the marks.
void SelectionDialogModel::SyncListedRows() {
    if (listedSelected_.size() != ws_.selection.listTexts.size()) {
        listedSelected_.assign(ws_.selection.listTexts.size(), false);
    }
}

void SelectionDialogModel::Reevaluate() {
    SyncListedRows();
    const auto& c = ws_.selection.candidates;
    const int last = LastListSlot(ws_);
    // Only candidate rows 0..last count; for example, choosing only row 4 enables reselect.
    reselectEnabled_ = std::any_of(c.begin(), c.begin() + last + 1, [](bool b) { return b; });
    deleteEnabled_ =
        std::any_of(listedSelected_.begin(), listedSelected_.end(), [](bool b) { return b; });
}

}  // namespace wex
