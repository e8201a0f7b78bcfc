/*
 * Holds the fixed table of 18 indicator entries in id order, so FindIndicator reaches an entry at
 * id - 1 without searching. Each entry's lambda gives the warm-up from the parameter slot and
 * matches the calculator's first valid offset: Boll with n = 20 gives 2 x 20 - 2 = 38, like its
 * first+2n-2. The fourth and fifth values match the line count and style that ArBr, Bias, Boll,
 * Dmi and ClearLines pass to SetResult. Ids 15 and 17 both map to ClearLines.
 */
#include "indicators/indicator_table.h"

#include <algorithm>
#include <array>

#include "indicators/kernels.h"

namespace wex {

namespace {

using kernels::Period;

// The warm-ups follow each calculator's firstValid.
constexpr std::array<IndicatorInfo, 18> kTable = {{
    {1, 47, 211, 2, 1, [](const IndicatorParamSlot& p) { return Period(p[1]) - 1; }, CalcRsi, 0},
    {2, 48, 212, 2, 1, [](const IndicatorParamSlot& p) { return Period(p[0]) - 1; }, CalcObv, 0},
    {3, 49, 213, 3, 1, [](const IndicatorParamSlot& p) { return Period(p[0]) + Period(p[2]) - 2; },
     CalcKdj, 0},
    {4, 50, 214, 3, 0, [](const IndicatorParamSlot& p) { return Period(p[2]); }, CalcMacd, 0},
    {5, 51, 215, 1, 1, [](const IndicatorParamSlot& p) { return Period(p[0]) - 1; }, CalcWr, 0},
    {6, 52, 216, 2, 1, [](const IndicatorParamSlot& p) { return Period(p[1]) - 1; }, CalcBias, 0},
    {7, 53, 217, 2, 1, [](const IndicatorParamSlot& p) { return 2 * Period(p[0]) - 1; }, CalcDmi,
     0},
    {8, 54, 218, 2, 1, [](const IndicatorParamSlot& p) { return Period(p[0]) + Period(p[1]) - 1; },
     CalcMtm, 0},
    {9, 55, 219, 1, 9,
     [](const IndicatorParamSlot& p) { return std::clamp(p[0], 0, kernels::kMaxPeriod); }, CalcSar,
     0},
    {10, 56, 220, 1, 1, [](const IndicatorParamSlot& p) { return Period(p[0]); }, CalcVr, 0},
    {11, 57, 221, 2, 1, [](const IndicatorParamSlot& p) { return Period(p[0]); }, CalcArbr, 0},
    {12, 58, 222, 3, 7, [](const IndicatorParamSlot& p) { return 2 * Period(p[0]) - 2; }, CalcBoll,
     0},
    {13, 62, 226, 2, 1, [](const IndicatorParamSlot& p) { return Period(p[0]) + Period(p[2]) - 2; },
     CalcZwc, 0},
    {14, 63, 227, 1, 1, [](const IndicatorParamSlot&) { return IndicatorParams::kZwnWindow - 1; },
     CalcZwn, IndicatorParams::kZwnWindow},
    {15, 64, 228, 0, 1, [](const IndicatorParamSlot&) { return 0; }, ClearLines, 0},
    {16, 65, 229, 1, 7, [](const IndicatorParamSlot& p) { return Period(p[0]) - 1; }, CalcZwx, 0},
    {17, 66, 230, 0, 1, [](const IndicatorParamSlot&) { return 0; }, ClearLines, 0},
    {18, 67, 231, 1, 2, [](const IndicatorParamSlot&) { return 0; }, CalcZwo, 0},
}};

}  // namespace

// The span views static storage, so it stays valid for the whole run of the program.
std::span<const IndicatorInfo> IndicatorTable() {
    return kTable;
}

const IndicatorInfo* FindIndicator(int id) {
    // For example, 0 or 19 give nullptr, and 12 gives kTable[11], the Boll entry.
    if (id < 1 || id > static_cast<int>(kTable.size())) return nullptr;
    return &kTable[static_cast<size_t>(id - 1)];
}

}  // namespace wex
