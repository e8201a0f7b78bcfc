#pragma once
// The cursor layer: the parts of the header that follow the cursor bar (the cumulative-volume
// column, the Zwo panels' columns), painted by the window over its chart image, and what the last
// full draw of a bar chart kept to work them out. A cursor move reads only what was kept: it draws
// nothing into the image and computes no indicator.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "chart/chart_mapping.h"
#include "chart/render_items.h"
#include "session/indicator_state.h"

namespace wex {

// The cumulative-volume column as it is drawn for one cursor bar.
struct CumulativeRenderData {
    LineItem clearArea;             // cleared to the background colour first
    BoxItem frame;                  // the box of the text block
    LineItem edge;                  // the column's left edge
    std::vector<LineItem> chips;    // one per price level, from the right edge
    std::vector<TextItem> summary;  // the text block under the price pane
};

// Where a volume-column panel (Zwo) lays its columns out.
struct ColumnsFrame {
    BarMapping mapping;
    int firstShown = 0;  // bars firstShown..last have a slot
    int last = -1;
    int plotTop = 0;
    int plotBottom = 0;
    int py = 1;  // twips per pixel, down
    float volumeMax = 0.0F;
    LineItem clearBox;  // cleared first: corners and background
};

// A volume-column panel's plot for one cursor bar: cleared, then the columns.
struct VolumeColumnsData {
    LineItem clearBox;
    std::vector<BoxItem> columns;
};

// What the window paints over the chart image for the cursor bar, in this order.
struct CursorLayer {
    bool shown = false;  // false: the image already shows the header of its draw
    bool cumulativeShown = false;
    // The chart frame's right edge, which the column's price levels reach: drawn first, as the
    // full draw's frame lies under them.
    LineItem frameEdge;
    CumulativeRenderData cumulative;
    std::vector<VolumeColumnsData> zwoPanels;
};

// The series the header reads, as the last full draw had them.
struct KeptSeries {
    BarSeries bars;
    std::array<FloatSeries, 6> ma;  // the moving-average table's columns
    // Panel slots 1..3. A Zwo panel's line 1 holds at each bar its remaining volume as seen from
    // that bar, which is what the header shows with the cursor there.
    std::array<IndicatorLines, 4> panels;
    FloatSeries work;  // the remaining volume of one cursor bar, laid out for the renderers
};

// What the last full draw of a bar chart kept for the cursor.
struct CursorSource {
    bool kept = false;  // false: no bar chart was drawn
    std::unique_ptr<KeptSeries> series;
    bool cumulative = false;        // the cumulative-volume column was shown
    std::vector<ColumnsFrame> zwo;  // the Zwo panels shown, in slot order
    // The remaining volume as seen from each bar asOf of asOfFirst..asOfLast: bars
    // rvFirst[n]..asOf of it lie from rv[rvAt[n]] on, n = asOf - asOfFirst.
    int asOfFirst = 0;
    int asOfLast = -1;
    std::vector<int> rvFirst;
    std::vector<size_t> rvAt;
    std::vector<float> rv;
};

}  // namespace wex
