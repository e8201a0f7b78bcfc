#pragma once
// The histogram picture of the verification result tab: one array of bins -50..50 (2 points
// each, so -100 % .. +100 %) over labelled axes. Laid out as plain items, then drawn.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "chart/canvas.h"
#include "chart/render_items.h"

namespace wex {

// Elements -51..50; element -51 is the occurrence count in the cumulative array.
using StatisticsBins = std::array<int32_t, 102>;

struct StatisticsColors {
    Rgb background;
    Rgb axis;
    Rgb bars;  // bars, or the line of the cumulative array
    Rgb text;
};

struct StatisticsRenderData {
    int width = 0;
    int height = 0;
    Rgb background;
    int firstBinX = 0;  // centre of the "-100%" label, where bin -50 stands
    int lastBinX = 0;   // centre of the "100%" label, bin 50
    int plotTop = 0;    // where the scale's maximum reaches
    int plotBottom = 0;
    int32_t scaleMax = 0;           // the largest bin, or the occurrence count when cumulative
    std::vector<TextItem> xLabels;  // "-100%" .. "100%"
    TextItem axisTitle;
    std::vector<TextItem> yLabels;  // top to bottom
    std::vector<LineItem> axis;     // the base line and its ticks
    std::vector<BoxItem> bars;      // non-empty bins
    std::vector<LineItem> curve;    // cumulative: bins joined by a line
};

// x of bin b (-50..50): (b + 50) / 100 of the way between the first and the last label centre.
int StatisticsBinX(const StatisticsRenderData& data, int bin);

// Lays the picture out on a `width` x `height` twips area; `measure` gives text sizes only.
StatisticsRenderData LayoutStatisticsPicture(const StatisticsBins& bins, bool cumulative, int width,
                                             int height, std::string_view axisTitle,
                                             const StatisticsColors& colors, const Canvas& measure);

void DrawStatisticsPicture(Canvas& canvas, const StatisticsRenderData& data);

}  // namespace wex
