/*
 * Converts between yyyymmdd numbers, day counts from 1970-01-01 and "mm-dd-yyyy" text. Day numbers
 * come from DaysFromCivil and go back through CivilFromDays. RolledDayNumber first lets months and
 * days out of range spill into the neighbouring months, and PackDate clamps to years 0..9999 so
 * every result fits in an int32. Text is read by ReadDateText through DatePart and MakeDate;
 * callers fall back to their `today` when that read gives 0.
 */
#include "data/date_text.h"

#include <cstdio>
#include <ctime>

namespace wex {

namespace {

bool IsLeapYear(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int32_t DaysInMonth(int64_t year, int32_t month) {
    static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // Rounds toward minus infinity where C++ division truncates: FloorDiv(-1, 400) is -1, not 0,
    // so years and days before the epoch land in the right era.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date with a valid month (H. Hinnant's method).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Counting the year from March puts February and its leap day at the year's end: m = 3 gives
    // day-of-year 0, m = 1 gives (153 * 10 + 2) / 5 = 306.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Days since 1970-01-01 of year/month/day with month and day rolled over.
int64_t RolledDayNumber(int64_t year, int64_t month, int64_t day) {
    // Example: month 0 of 2024 gives monthIndex 24287, so y = 2023 and m = 12; day 32 of January
    // adds 31 days to 1 January and lands on 1 February.
    const int64_t monthIndex = year * 12 + (month - 1);
    const int64_t y = FloorDiv(monthIndex, 12);
    const int64_t m = monthIndex - y * 12 + 1;
    return DaysFromCivil(y, m, 1) + (day - 1);
}

// A yyyymmdd number of a day number; years outside 0..9999 are clamped so the result fits.
int32_t PackDate(int64_t dayNumber) {
    constexpr int64_t kMin = -719528;  // 0000-01-01
    constexpr int64_t kMax = 2932896;  // 9999-12-31
    if (dayNumber < kMin) dayNumber = kMin;
    if (dayNumber > kMax) dayNumber = kMax;
    int64_t y = 0;
    int64_t m = 0;
    int64_t d = 0;
    CivilFromDays(dayNumber, y, m, d);
    return static_cast<int32_t>(y * 10000 + m * 100 + d);
}

// A part of a date text: blanks around it allowed, then 1..4 digits. -1 when it is not that.
int32_t DatePart(std::string_view part) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (part.empty() || part.size() > 4) return -1;
    int32_t value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The date of a "m-d-y" text, or 0 when the text does not name a day.
int32_t ReadDateText(std::string_view text) {
    // Positions are counted from 1, as the rule for the date boxes is stated.
    const size_t first = text.find('-');
    // The first "-" must follow at least one month character, and the second must follow at least
    // one day character with text after it: "3-4-25" passes, "-4-25" and "3--25" give 0.
    if (first == std::string_view::npos || first + 1 < 2) return 0;
    const size_t second = text.find('-', first + 1);
    if (second == std::string_view::npos || second + 1 < 4 || second < first + 2) return 0;
    if (second + 1 >= text.size()) return 0;
    const int32_t month = DatePart(text.substr(0, first));
    const int32_t day = DatePart(text.substr(first + 1, second - first - 1));
    const std::string_view yearText = text.substr(second + 1);
    int32_t year = DatePart(yearText);
    if (month < 0 || day < 0 || year < 0) return 0;
    size_t yearDigits = 0;
    for (const char c : yearText) yearDigits += c != ' ' ? 1 : 0;
    // Only blanks are skipped when counting digits, so "25" becomes 2025 and "30" becomes 1930,
    // while a three-digit "099" stays 99 and is refused below.
    if (yearDigits <= 2) year += year < 30 ? 2000 : 1900;
    if (year < 100) return 0;
    return MakeDate(year, month, day);
}

}  // namespace

int32_t MakeDate(int32_t year, int32_t month, int32_t day) {
    if (year < 0 || year > 9999 || month < 1 || month > 12) return 0;
    if (day < 1 || day > DaysInMonth(year, month)) return 0;
    return year * 10000 + month * 100 + day;
}

int32_t RollDate(int32_t year, int32_t month, int32_t day) {
    return PackDate(RolledDayNumber(year, month, day));
}

bool IsValidDate(int32_t date) {
    // The round trip through MakeDate refuses a month or day out of range: 20240230 fails because
    // February 2024 has 29 days.
    return date > 0 && MakeDate(date / 10000, date / 100 % 100, date % 100) == date;
}

int64_t DayNumber(int32_t date) {
    if (date < 0) date = 0;  // not a date; read as the earliest one
    return RolledDayNumber(date / 10000, date / 100 % 100, date % 100);
}

int32_t DateOfDayNumber(int64_t dayNumber) {
    return PackDate(dayNumber);
}

int32_t AddDays(int32_t date, int32_t days) {
    return PackDate(DayNumber(date) + days);
}

int32_t Weekday(int32_t date) {
    // 1 January 1970 was a Thursday (5).
    const int64_t n = DayNumber(date);
    // For day 0 (1970-01-01), (0 + 4) % 7 + 1 = 5. Adding 7 before the second modulo keeps
    // negative day numbers in 0..6.
    return static_cast<int32_t>(((n + 4) % 7 + 7) % 7) + 1;
}

int32_t TodayDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string DateText(int32_t date) {
    const int32_t y = date / 10000;
    const int32_t m = date / 100 % 100;
    const int32_t d = date % 100;
    char buf[16];
    // Zero-padded month and day, with the year padded to four digits: 20240305 gives "03-05-2024".
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", m, d, y);
    return buf;
}

std::string FormatDateText(int32_t date, int32_t days) {
    return DateText(AddDays(date, days));
}

int32_t ParseDateText(std::string& text, int32_t today) {
    int32_t date = ReadDateText(text);
    // An unreadable or impossible text takes `today`, and the text is then rewritten to match the
    // date returned.
    if (date == 0) date = today;
    text = DateText(date);
    return date;
}

int32_t DateTextToNumber(std::string_view text, int32_t today) {
    const int32_t date = ReadDateText(text);
    return date != 0 ? date : today;
}

void NormalizeDateText(std::string& text, int32_t today) {
    ParseDateText(text, today);
}

}  // namespace wex
