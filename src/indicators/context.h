#pragma once
// What a calculator works on. A calculator reads an IndicatorInput and writes its own lines and
// scratch, so any number of workers can compute side by side. The main window's context adds
// the view and the parameter table the results and Zwn's forced window are kept in.
#include <array>
#include <cstdint>

#include "core/settings.h"
#include "core/view_state.h"
#include "data/bar_series.h"
#include "session/indicator_state.h"
#include "session/workspace.h"

namespace wex {

// The three parameters of one indicator (one slot of IndicatorParams).
using IndicatorParamSlot = std::array<int32_t, 3>;

// The series a calculator reads, and the bar Zwo looks from (the chart's cursor bar).
struct IndicatorInput {
    const BarSeries& bars;
    int cursorBar = 0;
};

struct IndicatorContext {
    const BarSeries& bars;
    ViewState& view;            // cursorBar; gets winFirst..winEmpty and calcLineCount..calcStyle
    IndicatorParams& params;    // read; Zwn writes its forced window back
    IndicatorLines& lines;      // the result
    IndicatorScratch& scratch;  // working series
};

inline IndicatorContext ContextOf(Workspace& ws) {
    return {ws.bars, ws.view, ws.indicatorParams, ws.indicatorLines, ws.indicatorScratch};
}

}  // namespace wex
