// The cursor layer: what a full draw keeps for it, and the layer laid out again for each cursor
// bar from that alone.
#include "chart/cursor_view.h"

#include <algorithm>

#include "chart/cumulative_view.h"
#include "chart/panel_view.h"
#include "indicators/indicators.h"

namespace wex {

namespace {

constexpr int kZwoId = 18;
constexpr int kLookBack = 239;  // the cumulative column reads the bars up to 239 before its bar

// The bar the Zwo columns are seen from with the cursor on bar: Zwo's own rule, the last bar
// when the cursor lies off the loaded bars.
int ZwoAsOf(const ViewState& v, int bar) {
    return bar < v.firstBar || bar > v.lastBar ? v.lastBar : bar;
}

// The remaining volume kept as seen from asOf, laid into work (0 elsewhere); false when none
// was kept for that bar.
bool LayOut(const CursorSource& source, int asOf, FloatSeries& work) {
    if (asOf < source.asOfFirst || asOf > source.asOfLast) return false;
    work.v.fill(0.0F);
    const auto n = static_cast<size_t>(asOf - source.asOfFirst);
    const float* from = source.rv.data() + source.rvAt[n];
    for (int i = source.rvFirst[n]; i <= asOf; ++i) work[i] = *from++;
    return true;
}

// Keeps the remaining volume as seen from every bar the cursor can reach: the bars the
// cumulative column reads and those the Zwo columns show.
void KeepRemainingVolume(const ViewState& v, CursorSource& source) {
    KeptSeries& kept = *source.series;
    const int first = std::max(v.firstBar, 1);
    const int firstShown = std::max(v.firstVisible, 1);
    source.asOfLast = std::min(v.lastVisible, v.lastBar);
    source.asOfFirst = std::min(std::max(v.firstVisible, first), source.asOfLast);
    size_t total = 0;
    for (int asOf = source.asOfFirst; asOf <= source.asOfLast; ++asOf) {
        int from = source.cumulative ? asOf - kLookBack : asOf;
        if (!source.zwo.empty()) from = std::min(from, firstShown);
        from = std::min(std::max(from, first), asOf + 1);
        source.rvFirst.push_back(from);
        source.rvAt.push_back(total);
        total += static_cast<size_t>(asOf - from + 1);
    }
    source.rv.resize(total);
    RemainingVolumeAsOfEach(kept.bars.volume, v.firstBar, source.asOfFirst, source.asOfLast,
                            kRemainingVolumeFactor, kept.work,
                            [&source](int asOf, const FloatSeries& rv) {
                                const auto n = static_cast<size_t>(asOf - source.asOfFirst);
                                float* to = source.rv.data() + source.rvAt[n];
                                for (int i = source.rvFirst[n]; i <= asOf; ++i) *to++ = rv[i];
                            });
}

}  // namespace

void ForgetCursorSource(ChartState& state) {
    CursorSource& source = state.cursorSource;
    source.kept = false;
    source.cumulative = false;
    source.zwo.clear();
    source.asOfFirst = 0;
    source.asOfLast = -1;
    source.rvFirst.clear();
    source.rvAt.clear();
    source.rv.clear();
    state.cursorLayer = {};
}

void KeepCursorSource(const ViewContext& vx) {
    const Workspace& ws = vx.ws;
    ChartState& state = vx.state;
    const ViewState& v = ws.view;
    CursorSource& source = state.cursorSource;
    ForgetCursorSource(state);
    if (v.lastBar < 1) return;
    if (!source.series) source.series = std::make_unique<KeptSeries>();
    KeptSeries& kept = *source.series;
    kept.bars = ws.bars;
    kept.ma = state.maTable.column;
    for (size_t slot = 1; slot < kept.panels.size(); ++slot)
        kept.panels[slot] = state.panels.lines[slot].lines;
    source.kept = true;

    source.cumulative = ws.menu.cumulative;
    std::vector<int> zwoSlots;
    for (int slot = 1; slot <= std::min(v.panelCount, PanelState::kCapacity); ++slot) {
        if (state.panels.list[static_cast<size_t>(slot)] != kZwoId) continue;
        zwoSlots.push_back(slot);
        source.zwo.push_back(ColumnsFrameOf(ws, state.draw, PanelPlotOf(ws, slot)));
    }
    if (!source.cumulative && source.zwo.empty()) return;
    KeepRemainingVolume(v, source);

    // The header shows a Zwo panel's value at the cursor bar as seen from that bar.
    const int last = std::min(v.lastVisible, BarSeries::kLastSlot);
    for (const int slot : zwoSlots) {
        FloatSeries& line = kept.panels[static_cast<size_t>(slot)].line1;
        for (int bar = std::max(v.firstVisible, 1); bar <= last; ++bar) {
            float value = 0.0F;  // after the last bar nothing of it has been traded
            const auto n = static_cast<size_t>(bar - source.asOfFirst);
            if (ZwoAsOf(v, bar) == bar && bar >= source.asOfFirst && bar <= source.asOfLast &&
                bar >= source.rvFirst[n]) {
                value = source.rv[source.rvAt[n] + static_cast<size_t>(bar - source.rvFirst[n])];
            }
            line[bar] = value;
        }
    }
}

void UpdateCursorLayer(const ViewContext& vx) {
    ChartState& state = vx.state;
    CursorLayer& layer = state.cursorLayer;
    layer = {};
    const CursorSource& source = state.cursorSource;
    if (!source.kept || (!source.cumulative && source.zwo.empty())) return;
    const Workspace& ws = vx.ws;
    const ViewState& v = ws.view;
    const int bar = v.cursorBar;
    KeptSeries& kept = *source.series;
    if (source.cumulative) {
        const bool loaded = bar >= std::max(v.firstBar, 1) && bar <= v.lastBar;
        if (loaded && !LayOut(source, bar, kept.work)) return;
        layer.cumulativeShown = true;
        layer.frameEdge = {v.chartRight, v.chartTop, v.chartRight, v.chartBottom,
                           ws.colors[ColorScheme::frameColor]};
        layer.cumulative = CumulativeColumnOf(ws, state.draw, kept.bars, kept.work, bar);
    }
    if (!source.zwo.empty()) {
        if (!LayOut(source, ZwoAsOf(v, bar), kept.work)) {
            layer = {};
            return;
        }
        for (const ColumnsFrame& frame : source.zwo)
            layer.zwoPanels.push_back(
                VolumeColumnsOf(frame, kept.work, kept.bars.close, bar, ws.colors));
    }
    layer.shown = true;
}

void RenderCursorLayer(Canvas& canvas, const CursorLayer& layer) {
    if (!layer.shown) return;
    if (layer.cumulativeShown) {
        DrawItem(canvas, layer.frameEdge);
        RenderCumulativeVolume(canvas, layer.cumulative);
    }
    for (const VolumeColumnsData& panel : layer.zwoPanels) {
        const LineItem& c = panel.clearBox;
        canvas.ClearRectangle(c.x1, c.y1, c.x2, c.y2, c.color);
        DrawItems(canvas, panel.columns);
    }
}

}  // namespace wex
