#include "data/date_text.h"

#include <gtest/gtest.h>

namespace wex {
namespace {

constexpr int32_t kToday = 20240610;  // a Monday

TEST(DateTextTest, ParseDateTextReadsAndRewrites) {
    struct Case {
        const char* text;
        int32_t date;  // hand-computed; kToday where the text is refused
        const char* rewritten;
    };
    const Case cases[] = {
        {"3-15-2001", 20010315, "03-15-2001"},
        {"03-15-2001", 20010315, "03-15-2001"},
        {"3-1-2001", 20010301, "03-01-2001"},  // second "-" at the earliest allowed place
        {"12-31-1999", 19991231, "12-31-1999"},
        {"02-29-2000", 20000229, "02-29-2000"},  // leap year
        {"3-15-01", 20010315, "03-15-2001"},     // two-digit years: 1930..2029
        {"3-15-99", 19990315, "03-15-1999"},
        {"2001/3/15", kToday, "06-10-2024"},   // no "-"
        {"02-30-2001", kToday, "06-10-2024"},  // no such day
        {"02-29-1900", kToday, "06-10-2024"},  // 1900 is not a leap year
        {"13-01-2001", kToday, "06-10-2024"},
        {"-3-15", kToday, "06-10-2024"},    // first "-" too early
        {"3--2001", kToday, "06-10-2024"},  // nothing between the two
        {"3-15-", kToday, "06-10-2024"},    // nothing after the second
        {"3-15-2001-1", kToday, "06-10-2024"},
        {"3a-15-2001", kToday, "06-10-2024"},
        {"", kToday, "06-10-2024"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ParseDateText(text, kToday), c.date) << c.text;
        EXPECT_EQ(text, c.rewritten) << c.text;
        EXPECT_EQ(DateTextToNumber(c.text, kToday), c.date) << c.text;
        std::string normalized = c.text;
        NormalizeDateText(normalized, kToday);
        EXPECT_EQ(normalized, c.rewritten) << c.text;
    }
}

TEST(DateTextTest, FormatDateTextAddsDays) {
    EXPECT_EQ(FormatDateText(20010101, -2867), "02-25-1993");  // the start-up default range
    EXPECT_EQ(FormatDateText(20010101, 0), "01-01-2001");
    EXPECT_EQ(FormatDateText(20000228, 1), "02-29-2000");
    EXPECT_EQ(FormatDateText(19991231, 1), "01-01-2000");
    EXPECT_EQ(FormatDateText(20000301, -1), "02-29-2000");
}

TEST(DateTextTest, DayArithmeticIsConsistent) {
    // Walking day by day from 1 January 1900 to 2100 visits every valid date once, in order,
    // with the weekday cycling through 1..7.
    int32_t date = 19000101;
    int32_t weekday = Weekday(date);
    EXPECT_EQ(weekday, 2);  // 1 January 1900 was a Monday
    for (int i = 0; i < 73049; ++i) {
        const int32_t next = AddDays(date, 1);
        ASSERT_TRUE(IsValidDate(next)) << next;
        ASSERT_GT(next, date);
        ASSERT_EQ(DayNumber(next), DayNumber(date) + 1);
        ASSERT_EQ(DateOfDayNumber(DayNumber(next)), next);
        weekday = weekday % 7 + 1;
        ASSERT_EQ(Weekday(next), weekday) << next;
        date = next;
    }
    EXPECT_EQ(date, 21000101);
    EXPECT_EQ(DayNumber(19700101), 0);
    EXPECT_EQ(AddDays(19700101, 984614400 / 86400), 20010315);  // seconds-based files
    EXPECT_EQ(Weekday(20010315), 5);                            // a Thursday
    EXPECT_EQ(Weekday(20240609), 1);                            // a Sunday
}

TEST(DateTextTest, RollDateCarriesIntoNeighbouringMonths) {
    EXPECT_EQ(RollDate(2001, 0, 15), 20001215);  // month 0 is December of the year before
    EXPECT_EQ(RollDate(2001, 1, 32), 20010201);
    EXPECT_EQ(RollDate(2001, 13, 1), 20020101);
    EXPECT_EQ(RollDate(2000, 3, 0), 20000229);
    EXPECT_EQ(MakeDate(2001, 2, 29), 0);
    EXPECT_EQ(MakeDate(2001, 2, 28), 20010228);
}

TEST(DateTextTest, TodayIsAValidDate) {
    EXPECT_TRUE(IsValidDate(TodayDate()));
}

}  // namespace
}  // namespace wex
