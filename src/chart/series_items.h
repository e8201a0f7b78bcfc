#pragma once
// Bars, columns and series lines of the bar charts turned into render items.
#include <vector>

#include "chart/chart_mapping.h"
#include "chart/render_items.h"
#include "core/settings.h"
#include "session/indicator_state.h"

namespace wex {

// A pane's vertical extent and the values its top and bottom show.
struct PaneScale {
    int top = 0;
    int bottom = 0;
    float high = 0.0F;
    float low = 0.0F;
};

// Segments joining consecutive values of bars first..last; a value never drawn (1e30 and over)
// breaks the line. Heights by ValueY.
void AppendSeriesLine(std::vector<LineItem>& out, const BarMapping& slots, const PaneScale& pane,
                      int first, int last, const FloatSeries& series, Rgb color);
// The same for a moving average: a segment only when both values lie within the scale,
// heights by ExactY.
void AppendAverageLine(std::vector<LineItem>& out, const BarMapping& slots, const PaneScale& pane,
                       int first, int last, const FloatSeries& series, Rgb color);
// The candle of one bar in a pane.
CandleItem CandleOf(const BarMapping& slots, const PaneScale& pane, const BarSeries& bars, int bar);
// A volume column: hollow in the rising colour when close >= open, else filled falling.
BoxItem VolumeColumn(int xL, int xR, float open, float close, int yTop, int yBottom,
                     const ColorScheme& colors);

}  // namespace wex
