/*
 * Fills the header for one bar: the overlay's label texts (prices, volumes, moving averages, panel
 * values, change percents), the marking lines and the window caption. UpdateHeader serves a cursor
 * move and reads only what the last full draw kept in the cursor source, so it does nothing until
 * KeepCursorSource has run; it refreshes the cursor layer before the labels. ComputeHeader serves
 * a full draw and reads the live workspace, working out the cumulative column before the Zwo
 * panels so they can reuse its remaining volume. Both finish with PlaceMarkLines.
 */
#include "chart/header.h"

#include <algorithm>
#include <array>
#include <string>

#include "chart/candle_renderer.h"
#include "chart/chart_mapping.h"
#include "chart/cursor_view.h"
#include "chart/header_view.h"
#include "chart/panels.h"
#include "chart/price_format.h"
#include "chart/templates.h"
#include "core/numeric.h"
#include "indicators/indicators.h"

namespace wex {

namespace {

// Panel id of Zwo as stored in panels.list; cursor_view.cpp compares with the same value.
constexpr int kZwoId = 18;

// Bars outside the series' slots read as 0 through At and DateOf, so a cursor off the series shows
// zeros instead of reading past the arrays.
bool InSeries(int bar) {
    return bar >= BarSeries::kFirstSlot && bar <= BarSeries::kLastSlot;
}

float At(const FloatSeries& series, int bar) {
    return InSeries(bar) ? series[bar] : 0.0F;
}

std::string DateOf(const BarSeries& bars, int bar) {
    return std::to_string(InSeries(bar) ? bars.date[bar] : 0);
}

// (later - earlier) * 100 / earlier, in 32-bit floats; false when there is no base.
bool ChangePercent(float earlier, float later, float& percent) {
    if (earlier == 0.0F) return false;
    percent = (later - earlier) * 100.0F / earlier;
    return true;
}

// Places one marking line at bar b, or hides it when b is not drawn.
void PlaceMarkLine(const Workspace& ws, OverlayLine& line, int bar) {
    const ViewState& view = ws.view;
    // A line is drawn only on a bar that is both visible and loaded, and never on slot 0; it runs
    // from the price pane's top to the chart's bottom, through every panel.
    const int lastDrawn = std::min(view.lastVisible, view.lastBar);
    if (bar < view.firstVisible || bar > lastDrawn || bar < 1) {
        line.visible = false;
        return;
    }
    const int px = ws.screen.twipsPerPixelX;
    line.x1 = line.x2 = MapBars(view, px).MarkX(bar, px);
    line.y1 = view.layout.priceTop;
    line.y2 = view.chartBottom;
    line.visible = true;
}

}  // namespace

namespace {

// The side list's selected row when it is a stored row of the list shown; -1 otherwise.
int SelectedListRow(const SideList& side) {
    const int row = side.selectedRow;
    // The row must lie within both the list's fixed row count and the rows actually stored.
    if (row < 0 || row >= kListRowCount || static_cast<size_t>(row) >= side.rows.size()) return -1;
    return row;
}

// The first loaded bar with that date; 0 when none has it.
int LoadedBarOfDate(const Workspace& ws, int32_t date) {
    const int last = std::min(ws.view.lastBar, BarSeries::kLastSlot);
    for (int bar = std::max(ws.view.firstBar, 1); bar <= last; ++bar) {
        if (ws.bars.date[bar] == date) return bar;
    }
    return 0;
}

}  // namespace

int ResultRowBar(const Workspace& ws) {
    const ViewState& view = ws.view;
    const SideList& side = ws.sideList;
    const int slot = side.shownSlot;
    // Result lists are the slots from the screening results up to the general buffer; the
    // template-search slot marks its windows instead.
    if (slot < 2 || slot > view.lastClassSlot + 1 || slot == view.lastClassSlot ||
        slot >= kListSlotCount || view.selectedScore >= 0) {
        return 0;
    }
    // Reaching here means the slot is 2 up to lastClassSlot + 1 without lastClassSlot itself,
    // below kListSlotCount, with no template drawn; with lastClassSlot 5 that leaves slots 2, 3, 4
    // and 6.
    if (!FindsBarsByDate(view.chartType)) return 0;
    const int row = SelectedListRow(side);
    if (row < 0) return 0;
    // A row only highlighted in the list names another security than the one drawn.
    if (side.rows[static_cast<size_t>(row)] != ws.securities.Current()) return 0;
    // The list's tag holds the row's date; a date of 0 or below names no bar.
    const int32_t date =
        ws.resultLists.lists[static_cast<size_t>(slot)].tag[static_cast<size_t>(row)];
    if (date <= 0) return 0;
    return LoadedBarOfDate(ws, date);
}

namespace {

// The window a template-search row matched: on the security, ending at the row's date; on the
// row's own template, its first bars. False when the side list shows no such row or the bars
// are not there.
bool MatchedWindow(const Workspace& ws, int& endBar, int& startBar) {
    const ViewState& view = ws.view;
    const SideList& side = ws.sideList;
    const int slot = side.shownSlot;
    if (slot != view.lastClassSlot || slot < 0 || slot >= kListSlotCount) return false;
    if (!FindsBarsByDate(view.chartType)) return false;
    const int row = SelectedListRow(side);
    if (row < 0) return false;
    const ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    const auto r = static_cast<size_t>(row);
    const int length = RoundHalfEven(static_cast<double>(list.key2[r]));
    // With a template drawn, the row must carry its score in key3, and the window is the
    // template's first length bars, e.g. length 20 from firstBar 1 gives bars 1 to 20.
    if (view.selectedScore >= 0) {
        if (RoundHalfEven(static_cast<double>(list.key3[r])) != view.selectedScore) return false;
        startBar = view.firstBar;
        endBar = view.firstBar + length - 1;
        return true;
    }
    // On a security the chart's data period must match the template's and the row must name the
    // drawn security; the window ends at the row's date, e.g. end 100 and length 20 give start 81.
    if (view.dataPeriod != static_cast<DataPeriod>(ws.templateInfo.period)) return false;
    if (side.rows[r] != ws.securities.Current()) return false;
    endBar = LoadedBarOfDate(ws, list.tag[r]);
    startBar = endBar - length + 1;
    // Only the end bar is checked; a start before the visible bars is hidden later by
    // PlaceMarkLine.
    return endBar > 0;
}

void PlaceMarkLines(const Workspace& ws, Overlay& overlay) {
    const ViewState& view = ws.view;
    auto& lines = overlay.line5;
    for (size_t k = 0; k < 4; ++k) PlaceMarkLine(ws, lines[k], view.markBars[k]);
    const int rowBar = ResultRowBar(ws);
    if (rowBar > 0) {
        PlaceMarkLine(ws, lines[4], rowBar);
    } else {
        lines[4].visible = false;
    }
    // Hidden first so a window that no longer matches leaves no line from an earlier call.
    lines[5].visible = lines[6].visible = false;
    int endBar = 0;
    int startBar = 0;
    if (MatchedWindow(ws, endBar, startBar)) {
        PlaceMarkLine(ws, lines[5], endBar);
        PlaceMarkLine(ws, lines[6], startBar);
    }
}

}  // namespace

void DrawMarkLines(ChartContext& cx) {
    PlaceMarkLines(cx.ws, cx.state.overlay);
}

void UpdateHeader(ChartContext& cx) {
    const ViewContext vx = ViewOf(cx);
    const CursorSource& source = cx.state.cursorSource;
    // Returns with everything unchanged until a full draw of a bar chart has kept its series.
    if (!source.kept || cx.ws.view.lastBar < 1) return;
    const KeptSeries& kept = *source.series;
    HeaderSeries series{kept.bars, kept.ma, {}};
    for (size_t slot = 1; slot < series.panels.size(); ++slot)
        series.panels[slot] = &kept.panels[slot];
    UpdateCursorLayer(vx);
    FillHeaderLabels(cx.ws, cx.state.panels, cx.state.overlay, series, cx.ws.view.cursorBar);
    PlaceMarkLines(cx.ws, cx.state.overlay);
}

void RenderHeader(Canvas& canvas, const HeaderRenderData& header) {
    if (header.cumulativeShown) RenderCumulativeVolume(canvas, header.cumulative);
    for (const PanelRenderData& panel : header.zwoPanels) RenderPanel(canvas, panel);
}

HeaderRenderData ComputeHeader(const ViewContext& vx) {
    HeaderRenderData out;
    Workspace& ws = vx.ws;
    const ViewState& view = ws.view;
    if (view.lastBar < 1) return out;
    const PanelState& panels = vx.state.panels;
    const int bar = view.cursorBar;

    if (ws.menu.cumulative) {
        out.cumulativeShown = true;
        out.cumulative = ComputeCumulativeVolume(vx, bar, kRemainingVolumeFactor);
    }
    // The Zwo columns are seen from the cursor bar; the cumulative column has just computed
    // that remaining volume when it is shown.
    for (int slot = 1; slot <= PanelState::kCapacity; ++slot) {
        if (panels.list[static_cast<size_t>(slot)] == kZwoId) {
            // The last argument is 1 exactly when the cumulative column above has just filled the
            // remaining-volume scratch, which is why that column is computed first.
            out.zwoPanels.push_back(ComputePanel(vx, slot, kZwoId, vx.state.draw.priceHigh,
                                                 vx.state.draw.priceLow,
                                                 ws.menu.cumulative ? 1 : 0));
        }
    }

    HeaderSeries series{ws.bars, vx.state.maTable.column, {}};
    for (size_t slot = 1; slot < series.panels.size(); ++slot)
        series.panels[slot] = &panels.lines[slot].lines;
    FillHeaderLabels(ws, panels, vx.state.overlay, series, bar);
    PlaceMarkLines(ws, vx.state.overlay);
    return out;
}

// Slots of label8: 12 date, 0 to 3 open, close, high, low, 4 amount, 5 volume, 6 to 8 price
// averages, 9 to 11 volume averages, 13 the periods, then for panel k its name at 4k + 10 and its
// line values after it (k 2: name 18, values 19 to 21), 26 the change and 27 the change since the
// latest mark.
void FillHeaderLabels(const Workspace& ws, const PanelState& panels, Overlay& overlay,
                      const HeaderSeries& series, int bar) {
    const ViewState& view = ws.view;
    const BarSeries& bars = series.bars;
    const TextTables& texts = ws.texts;

    auto& values = overlay.label8;
    // Every value is cleared first, so anything not set below, such as the prices of a chart that
    // is not a bar chart, shows empty.
    for (auto& v : values) v.clear();
    const std::string date = DateOf(bars, bar);
    values[12] = date;

    const float close = At(bars.close, bar);
    float change = 0.0F;
    const bool hasChange =
        bar > view.firstBar && ChangePercent(At(bars.close, bar - 1), close, change);

    std::string title;
    // Only whole-bar and bar charts get a price title; other chart types leave it empty.
    if (HasWholeBars(view.chartType)) {
        values[0] = FormatPrice(ws, At(bars.open, bar));
        values[2] = FormatPrice(ws, At(bars.high, bar));
        values[3] = FormatPrice(ws, At(bars.low, bar));
        values[1] = FormatPrice(ws, close);
        title = date + " " + texts.Caption(191) + values[0] + " " + texts.Caption(192) + values[2] +
                " " + texts.Caption(193) + values[3] + " " + texts.Caption(194) + values[1];
        // The first loaded bar has no previous close to compare with.
        if (hasChange) title += "(" + FormatPrice(ws, change) + ")";
    } else if (IsBarChart(view.chartType)) {
        values[1] = FormatPrice(ws, close);
        title = date + " " + texts.Caption(194) + values[1];
    }

    auto& labels = overlay.label6;
    values[5] = FormatVolume(ws, At(bars.volume, bar));
    values[4] = FormatVolume(ws, At(bars.amount, bar));
    std::string volumeTitle = texts.Caption(195) + values[5] + " " + texts.Caption(196);

    if (view.maMode != MaMode::None) {
        const std::array<int, 3> periods = {view.maPeriod1, view.maPeriod2, view.maPeriod3};
        const std::array<FloatSeries, 6>& ma = series.ma;
        for (size_t k = 0; k < 3; ++k) {
            const std::string period = std::to_string(periods[k]);
            values[6 + k] = FormatPrice(ws, At(ma[k], bar));
            title += " MA" + period + ":" + values[6 + k];
        }
        values[13] = std::to_string(periods[0]) + "/" + std::to_string(periods[1]) + "/" +
                     std::to_string(periods[2]);
        // This function only turns labels[1] on; it never turns it off.
        if (view.maMode == MaMode::PriceAndVolume) {
            for (size_t k = 0; k < 3; ++k) {
                values[9 + k] = FormatVolume(ws, At(ma[3 + k], bar));
                volumeTitle += " MA" + std::to_string(periods[k]) + ":" + values[9 + k];
            }
            // Only over a volume pane: without it the title would float over the panels.
            if (view.volumePane) labels[1].visible = true;
        }
    }
    labels[0].text = title;
    labels[1].text = volumeTitle;

    for (int k = 1; k <= std::min(view.panelCount, PanelState::kCapacity); ++k) {
        const int id = panels.list[static_cast<size_t>(k)];
        // The id is clamped to 0..18 so any id still picks a title.
        const std::string& name = panels.titles[static_cast<size_t>(std::clamp(id, 0, 18))];
        // Panel k writes label6 entry k + 1, after the price and volume titles, and joins up to
        // three line values with slashes.
        const IndicatorLines& lines = *series.panels[static_cast<size_t>(k)];
        values[static_cast<size_t>(4 * k + 10)] = name;
        std::string joined;
        for (int n = 1; n <= std::clamp(lines.lineCount, 0, 3); ++n) {
            const FloatSeries& line = n == 1 ? lines.line1 : n == 2 ? lines.line2 : lines.line3;
            const std::string v = FormatPrice(ws, At(line, bar));
            values[static_cast<size_t>(4 * k + 10 + n)] = v;
            if (n > 1) joined += "/";
            joined += v;
        }
        labels[static_cast<size_t>(k + 1)].text = name + " " + joined;
    }

    if (hasChange) values[26] = FormatPrice(ws, change);
    if (view.markCount >= 1) {
        // The latest marked bar: the one furthest right in the series.
        int marked = 0;
        // Slots left at 0 never win over a marked bar, so marked stays 0 only when no slot holds a
        // bar.
        for (const int m : view.markBars) marked = std::max(marked, m);
        float percent = 0.0F;
        // The change always runs forward in time: with the mark at 50 and the cursor at 40 it goes
        // from bar 40's close to bar 50's.
        const int earlier = std::min(marked, bar);
        const int later = std::max(marked, bar);
        if (marked > 0 && ChangePercent(At(bars.close, earlier), At(bars.close, later), percent))
            values[27] = FormatPrice(ws, percent);
    } else {
        // With marks but no usable base values[27] stays empty, while no marks at all shows a
        // formatted zero.
        values[27] = FormatPrice(ws, 0.0F);
    }
}

void SetWindowCaption(ChartContext& cx, int mode) {
    SetWindowCaption(cx.ws, cx.state.overlay, mode);
}

void SetWindowCaption(const Workspace& ws, Overlay& overlay, int mode) {
    const ViewState& view = ws.view;
    const TextTables& texts = ws.texts;
    // Message 55 separates the five parts of the caption; empty parts keep their separators.
    const std::string& s = texts.Message(55);

    std::string chartName;
    // Modes 2, 3 and 4 name the chart by mode alone; otherwise the name follows the chart type and
    // style, and stays empty for any other type.
    if (mode == 2) {
        chartName = texts.Caption(31);
    } else if (mode == 3) {
        chartName = texts.Caption(30);
    } else if (mode == 4) {
        chartName = texts.Message(58);
    } else if (view.chartType == ChartType::Candles && view.barStyle >= BarStyle::Candle &&
               view.barStyle <= BarStyle::CloseLine) {
        chartName = texts.Caption(26 + static_cast<int>(view.barStyle));
    } else if (view.chartType == ChartType::LineBreak && view.breakCount >= 3 &&
               view.breakCount <= 5) {
        chartName = texts.Caption(29 + view.breakCount);  // three-, four-, five-price lines
    } else if (view.chartType == ChartType::Tower || view.chartType == ChartType::Relative ||
               view.chartType == ChartType::WeekdayCycle) {
        chartName = texts.Caption(23 + static_cast<int>(view.chartType));
    }

    std::string range;
    if (view.lastBar >= 1) {
        // Modes 2 and 3 show the window's dates instead of the loaded range; every space is
        // removed from the range text.
        const bool window = mode == 2 || mode == 3;
        range = texts.Message(56) + DateOf(ws.bars, window ? view.winFirst : view.firstBar) +
                texts.Message(57) + DateOf(ws.bars, window ? view.winLast : view.lastBar);
        std::erase(range, ' ');
    }
    std::string period = view.dataPeriod >= DataPeriod::Day && view.dataPeriod <= DataPeriod::Month
                             ? texts.Message(51 + static_cast<int>(view.dataPeriod))
                             : "";
    // Adjusted prices differ from every quote they are compared with.
    if (view.adjustMode) period += s + texts.Message(73);

    const std::string title = view.selectedScore >= 0 ? TemplateLabel(texts, view.selectedScore)
                                                      : ws.securities.Current();
    overlay.caption = ws.programTitle + s + title + s + chartName + s + period + s + range;
}

}  // namespace wex
