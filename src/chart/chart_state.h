#pragma once
// State of the chart layer, kept between draws.
#include <array>
#include <string>

#include "chart/canvas.h"
#include "chart/cursor_layer.h"
#include "chart/overlay.h"
#include "data/bar_loader.h"
#include "session/indicator_state.h"
#include "session/workspace.h"

namespace wex {

// Per-draw values of the candlestick renderer, recomputed at every draw.
struct ChartContext;

struct DrawState {
    int lastDrawn = 0;  // min(lastVisible, lastBar)
    float priceHigh = 0.0F;
    float priceLow = 0.0F;
    float priceRange = 1.0F;
    float volumeMax = 0.0F;
    int slotWidth = 0;  // twips
    int bodyGap = 0;    // twips
};

// Columns 1-3 price averages, 4-6 volume averages, per bar.
struct MaTable {
    std::array<FloatSeries, 6> column;
};

// The composite index of a market, cached as a reference series.
struct ReferenceIndex {
    FloatSeries refClose;
    BarSeries::Array<int32_t> refDates;
    int refFirst = 0;
    int refLast = -1;  // -1: nothing cached
    DataPeriod refPeriod = DataPeriod::Day;
    int refMarket = 0;
    std::array<int, 3> refMaPeriods{};
    std::array<FloatSeries, 3> refMaTable;
};

// One panel's copy of the indicator lines.
struct PanelLines {
    IndicatorLines lines;
    int id = 0;  // the indicator the copy belongs to; 0 none yet
};

// Per indicator id: scale low (or mode), scale high, three reference levels (-9999 none).
struct PanelScale {
    float low = -9999.0F;
    float high = 0.0F;
    std::array<float, 3> levels{-9999.0F, -9999.0F, -9999.0F};
};

struct PanelState {
    static constexpr int kCapacity = 3;
    std::array<int, kCapacity + 1> list{};        // slots 1..3: indicator ids, 0 = none
    std::array<PanelLines, kCapacity + 1> lines;  // slots 1..3
    std::array<PanelScale, 19> scales;            // ids 1..18
    std::array<std::string, 19> titles;           // ids 1..18
};

// A spin control UpDown2(item) of an alternative-chart frame, with the range it keeps.
struct SpinControl {
    int value = 0;
    int min = 0;
    int max = 0;
};

// A parameter frame of the main window: Frame1 (counter-clockwise), Frame2 (X/O). Position in
// twips; the window lays its controls out inside.
struct ParamFrame {
    bool visible = false;
    bool enabled = true;  // false while its chart draws
    int left = 0;
    int top = 0;
};

// The X/O and counter-clockwise charts: their frames, the spin controls UpDown2(10..13) and
// the two working arrays of their renderers.
struct AltChartState {
    ParamFrame frame1;
    ParamFrame frame2;
    // UpDown2(10) box size %, (11) X/O bars, (12) average period, (13) counter-clockwise bars.
    std::array<SpinControl, 4> spin{{{3, 1, 100}, {120, 10, 20000}, {5, 1, 999}, {180, 1, 20000}}};
    std::array<FloatSeries, 2> work;
};

struct ChartState {
    DrawState draw;
    MaTable maTable;
    std::array<FloatSeries, 2> gapSeries;  // gap bounds kept between draws
    FloatSeries forecastSeries;            // cycle forecast line, when shown
    ReferenceIndex reference;
    PanelState panels;
    Overlay overlay;
    CursorSource cursorSource;  // kept by the last full draw of a bar chart
    CursorLayer cursorLayer;    // painted over the chart image, under the overlay controls
    AltChartState alt;
    bool showNewestPending = true;  // a freshly loaded security opens at its last bar
    LoadResult load;                // what the last load of the chart's security saw
    // Draws chart type 3; set by the layer that owns the forecasts (none: nothing is drawn).
    void (*quickForecastRenderer)(ChartContext& cx) = nullptr;
};

// Everything a chart operation works on.
struct ChartContext {
    Workspace& ws;
    ChartState& state;
    Canvas& canvas;
};

// What a step asks the window to repaint.
enum class RedrawNeed { Nothing, Header, Full };

}  // namespace wex
