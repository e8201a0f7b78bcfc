/*
 * Computes the candlestick chart's items without drawing. ComputeCandleChart lays out the chart,
 * fixes the visible range and the scales in the draw state, then fills the axes, overlay, level
 * column, bars, volume, dates, gaps, averages, forecast and panels in turn. ComputeScales must run
 * before anything maps prices to y, and the slot width must be set before PlaceOverlay. The gap
 * series and moving-average table in the chart state are rebuilt unless reuse is 1. Overlay labels
 * and the workspace layout are changed as side effects.
 */
#include "chart/candle_view.h"
#include "chart/candle_view_parts.h"

#include <algorithm>
#include <string>

#include "chart/candle_renderer.h"
#include "chart/chart_mapping.h"
#include "chart/cursor_view.h"
#include "chart/layout.h"
#include "chart/series_items.h"
#include "core/numeric.h"
#include "indicators/primitives.h"

namespace wex {

namespace {

// Forecast values not below this, and NaN, count as empty slots.
constexpr float kNeverDrawn = 1e30F;

// Scales of the visible bars (and of a shown forecast).
void ComputeScales(const ViewContext& vx) {
    Workspace& ws = vx.ws;
    ViewState& v = ws.view;
    DrawState& d = vx.state.draw;
    const BarSeries& bars = ws.bars;

    // With no bars all three scales stay 0, and priceRange becomes 1 at the end.
    d.priceHigh = d.priceLow = d.volumeMax = 0.0F;
    if (v.lastBar >= 1) {
        const int first = FirstShown(v);
        // Defaults while no bar is drawn: a price scale of 0..1.
        d.priceHigh = 1.0F;
        d.priceLow = 0.0F;
        if (d.lastDrawn >= first) {
            // The window is set for WindowMax and WindowMin, whose answers are read back from
            // winMaxIndex and winMinIndex.
            v.winFirst = first;
            v.winLast = d.lastDrawn;
            WindowMax(v, bars.high);
            WindowMin(v, bars.low);
            d.priceHigh = bars.high[v.winMaxIndex];
            d.priceLow = bars.low[v.winMinIndex];
        }
        if (v.cycleForecastShown) {
            bool any = false;
            float high = 0.0F;
            float low = 0.0F;
            const int last = std::min(v.lastVisible, static_cast<int>(BarSeries::kLastSlot));
            for (int i = first; i <= last; ++i) {
                const float f = vx.state.forecastSeries[i];
                if (!(f < kNeverDrawn)) continue;
                high = any ? std::max(high, f) : f;
                low = any ? std::min(low, f) : f;
                any = true;
            }
            // With no drawn bars the forecast alone sets the scale; otherwise it widens the bars'
            // range, so bars 10..20 and forecast 9..18 give 9..20.
            if (any && d.lastDrawn < first) {
                d.priceHigh = high;
                d.priceLow = low;
            } else if (any) {
                d.priceHigh = std::max(d.priceHigh, high);
                d.priceLow = std::min(d.priceLow, low);
            }
        }
        // Slots after lastBar hold no bars: their volumes are left-overs of another series.
        d.volumeMax = 1.0F;
        if (d.lastDrawn >= first) {
            d.volumeMax = bars.volume[first];
            for (int i = first + 1; i <= d.lastDrawn; ++i)
                d.volumeMax = std::max(d.volumeMax, bars.volume[i]);
        }
        // All-zero volumes give volumeMax 1, so columns stay flat instead of dividing by zero.
        if (d.volumeMax <= 0.0001F) d.volumeMax = 1.0F;
    }
    d.priceRange = d.priceHigh - d.priceLow;
    // A near-flat range becomes 1 to keep later divisions finite; high and low both 10 give range
    // 1, not 0.
    if (d.priceRange <= 0.0001F && d.priceRange >= -0.0001F) d.priceRange = 1.0F;
}

// Each draw uses one style: a close line, two strokes per bar (high-low and a close tick to the
// right), two boxes per tower bar, or a candle. Only the matching vector is filled.
void ComputePriceBars(const ViewContext& vx, CandleRenderData& out) {
    const Workspace& ws = vx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = vx.state.draw;
    const BarSeries& bars = ws.bars;
    const BarMapping slots = SlotsOf(v, d);
    const PaneScale pane{l.priceTop, l.priceBottom, d.priceHigh, d.priceLow};
    const int first = FirstShown(v);
    if (v.barStyle == BarStyle::CloseLine) {
        AppendSeriesLine(out.barLines, slots, pane, first, d.lastDrawn, bars.close,
                         ws.colors[ColorScheme::closeLineColor]);
        return;
    }
    // count is 0 when nothing is drawn, so reserve never gets a negative size.
    const auto count = static_cast<size_t>(std::max(d.lastDrawn - first + 1, 0));
    if (v.barStyle == BarStyle::Bar)
        out.barLines.reserve(2 * count);
    else if (v.chartType == ChartType::Tower)
        out.barBoxes.reserve(2 * count);
    else
        out.candles.reserve(count);
    for (int i = first; i <= d.lastDrawn; ++i) {
        const CandleItem c = CandleOf(slots, pane, bars, i);
        if (v.barStyle == BarStyle::Bar) {
            const Rgb color = ws.colors[bars.close[i] < bars.open[i] ? ColorScheme::barDownColor
                                                                     : ColorScheme::barUpColor];
            out.barLines.push_back({c.xL, c.yHigh, c.xL, c.yLow, color});
            out.barLines.push_back({c.xL, c.yClose, c.xR, c.yClose, color});
        } else if (v.chartType == ChartType::Tower) {
            // Tower line: the whole range in one colour, the body over it in the other.
            const bool falling = bars.close[i] < bars.open[i];
            const Rgb up = ws.colors[ColorScheme::upColor];
            const Rgb down = ws.colors[ColorScheme::downColor];
            // A falling bar gets its range in the up colour and its body in the down colour; a
            // rising bar the other way round.
            out.barBoxes.push_back({c.xL, c.yLow, c.xR, c.yHigh, falling ? up : down, true});
            out.barBoxes.push_back({c.xL, c.yClose, c.xR, c.yOpen, falling ? down : up, true});
        } else {
            out.candles.push_back(c);
        }
    }
}

void ComputeVolumePane(const ViewContext& vx, CandleRenderData& out) {
    const Workspace& ws = vx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = vx.state.draw;
    const BarSeries& bars = ws.bars;
    const BarMapping slots = SlotsOf(v, d);
    OverlayLabel& title = vx.state.overlay.label6[1];
    // The volume title sits one pixel under the panels.
    title.top = l.panelsBottom + ws.screen.twipsPerPixelY;
    title.visible = true;
    out.volumeShown = true;
    if (v.lastBar >= 1) {
        const int height = l.volumeBottom - l.volumeTop;
        out.volumeColumns.reserve(
            static_cast<size_t>(std::max(d.lastDrawn - FirstShown(v) + 1, 0)));
        for (int i = FirstShown(v); i <= d.lastDrawn; ++i) {
            // Column height is the volume's share of volumeMax; volume 500, max 2000 and height
            // 400 give yTop = volumeBottom - 100.
            const int yTop = l.volumeBottom -
                             IntFloor(static_cast<double>(bars.volume[i] / d.volumeMax) * height);
            out.volumeColumns.push_back(VolumeColumn(slots.Left(i), slots.Right(i), bars.open[i],
                                                     bars.close[i], yTop, l.volumeBottom,
                                                     ws.colors));
        }
    }
    out.volumeBase = {v.chartLeft, l.volumeBottom, l.plotRight, l.volumeBottom,
                      ws.colors[ColorScheme::axisColor]};
}

// Marks between two bars whose ranges do not overlap.
void ComputeGaps(const ViewContext& vx, int reuse, std::vector<GapMark>& out) {
    const Workspace& ws = vx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = vx.state.draw;
    const BarSeries& bars = ws.bars;
    FloatSeries& gaps = vx.state.gapSeries[0];
    // Gaps are found over all loaded bars, not only visible ones, so a scroll with reuse 1 needs
    // no rebuild. Each gap is stored at the earlier bar as the midpoint of the empty range; high
    // 10 followed by low 12 stores 11.
    if (reuse != 1) {
        gaps.v.fill(NoValue);
        const int first = std::max(v.firstBar, static_cast<int>(BarSeries::kFirstSlot));
        for (int i = first; i <= v.lastBar - 1; ++i) {
            if (bars.low[i + 1] > bars.high[i])
                gaps[i] = (bars.high[i] + bars.low[i + 1]) / 2.0F;
            else if (bars.high[i + 1] < bars.low[i])
                gaps[i] = (bars.high[i + 1] + bars.low[i]) / 2.0F;
        }
    }
    if (v.lastBar < 1) return;
    const BarMapping slots = SlotsOf(v, d);
    const int radius = d.slotWidth / 2;
    for (int i = FirstShown(v); i <= d.lastDrawn; ++i) {
        const float g = gaps[i];
        // NoValue and NaN mark bars without a gap.
        if (!(g < NoValue)) continue;
        const int x = slots.Boundary(i);
        const int y = ExactY(g, l.priceTop, l.priceBottom, d.priceHigh, d.priceLow);
        // The colour compares the midpoint with the close of bar i - 1.
        const Rgb fill =
            ws.colors[g > bars.close[i - 1] ? ColorScheme::gapUpColor : ColorScheme::gapDownColor];
        out.push_back(
            {{x, y, radius, fill}, {x, y, radius, ws.colors[ColorScheme::markRingColor]}});
    }
}

void ComputeAverages(const ViewContext& vx, int reuse, std::vector<LineItem>& out) {
    const Workspace& ws = vx.ws;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const DrawState& d = vx.state.draw;
    MaTable& table = vx.state.maTable;
    const std::array<int, 3> periods = {v.maPeriod1, v.maPeriod2, v.maPeriod3};
    const std::array<ColorScheme::Role, 3> colors = {ColorScheme::maColor1, ColorScheme::maColor2,
                                                     ColorScheme::maColor3};
    // Volume averages are drawn only with the volume pane, but they are computed in PriceAndVolume
    // mode either way.
    const bool volumeToo = v.maMode == MaMode::PriceAndVolume && v.volumePane;
    if (reuse != 1 && v.lastBar >= 1) {
        for (size_t k = 0; k < 3; ++k) {
            // Columns 0..2 hold the close averages and 3..5 the volume averages, for maPeriod1..3
            // in order.
            MovingAverage(ws.bars.close, v.firstBar, v.lastBar, periods[k], table.column[k]);
            if (v.maMode == MaMode::PriceAndVolume)
                MovingAverage(ws.bars.volume, v.firstBar, v.lastBar, periods[k],
                              table.column[3 + k]);
        }
    }
    if (v.lastBar < 1) return;
    const BarMapping slots = SlotsOf(v, d);
    const PaneScale price{l.priceTop, l.priceBottom, d.priceHigh, d.priceLow};
    const PaneScale volume{l.volumeTop, l.volumeBottom, d.volumeMax, 0.0F};
    const int first = FirstShown(v);
    out.reserve(static_cast<size_t>(std::max(d.lastDrawn - first, 0)) * (volumeToo ? 6 : 3));
    for (size_t k = 0; k < 3; ++k) {
        AppendAverageLine(out, slots, price, first, d.lastDrawn, table.column[k],
                          ws.colors[colors[k]]);
        if (volumeToo)
            AppendAverageLine(out, slots, volume, first, d.lastDrawn, table.column[3 + k],
                              ws.colors[colors[k]]);
    }
}

}  // namespace

CandleRenderData ComputeCandleChart(const ViewContext& vx, int reuse) {
    CandleRenderData out;
    Workspace& ws = vx.ws;
    ViewState& v = ws.view;
    DrawState& d = vx.state.draw;
    Overlay& overlay = vx.state.overlay;
    const int tx = ws.screen.twipsPerPixelX;
    const int ty = ws.screen.twipsPerPixelY;

    // Layout comes first: everything below reads v.layout.
    ComputeLayout(ws);
    for (OverlayLabel& label : overlay.label6) label.left = v.layout.plotLeft;
    const ChartLayout& l = v.layout;
    for (OverlayLabel& label : overlay.label6) label.text.clear();
    SetWindowCaption(ws, overlay, 0);
    vx.state.alt.frame1.visible = vx.state.alt.frame2.visible = false;

    // The last bar actually drawn; the loops below stop there, while the forecast runs to
    // lastVisible.
    d.lastDrawn = ApplyVisibleRange(v);
    ComputeScales(vx);
    // The slot measures are needed already by the crosshair at the end of the axes.
    d.slotWidth = SlotWidthOf(v, tx);
    d.bodyGap = BodyGapOf(d.slotWidth, tx);

    ComputeAxes(vx, out.axes);
    out.crosshairHeader = PlaceOverlay(vx);
    if (ws.menu.priceLevels) ComputePriceLevels(vx, out.levels);
    out.up = ws.colors[ColorScheme::upColor];
    out.down = ws.colors[ColorScheme::downColor];
    if (v.lastBar >= 1) ComputePriceBars(vx, out);

    overlay.label6[0].top = v.chartTop;
    overlay.label6[0].visible = true;
    // In a half layout a long title would run over the chart beside it.
    for (OverlayLabel& title : overlay.label6) title.clipRight = v.chartRight;
    out.priceBase = {v.chartLeft, l.priceBottom, l.plotRight, l.priceBottom,
                     ws.colors[ColorScheme::axisColor]};
    if (v.volumePane)
        ComputeVolumePane(vx, out);
    else
        overlay.label6[1].visible = false;
    ComputeDates(vx, out.dates);
    if (v.gapsOn) ComputeGaps(vx, reuse, out.gaps);
    if (v.maMode != MaMode::None) ComputeAverages(vx, reuse, out.averages);
    if (v.cycleForecastShown) {
        AppendSeriesLine(out.forecast, SlotsOf(v, d),
                         {l.priceTop, l.priceBottom, d.priceHigh, d.priceLow}, FirstShown(v),
                         v.lastVisible, vx.state.forecastSeries,
                         ws.colors[ColorScheme::forecastColor]);
    }
    // Panel slot s uses label s + 1, so the labels of slots past panelCount are hidden.
    for (int slot = std::max(v.panelCount, 0) + 1; slot <= PanelState::kCapacity; ++slot)
        overlay.label6[static_cast<size_t>(slot + 1)].visible = false;
    if (v.panelCount > 0) {
        for (int slot = 1; slot <= PanelState::kCapacity; ++slot) {
            // Empty slots hold id 0 and are skipped; each panel is given the price scale.
            const int id = vx.state.panels.list[static_cast<size_t>(slot)];
            if (id != 0)
                out.panels.push_back(ComputePanel(vx, slot, id, d.priceHigh, d.priceLow, reuse));
        }
    }
    // With no bars the status line is cleared.
    if (v.lastBar < 1 && ws.ui != nullptr) ws.ui->SetStatus("");

    const Rgb frame = ws.colors[ColorScheme::frameColor];
    out.outerFrame = {v.frameLeft, v.frameTop - ty, v.frameRight, v.frameBottom, frame, false};
    out.chartFrame = {v.chartLeft, v.chartTop, v.chartRight, v.chartBottom, frame, false};
    out.header = ComputeHeader(vx);
    KeepCursorSource(vx);
    return out;
}

}  // namespace wex
