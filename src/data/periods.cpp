#include "data/periods.h"

#include <algorithm>
#include <cstdint>

#include "data/bar_series.h"
#include "data/date_text.h"

namespace wex {

namespace {

constexpr float kHighestClose = 100000000.0F;

// Bars a transform may touch: 1..lastBar, kept inside the arrays.
bool LoadedRange(int32_t firstBar, int32_t lastBar, int& first, int& last) {
    first = std::max(firstBar, 1);
    last = std::min(lastBar, BarSeries::kLastSlot);
    return last >= first;
}

// The same test the cleaning applies, in double precision so a stored 0.01 counts as too low.
bool Unusable(float price) {
    return !(static_cast<double>(price) >= 0.01);  // also NaN
}

// Where a period starts again: the key (day of week Sunday 1 .. Saturday 7, or day of month)
// falls at the first bar of the next week or month.
class PeriodKey {
  public:
    explicit PeriodKey(DataPeriod period) : weeks_(period == DataPeriod::Week) {}

    int32_t operator()(int32_t date) {
        if (!weeks_) return date % 100;
        if (date < 0) return Weekday(date);
        // The calendar is worked out once a month; the days of a month only count on from
        // its first (also past its end, as the date helpers roll over).
        if (date / 100 != month_) {
            month_ = date / 100;
            firstOfMonth_ = DayNumber(month_ * 100 + 1);
        }
        const int64_t n = firstOfMonth_ + date % 100 - 1;
        return static_cast<int32_t>(((n + 4) % 7 + 7) % 7) + 1;  // 1 January 1970: Thursday
    }

  private:
    bool weeks_;
    int32_t month_ = -1;
    int64_t firstOfMonth_ = 0;
};

}  // namespace

void AdjustExRights(BarSeries& b, int32_t firstBar, int32_t lastBar, int32_t limitPercent) {
    if (limitPercent <= 0) return;
    int first = 0;
    int last = 0;
    if (!LoadedRange(firstBar, lastBar, first, last)) return;
    const float threshold = static_cast<float>((static_cast<double>(limitPercent) + 1.0) / 100.0);
    for (int i = first + 1; i <= last; ++i) {
        const float prev = b.close[i - 1];
        // A previous close of 0 gives no fall to measure (and a NaN drop is no fall either).
        if (Unusable(prev)) continue;
        const float drop = (prev - b.low[i]) / prev;
        if (!(drop >= threshold)) continue;
        if (b.close[i] > kHighestClose) return;
        // A missing open would divide by zero; the cleaning would put the close in its place,
        // so the close stands in for it here too and the bar ends up opening at the previous
        // close. Without a usable close either the bar gives no ratio and is not scaled.
        float open = b.open[i];
        if (Unusable(open)) open = b.close[i];
        if (Unusable(open)) continue;
        const float ratio = prev / open;
        for (int j = i; j <= last; ++j) {
            b.open[j] *= ratio;
            b.close[j] *= ratio;
            b.high[j] *= ratio;
            b.low[j] *= ratio;
        }
    }
}

void AggregatePeriods(BarSeries& b, int32_t firstBar, int32_t& lastBar, DataPeriod period) {
    if (period != DataPeriod::Week && period != DataPeriod::Month) return;
    int first = 0;
    int last = 0;
    // Without bars there is no period; building one would bring back stale values.
    if (!LoadedRange(firstBar, lastBar, first, last)) return;

    float po = b.open[first];
    float pc = b.close[first];
    float ph = b.high[first];
    float pl = b.low[first];
    float pa = b.amount[first];
    float pv = b.volume[first];
    PeriodKey keyOf(period);
    int32_t prevKey = keyOf(b.date[first]);
    // Period j is written only after its last bar was read, and j never passes k - 1, so the
    // bars still to be read are never overwritten.
    int j = first;
    const auto write = [&](int32_t date) {
        b.open[j] = po;
        b.close[j] = pc;
        b.high[j] = ph;
        b.low[j] = pl;
        b.amount[j] = pa / 10.0F;
        b.volume[j] = pv / 10.0F;
        b.date[j] = date;
    };
    for (int k = first + 1; k <= last; ++k) {
        const int32_t key = keyOf(b.date[k]);
        if (key < prevKey) {
            write(b.date[k - 1]);
            ++j;
            po = b.open[k];
            pc = b.close[k];
            ph = b.high[k];
            pl = b.low[k];
            pa = b.amount[k];
            pv = b.volume[k];
        } else {
            pc = b.close[k];
            ph = std::max(ph, b.high[k]);
            pl = std::min(pl, b.low[k]);
            pa += b.amount[k];
            pv += b.volume[k];
        }
        prevKey = key;
    }
    write(b.date[last]);
    lastBar = j;
}

}  // namespace wex
