#pragma once
// Calendar helpers on yyyymmdd numbers and the "mm-dd-yyyy" texts of the date boxes.
#include <cstdint>
#include <string>
#include <string_view>

namespace wex {

// The yyyymmdd number of a calendar day; 0 when the day does not exist (month 13, 30 February).
int32_t MakeDate(int32_t year, int32_t month, int32_t day);

// Like MakeDate, but months and days out of range roll over into the neighbouring months and
// years (month 0 is December of the year before, 32 January is 1 February).
int32_t RollDate(int32_t year, int32_t month, int32_t day);

bool IsValidDate(int32_t date);

// Days from 1 January 1970 to the date, and back. The yyyymmdd parts are rolled over as in
// RollDate, so an impossible date still gives a number.
int64_t DayNumber(int32_t date);
int32_t DateOfDayNumber(int64_t dayNumber);

int32_t AddDays(int32_t date, int32_t days);

// Day of the week: Sunday 1 .. Saturday 7.
int32_t Weekday(int32_t date);

// The local calendar day of the computer clock.
int32_t TodayDate();

// "mm-dd-yyyy" of a date.
std::string DateText(int32_t date);

// "mm-dd-yyyy" of the date plus the given number of days.
std::string FormatDateText(int32_t date, int32_t days);

// Reads a month-day-year text separated by "-" and rewrites it as "mm-dd-yyyy". A text that is
// not of that shape or names no existing day gives `today` (and today's text). Two-digit years
// are read as 1930..2029.
int32_t ParseDateText(std::string& text, int32_t today);

// The yyyymmdd number of the text, read as ParseDateText does; the text itself stays.
int32_t DateTextToNumber(std::string_view text, int32_t today);

// ParseDateText for its effect on the text.
void NormalizeDateText(std::string& text, int32_t today);

}  // namespace wex
