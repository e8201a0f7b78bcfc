#pragma once
// The controls drawn over the chart (labels, crosshair, user and marking lines) kept as engine
// state: the window paints them, tests read them.
#include <array>
#include <string>

#include "core/settings.h"

namespace wex {

struct OverlayLabel {
    std::string text;
    int left = 0;
    int top = 0;
    bool visible = false;
    Rgb color;      // text colour
    Rgb backColor;  // for the crosshair labels
    bool opaque = false;
    int clipRight = 0;  // text beyond this x is not shown (twips); 0: no limit
};

struct OverlayLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool visible = false;
    Rgb color;
};

// What the crosshair needs to turn a height into a value.
struct PaneRecord {
    int top = 0;
    int bottom = -1;  // -1: empty
    float high = 0.0F;
    float low = 0.0F;
    int kind = 1;  // 1 price format, 2 volume format
    int left = 0;  // record 0 only: the horizontal line's extent
    int right = 0;
};

// Nine user-line slots: 0 free, 2 in drawing, 1 finished.
struct LineSlots {
    std::array<int, 9> state{};
    int inWork = -1;
    int areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
    int startX = 0, startY = 0;
    int lastButton = 0;  // button of the last release, for the double click
};

struct Overlay {
    std::array<OverlayLabel, 5> label6;  // titles: price, volume, panels 1..3
    std::array<std::string, 28> label8;  // information panel values
    std::array<OverlayLabel, 2> label2;  // crosshair labels: value, date
    OverlayLabel label4;                 // distance of the cursor bar from the last bar
    std::array<OverlayLine, 2> line4;    // crosshair: 0 horizontal, 1 vertical
    std::array<OverlayLine, 9> line1;    // user-drawn lines
    std::array<OverlayLine, 14> line5;   // marking lines (7..13 copies)
    std::array<PaneRecord, 16> paneRecords;
    LineSlots lineSlots;
    int crossX = 0, crossY = 0;  // stored crosshair position
    std::string caption;         // the main window's caption
};

// Gives the scheme's colours to the overlay controls by role: crosshair labels and lines,
// titles and the distance label, user-drawn and marking lines. Run after every scheme load;
// the controls keep their colours between draws, so nothing else sets them.
void ApplyColours(Overlay& overlay, const ColorScheme& colors);

}  // namespace wex
