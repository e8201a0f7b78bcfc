#pragma once
// Bar slot geometry of the current draw (twips), read from the kept draw state.
#include "chart/chart_state.h"

namespace wex {

int SlotLeft(const ChartContext& cx, int bar);    // xL
int SlotRight(const ChartContext& cx, int bar);   // xR, right edge of the body
int SlotCentre(const ChartContext& cx, int bar);  // xC

}  // namespace wex
