#pragma once
// Day files for the benchmarks: weekday records from 3 January 1995, a random walk from 10.00
// (prices x 1000).
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "data/date_text.h"
#include "data/day_file.h"

namespace wex::bench {

// With dropEvery > 0, every dropEvery-th record opens a third below the close before it, as on
// the day of a bonus-share issue.
inline std::string RandomWalkDayFile(std::mt19937& rng, int records, int dropEvery = 0) {
    std::uniform_int_distribution<int> step(-150, 150);
    std::string out;
    out.reserve(static_cast<size_t>(records) * kDayRecordSize);
    int32_t date = 19950102;
    int32_t close = 10000;
    for (int r = 0; r < records; ++r) {
        do date = AddDays(date, 1);
        while (Weekday(date) == 1 || Weekday(date) == 7);
        if (dropEvery > 0 && r % dropEvery == dropEvery - 1) close = close * 2 / 3;
        DayRecord rec;
        rec.date = date;
        rec.open = close;
        close = std::max(1000, close + step(rng));
        rec.close = close;
        rec.high = std::max(rec.open, close) + 50;
        rec.low = std::min(rec.open, close) - 50;
        rec.amount = 1000000 + step(rng) * 100;
        rec.volume = 100000 + step(rng) * 10;
        EncodeDayRecord(rec, out);
    }
    return out;
}

}  // namespace wex::bench
