/*
 * Builds the histogram or cumulative curve of bins -50..50 as item lists in twips, then paints
 * them. LayoutStatisticsPicture uses the measuring canvas only for text sizes, which fix the
 * margins and plot area. It scales counts so the largest bin, or the occurrence count when
 * cumulative, reaches plotTop. DrawStatisticsPicture paints only what the layout stored, in a
 * fixed order: background, bars, curve, axis, labels.
 */
#include "chart/statistics_picture.h"

#include <algorithm>
#include <string>

#include "core/numeric.h"

namespace wex {

namespace {

// Element index is bin + 51, so bin -51 (the occurrence count) is element 0 and bin 50 is element
// 101.
constexpr int kBinOffset = 51;  // element of bin 0
constexpr int kXLabelCount = 9;
constexpr int kYLabelCount = 6;

int32_t Bin(const StatisticsBins& bins, int b) {
    return bins[static_cast<size_t>(b + kBinOffset)];
}

// k runs 0..8 in steps of 25 points; k = 3 gives "-25%", and k = 4 is spelled "0.0%".
std::string XLabel(int k) {
    const int percent = -100 + 25 * k;
    return percent == 0 ? std::string("0.0%") : std::to_string(percent) + "%";
}

// Right-aligned in 6 characters.
std::string YLabel(int32_t value) {
    // Strings of six or more characters are left as they are.
    std::string s = std::to_string(value);
    if (s.size() < 6) s.insert(0, 6 - s.size(), ' ');
    return s;
}

}  // namespace

// Bin -50 falls on firstBinX and bin 50 on lastBinX. With firstBinX 1000 and lastBinX 5000, bin 0
// gives 1000 + round(50 × 4000 / 100) = 3000.
int StatisticsBinX(const StatisticsRenderData& d, int bin) {
    return d.firstBinX +
           RoundHalfEven(static_cast<double>(bin + 50) * (d.lastBinX - d.firstBinX) / 100.0);
}

StatisticsRenderData LayoutStatisticsPicture(const StatisticsBins& bins, bool cumulative, int width,
                                             int height, std::string_view axisTitle,
                                             const StatisticsColors& colors,
                                             const Canvas& measure) {
    StatisticsRenderData d;
    d.width = width;
    d.height = height;
    d.background = colors.background;
    const int th = measure.TextHeight("0");
    const int pad = th / 2;
    const std::string first = XLabel(0);
    const std::string last = XLabel(kXLabelCount - 1);
    // The left margin fits a six-digit y label or half of the "-100%" label, whichever is wider,
    // plus half a text height. lastBinX is kept from falling left of it on a narrow area.
    d.firstBinX = std::max(measure.TextWidth("000000") + pad, measure.TextWidth(first) / 2 + pad);
    d.lastBinX = std::max(d.firstBinX, width - pad - measure.TextWidth(last) / 2);
    // Two text rows sit below the plot: the x labels, then the axis title.
    const int xLabelTop = height - 2 * th - pad;
    d.plotTop = th;
    d.plotBottom = std::max(d.plotTop, xLabelTop - pad);
    const int plotHeight = d.plotBottom - d.plotTop;

    // In the non-cumulative case, scaleMax starts at 0, so negative bins never raise the scale.
    if (cumulative) {
        d.scaleMax = Bin(bins, -51);
    } else {
        for (int b = -50; b <= 50; ++b) d.scaleMax = std::max(d.scaleMax, Bin(bins, b));
    }
    const int32_t scale = std::max<int32_t>(d.scaleMax, 0);

    for (int k = 0; k < kXLabelCount; ++k) {
        const std::string text = XLabel(k);
        // Nine labels at eighths of the span, so each label covers 25 points or 12.5 bins.
        const int centre =
            d.firstBinX + RoundHalfEven(static_cast<double>(k) * (d.lastBinX - d.firstBinX) / 8.0);
        d.xLabels.push_back({centre - measure.TextWidth(text) / 2, xLabelTop, text, colors.text});
        d.axis.push_back({centre, d.plotBottom, centre, d.plotBottom + pad / 2, colors.axis});
    }
    // The base line goes first in the axis list.
    d.axis.insert(d.axis.begin(),
                  LineItem{d.firstBinX, d.plotBottom, d.lastBinX, d.plotBottom, colors.axis});
    d.axisTitle = {(d.firstBinX + d.lastBinX - measure.TextWidth(axisTitle)) / 2, xLabelTop + th,
                   std::string(axisTitle), colors.text};

    for (int k = 0; k < kYLabelCount; ++k) {
        const double s = static_cast<double>(scale);
        // Labels step down from the scale in sixths, and k stops at 5, so the bottom value is not
        // labelled. A scale of 600 gives 600, 500, 400, 300, 200 and 100.
        const std::string text = YLabel(Fix(s - s * k / 6.0));
        const int y = d.plotTop + RoundHalfEven(static_cast<double>(k) * plotHeight / 6.0);
        d.yLabels.push_back(
            {d.firstBinX - pad - measure.TextWidth(text), y - th / 2, text, colors.text});
    }

    // yOf below divides by scale.
    if (scale == 0) return d;  // nothing counted: no bars to scale
    // Counts are clamped at the scale, so nothing rises above plotTop; a cumulative bin above the
    // occurrence count is drawn at the top.
    auto yOf = [&](int32_t count) {
        return d.plotBottom -
               RoundHalfEven(static_cast<double>(std::min(count, scale)) * plotHeight / scale);
    };
    if (cumulative) {
        // 100 segments join the 101 bins.
        for (int b = -50; b < 50; ++b) {
            d.curve.push_back({StatisticsBinX(d, b), yOf(Bin(bins, b)), StatisticsBinX(d, b + 1),
                               yOf(Bin(bins, b + 1)), colors.bars});
        }
    } else {
        // A bar takes three fifths of its bin's slot (a hundredth of the span).
        const int halfWidth = (d.lastBinX - d.firstBinX) * 3 / 1000;
        for (int b = -50; b <= 50; ++b) {
            const int32_t n = Bin(bins, b);
            // Empty or negative bins get no bar.
            if (n <= 0) continue;
            const int x = StatisticsBinX(d, b);
            d.bars.push_back(
                {x - halfWidth, yOf(n), x + halfWidth, d.plotBottom, colors.bars, true});
        }
    }
    return d;
}

// Axis and labels come after the bars so they stay visible over them.
void DrawStatisticsPicture(Canvas& canvas, const StatisticsRenderData& d) {
    canvas.Clear(d.background);
    for (const auto& b : d.bars) {
        if (b.filled) {
            canvas.FillRectangle(b.x1, b.y1, b.x2, b.y2, b.color);
        } else {
            canvas.Rectangle(b.x1, b.y1, b.x2, b.y2, b.color);
        }
    }
    for (const auto& l : d.curve) canvas.Line(l.x1, l.y1, l.x2, l.y2, l.color);
    for (const auto& l : d.axis) canvas.Line(l.x1, l.y1, l.x2, l.y2, l.color);
    for (const auto& t : d.xLabels) canvas.Text(t.x, t.y, t.text, t.color);
    for (const auto& t : d.yLabels) canvas.Text(t.x, t.y, t.text, t.color);
    canvas.Text(d.axisTitle.x, d.axisTitle.y, d.axisTitle.text, d.axisTitle.color);
}

}  // namespace wex
