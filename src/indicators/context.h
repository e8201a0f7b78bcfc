#pragma once
// What a calculator works on. The workspace holds one set; a whole-market worker builds a
// context over its own series, view, parameters, lines and scratch.
#include "core/indicator_state.h"
#include "core/settings.h"
#include "core/view_state.h"
#include "core/workspace.h"
#include "data/bar_series.h"

namespace wex {

struct IndicatorContext {
    const BarSeries& bars;
    ViewState& view;            // winFirst..winEmpty, calcLineCount, calcFirstValid, calcStyle
    IndicatorParams& params;    // read; Zwn writes its forced window back
    IndicatorLines& lines;      // the result
    IndicatorScratch& scratch;  // working series
};

inline IndicatorContext ContextOf(Workspace& ws) {
    return {ws.bars, ws.view, ws.indicatorParams, ws.indicatorLines, ws.indicatorScratch};
}

}  // namespace wex
