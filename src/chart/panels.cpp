#include "chart/panels.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "chart/candle_renderer.h"
#include "chart/chart_mapping.h"
#include "core/numeric.h"
#include "indicators/indicators.h"

namespace wex {

namespace {

constexpr int kMaxId = 18;
constexpr float kAutomatic = -9999.0F;
constexpr float kPriceWidened = -9998.0F;
constexpr float kPriceScaleBelow = -9000.0F;  // at or below: the price pane's own scale
constexpr float kNone = -9999.0F;
constexpr float kNeverDrawn = 1e30F;

struct ScaleRow {
    float low;
    float high;
    std::array<float, 3> levels;
};

// Ids 1..18 in order.
const std::array<ScaleRow, kMaxId> kScales = {{
    {0.0F, 100.0F, {20.0F, 80.0F, kNone}},         // RSI
    {kAutomatic, 0.0F, {0.0F, kNone, kNone}},      // OBV
    {0.0F, 100.0F, {20.0F, 80.0F, kNone}},         // KDJ
    {kAutomatic, 0.0F, {0.0F, kNone, kNone}},      // MACD
    {0.0F, 100.0F, {20.0F, 80.0F, kNone}},         // W%R
    {kAutomatic, 0.0F, {0.0F, 7.0F, -7.0F}},       // BIAS
    {kAutomatic, 0.0F, {0.0F, kNone, kNone}},      // DMI
    {kAutomatic, 0.0F, {0.0F, kNone, kNone}},      // MTM
    {-9990.0F, 0.0F, {0.0F, kNone, kNone}},        // SAR
    {kAutomatic, 0.0F, {80.0F, 150.0F, kNone}},    // VR
    {kAutomatic, 0.0F, {kNone, kNone, kNone}},     // ARBR
    {kPriceWidened, 0.0F, {kNone, kNone, kNone}},  // BOLL
    {0.0F, 100.0F, {15.0F, 50.0F, 75.0F}},         // Zwc
    {0.0F, 100.0F, {kNone, kNone, kNone}},         // Zwn
    {0.0F, 100.0F, {50.0F, kNone, kNone}},         // Zwr
    {kPriceWidened, 0.0F, {kNone, kNone, kNone}},  // Zwx
    {0.0F, 100.0F, {10.0F, 50.0F, 80.0F}},         // Zws
    {kAutomatic, 0.0F, {kNone, kNone, kNone}},     // Zwo
}};

bool ValidId(int id) {
    return id >= 1 && id <= kMaxId;
}

bool ValidSlot(int slot) {
    return slot >= 1 && slot <= PanelState::kCapacity;
}

bool Drawable(float v) {
    return v < kNeverDrawn && v > -kNeverDrawn;
}

// Moves the ids (with their line copies) to the front and brings the view's count and the
// stored view settings in line with the list.
void CompactList(ChartContext& cx) {
    PanelState& panels = cx.state.panels;
    int used = 0;
    for (int slot = 1; slot <= PanelState::kCapacity; ++slot) {
        const auto s = static_cast<size_t>(slot);
        if (panels.list[s] == 0) continue;
        ++used;
        const auto to = static_cast<size_t>(used);
        if (to != s) {
            panels.list[to] = panels.list[s];
            panels.list[s] = 0;
            std::swap(panels.lines[to], panels.lines[s]);
        }
    }
    cx.ws.view.panelCount = used;
    for (int slot = 1; slot <= PanelState::kCapacity; ++slot)
        cx.ws.viewSettings.panelIndicators[static_cast<size_t>(slot - 1)] =
            panels.list[static_cast<size_t>(slot)];
}

// Copies bars from..to (cut to the loaded slots) of the three lines and the result fields.
void CopyLines(const IndicatorLines& from, IndicatorLines& to, int first, int last) {
    first = std::max(first, 1);
    last = std::min(last, BarSeries::kLastSlot);
    for (int i = first; i <= last; ++i) {
        to.line1[i] = from.line1[i];
        to.line2[i] = from.line2[i];
        to.line3[i] = from.line3[i];
    }
    to.lineCount = from.lineCount;
    to.firstValid = from.firstValid;
    to.styleCode = from.styleCode;
}

const FloatSeries& LineOf(const IndicatorLines& lines, int k) {
    return k == 1 ? lines.line1 : k == 2 ? lines.line2 : lines.line3;
}

// Automatic scale over the window: the extremes of the lines the indicator has, 0..1 without
// any value.
void AutomaticScale(const IndicatorLines& lines, int from, int to, float& high, float& low) {
    bool any = false;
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

std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

}  // namespace

void BuildPanelTables(ChartContext& cx) {
    PanelState& panels = cx.state.panels;
    for (int id = 1; id <= kMaxId; ++id) {
        const ScaleRow& row = kScales[static_cast<size_t>(id - 1)];
        PanelScale& scale = panels.scales[static_cast<size_t>(id)];
        scale.low = row.low;
        scale.high = row.high;
        scale.levels = row.levels;
        // Entries 211..222 and 226..231: also the names the keyboard wizard matches.
        panels.titles[static_cast<size_t>(id)] =
            cx.ws.texts.Caption(id <= 12 ? 210 + id : 213 + id);
    }
}

void LoadPanelList(ChartContext& cx) {
    PanelState& panels = cx.state.panels;
    for (int slot = 1; slot <= PanelState::kCapacity; ++slot) {
        const int id = cx.ws.viewSettings.panelIndicators[static_cast<size_t>(slot - 1)];
        panels.list[static_cast<size_t>(slot)] = ValidId(id) ? id : 0;
    }
    CompactList(cx);
}

void AddPanelIndicator(ChartContext& cx, int id) {
    if (!ValidId(id)) return;
    PanelState& panels = cx.state.panels;
    int target = PanelState::kCapacity;  // full: the last panel changes its indicator
    for (int slot = 1; slot <= PanelState::kCapacity; ++slot) {
        if (panels.list[static_cast<size_t>(slot)] == 0) {
            target = slot;
            break;
        }
    }
    panels.list[static_cast<size_t>(target)] = id;
    CompactList(cx);
}

void RemovePanelIndicator(ChartContext& cx, int id) {
    PanelState& panels = cx.state.panels;
    for (int slot = 1; slot <= PanelState::kCapacity; ++slot) {
        if (panels.list[static_cast<size_t>(slot)] == id)
            panels.list[static_cast<size_t>(slot)] = 0;
    }
    CompactList(cx);
}

void ComputePanelLines(ChartContext& cx, int slot, int id, int reuse) {
    if (!ValidSlot(slot) || !ValidId(id)) return;
    Workspace& ws = cx.ws;
    PanelLines& copy = cx.state.panels.lines[static_cast<size_t>(slot)];
    // A copy made for another indicator (the panel changed since) is never restored.
    if (reuse == 1 && copy.id == id) {
        CopyLines(copy.lines, ws.indicatorLines, ws.view.firstBar, ws.view.lastBar);
        ws.view.calcLineCount = copy.lines.lineCount;
        ws.view.calcFirstValid = copy.lines.firstValid;
        ws.view.calcStyle = copy.lines.styleCode;
        return;
    }
    ComputeIndicator(ws, id, ws.view.firstBar, ws.view.lastBar);
    CopyLines(ws.indicatorLines, copy.lines, ws.view.firstBar, ws.view.lastBar);
    copy.id = id;
}

void DrawPanels(ChartContext& cx, float priceHigh, float priceLow, int reuse) {
    for (int slot = 1; slot <= PanelState::kCapacity; ++slot) {
        const int id = cx.state.panels.list[static_cast<size_t>(slot)];
        if (id != 0) DrawPanel(cx, slot, id, priceHigh, priceLow, reuse);
    }
}

void DrawPanel(ChartContext& cx, int slot, int id, float high, float low, int reuse) {
    Workspace& ws = cx.ws;
    const ViewState& view = ws.view;
    if (!ValidSlot(slot) || !ValidId(id) || slot > view.panelCount) return;
    ComputePanelLines(cx, slot, id, reuse);

    const ChartLayout& layout = view.layout;
    const ColorScheme& colors = ws.colors;
    const BarSeries& bars = ws.bars;
    const DrawState& draw = cx.state.draw;
    const IndicatorLines& lines = cx.state.panels.lines[static_cast<size_t>(slot)].lines;
    const int px = std::max(ws.screen.twipsPerPixelX, 1);
    const int py = std::max(ws.screen.twipsPerPixelY, 1);

    // Geometry: equal parts of the band, whole pixels high.
    int h = RoundHalfEven(static_cast<double>(layout.panelsBottom - layout.panelsTop) /
                          view.panelCount);
    h = h / py * py;
    const int bottom = layout.panelsBottom - (view.panelCount - slot) * h;
    const int top = bottom - h;
    OverlayLabel& title = cx.state.overlay.label6[static_cast<size_t>(slot + 1)];
    title.left = layout.plotLeft;
    title.top = top + py;
    title.visible = true;
    const int plotTop = ws.screen.charHeight + bottom - h;
    const int plotBottom = bottom - py;

    // Bars after lastBar belong to no series: the scaling window ends at the last drawn bar.
    const int lastDrawn =
        std::min({view.lastVisible, view.lastBar, static_cast<int>(BarSeries::kLastSlot)});
    const int firstShown = std::max(view.firstVisible, 1);
    const int windowFirst = std::max(lines.firstValid, firstShown);

    const PanelScale& scale = cx.state.panels.scales[static_cast<size_t>(id)];
    float scaleHigh = high;
    float scaleLow = low;
    if (scale.low == kAutomatic) {
        if (lines.styleCode == 2) {
            scaleHigh = draw.volumeMax;
            scaleLow = 0.0F;
        } else {
            AutomaticScale(lines, windowFirst, lastDrawn, scaleHigh, scaleLow);
        }
    } else if (scale.low == kPriceWidened) {
        for (int i = windowFirst; i <= lastDrawn; ++i) {
            if (Drawable(lines.line1[i])) scaleHigh = std::max(scaleHigh, lines.line1[i]);
            if (Drawable(lines.line3[i])) scaleLow = std::min(scaleLow, lines.line3[i]);
        }
    } else if (scale.low > kPriceScaleBelow) {
        scaleLow = scale.low;
        scaleHigh = scale.high;
    }
    if (!(scaleHigh > scaleLow)) scaleHigh = scaleLow + 1.0F;

    Canvas& canvas = cx.canvas;
    const Rgb grid = colors[ColorScheme::gridColor];
    const Rgb axis = colors[ColorScheme::axisColor];
    const Rgb text = colors[ColorScheme::textColor];
    canvas.DottedLine(layout.plotLeft, plotTop, layout.plotRight, plotTop, grid);

    for (const float level : scale.levels) {
        if (level == kNone || level < scaleLow || level > scaleHigh) continue;
        const int y = MarkY(level, plotTop, plotBottom, scaleHigh, scaleLow);
        canvas.DottedLine(layout.plotLeft, y, layout.plotRight, y, grid);
        const std::string label = WithoutBlanks(FormatPrice(ws, level));
        canvas.Text(layout.plotRight - canvas.TextWidth(label), y - canvas.TextHeight(label) / 2,
                    label, text);
    }

    // Axis labels at the top, the middle and the bottom.
    const int spacing = IntFloor((plotBottom - plotTop) / 2.0 / py) * py;
    const float step = (scaleHigh - scaleLow) / 2.0F;
    const int labelX = RoundHalfEven(px + view.chartLeft);
    for (int k = 0; k <= 2; ++k) {
        const int y = plotTop + k * spacing;
        canvas.Line(layout.axisX - 3 * px, y, layout.axisX, y, axis);
        const float value = scaleHigh - static_cast<float>(k) * step;
        const std::string label =
            lines.styleCode == 2 ? FormatVolume(ws, value) : FormatPrice(ws, value);
        const int th = canvas.TextHeight(label);
        const int ty = k == 0 ? plotTop : k == 1 ? y - th / 2 : plotBottom + py - th;
        canvas.Text(labelX, ty, label, text);
    }

    PaneRecord& record = cx.state.overlay.paneRecords[static_cast<size_t>(slot + 2)];
    record.top = plotTop;
    record.bottom = plotBottom;
    record.high = scaleHigh;
    record.low = scaleLow;
    record.kind = 1;

    const int slotWidth = draw.slotWidth;
    const int linesFirst = windowFirst;
    auto drawLines = [&](int count) {
        static constexpr std::array<ColorScheme::Role, 3> kLineColors = {
            ColorScheme::lineColor1, ColorScheme::lineColor2, ColorScheme::lineColor3};
        for (int k = 1; k <= std::min(count, 3); ++k) {
            DrawSeriesLine(cx, plotTop, plotBottom, slotWidth, linesFirst, lastDrawn,
                           LineOf(lines, k), scaleHigh, scaleLow,
                           colors[kLineColors[static_cast<size_t>(k - 1)]]);
        }
    };
    auto drawPriceBars = [&] {
        for (int i = firstShown; i <= lastDrawn; ++i) {
            DrawBar(cx, SlotLeft(cx, i), SlotRight(cx, i),
                    ValueY(bars.close[i], plotTop, plotBottom, scaleHigh, scaleLow),
                    ValueY(bars.open[i], plotTop, plotBottom, scaleHigh, scaleLow),
                    ValueY(bars.high[i], plotTop, plotBottom, scaleHigh, scaleLow),
                    ValueY(bars.low[i], plotTop, plotBottom, scaleHigh, scaleLow));
        }
    };

    switch (lines.styleCode) {
        case 0: {
            drawLines(2);
            float base = 0.0F;
            if (scaleLow > 0.0F) base = scaleLow;
            if (scaleHigh < 0.0F) base = scaleHigh;
            const int yBase = ValueY(base, plotTop, plotBottom, scaleHigh, scaleLow);
            for (int i = linesFirst; i <= lastDrawn; ++i) {
                const float v = lines.line3[i];
                if (!Drawable(v)) continue;
                const int x = SlotCentre(cx, i);
                canvas.Line(
                    x, yBase, x, ValueY(v, plotTop, plotBottom, scaleHigh, scaleLow),
                    colors[v >= 0.0F ? ColorScheme::histUpColor : ColorScheme::histDownColor]);
            }
            break;
        }
        case 1:
            drawLines(lines.lineCount);
            break;
        case 2: {
            // Cleared first: the header redraws this panel over its old columns.
            canvas.ClearRectangle(layout.plotLeft, plotTop, layout.plotRight - px, plotBottom,
                                  colors[ColorScheme::backgroundColor]);
            if (!(draw.volumeMax > 0.0F)) break;
            const FloatSeries& rv = ws.indicatorScratch.rv;
            const int cursor = std::clamp(view.cursorBar, 1, BarSeries::kLastSlot);
            const int last = std::min(view.lastVisible, BarSeries::kLastSlot);
            for (int i = firstShown; i <= last; ++i) {
                const int hi = IntFloor(rv[i] / draw.volumeMax * (plotBottom - plotTop));
                if (hi < py) continue;
                DrawVolumeColumn(cx, SlotLeft(cx, i), SlotRight(cx, i), bars.close[i],
                                 bars.close[cursor], plotBottom - hi, plotBottom);
            }
            break;
        }
        case 7:
            drawPriceBars();
            drawLines(lines.lineCount);
            break;
        case 9: {
            drawPriceBars();
            const int radius = RoundHalfEven(slotWidth / 3.0);
            for (int i = linesFirst; i <= lastDrawn; ++i) {
                const float sar = lines.line1[i];
                if (!Drawable(sar)) continue;
                canvas.Circle(SlotCentre(cx, i),
                              MarkY(sar, plotTop, plotBottom, scaleHigh, scaleLow), radius,
                              colors[sar > bars.close[i] ? ColorScheme::sarAboveColor
                                                         : ColorScheme::sarBelowColor]);
            }
            break;
        }
        default:
            break;
    }

    canvas.Line(view.chartLeft, bottom + py, layout.plotRight, bottom + py, axis);
}

}  // namespace wex
