// New three/four/five-price line: a new line only when the close breaks the last line, or the
// oldest of the last n lines of the same colour when it turns; a fall of 5 % always counts.
#include <algorithm>

#include "chart/alt_charts.h"

namespace wex {

namespace {

bool Rising(const BarSeries& b, int line) {
    return b.close[line] >= b.open[line];
}

// Oldest line of the run of lines of the same colour as line k, at most n lines back and not
// before first.
int OldestOfRun(const BarSeries& b, int k, int n, int first, bool rising) {
    int i = k;
    for (int count = 1; count < n && i - 1 >= first && Rising(b, i - 1) == rising; ++count) --i;
    return i;
}

}  // namespace

void BuildLineBreakBars(ChartContext& cx) {
    Workspace& ws = cx.ws;
    ViewState& v = ws.view;
    BarSeries& b = ws.bars;
    v.redrawFlag = true;
    v.markBars.fill(0);
    v.markCount = 0;
    if (v.lastBar < 1 || v.firstBar < 1 || v.firstBar > v.lastBar) return;

    const int n = v.breakCount;
    const int first = v.firstBar;
    b.open[first] = b.close[first];
    int k = first;
    float s = 0.0F;
    for (int l = first + 1; l <= v.lastBar; ++l) {
        s += b.volume[l];
        const float close = b.close[l];
        const float open = b.open[l];
        const float lastClose = b.close[k];
        const float drop = lastClose != 0.0F ? (lastClose - close) / lastClose : 0.0F;

        bool line = false;
        float lineOpen = lastClose;
        if (drop >= 0.05F) {
            line = true;
        } else if (close >= open) {
            if (Rising(b, k)) {
                line = close > lastClose;
            } else {
                const int i = OldestOfRun(b, k, n, first, false);
                line = close >= b.open[i];
                lineOpen = b.open[k];
            }
        } else {
            if (Rising(b, k)) {
                const int j = OldestOfRun(b, k, n, first, true);
                line = close <= b.open[j];
                lineOpen = b.open[k];
            } else {
                line = close < lastClose;
            }
        }
        if (!line) continue;  // the day's volume waits for the next line
        const int32_t date = b.date[l];
        ++k;
        b.open[k] = lineOpen;
        b.close[k] = close;
        b.volume[k] = s;
        b.date[k] = date;
        s = 0.0F;
    }

    v.lastBar = v.lastVisible = v.lastDisplayBar = v.cursorBar = k;
    cx.state.showNewestPending = true;
    for (int i = first; i <= k; ++i) {
        b.high[i] = std::max(b.open[i], b.close[i]);
        b.low[i] = std::min(b.open[i], b.close[i]);
    }
}

}  // namespace wex
