/*
 * Extends the chart past its last bar with a cycle forecast. RunCycleForecast forecasts the close
 * over a window taken from the user's marks. In full mode it also continues each open indicator
 * panel's lines, the amount and the volume, fills the following trading days with flat bars at the
 * forecast price, and recomputes the moving averages. PlaceForecastView scrolls the view so the
 * continued bars show. ShowCycleForecast runs all of this and draws the result, or warns and
 * clears the shown flag when the run fails.
 */
#include "forecast/cycle_forecast.h"

#include <algorithm>
#include <memory>
#include <string>

#include "chart/candle_renderer.h"
#include "chart/layout.h"
#include "chart/panels.h"
#include "core/numeric.h"
#include "data/date_text.h"
#include "indicators/primitives.h"

namespace wex {

namespace {

constexpr int kForecastRoom = 240;  // bars the view may scroll past lastBar
constexpr int kMessageNoData = 61;
constexpr int kMessageWarning = 2;

// Working series of one run; too large for the stack.
struct RunScratch {
    CycleScratch model;
    CloseForecast close;
    FloatSeries result;
};

// Any k other than 1 or 2 gives line3.
FloatSeries& LineOf(IndicatorLines& lines, int k) {
    return k == 1 ? lines.line1 : k == 2 ? lines.line2 : lines.line3;
}

// Every open panel's lines continued after lastBar; a fixed-range indicator stays in range.
void ProjectPanels(Workspace& ws, ChartState& state, BarRange bars, CycleWindow window, int passes,
                   RunScratch& run) {
    const ViewState& v = ws.view;
    // The first continued bar, never below the first slot of the series.
    const int after = std::max(bars.lastBar + 1, static_cast<int>(BarSeries::kFirstSlot));
    for (int slot = 1; slot <= std::min(v.panelCount, PanelState::kCapacity); ++slot) {
        const int id = state.panels.list[static_cast<size_t>(slot)];
        // Panels whose indicator id lies outside the scale table are skipped.
        if (id < 1 || id >= static_cast<int>(state.panels.scales.size())) continue;
        PanelLines& panel = state.panels.lines[static_cast<size_t>(slot)];
        // A panel not drawn since its indicator was chosen has no lines to continue yet.
        if (panel.id != id) ComputePanelLines(ws, state, slot, id, 0);
        IndicatorLines& lines = ws.indicatorLines;
        // The workspace's indicatorLines serve as shared scratch. The panel's real bars are copied
        // in so the projection sees its history, and afterward only the bars from `after` on are
        // copied back into the panel.
        for (int k = 1; k <= 3; ++k) {
            FloatSeries& to = LineOf(lines, k);
            const FloatSeries& from = LineOf(panel.lines, k);
            for (int i = std::max(bars.firstBar, 1); i <= bars.lastBar; ++i) to[i] = from[i];
        }
        const PanelScale& scale = state.panels.scales[static_cast<size_t>(id)];
        // A low bound above -9990 marks a fixed-range indicator, whose continued values are
        // clamped to its low..high.
        const bool fixed = scale.low > -9990.0F;
        // The panel's own line count decides how many lines are continued, kept within 0..3.
        const int count = std::clamp(static_cast<int>(panel.lines.lineCount), 0, 3);
        for (int k = 1; k <= count; ++k) {
            FloatSeries& line = LineOf(lines, k);
            ProjectSeries(bars, panel.lines.firstValid, window.end, window.length, line, run.result,
                          false, passes, run.model);
            for (int i = after; i <= kForecastLastBar; ++i) {
                float value = run.result[i];
                if (fixed) {
                    if (value < scale.low) value = scale.low;
                    if (value > scale.high) value = scale.high;
                }
                line[i] = value;
            }
        }
        for (int k = 1; k <= 3; ++k) {
            FloatSeries& to = LineOf(panel.lines, k);
            const FloatSeries& from = LineOf(lines, k);
            for (int i = after; i <= kForecastLastBar; ++i) to[i] = from[i];
        }
    }
}

// Amount or volume continued after lastBar; implausible values become 1.
int ProjectQuantity(BarRange bars, CycleWindow window, int passes, FloatSeries& series,
                    RunScratch& run) {
    const int status = ProjectSeries(bars, bars.firstBar, window.end, window.length, series,
                                     run.result, false, passes, run.model);
    for (int i = std::max(bars.lastBar + 1, static_cast<int>(BarSeries::kFirstSlot));
         i <= kForecastLastBar; ++i) {
        const float value = run.result[i];
        const auto wide = static_cast<double>(value);
        series[i] = wide >= 1.0 && wide <= 999999995904.0 ? value : 1.0F;
    }
    return status;
}

// Trading days after lastBar (weekends skipped) carrying the forecast as their prices.
void ProjectBars(BarSeries& bars, int lastBar, const FloatSeries& forecast) {
    // Does nothing when lastBar lies before the first slot or already at the last forecast slot.
    if (lastBar < BarSeries::kFirstSlot || lastBar >= kForecastLastBar) return;
    std::string text = DateText(bars.date[lastBar]);
    int32_t day = ParseDateText(text, TodayDate());
    for (int i = lastBar + 1; i <= kForecastLastBar; ++i) {
        day = AddDays(day, 1);
        // Each step adds one day, and a day whose Weekday is 7 moves on by two more.
        if (Weekday(day) == 7) day = AddDays(day, 2);
        bars.date[i] = day;
        // Forecast bars are flat: open, high, low and close all equal the forecast close.
        bars.open[i] = bars.high[i] = bars.low[i] = bars.close[i] = forecast[i];
    }
}

// The price averages end at lastBar; the volume averages run on over the continued volume.
void RecomputeAverages(const Workspace& ws, MaTable& table, BarRange bars) {
    const ViewState& v = ws.view;
    const std::array<int, 3> periods = {v.maPeriod1, v.maPeriod2, v.maPeriod3};
    for (size_t n = 0; n < 3; ++n) {
        FloatSeries& price = table.column[n];
        // Price averages end at lastBar and are blanked after it. The volume averages run to the
        // last forecast slot, so the volume must already be continued when this runs.
        MovingAverage(ws.bars.close, bars.firstBar, bars.lastBar, periods[n], price);
        for (int i = std::max(bars.lastBar + 1, static_cast<int>(BarSeries::kFirstSlot));
             i <= kForecastLastBar; ++i)
            price[i] = NoValue;
        MovingAverage(ws.bars.volume, bars.firstBar, kForecastLastBar, periods[n],
                      table.column[3 + n]);
    }
}

}  // namespace

int RunCycleForecast(Workspace& ws, ChartState& state, int length, CycleMode mode) {
    const ViewState& v = ws.view;
    const BarRange bars{v.firstBar, v.lastBar};
    const CycleWindow window = CycleWindowOf(bars, v.markBars, v.markCount, length);
    // The scratch series go on the heap, one block per run.
    const auto run = std::make_unique<RunScratch>();
    ForecastClose(ws.bars.close, bars, window, v.cyclePasses, run->close, run->model);
    // The close forecast is kept in the chart state; ProjectBars later reads it for the prices of
    // the continued bars.
    state.forecastSeries = run->close.forecast;
    if (mode == CycleMode::CloseOnly) return run->close.status;

    ProjectPanels(ws, state, bars, window, v.cyclePasses, *run);
    ProjectQuantity(bars, window, v.cyclePasses, ws.bars.amount, *run);
    // Full mode returns the volume's status only, not the close's or the amount's.
    const int status = ProjectQuantity(bars, window, v.cyclePasses, ws.bars.volume, *run);
    ProjectBars(ws.bars, bars.lastBar, state.forecastSeries);
    RecomputeAverages(ws, state.maTable, bars);
    return status;
}

void PlaceForecastView(ViewState& v) {
    const int visible = VisibleBarsNow(v);
    // Example: lastBar 500, 100 visible bars and a 50 % scroll step give lastVisible 550. Then
    // firstVisible is 451 (or firstBar, if later), and lastVisible is capped at 500 + 240.
    v.lastVisible = RoundHalfEven(v.lastBar + visible * v.scrollStepPercent / 100.0);
    v.firstVisible = std::max(v.lastVisible - visible + 1, v.firstBar);
    v.lastVisible = std::min(v.firstVisible + visible - 1, v.lastBar + kForecastRoom);
    v.lastDisplayBar = v.lastBar + kForecastRoom;
    v.cursorBar = v.lastBar;
    // A view not showing a bar chart switches to candles.
    if (!IsBarChart(v.chartType)) v.chartType = ChartType::Candles;
}

bool ShowCycleForecast(ChartContext& cx) {
    Workspace& ws = cx.ws;
    ViewState& v = ws.view;
    v.cyclePasses = kDefaultCyclePasses;
    v.cycleForecastShown = true;
    // The chart switches to candles before the run, so it stays on candles even when the run
    // fails.
    v.chartType = ChartType::Candles;
    if (RunCycleForecast(ws, cx.state, ws.stat.cycleDataLength(), CycleMode::Full) != 0) {
        if (ws.ui != nullptr)
            ws.ui->ShowMessage(ws.texts.Message(kMessageNoData), ws.texts.Message(kMessageWarning),
                               MessageKind::Warning);
        // On failure the view is not moved and nothing is drawn.
        v.cycleForecastShown = false;
        return false;
    }
    PlaceForecastView(v);
    // Drawn at once, keeping the averages and panel lines just continued.
    DrawCandleChart(cx, 1);
    // The next dispatched redraw goes back to the newest real bars.
    cx.state.showNewestPending = true;
    return true;
}

}  // namespace wex
