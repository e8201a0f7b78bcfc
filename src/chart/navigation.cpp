/*
 * Turns one key or menu code into a change of the view state and reports how much must be drawn
 * again. Favourites, F8, PageUp/PageDown and the switch command are handled on any chart, and the
 * last three reload the data through ReloadAndRedraw. Every later key returns Nothing unless the
 * chart is a bar chart. Scrolling and zooming move firstVisible and lastVisible, using
 * ClampLeftEdge when the left edge moved and LimitRightEdge when the right edge moved, then draw
 * the candle chart again. Cursor moves and marking lines rebuild only the header and the cursor
 * layer.
 */
#include "chart/navigation.h"

#include "chart/candle_renderer.h"
#include "chart/crosshair.h"
#include "chart/header.h"
#include "chart/layout.h"
#include "chart/redraw.h"
#include "core/numeric.h"

namespace wex {

namespace {

RedrawNeed Redraw(ChartContext& cx) {
    DrawCandleChart(cx, 1);  // navigation reuses the averages, gaps and panel lines
    return RedrawNeed::Full;
}

// Header-only step: the crosshair update runs in its keyboard form (the last argument true), so
// the 0, 0 position plays no part and the crosshair follows the new cursor bar.
RedrawNeed MoveCursor(ChartContext& cx, int bar) {
    cx.ws.view.cursorBar = bar;
    UpdateCrosshair(cx, 0, 0, true);
    return RedrawNeed::Header;
}

// After the left edge moved: the right edge follows it.
void ClampLeftEdge(ViewState& v) {
    // Example: firstVisible 5, firstBar 10, 50 visible bars and lastDisplayBar 40 give
    // firstVisible 10 and lastVisible min(59, 40) = 40.
    if (v.firstVisible < v.firstBar) v.firstVisible = v.firstBar;
    v.lastVisible = v.firstVisible + VisibleBarsNow(v) - 1;
    if (v.lastVisible > v.lastDisplayBar) v.lastVisible = v.lastDisplayBar;
}

// The left edge is not set here; the draw derives it again from lastVisible and the zoom level.
void LimitRightEdge(ViewState& v) {
    if (v.lastVisible > v.lastDisplayBar) v.lastVisible = v.lastDisplayBar;
}

// The scroll step of Ctrl+Left/Right, in bars.
double ScrollStep(const ViewState& v) {
    // Example: 80 visible bars at 25 % give a step of 20.0 bars; callers round it half-even.
    return static_cast<double>(VisibleBarsNow(v)) * v.scrollStepPercent / 100.0;
}

RedrawNeed ToggleMarkLine(ChartContext& cx) {
    ViewState& v = cx.ws.view;
    const int bar = v.cursorBar;
    // Only a bar between the first visible bar and the last loaded bar can be marked; a cursor
    // beyond lastBar (in the empty right margin) changes nothing.
    if (bar < v.firstVisible || bar > v.lastBar) return RedrawNeed::Nothing;
    bool changed = false;
    // A value of 0 marks a free slot. Pressing on a bar that is already marked frees its slot, so
    // the same command both sets and clears a line.
    for (int32_t& mark : v.markBars) {
        if (mark == bar) {
            mark = 0;
            changed = true;
            break;
        }
    }
    if (!changed) {
        for (int32_t& mark : v.markBars) {
            if (mark == 0) {
                mark = bar;
                changed = true;
                break;
            }
        }
    }
    if (!changed) return RedrawNeed::Nothing;  // all four in use
    // markCount is counted again from the slots rather than adjusted by one, so it always matches
    // the non-zero entries.
    v.markCount = 0;
    for (const int32_t mark : v.markBars)
        if (mark != 0) ++v.markCount;
    UpdateHeader(cx);
    return RedrawNeed::Header;
}

}  // namespace

RedrawNeed HandleNavigationKey(ChartContext& cx, int key, int shift) {
    Workspace& ws = cx.ws;
    ViewState& v = ws.view;

    if (key == kCommandFavourites && shift == kShiftNone) {
        // Marks the favourites list as changed and refreshes the menus; both belong to the
        // stored lists and the main window, which keep that state themselves.
        return RedrawNeed::Nothing;
    }
    // The period cycles Day, Week, Month, Day. This happens only while no template view is
    // selected (selectedScore < 0) and the chart is not a forecast chart.
    if (key == kKeyF8 && shift == kShiftNone && v.selectedScore < 0 &&
        !IsForecastChart(v.chartType)) {
        v.dataPeriod = v.dataPeriod == DataPeriod::Day    ? DataPeriod::Week
                       : v.dataPeriod == DataPeriod::Week ? DataPeriod::Month
                                                          : DataPeriod::Day;
        v.redrawFlag = true;
        v.selectedScore = -1;
        ReloadAndRedraw(cx);
        return RedrawNeed::Full;
    }
    if ((key == kKeyPageUp || key == kKeyPageDown) && shift == kShiftNone) {
        // The side list shows the security list in its order until the stored lists come;
        // a move past either end selects nothing new and loads nothing.
        SecurityList& list = ws.securities;
        // Example: position 0 with PageUp gives -1, which is out of range, so the current security
        // stays loaded.
        const int position = list.position + (key == kKeyPageUp ? -1 : 1);
        if (position < 0 || position >= list.Count()) return RedrawNeed::Nothing;
        list.position = position;
        v.selectedScore = -1;
        v.redrawFlag = true;
        ReloadAndRedraw(cx);
        return RedrawNeed::Full;
    }
    if (key == kCommandSwitch) {
        // In the template-search list the switch toggles between the row's security and its
        // matched template; elsewhere it only leaves a template's view.
        if (v.shownList == v.lastClassSlot && ws.sideList.shownSlot == v.lastClassSlot) {
            // Outside a template view, the switch opens the row's template; inside it
            // (selectedScore set), the switch returns to the security.
            v.selectedScore = v.selectedScore < 0 ? SelectedRowTemplate(ws) : -1;
        } else {
            if (v.selectedScore < 0) return RedrawNeed::Nothing;
            v.selectedScore = -1;
        }
        v.redrawFlag = true;
        ReloadAndRedraw(cx);
        return RedrawNeed::Full;
    }
    if (!IsBarChart(v.chartType)) return RedrawNeed::Nothing;

    switch (key) {
        case kKeyF2:
            // Cycles the three averaging modes 0, 1, 2 and back to 0.
            v.maMode = static_cast<MaMode>((static_cast<int32_t>(v.maMode) + 1) % 3);
            // A forecast overlay keeps its averages; otherwise they are computed again.
            DrawCandleChart(cx, v.cycleForecastShown ? 1 : 0);
            return RedrawNeed::Full;
        case kCommandMarkLine:
            return shift == kShiftNone ? ToggleMarkLine(cx) : RedrawNeed::Nothing;
        case kKeyDown:
            if (--v.zoomLevel < 1) {
                v.zoomLevel = 1;
                return RedrawNeed::Nothing;
            }
            // Zooming down keeps the right edge: firstVisible is taken back from lastVisible at
            // the new zoom level. If that falls before firstBar, ClampLeftEdge pins the left edge
            // and moves the right edge instead.
            v.firstVisible = v.lastVisible - VisibleBarsNow(v) + 1;
            ClampLeftEdge(v);
            return Redraw(cx);
        case kKeyUp:
            if (++v.zoomLevel > v.zoomLevels) {
                v.zoomLevel = v.zoomLevels;
                return RedrawNeed::Nothing;
            }
            // Only the level changes; the draw's ApplyVisibleRange recomputes firstVisible from
            // the unchanged lastVisible.
            return Redraw(cx);
        case kKeyLeft:
            if (shift == kShiftNone) {
                // Inside the view only the cursor moves. At the left edge the view scrolls one
                // bar, and the cursor stays on the new first bar.
                if (v.cursorBar != v.firstVisible) return MoveCursor(cx, v.cursorBar - 1);
                if (v.firstVisible <= v.firstBar) return RedrawNeed::Nothing;
                --v.firstVisible;
                v.cursorBar = v.firstVisible;
                ClampLeftEdge(v);
                return Redraw(cx);
            }
            if (shift != kShiftCtrl && shift != kShiftAlt) return RedrawNeed::Nothing;
            if (v.firstVisible <= v.firstBar) return RedrawNeed::Nothing;
            // Ctrl scrolls by the percentage step, Alt by a fixed 10 bars. Example: firstVisible
            // 100 with a 20-bar step becomes 80, and ClampLeftEdge then keeps it at or after
            // firstBar.
            v.firstVisible = shift == kShiftCtrl ? RoundHalfEven(v.firstVisible - ScrollStep(v))
                                                 : v.firstVisible - 10;
            ClampLeftEdge(v);
            return Redraw(cx);
        case kKeyRight:
            if (shift == kShiftNone) {
                if (v.cursorBar != v.lastVisible) return MoveCursor(cx, v.cursorBar + 1);
                if (v.lastVisible >= v.lastDisplayBar) return RedrawNeed::Nothing;
                ++v.lastVisible;
                v.cursorBar = v.lastVisible;
                LimitRightEdge(v);
                return Redraw(cx);
            }
            if (shift != kShiftCtrl && shift != kShiftAlt) return RedrawNeed::Nothing;
            if (v.lastVisible >= v.lastDisplayBar) return RedrawNeed::Nothing;
            // Mirror of the left scroll. LimitRightEdge then caps the result at lastDisplayBar,
            // and the draw derives firstVisible from it.
            v.lastVisible = shift == kShiftCtrl ? RoundHalfEven(ScrollStep(v) + v.lastVisible)
                                                : v.lastVisible + 10;
            LimitRightEdge(v);
            return Redraw(cx);
        case kKeyHome:
            if (shift == kShiftNone) return MoveCursor(cx, v.firstVisible);
            // Ctrl+Home jumps to the first loaded bar; it does nothing when the view already
            // starts there.
            if (shift != kShiftCtrl || v.firstVisible == v.firstBar) return RedrawNeed::Nothing;
            v.firstVisible = v.firstBar;
            v.lastVisible = v.firstVisible + VisibleBarsNow(v) - 1;
            LimitRightEdge(v);
            return Redraw(cx);
        case kKeyEnd:
            if (shift == kShiftNone) return MoveCursor(cx, v.lastVisible);
            if (shift != kShiftCtrl || v.lastVisible == v.lastDisplayBar)
                return RedrawNeed::Nothing;
            // Ctrl+End shows the newest bars; the left edge follows in the draw.
            v.lastVisible = v.lastDisplayBar;
            return Redraw(cx);
        default:
            return RedrawNeed::Nothing;
    }
}

}  // namespace wex
