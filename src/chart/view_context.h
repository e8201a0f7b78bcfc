#pragma once
// What a view computation works on: the workspace and the chart state it keeps up to date,
// and a canvas for nothing but its text measures.
#include "chart/chart_state.h"

namespace wex {

struct ViewContext {
    Workspace& ws;
    ChartState& state;
    const Canvas& measure;
};

inline ViewContext ViewOf(ChartContext& cx) {
    return {cx.ws, cx.state, cx.canvas};
}

}  // namespace wex
