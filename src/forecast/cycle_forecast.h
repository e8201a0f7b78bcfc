#pragma once
// The cycle trend prediction of the current chart: the close, the open indicator panels, the
// amount and the volume continued to the last slot of the bar arrays, and the forecast line.
#include "chart/chart_state.h"
#include "forecast/cycle_model.h"

namespace wex {

enum class CycleMode { Full = 0, CloseOnly = 1 };

// Projects the loaded series with a window of `length` bars (ending at lastBar or at the marked
// bars) into state.forecastSeries and, in the full mode, the panels' lines, the amount, the
// volume, the dates and prices and the moving averages after lastBar. Returns 0 when the last
// series run (the volume, or the close alone) was modelled, 1 when it got a flat continuation.
int RunCycleForecast(Workspace& ws, ChartState& state, int length, CycleMode mode);

// Room for the forecast right of the last bar: the view shifted by the scroll step, scrolling
// allowed to 240 bars past lastBar, the cursor on lastBar.
void PlaceForecastView(ViewState& view);

// The menu command: runs the full prediction with the configured window length and draws the
// candlestick chart with the forecast line (true). On failure a warning, no forecast shown and
// nothing drawn (false).
bool ShowCycleForecast(ChartContext& cx);

}  // namespace wex
