#pragma once
// Menu keys and side-panel items the parts of the main-window model share.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "core/numeric.h"
#include "ui/main_menu.h"

namespace wex::window_items {

constexpr int kOptionCount = 4;
constexpr int kIndicatorLabels = 18;
// Label9(0..3) and the menu items they run.
inline const std::array<const char*, kOptionCount> kOptionItems = {"toption6", "tlishi", "tleiji",
                                                                   "tvolume"};
// The row of an empty security list.
inline const std::string kNone = "<NONE>";

// "tzhb(3)" -> ("tzhb", 3); "graph1" -> ("graph1", -1).
inline std::pair<std::string, int> SplitKey(const std::string& key) {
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
inline std::string SlotKey(int slot) {
    const char* name = slot <= 1    ? "txz0"
                       : slot == 2  ? "txz3"
                       : slot <= 17 ? "txz1"
                       : slot == 18 ? "txz2"
                                    : "bankuai";
    return MenuKey(name, slot);
}

inline bool IsSlotItem(const std::string& name) {
    return name == "txz0" || name == "txz1" || name == "txz2" || name == "txz3" ||
           name == "bankuai";
}

inline std::string IndicatorKey(int index) {
    return MenuKey(index <= 11 ? "tzhb" : "tzhb0", index);
}

}  // namespace wex::window_items
