#pragma once
// The trading calendar of the demo market: weekdays without the exchanges' long holidays.
#include <cstdint>
#include <vector>

namespace wex::demo {

// Days since 1970-01-01 for a yyyymmdd number, and back.
int64_t DayNumber(int32_t yyyymmdd);
int32_t DateOfDayNumber(int64_t day);
bool IsValidDate(int32_t yyyymmdd);
bool IsWeekday(int32_t yyyymmdd);
// New Year's Day, the Spring Festival week, May Day and the National Day week.
bool IsHoliday(int32_t yyyymmdd);

struct TradingCalendar {
    std::vector<int32_t> dates;  // history days, then the future days
    int historyDays = 0;
    int32_t lastHistoryDate() const { return dates[historyDays - 1]; }
};

// `history` trading days ending on the last weekday strictly before `buildDate` (that day trades
// even when it falls in a holiday, so the data always reaches the day before the build), followed
// by `future` trading days after it.
TradingCalendar MakeTradingCalendar(int32_t buildDate, int history, int future);

}  // namespace wex::demo
