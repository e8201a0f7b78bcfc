/*
 * Converts between yyyymmdd dates and day numbers counted from 1970-01-01, and builds the demo
 * trading calendar from them. DayNumber and DateOfDayNumber are inverse conversions, and
 * IsValidDate, IsWeekday and IsHoliday are built on them. MakeTradingCalendar walks day numbers
 * backward and then forward, keeping only dates that are weekdays and not holidays.
 */
#include "demo_calendar.h"

#include <algorithm>

namespace wex::demo {

namespace {

// Shifts the year to start in March so the leap day falls last, then counts 400-year eras of
// 146097 days; the final offset makes 1970-01-01 zero. Example: 1970-03-01 gives era 4 and doe
// 135139, so 584388 + 135139 - 719468 = 59.
int64_t DaysFromCivil(int y, int m, int d) {  // proleptic Gregorian
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Lunar New Year's Day (mmdd) of the years 2000..2045.
constexpr int kFirstLunarYear = 2000;
constexpr int kLunarNewYear[] = {
    205, 124, 212, 201, 122, 209, 129, 218, 207, 126,  // 2000
    214, 203, 123, 210, 131, 219, 208, 128, 216, 205,  // 2010
    125, 212, 201, 122, 210, 129, 217, 206, 126, 213,  // 2020
    203, 123, 211, 131, 219, 208, 128, 215, 204, 124,  // 2030
    212, 201, 122, 210, 130, 217,                      // 2040
};

int64_t SpringFestival(int year) {
    const int index = year - kFirstLunarYear;
    const int mmdd = index >= 0 && index < static_cast<int>(std::size(kLunarNewYear))
                         ? kLunarNewYear[index]
                         : 205;  // outside the table: a typical date is good enough
    return DaysFromCivil(year, mmdd / 100, mmdd % 100);
}

}  // namespace

int64_t DayNumber(int32_t yyyymmdd) {
    return DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

int32_t DateOfDayNumber(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return static_cast<int32_t>(y * 10000 + m * 100 + d);
}

bool IsValidDate(int32_t yyyymmdd) {
    const int y = yyyymmdd / 10000;
    if (y < 1990 || y > 2200) return false;
    // The round trip rejects impossible days: 20230230 rolls over to 20230302 and no longer
    // matches.
    return DateOfDayNumber(DayNumber(yyyymmdd)) == yyyymmdd;
}

bool IsWeekday(int32_t yyyymmdd) {
    // Day 0 is a Thursday, so adding 3 puts Monday at 0; the extra 7 keeps negative day numbers
    // from giving a negative remainder.
    const int64_t weekday = ((DayNumber(yyyymmdd) % 7) + 7 + 3) % 7;  // 0 = Monday
    return weekday < 5;
}

bool IsHoliday(int32_t yyyymmdd) {
    const int year = yyyymmdd / 10000;
    const int mmdd = yyyymmdd % 10000;
    if (mmdd == 101 || (mmdd >= 501 && mmdd <= 503) || (mmdd >= 1001 && mmdd <= 1007)) return true;
    // Offsets -1 to 5 cover the eve through the sixth day after the Spring Festival of the date's
    // own year.
    const int64_t offset = DayNumber(yyyymmdd) - SpringFestival(year);
    return offset >= -1 && offset <= 5;
}

TradingCalendar MakeTradingCalendar(int32_t buildDate, int history, int future) {
    TradingCalendar calendar;
    int64_t day = DayNumber(buildDate) - 1;
    while (!IsWeekday(DateOfDayNumber(day))) --day;
    const int64_t lastDay = day;
    std::vector<int32_t> past{DateOfDayNumber(lastDay)};
    while (static_cast<int>(past.size()) < history) {
        const int32_t date = DateOfDayNumber(--day);
        if (IsWeekday(date) && !IsHoliday(date)) past.push_back(date);
    }
    std::reverse(past.begin(), past.end());
    calendar.dates = std::move(past);
    calendar.historyDays = history;
    for (day = lastDay; static_cast<int>(calendar.dates.size()) < history + future;) {
        const int32_t date = DateOfDayNumber(++day);
        if (IsWeekday(date) && !IsHoliday(date)) calendar.dates.push_back(date);
    }
    return calendar;
}

}  // namespace wex::demo
