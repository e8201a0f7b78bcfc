/*
 * Redraws the chart and, when asked, reloads what it shows first. RedrawChart clears the overlay
 * lines and applies a pending jump to the newest bar. It then dispatches on the chart type.
 * Line-break, tower, relative and weekday-cycle charts first rewrite ws.bars in place, then go
 * through the candle renderer. ReloadAndRedraw settles which template or security to show, loads
 * it, and ends in RedrawChart. The showNewestPending flag in the chart state carries a load's wish
 * to open at the last bar into the next RedrawChart, so a load must set it before that call.
 */
#include "chart/redraw.h"

#include <cctype>
#include <string>

#include "chart/alt_charts.h"
#include "chart/candle_renderer.h"
#include "chart/crosshair.h"
#include "chart/header.h"
#include "chart/templates.h"
#include "core/numeric.h"
#include "core/user_interface.h"
#include "session/workspace.h"
#include "data/bar_loader.h"
#include "data/date_text.h"
#include "data/security_list.h"
#include "session/securities.h"
#include "session/workspace_bars.h"

namespace wex {

namespace {

// Upper-cases byte by byte; the cast to unsigned char keeps std::toupper defined for char values
// that are negative.
std::string Capitals(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Loads the current security for the range of the date boxes.
void LoadCurrentSecurity(ChartContext& cx) {
    Workspace& ws = cx.ws;
    ViewState& v = ws.view;
    // Both date boxes are read against the same today, so start and end cannot straddle a change
    // of day.
    const int32_t today = TodayDate();
    v.startDate = ParseDateText(ws.startDateText, today);
    v.endDate = ParseDateText(ws.endDateText, today);
    std::string status;
    // The loader fills status with its message; the market comes from the current selection.
    cx.state.load = LoadBarSeries(ws, -1, FindMarketOfSelection(ws), status);
    // The error box appears only while v.loadingFlag is set and a user interface exists. It shows
    // the loader's status in capitals under the title of message 1.
    if (v.loadingFlag && ws.ui != nullptr)
        ws.ui->ShowMessage(Capitals(status), ws.texts.Message(1), MessageKind::Error);
    // A freshly loaded security opens at its last bar.
    cx.state.showNewestPending = true;
}

}  // namespace

void RedrawChart(ChartContext& cx) {
    ViewState& v = cx.ws.view;
    ClearOverlayLines(cx);
    // The pending jump is consumed once: the last visible bar, the last display bar and the cursor
    // all go to lastBar. This and the reset of cycleForecastShown happen before the drawSuppressed
    // check, so a suppressed draw still uses them up.
    if (cx.state.showNewestPending) {
        v.lastVisible = v.lastDisplayBar = v.cursorBar = v.lastBar;
        cx.state.showNewestPending = false;
    }
    v.cycleForecastShown = false;
    if (v.drawSuppressed) return;

    // Chart types not listed here draw nothing. A quick forecast draws only when a renderer has
    // been installed in the chart state.
    switch (v.chartType) {
        case ChartType::CounterClockwise:
            DrawCounterClockwiseChart(cx);
            break;
        case ChartType::Xo:
            DrawXoChart(cx);
            break;
        case ChartType::Candles:
            DrawCandleChart(cx, 0);
            break;
        case ChartType::LineBreak:
            // The builders overwrite the loaded bars, which is why the candle chart after them
            // shows the derived bars.
            BuildLineBreakBars(cx);
            DrawCandleChart(cx, 0);
            break;
        case ChartType::Tower:
            BuildTowerBars(cx);
            DrawCandleChart(cx, 0);
            break;
        case ChartType::Relative:
            BuildRelativeBars(cx);
            DrawCandleChart(cx, 0);
            break;
        case ChartType::WeekdayCycle:
            BuildWeekdayCycleBars(cx);
            DrawCandleChart(cx, 0);
            break;
        case ChartType::QuickForecast:
            if (cx.state.quickForecastRenderer != nullptr) cx.state.quickForecastRenderer(cx);
            break;
        default:
            break;
    }
}

// Returns -1 unless all of these hold: the side list shows the slot that lastClassSlot names, slot
// and row are within the list's bounds, and the row holds a security (securityIndex not negative).
// Otherwise the row's key3 is rounded half to even into a template number.
int SelectedRowTemplate(const Workspace& ws) {
    const SideList& side = ws.sideList;
    const int slot = side.shownSlot;
    if (slot != ws.view.lastClassSlot || slot < 0 || slot >= kListSlotCount) return -1;
    const int row = side.selectedRow;
    if (row < 0 || row >= kListRowCount) return -1;
    const ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    if (list.securityIndex[static_cast<size_t>(row)] < 0) return -1;
    return RoundHalfEven(static_cast<double>(list.key3[static_cast<size_t>(row)]));
}

void ReloadAndRedraw(ChartContext& cx) {
    Workspace& ws = cx.ws;
    // The busy pointer stays for the whole reload and redraw and is released on every return.
    const BusyPointer busy(ws.ui);
    ViewState& v = ws.view;
    auto& records = cx.state.overlay.paneRecords;
    // Every pane record except the first gets its bottom set to -1.
    for (size_t r = 1; r < records.size(); ++r) records[r].bottom = -1;

    // There are three cases. If a selected template's record cannot be read, it is reported
    // missing and dropped. If it can be read, the data period comes from the template. With
    // nothing selected, the side list's selected row may name a template whose record is read.
    if (v.selectedScore >= 0 && !ReadTemplateInfo(ws, v.selectedScore)) {
        WarnTemplateUnusable(ws, v.selectedScore, TemplateLoad::Missing);
        v.selectedScore = -1;
    } else if (v.selectedScore >= 0) {
        v.dataPeriod = static_cast<DataPeriod>(ws.templateInfo.period);
    } else if (const int n = SelectedRowTemplate(ws); n >= 0) {
        // Only the record: the marking lines of a matched window compare its period.
        if (!ReadTemplateInfo(ws, n)) WarnTemplateUnusable(ws, n, TemplateLoad::Missing);
    }
    // A quick forecast only runs on daily data; any other period falls back to candles.
    if (v.chartType == ChartType::QuickForecast && v.dataPeriod != DataPeriod::Day)
        v.chartType = ChartType::Candles;

    // A template that loads replaces the security entirely: it opens at its newest bar, and the
    // security reload below is skipped.
    if (v.selectedScore >= 0) {
        const TemplateLoad loaded = LoadTemplate(ws, v.selectedScore, true);
        if (loaded == TemplateLoad::Loaded) {
            cx.state.showNewestPending = true;
            RedrawChart(cx);
            return;
        }
        // A damaged template: say so and show the security instead.
        WarnTemplateUnusable(ws, v.selectedScore, loaded);
        // The failure reason from LoadTemplate chooses the warning. redrawFlag then forces the
        // security back in place of the template's leftovers.
        v.selectedScore = -1;
        v.redrawFlag = true;
    }
    // From here on no template is selected, whichever branch ran above.
    v.selectedScore = -1;
    // Without redrawFlag the bars already loaded are simply drawn again.
    if (v.redrawFlag) {
        LoadCurrentSecurity(cx);
        v.redrawFlag = false;
    }
    RedrawChart(cx);
}

}  // namespace wex
