/*
 * Builds, once, the table of the nine top-level menus and their entries that the main window turns
 * into its menu bar, and the key strings by which each entry is addressed. BuildMenus assembles
 * each TopMenu from small factory helpers: plain item, checkable item, indicator item, separator,
 * and sub-menu open and close markers. MainMenus caches the result in a function-local static, so
 * addresses of its entries stay valid for the rest of the run. MenuKey joins an entry's name and
 * array index into its key, MenuCaption concatenates the caption-table texts an entry lists, and
 * ToolBarItems names the menu items the tool-bar buttons run.
 */
#include "ui/main_menu.h"

#include "indicators/indicator_table.h"

namespace wex {

namespace {

// Fills every field but kind, which keeps its default of Item. An index of -1 marks an entry
// outside any control array, so its key is the bare name.
MenuEntry Item(std::string name, int index, std::vector<int> captions, std::string shortcut = {},
               bool checkable = false) {
    MenuEntry e;
    e.name = std::move(name);
    e.index = index;
    e.captionEntries = std::move(captions);
    e.shortcut = std::move(shortcut);
    e.checkable = checkable;
    return e;
}

// Same as Item with checkable set. The shortcut still passes through, which the window menu's
// Ctrl+A, Ctrl+L and Ctrl+U items rely on.
MenuEntry Check(std::string name, int index, std::vector<int> captions, std::string shortcut = {}) {
    return Item(std::move(name), index, std::move(captions), std::move(shortcut), true);
}

// An indicator's menu item: its name in words, its short name, then the check-mark caption.
MenuEntry IndicatorCheck(std::string name, int id) {
    // The indicator's table row gives its menu caption and code caption, and caption entry 140
    // follows them. The menu index is id - 1, so indicator 1 becomes tzhb(0); the tzhb and tzhb0
    // commands accept these zero-based ranges (0..11 and 12..17).
    const IndicatorInfo* info = FindIndicator(id);
    return Check(std::move(name), id - 1, {info->menuCaption, info->codeCaption, 140});
}

MenuEntry Separator() {
    // Separators carry an empty name and index -1. EntriesByKey skips this kind, so the many
    // separators never compete for the same empty key.
    return MenuEntry{MenuEntryKind::Separator, {}, -1, {}, {}, false};
}

// A sub-menu title is keyed by its name alone. This lets RunCommand ask whether a whole sub-menu
// is enabled through ParentMenu. Its caption is the single entry given.
MenuEntry Sub(std::string name, int caption) {
    return MenuEntry{MenuEntryKind::SubMenu, std::move(name), -1, {caption}, {}, false};
}

// Closes the most recently opened sub-menu. Each Sub below is matched by one EndSub, and the
// entries between them belong to that sub-menu.
MenuEntry EndSub() {
    return MenuEntry{MenuEntryKind::EndSubMenu, {}, -1, {}, {}, false};
}

std::vector<TopMenu> BuildMenus() {
    std::vector<TopMenu> menus;
    // 1: system, with the list slots.
    {
        // TopMenu is {index, captionEntry, entries}. Each top menu here uses its own tfile index
        // as its caption entry.
        TopMenu m{1, 1, {}};
        // Both entries share the name txz0 and differ only by index, giving the keys txz0(0) and
        // txz0(1).
        m.entries.push_back(Check("txz0", 0, {10}));
        m.entries.push_back(Check("txz0", 1, {11}));
        m.entries.push_back(Sub("hmtj", 12));
        // List-slot items get no caption entries. MainWindowModel::MenuCaption shows the list
        // title at their index instead.
        m.entries.push_back(Check("txz3", 2, {}));
        m.entries.push_back(EndSub());
        m.entries.push_back(Sub("flczjg", 13));
        // Indices continue from the previous group, so the slots form one run 0..34 across the
        // names. txz0 takes 0..1, txz3 takes 2, txz1 takes 3..17 (15 slots), txz2 takes 18 and
        // bankuai takes 19..34 (16 slots).
        for (int i = 3; i <= 17; ++i) m.entries.push_back(Check("txz1", i, {}));
        m.entries.push_back(EndSub());
        m.entries.push_back(Sub("zbscq", 14));
        m.entries.push_back(Check("txz2", 18, {}));
        m.entries.push_back(EndSub());
        m.entries.push_back(Sub("jbmfljg", 15));
        for (int i = 19; i <= 34; ++i) m.entries.push_back(Check("bankuai", i, {}));
        m.entries.push_back(EndSub());
        m.entries.push_back(Separator());
        m.entries.push_back(Sub("psfa", 16));
        // Scheme items ps001(0..7) take captions 17..24 in step with their index; for example,
        // ps001(5) uses caption 22. The ps001 command accepts exactly this 0..7 range.
        for (int i = 0; i <= 7; ++i) m.entries.push_back(Check("ps001", i, {17 + i}));
        m.entries.push_back(EndSub());
        m.entries.push_back(Separator());
        // A plain command with a shortcut and no array index, keyed simply tfile10.
        m.entries.push_back(Item("tfile10", -1, {26}, "Ctrl+X"));
        menus.push_back(std::move(m));
    }
    // 2: chart types.
    {
        TopMenu m{2, 2, {}};
        // Chart-type items are checkable but have no index. Their keys are the bare names the
        // command table dispatches on.
        m.entries.push_back(Check("graph1", -1, {27}));
        m.entries.push_back(Check("graph4", -1, {28}));
        m.entries.push_back(Check("graph5", -1, {29}));
        m.entries.push_back(Check("graph2", -1, {30}));
        m.entries.push_back(Check("graph3", -1, {31}));
        m.entries.push_back(Separator());
        m.entries.push_back(Check("txinjia3", -1, {32}));
        m.entries.push_back(Check("txinjia4", -1, {33}));
        m.entries.push_back(Check("txinjia5", -1, {34}));
        m.entries.push_back(Check("tbaota", -1, {35}));
        m.entries.push_back(Separator());
        m.entries.push_back(Check("tcckx1", -1, {36}));
        m.entries.push_back(Check("tcckx2", -1, {37}));
        menus.push_back(std::move(m));
    }
    // 3: forecasting.
    {
        TopMenu m{3, 3, {}};
        m.entries.push_back(Check("tzhouqi1", -1, {38}));
        m.entries.push_back(Item("tjqfx", -1, {39}));
        m.entries.push_back(Check("tjyc1", -1, {40}));
        menus.push_back(std::move(m));
    }
    // 4: the stock-selection dialog itself.
    menus.push_back(TopMenu{4, 4, {}});
    // 5: data.
    {
        TopMenu m{5, 5, {}};
        m.entries.push_back(Check("toption3", -1, {41}));
        m.entries.push_back(Check("toption4", -1, {42}));
        m.entries.push_back(Check("toption5", -1, {43}));
        m.entries.push_back(Separator());
        m.entries.push_back(Check("toption1", -1, {44}));
        m.entries.push_back(Check("toption2", -1, {45}));
        menus.push_back(std::move(m));
    }
    // 6: other.
    {
        TopMenu m{6, 6, {}};
        m.entries.push_back(Sub("tzhibiao1", 46));
        // Indicators 1..12 go under this sub-menu as tzhb(0..11).
        for (int id = 1; id <= 12; ++id) m.entries.push_back(IndicatorCheck("tzhb", id));
        m.entries.push_back(EndSub());
        m.entries.push_back(Sub("tzhibiao", 61));
        // Indicators 13..18 continue under tzhb0 with indices 12..17 rather than restarting at
        // zero. An indicator's menu index is therefore its id minus one under either name.
        for (int id = 13; id <= 18; ++id) m.entries.push_back(IndicatorCheck("tzhb0", id));
        m.entries.push_back(EndSub());
        // These four option items sit in the tzhibiao2 sub-menu. RunCommand checks that sub-menu's
        // state before running any of them.
        m.entries.push_back(Sub("tzhibiao2", 141));
        m.entries.push_back(Check("toption6", -1, {142}));
        m.entries.push_back(Check("tlishi", -1, {143}));
        m.entries.push_back(Check("tleiji", -1, {144}));
        m.entries.push_back(Check("tvolume", -1, {145}));
        m.entries.push_back(EndSub());
        m.entries.push_back(Separator());
        m.entries.push_back(Item("tbefor", -1, {70}));
        m.entries.push_back(Item("tnext", -1, {71}));
        m.entries.push_back(Separator());
        m.entries.push_back(Check("tzxuan", -1, {72}));
        m.entries.push_back(Item("tmoban", -1, {73}, "F7"));
        m.entries.push_back(Item("tqiehuan", -1, {74}, "F9"));
        m.entries.push_back(Check("jggs", -1, {75}));
        m.entries.push_back(Check("jldk", -1, {76}));
        m.entries.push_back(Separator());
        m.entries.push_back(Check("tjiajunline", -1, {78}));
        m.entries.push_back(Check("tliangjunline", -1, {79}));
        m.entries.push_back(Check("tnoline", -1, {80}));
        m.entries.push_back(Separator());
        m.entries.push_back(Item("tjsq", -1, {81}));
        m.entries.push_back(Item("ttzglq", -1, {82}));
        menus.push_back(std::move(m));
    }
    // 7: window.
    {
        TopMenu m{7, 7, {}};
        m.entries.push_back(Check("allscreen", -1, {83}, "Ctrl+A"));
        m.entries.push_back(Check("hfscreen", -1, {84}, "Ctrl+L"));
        m.entries.push_back(Item("zuoyi", -1, {85}, "Ctrl+R"));
        m.entries.push_back(Check("hfscreen1", -1, {86}, "Ctrl+U"));
        m.entries.push_back(Item("zuoyi1", -1, {87}, "Ctrl+D"));
        m.entries.push_back(Separator());
        m.entries.push_back(Check("dx400", -1, {88}));
        m.entries.push_back(Separator());
        // Eight plain navigation items, each with the single caption paired with it. All eight
        // also appear among the tool-bar buttons.
        for (const auto& [name, caption] : std::vector<std::pair<const char*, int>>{{"tbig", 89},
                                                                                    {"tsmall", 90},
                                                                                    {"tmoveb", 91},
                                                                                    {"tmoven", 92},
                                                                                    {"kmoveb", 95},
                                                                                    {"kmoven", 96},
                                                                                    {"bhome", 97},
                                                                                    {"bend", 98}}) {
            m.entries.push_back(Item(name, -1, {caption}));
        }
        menus.push_back(std::move(m));
    }
    // 8: lab tools.
    {
        TopMenu m{8, 8, {}};
        m.entries.push_back(Item("look3", -1, {146}));
        m.entries.push_back(Item("look1", -1, {147}));
        m.entries.push_back(Item("look4", -1, {148}));
        m.entries.push_back(Separator());
        m.entries.push_back(Item("look2", -1, {102}));
        m.entries.push_back(Item("TJchuanjian", -1, {104}));
        m.entries.push_back(Item("tjjianyian", -1, {105}));
        m.entries.push_back(Item("tliushui", -1, {106}));
        m.entries.push_back(Separator());
        m.entries.push_back(Item("jbzl", -1, {107}));
        m.entries.push_back(Item("jbfenlei", -1, {108}));
        m.entries.push_back(Item("tgao", -1, {149}));
        m.entries.push_back(Item("csshezhi", -1, {150}));
        menus.push_back(std::move(m));
    }
    // 9: about.
    {
        TopMenu m{9, 9, {}};
        m.entries.push_back(Item("help2", -1, {151}));
        menus.push_back(std::move(m));
    }
    return menus;
}

}  // namespace

std::string MenuKey(const std::string& name, int index) {
    // An index below zero means no control array, so the key is the name alone. Otherwise the
    // index is appended in parentheses; for example, name tzhb with index 3 gives tzhb(3).
    return index < 0 ? name : name + "(" + std::to_string(index) + ")";
}

std::string MenuEntry::Key() const {
    return MenuKey(name, index);
}

const std::vector<TopMenu>& MainMenus() {
    // Built on the first call and kept for the rest of the run. EntriesByKey stores pointers into
    // this vector, and they stay valid because it is const and never rebuilt.
    static const std::vector<TopMenu> menus = BuildMenus();
    return menus;
}

std::string MenuCaption(const TextTables& texts, const MenuEntry& entry) {
    std::string caption;
    // Concatenates the caption texts in the stored order with no separator. An empty list yields
    // an empty caption.
    for (const int n : entry.captionEntries) caption += texts.Caption(n);
    return caption;
}

const std::vector<std::string>& ToolBarItems() {
    // Each string is the key of a menu item without an index, so a button runs the same command as
    // that item. The list holds 21 keys.
    static const std::vector<std::string> items = {
        "graph1",    "tzhouqi1", "toption6", "tlishi", "tleiji", "allscreen", "hfscreen",
        "hfscreen1", "zuoyi",    "zuoyi1",   "tbig",   "tsmall", "tmoveb",    "tmoven",
        "kmoveb",    "kmoven",   "bhome",    "bend",   "tbefor", "tnext",     "tzxuan"};
    return items;
}

}  // namespace wex
