#pragma once
// Keyboard and menu navigation of the main chart: zoom, scroll, cursor, marking lines,
// data period, previous and next security.
#include "chart/chart_state.h"

namespace wex {

// Key codes of the window's key-down event, and the fixed codes the menu items send.
enum NavigationKey : int {
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyF2 = 113,
    kKeyF8 = 119,
    kCommandFavourites = 1140,  // tzxuan
    kCommandMarkLine = 1170,    // tmoban, and a double click on the chart
    kCommandSwitch = 1190,      // tqiehuan
};

// Shift states as the key-down event reports them.
enum ShiftState : int { kShiftNone = 0, kShiftCtrl = 2, kShiftAlt = 4 };

// One navigation step. Steps that move the view draw the chart again (Full); cursor steps and
// marking lines rebuild only the header and overlays (Header).
RedrawNeed HandleNavigationKey(ChartContext& cx, int key, int shift);

}  // namespace wex
