/*
 * Validates generated bars against the universe. Every security needs a non-empty series that ends
 * on the calendar's last day, with calendar dates in increasing order, consistent prices, volumes
 * and amounts, and stock moves within the daily limit. Faults are collected as readable strings,
 * capped at 50, rather than stopping at the first one.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "demo_prices.h"

namespace wex::demo {

std::vector<std::string> CheckMarket(const Universe& universe, const MarketBars& bars) {
    std::vector<std::string> faults;
    auto fault = [&](const Security& s, int32_t date, const std::string& what) {
        if (faults.size() < 50) faults.push_back(s.code + " " + std::to_string(date) + ": " + what);
    };
    std::map<int32_t, int> dayOf;
    const auto& dates = universe.calendar.dates;
    // Maps each calendar date to its day index, so bars can be matched against suspension and
    // ex-rights days.
    for (int t = 0; t < static_cast<int>(dates.size()); ++t) dayOf[dates[t]] = t;

    for (size_t i = 0; i < universe.securities.size(); ++i) {
        const Security& s = universe.securities[i];
        const auto& series = i < bars.size() ? bars[i] : std::vector<DayRecord>{};
        if (series.empty()) {
            fault(s, 0, "no bars");
            continue;
        }
        if (series.back().date != dates.back())
            fault(s, series.back().date, "does not reach the last day");
        // Day index of the previous valid bar; starting at -1 lets the first bar pass the order
        // check.
        int lastDay = -1;
        for (size_t k = 0; k < series.size(); ++k) {
            const DayRecord& r = series[k];
            const auto found = dayOf.find(r.date);
            if (found == dayOf.end()) {
                fault(s, r.date, "date off the trading calendar");
                continue;
            }
            const int day = found->second;
            if (day <= lastDay) fault(s, r.date, "dates out of order");
            if (!s.isIndex && s.suspendedOn(day)) fault(s, r.date, "bar on a suspended day");
            if (r.low <= 0 || r.low > std::min(r.open, r.close) ||
                r.high < std::max(r.open, r.close))
                fault(s, r.date, "low/open/close/high out of order");
            if (r.open % 10 || r.high % 10 || r.low % 10 || r.close % 10)
                fault(s, r.date, "price not on whole fen");
            if (r.volume < 1 || r.amount < 1) fault(s, r.date, "volume or amount below 1");
            // Amount (1,000 yuan) over volume (100 shares) is the average price: it must lie within
            // the day's range, give or take the rounding of the amount.
            const double average = static_cast<double>(r.amount) * 10000 / r.volume;  // x 1000
            // The tolerance is one unit of amount on either side: at 5,000 lots it allows 2 of the
            // x1000 price units, that is 0.2 fen.
            if (!s.isIndex &&
                (average > r.high + 1e4 / r.volume || average < r.low - 1e4 / r.volume))
                fault(s, r.date, "amount does not match volume and prices");
            if (!s.isIndex && k > 0) {
                // The daily limit, from the previous close adjusted for bonus shares in between.
                double factor = 1;
                for (const auto& ex : s.exRights)
                    if (ex.day > lastDay && ex.day <= day) factor *= ex.factor;
                // The previous close is stored in tenths of a fen; dividing by 10 gives fen, and
                // dividing by the combined factor removes the bonus shares issued since the
                // previous bar.
                const int64_t ref =
                    static_cast<int64_t>(std::llround(series[k - 1].close / 10 / factor));
                const int percent = s.st ? 5 : 10;
                // Example: a reference of 1000 fen with a 10 % limit allows (1000 * 110 + 50) /
                // 100 = 1100 fen up and 900 fen down.
                if (r.high / 10 > LimitPrice(ref, percent) ||
                    r.low / 10 < LimitPrice(ref, -percent))
                    fault(s, r.date, "move beyond the daily limit");
            }
            // The approximate ex-rights adjustment takes a fall of 11 % for bonus shares.
            if (s.isIndex && k > 0 && r.low < series[k - 1].close * 0.89)
                fault(s, r.date, "index falls like an ex-rights day");
            lastDay = day;
        }
        // An index must carry a bar on every calendar day, whether or not its members are
        // suspended.
        if (s.isIndex && static_cast<int>(series.size()) != universe.days())
            fault(s, 0, "index misses days");
    }
    return faults;
}

}  // namespace wex::demo
