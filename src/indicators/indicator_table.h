#pragma once
// The table of indicators: what the menus, the panels and the whole-market runs need to know of
// each one without computing it.
#include <cstdint>
#include <span>

#include "indicators/indicators.h"

namespace wex {

struct IndicatorInfo {
    int id;           // 1..18
    int menuCaption;  // caption entry of its menu item (the name in words)
    int codeCaption;  // caption entry of its short name (RSI ... BOLL, Zwc ... Zwo)
    int lineCount;    // lines it fills (0: Zwr and Zws)
    int styleCode;    // how its panel draws them
    // Bars from first on that have no value with these parameters: firstValid is first plus
    // this (SAR: at least this, its start depends on the prices). 0 for Zwr and Zws.
    int (*warmUp)(const IndicatorParamSlot& p);
    IndicatorCalculator calc;
    int32_t forcedP1;  // kept in P1 once it has run (Zwn's window); 0: none
};

// Ids 1..18 in order.
std::span<const IndicatorInfo> IndicatorTable();
// The entry of id, or nullptr outside 1..18.
const IndicatorInfo* FindIndicator(int id);

}  // namespace wex
