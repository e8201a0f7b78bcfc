// Cycle chart: the loaded history summed up by weekday, one bar for each of Monday..Friday.
#include <array>

#include "chart/alt_charts.h"
#include "data/date_text.h"

namespace wex {

void BuildWeekdayCycleBars(ChartContext& cx) {
    Workspace& ws = cx.ws;
    ViewState& v = ws.view;
    BarSeries& b = ws.bars;
    v.redrawFlag = true;
    ws.templateDialogTab = 3;
    if (v.lastBar < 1) return;  // nothing loaded: no weekdays to show

    // Per weekday 0 (Sunday) .. 6 (Saturday).
    std::array<int, 7> count{};
    std::array<float, 7> gapSum{};
    std::array<float, 7> changeSum{};
    std::array<int, 7> up{};
    std::array<int, 7> down{};
    for (int i = v.firstBar + 1; i <= v.lastBar; ++i) {
        if (i - 1 < BarSeries::kFirstSlot || i > BarSeries::kLastSlot) continue;
        const float c = b.close[i - 1];
        if (!(c > 0.0001F)) continue;
        const auto d = static_cast<size_t>(Weekday(b.date[i]) - 1);
        if (d >= count.size()) continue;
        ++count[d];
        gapSum[d] += (b.open[i] - c) / c;
        changeSum[d] += (b.close[i] - c) / c;
        if (b.close[i] > c)
            ++up[d];
        else
            ++down[d];
    }
    // A weekday seen once says nothing: its bar keeps what was loaded there.
    for (int d = 1; d <= 5; ++d) {
        const auto k = static_cast<size_t>(d);
        if (count[k] <= 1) continue;
        const auto n = static_cast<float>(count[k]);
        b.open[d] = gapSum[k] / n * 100.0F;
        b.close[d] = changeSum[k] / n * 100.0F;
        b.high[d] = static_cast<float>(up[k]) / n;
        b.low[d] = -static_cast<float>(down[k]) / n;
        b.date[d] = d;
    }
    v.lastBar = v.lastVisible = v.lastDisplayBar = v.cursorBar = 5;
    cx.state.showNewestPending = true;
}

}  // namespace wex
