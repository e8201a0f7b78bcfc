/*
 * Turns bar series into render items for one pane: segments between consecutive bar centres,
 * candles and volume columns. Both line builders return nothing for a flat pane, one with no value
 * range or no height. They clamp first..last to the series slots and emit one segment per pair i,
 * i + 1, so a window with first == last gives no segment.
 */
#include "chart/series_items.h"

#include <algorithm>
#include <cmath>

namespace wex {

namespace {

// Values at or above this mark bars with nothing to draw. The tests are written as !(x <
// kNeverDrawn) so that a NaN is also treated as a gap.
constexpr float kNeverDrawn = 1e30F;

// Flat when high and low differ by no more than 0.0001, or the pane is less than one unit tall.
bool Flat(const PaneScale& pane) {
    return std::fabs(pane.high - pane.low) <= 0.0001F || pane.bottom - pane.top < 1;
}

}  // namespace

void AppendSeriesLine(std::vector<LineItem>& out, const BarMapping& slots, const PaneScale& pane,
                      int first, int last, const FloatSeries& series, Rgb color) {
    if (Flat(pane)) return;
    first = std::max(first, static_cast<int>(BarSeries::kFirstSlot));
    last = std::min(last, static_cast<int>(BarSeries::kLastSlot));
    // The loop stops one short of last because each step also reads i + 1.
    for (int i = first; i < last; ++i) {
        const float a = series[i];
        const float b = series[i + 1];
        if (!(a < kNeverDrawn) || !(b < kNeverDrawn)) continue;
        out.push_back({slots.Centre(i), ValueY(a, pane.top, pane.bottom, pane.high, pane.low),
                       slots.Centre(i + 1), ValueY(b, pane.top, pane.bottom, pane.high, pane.low),
                       color});
    }
}

void AppendAverageLine(std::vector<LineItem>& out, const BarMapping& slots, const PaneScale& pane,
                       int first, int last, const FloatSeries& series, Rgb color) {
    if (Flat(pane)) return;
    first = std::max(first, static_cast<int>(BarSeries::kFirstSlot));
    last = std::min(last, static_cast<int>(BarSeries::kLastSlot));
    // Inclusive bounds. An average value outside the scale drops both segments that touch it
    // rather than clipping them, so the line breaks where it leaves the pane.
    auto inside = [&](float v) { return v >= pane.low && v <= pane.high; };
    for (int i = first; i < last; ++i) {
        const float a = series[i];
        const float b = series[i + 1];
        if (!inside(a) || !inside(b)) continue;
        out.push_back({slots.Centre(i), ExactY(a, pane.top, pane.bottom, pane.high, pane.low),
                       slots.Centre(i + 1), ExactY(b, pane.top, pane.bottom, pane.high, pane.low),
                       color});
    }
}

CandleItem CandleOf(const BarMapping& slots, const PaneScale& pane, const BarSeries& bars,
                    int bar) {
    auto y = [&](float v) { return ValueY(v, pane.top, pane.bottom, pane.high, pane.low); };
    // Order follows CandleItem's fields: left, right, close, open, high, low.
    return {slots.Left(bar),   slots.Right(bar),  y(bars.close[bar]),
            y(bars.open[bar]), y(bars.high[bar]), y(bars.low[bar])};
}

BoxItem VolumeColumn(int xL, int xR, float open, float close, int yTop, int yBottom,
                     const ColorScheme& colors) {
    // An unchanged bar counts as rising.
    if (close >= open) return {xL, yTop, xR, yBottom, colors[ColorScheme::upColor], false};
    return {xL, yTop, xR, yBottom, colors[ColorScheme::downColor], true};
}

}  // namespace wex
