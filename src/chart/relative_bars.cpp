// Relative K-line: the security's daily changes less those of its market's index, chained
// from 100; the part of the day's range the relative move does not explain becomes a shadow.
#include <algorithm>
#include <cmath>

#include "chart/alt_charts.h"
#include "chart/reference_index.h"
#include "data/security_list.h"
#include "session/securities.h"

namespace wex {

// Finds the reference bar with the same date as bar of ws.bars by binary search, which relies on
// refDates ascending. A bar outside the slot range, or a date the index lacks, gives refFirst.
int MatchReferenceBar(const Workspace& ws, const ReferenceIndex& ref, int bar) {
    if (bar < BarSeries::kFirstSlot || bar > BarSeries::kLastSlot) return ref.refFirst;
    const int32_t date = ws.bars.date[bar];
    // The index's dates ascend: a binary search over refFirst..refLast.
    int lo = std::max(ref.refFirst, static_cast<int>(BarSeries::kFirstSlot));
    int hi = std::min(ref.refLast, static_cast<int>(BarSeries::kLastSlot));
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int32_t d = ref.refDates[mid];
        if (d == date) return mid;
        if (d < date)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return ref.refFirst;
}

void BuildRelativeBars(ChartContext& cx) {
    Workspace& ws = cx.ws;
    ViewState& v = ws.view;
    BarSeries& b = ws.bars;
    const int market = FindMarketOfSelection(ws);
    // A selectedScore above 200 returns before anything is changed, leaving the bars as loaded.
    if (v.selectedScore > 200) return;
    if (v.selectedScore < 0 && market >= 1 && market <= static_cast<int>(ws.markets.size())) {
        // The market's index against itself would be a flat line.
        const Market& m = ws.markets[static_cast<size_t>(market - 1)];
        if (m.firstIndex >= 0 && ws.securities.position == m.firstIndex + m.indexOffset) return;
    }

    // The bars below are overwritten in place, so the next ReloadAndRedraw must load the security
    // again to get its real prices back.
    v.redrawFlag = true;
    // A first period of -1 asks for no moving averages.
    const ReferenceIndex& ref = GetReferenceIndex(ws, cx.state.reference, market, -1, 0, 0);
    if (v.lastBar < 1 || v.firstBar < 1 || v.firstBar > v.lastBar) return;

    const int first = v.firstBar;
    // prev keeps the real close of the previous bar, because each bar's close is replaced before
    // the next bar reads it.
    float prev = b.close[first];
    b.open[first] = b.close[first] = b.high[first] = b.low[first] = 100.0F;
    float base = 100.0F;
    for (int j = first + 1; j <= v.lastBar; ++j) {
        const int m = MatchReferenceBar(ws, ref, j);
        const float close = b.close[j];
        // r is the security's change less the index's change on the matching date. For example, a
        // close going 10 to 11 (+10%) against an index going 100 to 105 (+5%) gives r = 0.05, so a
        // base of 100 becomes a close of 105.
        float r = prev > 0.0001F ? (close - prev) / prev : 0.0F;
        // The index change is subtracted only when a previous reference bar exists and is
        // positive. A date missing from the index falls back to refFirst, where m - 1 < refFirst,
        // so the raw change stands.
        if (m - 1 >= ref.refFirst && m - 1 >= BarSeries::kFirstSlot &&
            ref.refClose[m - 1] > 0.0001F)
            r -= (ref.refClose[m] - ref.refClose[m - 1]) / ref.refClose[m - 1];
        prev = close;

        const float low = b.low[j];
        // g is the day's range relative to its low. The shadow is the part of g the relative move
        // leaves unexplained, scaled by the base. For example, g = 0.10 and |r| = 0.05 at base 100
        // gives a shadow of 5.
        const float g = low > 0.0001F ? (b.high[j] - low) / low : 0.0F;
        const float move = std::fabs(r);
        const float shadow = move >= g ? 0.0F : base * (g - move);
        b.close[j] = (1.0F + r) * base;
        // Each bar opens at the previous synthetic close, so the chain from 100 has no gaps.
        b.open[j] = b.close[j - 1];
        // A rising bar extends its high above the close and sits its low on the open. A falling or
        // flat bar puts its high at the open and extends its low below the close.
        if (b.close[j] > b.open[j]) {
            b.high[j] = b.close[j] + shadow;
            b.low[j] = b.open[j];
        } else {
            b.high[j] = b.open[j];
            b.low[j] = b.close[j] - shadow;
        }
        base = b.close[j];
    }
}

}  // namespace wex
