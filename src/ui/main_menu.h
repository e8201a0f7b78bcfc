#pragma once
// The menus of the main window as data: order, caption entries, shortcuts, initial states.
// The Qt window builds its menu bar from this table; the rules of what is enabled and checked
// live in menu_state.h.
#include <string>
#include <vector>

#include "core/text_tables.h"

namespace wex {

enum class MenuEntryKind { Item, Separator, SubMenu, EndSubMenu };

struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::Item;
    std::string name;  // control name, e.g. "tzhb" or "graph1"
    int index = -1;    // control-array index, -1 when the control is not an array
    // Caption: CaptionTexts entries joined in order (e.g. 47, 211, 140); empty for list-slot
    // items, whose captions are the list titles.
    std::vector<int> captionEntries;
    std::string shortcut;  // Qt key sequence text, e.g. "Ctrl+X"
    bool checkable = false;

    // "tzhb(3)" or "graph1": how the item is addressed everywhere else.
    std::string Key() const;
};

struct TopMenu {
    int index = 0;  // tfile(1..9)
    int captionEntry = 0;
    std::vector<MenuEntry> entries;  // empty for tfile(4), which is a command of its own
};

// The nine menus of the menu bar, in order.
const std::vector<TopMenu>& MainMenus();

// The caption of an entry from the caption table.
std::string MenuCaption(const TextTables& texts, const MenuEntry& entry);

// "tzhb(3)" / "graph1".
std::string MenuKey(const std::string& name, int index);

// The 21 tool-bar buttons: the menu items whose commands they run, in order.
const std::vector<std::string>& ToolBarItems();

}  // namespace wex
