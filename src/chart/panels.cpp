/*
 * Manages the indicator panels under the price pane: which of the 18 indicator ids sits in each
 * slot, each id's scale, reference levels and title, and a per-slot copy of the computed lines.
 * BuildPanelTables fills the scale and title tables from a fixed row table. LoadPanelList,
 * AddPanelIndicator and RemovePanelIndicator edit the slot list and then compact it, so ids fill
 * slots 1..panelCount with no gaps, and mirror it into the view settings. ComputePanelLines either
 * computes an indicator into ws.indicatorLines and keeps a copy for the slot, or restores that
 * copy. DrawPanels hands each filled slot to ComputePanel and RenderPanel.
 */
#include "chart/panels.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "chart/panel_view.h"
#include "core/numeric.h"
#include "indicators/indicators.h"

namespace wex {

namespace {

// Ids are 1-based: kScales holds row id-1, while the scales and titles tables are indexed by the
// id itself.
constexpr int kMaxId = 18;
using panel_scale::kAutomatic;
using panel_scale::kNone;
using panel_scale::kPriceWidened;

// low is either a real bound or one of the panel_scale codes; the SAR row's -9990 lies below
// kPriceScaleBelow, so per those codes it takes the price pane's scale. Unused levels hold kNone.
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

// The loops in this file use list and lines indices 1..kCapacity only.
bool ValidSlot(int slot) {
    return slot >= 1 && slot <= PanelState::kCapacity;
}

// Moves the ids (with their line copies) to the front and brings the view's count and the
// stored view settings in line with the list.
void CompactList(ChartContext& cx) {
    // Stable compaction: used counts the ids seen so far, and each id moves to slot used, keeping
    // its order. For example, the list 0,5,0,3 becomes 5,3,0,0 with panelCount 2.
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
            // Swapping the line copy along with the id keeps each copy at the slot of the id it
            // was made for.
            std::swap(panels.lines[to], panels.lines[s]);
        }
    }
    cx.ws.view.panelCount = used;
    // The view settings are 0-based, so slot s is stored at index s-1; the emptied trailing slots
    // are written as 0.
    for (int slot = 1; slot <= PanelState::kCapacity; ++slot)
        cx.ws.viewSettings.panelIndicators[static_cast<size_t>(slot - 1)] =
            panels.list[static_cast<size_t>(slot)];
}

// Copies bars from..to (cut to the loaded slots) of the three lines and the result fields.
void CopyLines(const IndicatorLines& from, IndicatorLines& to, int first, int last) {
    // Bars outside 1..kLastSlot are skipped; even when the range is empty, the three result fields
    // are still copied.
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

}  // namespace

// For id 12 the title is caption 222, and for id 13 it is caption 226.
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
        // Ids outside 1..18 become empty slots, and compaction then closes the gaps.
        panels.list[static_cast<size_t>(slot)] = ValidId(id) ? id : 0;
    }
    CompactList(cx);
}

void AddPanelIndicator(ChartContext& cx, int id) {
    if (!ValidId(id)) return;
    PanelState& panels = cx.state.panels;
    // The list is not searched for id, so the same indicator can appear in two slots. With every
    // slot full, slot kCapacity is overwritten.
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
        // Every slot holding id is cleared, duplicates included. An id that is not in the list
        // changes nothing but the recount.
        if (panels.list[static_cast<size_t>(slot)] == id)
            panels.list[static_cast<size_t>(slot)] = 0;
    }
    CompactList(cx);
}

void ComputePanelLines(ChartContext& cx, int slot, int id, int reuse) {
    ComputePanelLines(cx.ws, cx.state, slot, id, reuse);
}

void ComputePanelLines(Workspace& ws, ChartState& state, int slot, int id, int reuse) {
    // An invalid slot or id returns at once and leaves ws.indicatorLines as it was.
    if (!ValidSlot(slot) || !ValidId(id)) return;
    PanelLines& copy = state.panels.lines[static_cast<size_t>(slot)];
    // A copy made for another indicator (the panel changed since) is never restored.
    if (reuse == 1 && copy.id == id) {
        // Only bars firstBar..lastBar are restored, and the calc fields are taken from the copy's
        // result fields.
        CopyLines(copy.lines, ws.indicatorLines, ws.view.firstBar, ws.view.lastBar);
        ws.view.calcLineCount = copy.lines.lineCount;
        ws.view.calcFirstValid = copy.lines.firstValid;
        ws.view.calcStyle = copy.lines.styleCode;
        return;
    }
    // A fresh computation refreshes the slot's copy over the same bar range and tags it with id,
    // which is what later allows reuse.
    ComputeIndicator(ws, id, ws.view.firstBar, ws.view.lastBar);
    CopyLines(ws.indicatorLines, copy.lines, ws.view.firstBar, ws.view.lastBar);
    copy.id = id;
}

void DrawPanels(ChartContext& cx, float priceHigh, float priceLow, int reuse) {
    for (int slot = 1; slot <= PanelState::kCapacity; ++slot) {
        const int id = cx.state.panels.list[static_cast<size_t>(slot)];
        // After compaction, the empty slots are exactly those past panelCount.
        if (id != 0) DrawPanel(cx, slot, id, priceHigh, priceLow, reuse);
    }
}

void DrawPanel(ChartContext& cx, int slot, int id, float high, float low, int reuse) {
    RenderPanel(cx.canvas, ComputePanel(ViewOf(cx), slot, id, high, low, reuse));
}

}  // namespace wex
