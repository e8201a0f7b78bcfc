// Tower line: each bar continues the previous one; a close inside the previous body keeps the
// colour and repeats the previous close, a close beyond its open turns the tower.
#include <algorithm>

#include "chart/alt_charts.h"

namespace wex {

// Rebuilds the bars in place from firstBar to lastBar, so each step reads the previous bar as
// already rebuilt, including any close it replaced; the first bar keeps its loaded open and close.
void BuildTowerBars(ChartContext& cx) {
    Workspace& ws = cx.ws;
    ViewState& v = ws.view;
    BarSeries& b = ws.bars;
    v.redrawFlag = true;
    if (v.lastBar < 1 || v.firstBar < 1 || v.firstBar > v.lastBar) return;

    const int first = v.firstBar;
    // The first bar's range is cut to its body, so it shows no wicks.
    b.high[first] = std::max(b.open[first], b.close[first]);
    b.low[first] = std::min(b.open[first], b.close[first]);
    for (int i = first + 1; i <= v.lastBar; ++i) {
        const int p = i - 1;
        const float close = b.close[i];
        // A previous bar with close >= open counts as rising, and so does a flat one.
        if (b.close[p] >= b.open[p]) {
            if (close >= b.close[p]) {
                b.open[i] = b.close[p];
                b.high[i] = close;
                b.low[i] = b.open[i];
            } else if (close >= b.open[p]) {
                // After a bar 10→12, a close of 11 gives open 11, close 12, high 12, low 11: the
                // bar is still rising, and the next bar compares with 12.
                b.high[i] = b.close[p];
                b.low[i] = close;
                b.open[i] = close;
                b.close[i] = b.close[p];
            } else {
                // After 10→12, a close of 9 gives open 10, close 9, high 12: the tower turns
                // falling.
                b.high[i] = b.close[p];
                b.low[i] = close;
                b.open[i] = b.open[p];
            }
        } else {
            if (close <= b.close[p]) {
                b.open[i] = b.close[p];
                b.high[i] = b.open[i];
                b.low[i] = close;
            } else if (close <= b.open[p]) {
                // Mirrors the rising case: the bar stays falling and repeats the previous close.
                b.high[i] = close;
                b.low[i] = b.close[p];
                b.open[i] = close;
                b.close[i] = b.close[p];
            } else {
                b.high[i] = close;
                b.low[i] = b.close[p];
                b.open[i] = b.open[p];
            }
        }
    }
}

}  // namespace wex
