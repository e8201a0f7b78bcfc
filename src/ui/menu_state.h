#pragma once
// Enabled states and check marks of the main window's menu items, kept in line with the view.
#include <map>
#include <string>

#include "session/workspace.h"

namespace wex {

struct ItemState {
    bool enabled = true;
    bool checked = false;

    bool operator==(const ItemState&) const = default;
};

class MenuState {
  public:
    // The states when the window is created.
    MenuState();

    ItemState& At(const std::string& key) { return items_[key]; }
    ItemState Get(const std::string& key) const;
    bool Enabled(const std::string& key) const { return Get(key).enabled; }
    bool Checked(const std::string& key) const { return Get(key).checked; }
    void Check(const std::string& key, bool on) { items_[key].checked = on; }
    void Enable(const std::string& key, bool on) { items_[key].enabled = on; }

    // Mode 0: the whole window is disabled while a dialog runs a long job.
    bool windowEnabled = true;

    bool operator==(const MenuState&) const = default;

  private:
    std::map<std::string, ItemState> items_;
};

// What the rules need beyond the workspace: the side list and the panel list.
struct MenuSyncInputs {
    int listRow = 0;    // selected row of the side security list
    int listCount = 0;  // rows in the side security list
    bool currentIsFavourite = false;
    const int* panelIds = nullptr;  // indicator ids of panels 1..3 (index 0 unused), or null
};

// Modes 1, 100 and 101 bring the items in line with the view (101's favourites change is the
// caller's; this only sets the check mark); mode 0 disables the window.
void SyncMainWindowState(const Workspace& ws, MenuState& menu, int mode, const MenuSyncInputs& in);

}  // namespace wex
