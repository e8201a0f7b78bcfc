// The cumulative-volume column: how the volume still held is spread over the price levels,
// as seen from the cursor bar.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "chart/candle_renderer.h"
#include "chart/chart_mapping.h"
#include "chart/cumulative_view.h"
#include "chart/price_format.h"
#include "core/numeric.h"
#include "indicators/indicators.h"

namespace wex {

namespace {

// The column reads at most 240 bars, the cursor bar and the 239 before it, and never before
// max(firstBar, 1).
constexpr int kWindow = 240;  // bars up to the cursor bar
// 128 bounds give 127 buckets; bound[127] = low + 127 * s lies one step below the window's high.
constexpr int kBounds = 128;  // bucket bounds; one bucket fewer

// Removes every space, not only those at the ends, so padded numbers from FormatVolume sit flush
// in the text block.
std::string Trimmed(std::string text) {
    std::erase(text, ' ');
    return text;
}

}  // namespace

void DrawCumulativeVolume(ChartContext& cx, int bar, int k) {
    RenderCumulativeVolume(cx.canvas, ComputeCumulativeVolume(ViewOf(cx), bar, k));
}

CumulativeRenderData ComputeCumulativeVolume(const ViewContext& vx, int bar, int k) {
    Workspace& ws = vx.ws;
    const ViewState& v = ws.view;
    FloatSeries& rv = ws.indicatorScratch.rv;
    // rv is refilled only for a loaded bar; for any other bar CumulativeColumnOf stops after the
    // frame on the same range test.
    if (v.lastBar >= 1 && bar >= std::max(v.firstBar, 1) && bar <= v.lastBar)
        RemainingVolume(ws.bars.volume, v.firstBar, bar, k, rv);
    return CumulativeColumnOf(ws, vx.state.draw, ws.bars, rv, bar);
}

CumulativeRenderData CumulativeColumnOf(const Workspace& ws, const DrawState& d,
                                        const BarSeries& bars, const FloatSeries& rv, int bar) {
    CumulativeRenderData out;
    const ViewState& v = ws.view;
    const ChartLayout& l = v.layout;
    const ColorScheme& colors = ws.colors;
    const int tx = ws.screen.twipsPerPixelX;
    const int ty = ws.screen.twipsPerPixelY;
    const Rgb axis = colors[ColorScheme::axisColor];

    out.clearArea = {l.cumulativeRight, v.chartTop, v.chartRight - tx, v.chartBottom - ty,
                     colors[ColorScheme::backgroundColor]};
    out.frame = {l.cumulativeRight + 2 * tx, l.priceBottom, v.chartRight - 2 * tx,
                 v.chartBottom - 2 * ty,     axis,          false};
    out.edge = {l.cumulativeRight, v.chartTop, l.cumulativeRight, v.chartBottom, axis};
    // The clear area, frame and edge are set before this test, so a bar off the loaded range still
    // erases the column and draws an empty frame.
    if (v.lastBar < 1 || bar < std::max(v.firstBar, 1) || bar > v.lastBar) return out;

    const int first = std::max(std::max(v.firstBar, 1), bar - (kWindow - 1));
    float high = bars.high[first];
    float low = bars.low[first];
    for (int j = first + 1; j <= bar; ++j) {
        high = std::max(high, bars.high[j]);
        low = std::min(low, bars.low[j]);
    }
    float s = (high - low) / static_cast<float>(kBounds);
    std::array<float, kBounds> bound{};
    for (int m = 0; m < kBounds; ++m)
        bound[static_cast<size_t>(m)] = low + static_cast<float>(m) * s;
    // The bounds above were set with the step before it is replaced, so on a flat window every
    // bound equals low while the bucket indices below use a step of 1.
    if (s <= 0.0001F) s = 1.0F;

    constexpr int kLastBucket = kBounds - 2;  // buckets 0..126
    std::array<float, kBounds - 1> bucket{};
    for (int j = first; j <= bar; ++j) {
        const float lo = bars.low[j];
        const float hi = bars.high[j];
        // Example with low 10, high 138, s 1 and a bar from 12 to 14: bLow 2, bHigh 5; buckets 2
        // (12..13) and 3 (13..14) pass the test below, 4 and 5 do not, and each of the two gets rv
        // * 1 / 2.
        const int bLow = std::max(0, Fix((lo - low) / s));
        const int bHigh = std::min(kLastBucket, Fix((hi - low) / s) + 1);
        // A bar narrower than 0.0001 puts its whole remaining volume into each bucket it reaches;
        // a wider one puts in the part of its volume matching one bucket's height.
        const float share = hi - lo < 0.0001F ? rv[j] : rv[j] * s / (hi - lo);
        for (int b = bLow; b <= bHigh; ++b) {
            const float below = bound[static_cast<size_t>(b)];
            const float above = bound[static_cast<size_t>(b + 1)];
            if ((below < lo && below <= hi) || (lo <= above && above <= hi))
                bucket[static_cast<size_t>(b)] += share;
        }
    }

    // Lines from the right edge: the largest bucket spans the whole column.
    float largest = 1.0F;
    // Starting at 1 keeps w finite when every bucket is empty and keeps tiny volumes from
    // stretching across the whole column.
    for (const float b : bucket) largest = std::max(largest, b);
    const float close = bars.close[bar];
    const float w = static_cast<float>(v.chartRight - l.cumulativeRight) / largest;
    const float range = d.priceHigh - d.priceLow;
    float sum = 0.0F;
    float held = 0.0F;  // at or below the close
    for (int b = 0; b <= kLastBucket; ++b) {
        const float volume = bucket[static_cast<size_t>(b)];
        const float middle =
            (bound[static_cast<size_t>(b)] + bound[static_cast<size_t>(b + 1)]) / 2.0F;
        sum += volume;
        // held counts buckets whose middle is at or below the close, shown or not; sum counts all
        // buckets.
        if (!(middle > close)) held += volume;
        if (middle < d.priceLow || middle > d.priceHigh || range == 0.0F) continue;
        const int y = RoundedY(middle, v.chartTop, l.priceBottom, d.priceLow, range);
        const int n = RoundHalfEven(static_cast<double>(volume * w));
        // Chips shorter than one pixel are dropped; a chip ends at chartRight and starts n - tx
        // before it.
        if (n < tx) continue;
        out.chips.push_back(
            {v.chartRight - n + tx, y, v.chartRight, y,
             colors[middle > close ? ColorScheme::chipAboveColor : ColorScheme::chipBelowColor]});
    }

    float worth = 0.0F;
    float gain = 0.0F;  // what the holders gained at the cursor bar's close
    // gain weighs each bar's remaining volume by how far the cursor bar's close lies from that
    // bar's close; worth weighs it by that bar's close.
    for (int j = first; j <= bar; ++j) {
        worth += std::fabs(rv[j] * bars.close[j]);
        gain += (close - bars.close[j]) * rv[j];
    }
    // The added 1 keeps both divisions defined when nothing is held; e.g. held 30 and sum 99 give
    // total 100 and 30 percent.
    const float total = 1.0F + sum;
    const float value = 1.0F + worth;
    const float heldPercent = held / total * 100.0F;
    // The bracketed gain goes after the held share when positive, otherwise after the rest.
    const std::string gainText = "(" + Trimmed(FormatVolume(ws, gain / value * 100.0F)) + ")";
    std::array<std::string, 5> lines = {
        Trimmed(FormatVolume(ws, largest)),
        ws.texts.Caption(188) + Trimmed(FormatVolume(ws, heldPercent)) +
            (gain > 0.0F ? gainText : ""),
        ws.texts.Caption(189) + Trimmed(FormatVolume(ws, 100.0F - heldPercent)) +
            (gain > 0.0F ? "" : gainText),
        ws.texts.Caption(190),
        Trimmed(FormatVolume(ws, total)),
    };
    const Rgb text = colors[ColorScheme::textColor];
    const int x = l.cumulativeRight + 4 * tx;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int y = l.priceBottom + 4 * ty + static_cast<int>(i) * (ws.screen.charHeight + ty);
        out.summary.push_back({x, y, std::move(lines[i]), text});
    }
    return out;
}

void RenderCumulativeVolume(Canvas& canvas, const CumulativeRenderData& column) {
    const LineItem& c = column.clearArea;
    // Clearing first wipes the previous cursor bar's chips and text.
    canvas.ClearRectangle(c.x1, c.y1, c.x2, c.y2, c.color);
    DrawItem(canvas, column.frame);
    DrawItem(canvas, column.edge);
    DrawItems(canvas, column.chips);
    DrawItems(canvas, column.summary);
}

}  // namespace wex
