#pragma once
// The list shown in the main window's side list, and how analysis dialogs leave and restore the
// main window's view.
namespace wex {

class ChartHost;
struct Workspace;

// Fills the side list with slot shownList's rows (all securities for slot 0) unless it already
// holds that slot with as many rows. After a refill a slot's first row is selected, for all
// securities the current security's row.
void ShowListInMainWindow(Workspace& ws);

// The list chooser: shows the slot and loads the security of its selected row on day data. An
// empty slot shows a warning and changes nothing (false).
bool ChooseShownList(Workspace& ws, int slot, ChartHost& chart);

// Before an analysis dialog opens: remembers the shown list, the current security and the side
// list's selected row with its text.
void SaveViewBeforeDialog(Workspace& ws);

// When it closes: all securities in the side list, the remembered security (the first one when
// it is gone) selected and current, day data, no result row selected, chart reloaded.
void RestoreViewAfterDialog(Workspace& ws, ChartHost& chart);

}  // namespace wex
