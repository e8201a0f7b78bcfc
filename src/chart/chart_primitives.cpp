// Bar slots of the current draw, read from the kept draw state.
#include "chart/chart_primitives.h"

#include "chart/chart_mapping.h"

namespace wex {

namespace {

BarMapping Mapping(const ChartContext& cx) {
    const ViewState& v = cx.ws.view;
    return {v.layout.plotLeft, v.firstVisible, cx.state.draw.slotWidth, cx.state.draw.bodyGap};
}

}  // namespace

int SlotLeft(const ChartContext& cx, int bar) {
    return Mapping(cx).Left(bar);
}

int SlotRight(const ChartContext& cx, int bar) {
    return Mapping(cx).Right(bar);
}

int SlotCentre(const ChartContext& cx, int bar) {
    return Mapping(cx).Centre(bar);
}

}  // namespace wex
