/*
 * Builds the drawing data of one indicator panel below the price pane. ComputePanel first has
 * ComputePanelLines fill the slot's lines, then takes the slot's rectangle from PanelPlotOf and
 * its scale from PanelScaleOf. It then lays out the top grid, level lines and three axis labels,
 * followed by the items the indicator's style code selects. Along the way it writes two pieces of
 * shared overlay state: the panel's title position and the pane record the crosshair uses to turn
 * a height into a value. RenderPanel paints the result; VolumeColumnsOf serves the volume style.
 */
#include "chart/panel_view.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "chart/candle_renderer.h"
#include "chart/chart_mapping.h"
#include "chart/panels.h"
#include "chart/price_format.h"
#include "chart/series_items.h"
#include "core/numeric.h"

namespace wex {

namespace {

using panel_scale::kAutomatic;
using panel_scale::kNone;
using panel_scale::kPriceScaleBelow;
using panel_scale::kPriceWidened;

// Indicator ids 1..18 are accepted, and each indexes panels.scales directly.
constexpr int kMaxId = 18;
// Values at or beyond ±1e30 are gaps. They are neither drawn nor counted in a scale.
constexpr float kNeverDrawn = 1e30F;

// A NaN fails both comparisons, so it is treated as a gap too.
bool Drawable(float v) {
    return v < kNeverDrawn && v > -kNeverDrawn;
}

// Any k other than 1 or 2 selects line3.
const FloatSeries& LineOf(const IndicatorLines& lines, int k) {
    return k == 1 ? lines.line1 : k == 2 ? lines.line2 : lines.line3;
}

// Automatic scale over the window: the extremes of the lines the indicator has, 0..1 without
// any value.
void AutomaticScale(const IndicatorLines& lines, int from, int to, float& high, float& low) {
    bool any = false;
    // The first drawable value seeds both extremes, so the result does not depend on the caller's
    // starting high and low. An empty window (from > to) also ends at 0..1.
    const int count = std::clamp(lines.lineCount, 1, 3);
    for (int k = 1; k <= count; ++k) {
        const FloatSeries& line = LineOf(lines, k);
        for (int i = from; i <= to; ++i) {
            const float v = line[i];
            if (!Drawable(v)) continue;
            if (!any) {
                high = low = v;
                any = true;
            }
            high = std::max(high, v);
            low = std::min(low, v);
        }
    }
    if (!any) {
        high = 1.0F;
        low = 0.0F;
    }
}

// The panel's scale: fixed, from its lines, or the price pane's (widened by the lines).
void PanelScaleOf(const PanelScale& scale, const IndicatorLines& lines, float volumeMax,
                  int windowFirst, int lastDrawn, float& high, float& low) {
    // The sentinel in scale.low chooses the mode. When no branch matches, the caller's high and
    // low pass through unchanged.
    if (scale.low == kAutomatic) {
        // Style 2 (volume columns) scales from 0 to the largest volume in the window.
        if (lines.styleCode == 2) {
            high = volumeMax;
            low = 0.0F;
        } else {
            AutomaticScale(lines, windowFirst, lastDrawn, high, low);
        }
    } else if (scale.low == kPriceWidened) {
        // The price pane's range is only widened: line1 can raise the top and line3 can lower the
        // bottom.
        for (int i = windowFirst; i <= lastDrawn; ++i) {
            if (Drawable(lines.line1[i])) high = std::max(high, lines.line1[i]);
            if (Drawable(lines.line3[i])) low = std::min(low, lines.line3[i]);
        }
    } else if (scale.low > kPriceScaleBelow) {
        low = scale.low;
        high = scale.high;
    }
    // Guards against a zero, inverted or NaN range. Example: high = low = 5 becomes 5..6.
    if (!(high > low)) high = low + 1.0F;
}

std::string WithoutBlanks(std::string text) {
    // Level labels are right-aligned against the plot's right edge, so their blanks are removed
    // first.
    std::erase(text, ' ');
    return text;
}

}  // namespace

// Panels split the band between panelsTop and panelsBottom evenly, each height rounded down to
// whole pixels, and stack downward so the last slot ends at panelsBottom. Example: band
// 3000..6000, two panels, 15 twips per pixel give h = 1500, so slot 1 spans 3000..4500. Its plot
// runs from one character height below 3000 down to 4485, leaving room for the title.
// ComputePanel's slot check guarantees panelCount ≥ 1 here.
PanelPlot PanelPlotOf(const Workspace& ws, int slot) {
    const ViewState& view = ws.view;
    const ChartLayout& layout = view.layout;
    const int py = std::max(ws.screen.twipsPerPixelY, 1);
    int h = RoundHalfEven(static_cast<double>(layout.panelsBottom - layout.panelsTop) /
                          view.panelCount);
    h = h / py * py;
    PanelPlot plot;
    plot.bottom = layout.panelsBottom - (view.panelCount - slot) * h;
    plot.top = plot.bottom - h;
    plot.plotTop = ws.screen.charHeight + plot.bottom - h;
    plot.plotBottom = plot.bottom - py;
    return plot;
}

// The clear box ends one pixel short of plotRight and is filled with the background colour. Slot 0
// is skipped (firstShown ≥ 1), and last is capped at the series' last slot.
ColumnsFrame ColumnsFrameOf(const Workspace& ws, const DrawState& draw, const PanelPlot& plot) {
    const ViewState& view = ws.view;
    const ChartLayout& layout = view.layout;
    const int px = std::max(ws.screen.twipsPerPixelX, 1);
    ColumnsFrame frame;
    frame.mapping = {layout.plotLeft, view.firstVisible, draw.slotWidth, draw.bodyGap};
    frame.firstShown = std::max(view.firstVisible, 1);
    frame.last = std::min(view.lastVisible, BarSeries::kLastSlot);
    frame.plotTop = plot.plotTop;
    frame.plotBottom = plot.plotBottom;
    frame.py = std::max(ws.screen.twipsPerPixelY, 1);
    frame.volumeMax = draw.volumeMax;
    frame.clearBox = {layout.plotLeft, plot.plotTop, layout.plotRight - px, plot.plotBottom,
                      ws.colors[ColorScheme::backgroundColor]};
    return frame;
}

VolumeColumnsData VolumeColumnsOf(const ColumnsFrame& frame, const FloatSeries& rv,
                                  const FloatSeries& close, int cursorBar,
                                  const ColorScheme& colors) {
    VolumeColumnsData out;
    out.clearBox = frame.clearBox;
    // Without a positive largest volume (zero or NaN), only the clear box is returned.
    if (!(frame.volumeMax > 0.0F)) return out;
    const int cursor = std::clamp(cursorBar, 1, BarSeries::kLastSlot);
    const int height = frame.plotBottom - frame.plotTop;
    for (int i = frame.firstShown; i <= frame.last; ++i) {
        // Example: volume 500 against a maximum of 2000 in a 1200-twip plot gives a 300-twip
        // column. A column shorter than one pixel is left out.
        const int hi = IntFloor(rv[i] / frame.volumeMax * height);
        if (hi < frame.py) continue;
        out.columns.push_back(VolumeColumn(frame.mapping.Left(i), frame.mapping.Right(i), close[i],
                                           close[cursor], frame.plotBottom - hi, frame.plotBottom,
                                           colors));
    }
    return out;
}

// Returns an empty, unshown panel for an out-of-range slot or id, or for a slot beyond panelCount.
// Otherwise it recomputes the slot's lines first, since everything below reads them. high and low
// are the caller's starting scale, used by the widened-price mode or kept when no scale mode
// applies.
PanelRenderData ComputePanel(const ViewContext& vx, int slot, int id, float high, float low,
                             int reuse) {
    PanelRenderData out;
    Workspace& ws = vx.ws;
    const ViewState& view = ws.view;
    if (slot < 1 || slot > PanelState::kCapacity || id < 1 || id > kMaxId || slot > view.panelCount)
        return out;
    ComputePanelLines(ws, vx.state, slot, id, reuse);
    out.shown = true;

    const ChartLayout& layout = view.layout;
    const ColorScheme& colors = ws.colors;
    const BarSeries& bars = ws.bars;
    const DrawState& draw = vx.state.draw;
    const Canvas& measure = vx.measure;
    const IndicatorLines& lines = vx.state.panels.lines[static_cast<size_t>(slot)].lines;
    const int px = std::max(ws.screen.twipsPerPixelX, 1);
    const int py = std::max(ws.screen.twipsPerPixelY, 1);

    const PanelPlot plot = PanelPlotOf(ws, slot);
    const int bottom = plot.bottom;
    // label6 holds price and volume at 0 and 1, so panel slot k uses k + 1.
    OverlayLabel& title = vx.state.overlay.label6[static_cast<size_t>(slot + 1)];
    title.left = layout.plotLeft;
    title.top = plot.top + py;
    title.visible = true;
    const int plotTop = plot.plotTop;
    const int plotBottom = plot.plotBottom;

    // Bars after lastBar belong to no series: the scaling window ends at the last drawn bar.
    const int lastDrawn =
        std::min({view.lastVisible, view.lastBar, static_cast<int>(BarSeries::kLastSlot)});
    const int firstShown = std::max(view.firstVisible, 1);
    // Scaling and lines start at the indicator's first valid bar, never before the first shown
    // bar.
    const int windowFirst = std::max(lines.firstValid, firstShown);

    float scaleHigh = high;
    float scaleLow = low;
    PanelScaleOf(vx.state.panels.scales[static_cast<size_t>(id)], lines, draw.volumeMax,
                 windowFirst, lastDrawn, scaleHigh, scaleLow);
    const PaneScale pane{plotTop, plotBottom, scaleHigh, scaleLow};

    const Rgb grid = colors[ColorScheme::gridColor];
    const Rgb axis = colors[ColorScheme::axisColor];
    const Rgb text = colors[ColorScheme::textColor];
    out.topGrid = {layout.plotLeft, plotTop, layout.plotRight, plotTop, grid};

    for (const float level : vx.state.panels.scales[static_cast<size_t>(id)].levels) {
        // Unused level entries (kNone) and levels outside the scale are skipped. Each level's
        // label is right-aligned at plotRight and centred on its line.
        if (level == kNone || level < scaleLow || level > scaleHigh) continue;
        const int y = MarkY(level, plotTop, plotBottom, scaleHigh, scaleLow);
        std::string label = WithoutBlanks(FormatPrice(ws, level));
        const int x = layout.plotRight - measure.TextWidth(label);
        const int ty = y - measure.TextHeight(label) / 2;
        out.levels.push_back(
            {{layout.plotLeft, y, layout.plotRight, y, grid}, {x, ty, std::move(label), text}});
    }

    // Axis labels at the top, the middle and the bottom.
    const int spacing = IntFloor((plotBottom - plotTop) / 2.0 / py) * py;
    const float step = (scaleHigh - scaleLow) / 2.0F;
    const int labelX = RoundHalfEven(px + view.chartLeft);
    for (int k = 0; k <= 2; ++k) {
        const int y = plotTop + k * spacing;
        const float value = scaleHigh - static_cast<float>(k) * step;
        std::string label = lines.styleCode == 2 ? FormatVolume(ws, value) : FormatPrice(ws, value);
        const int th = measure.TextHeight(label);
        const int ty = k == 0 ? plotTop : k == 1 ? y - th / 2 : plotBottom + py - th;
        out.scaleLabels.push_back({{layout.axisX - 3 * px, y, layout.axisX, y, axis},
                                   {labelX, ty, std::move(label), text}});
    }

    // Pane records 3..5 belong to panel slots 1..3; the crosshair reads this record's top, bottom
    // and scale to turn a height into a value.
    PaneRecord& record = vx.state.overlay.paneRecords[static_cast<size_t>(slot + 2)];
    record.top = plotTop;
    record.bottom = plotBottom;
    record.high = scaleHigh;
    record.low = scaleLow;
    record.kind = 1;

    const BarMapping slots{layout.plotLeft, view.firstVisible, draw.slotWidth, draw.bodyGap};
    const int linesFirst = windowFirst;
    out.up = colors[ColorScheme::upColor];
    out.down = colors[ColorScheme::downColor];
    // Up to three lines (or two and the histogram) and the candles over the window.
    const auto span =
        static_cast<size_t>(std::max(lastDrawn - std::min(linesFirst, firstShown) + 1, 0));
    if (lines.styleCode != 2) out.lines.reserve(3 * span);
    if (lines.styleCode == 7 || lines.styleCode == 9) out.candles.reserve(span);
    auto addLines = [&](int count) {
        static constexpr std::array<ColorScheme::Role, 3> kLineColors = {
            ColorScheme::lineColor1, ColorScheme::lineColor2, ColorScheme::lineColor3};
        for (int k = 1; k <= std::min(count, 3); ++k) {
            AppendSeriesLine(out.lines, slots, pane, linesFirst, lastDrawn, LineOf(lines, k),
                             colors[kLineColors[static_cast<size_t>(k - 1)]]);
        }
    };
    auto addPriceBars = [&] {
        for (int i = firstShown; i <= lastDrawn; ++i)
            out.candles.push_back(CandleOf(slots, pane, bars, i));
    };

    // Only the items of the chosen style are filled; any other style code leaves just the grid,
    // levels, labels and base line.
    switch (lines.styleCode) {
        case 0: {
            addLines(2);
            // The histogram grows from zero when zero is inside the scale, or else from the
            // scale's nearer edge. Example: scale 2..10 gives base 2. Each bar is coloured by the
            // sign of its line3 value.
            float base = 0.0F;
            if (scaleLow > 0.0F) base = scaleLow;
            if (scaleHigh < 0.0F) base = scaleHigh;
            const int yBase = ValueY(base, plotTop, plotBottom, scaleHigh, scaleLow);
            for (int i = linesFirst; i <= lastDrawn; ++i) {
                const float v = lines.line3[i];
                if (!Drawable(v)) continue;
                const int x = slots.Centre(i);
                out.lines.push_back(
                    {x, yBase, x, ValueY(v, plotTop, plotBottom, scaleHigh, scaleLow),
                     colors[v >= 0.0F ? ColorScheme::histUpColor : ColorScheme::histDownColor]});
            }
            break;
        }
        case 1:
            addLines(lines.lineCount);
            break;
        case 2: {
            // Cleared first: the header and the cursor layer draw this plot over its old columns.
            out.clear = true;
            VolumeColumnsData columns =
                VolumeColumnsOf(ColumnsFrameOf(ws, draw, plot), ws.indicatorScratch.rv, bars.close,
                                view.cursorBar, colors);
            out.clearBox = columns.clearBox;
            out.columns = std::move(columns.columns);
            break;
        }
        case 7:
            addPriceBars();
            addLines(lines.lineCount);
            break;
        case 9: {
            addPriceBars();
            // Example: a slot width of 90 twips gives dots of radius 30. Each dot's colour depends
            // on whether the SAR value lies above that bar's close.
            const int radius = RoundHalfEven(draw.slotWidth / 3.0);
            for (int i = linesFirst; i <= lastDrawn; ++i) {
                const float sar = lines.line1[i];
                if (!Drawable(sar)) continue;
                out.marks.push_back({slots.Centre(i),
                                     MarkY(sar, plotTop, plotBottom, scaleHigh, scaleLow), radius,
                                     colors[sar > bars.close[i] ? ColorScheme::sarAboveColor
                                                                : ColorScheme::sarBelowColor]});
            }
            break;
        }
        default:
            break;
    }

    // One pixel below the panel's bottom, running from the chart's left edge across the axis
    // column to plotRight.
    out.baseLine = {view.chartLeft, bottom + py, layout.plotRight, bottom + py, axis};
    return out;
}

}  // namespace wex
