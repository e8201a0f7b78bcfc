#pragma once
// Day files for tests that need a chart to draw rather than particular prices.
#include <cstdint>
#include <string>

#include "data/date_text.h"
#include "data/day_file.h"

namespace wex::test {

// n daily records from 2 January 2020, closes rising from base with a small wave (prices x 1000).
inline std::string RisingDayFile(int n, int32_t base) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        DayRecord r;
        r.date = AddDays(20200102, i);
        r.close = base + 10 * i + (i % 7) * 40;
        r.open = r.close - 20;
        r.high = r.close + 50;
        r.low = r.close - 60;
        r.amount = 90000;
        r.volume = 1000 + 13 * (i % 11);
        EncodeDayRecord(r, out);
    }
    return out;
}

}  // namespace wex::test
