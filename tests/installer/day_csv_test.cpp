/*
 * Tests ParseDayCsv on CSV text whose header names the columns. It covers columns in any order and
 * letter case, tolerated noise, unit conversion into whole thousandths and lots, and the line and
 * message reported for bad input, where the output vector is left empty.
 */
#include "installer/day_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wex::installer {
namespace {

// Flattens a record into the order the expected vectors use: date, open, high, low, close, amount,
// volume.
std::vector<int32_t> Fields(const DayRecord& r) {
    return {r.date, r.open, r.high, r.low, r.close, r.amount, r.volume};
}

TEST(DayCsvTest, ReadsColumnsInAnyOrderWithTheUsualNoise) {
    // A byte-order mark, CR LF, blanks, an extra column, blank lines, a "+" and an exponent.
    const std::string text =
        "\xEF\xBB\xBF Volume ,date,note,HIGH,low,close,open,amount\r\n"
        "\r\n"
        "  720 ,20010313, x ,11,10.25,10.75,10.5,91000\r\n"
        "7.6e2,20010315,,11.25,10.5,+11,10.75,9.5e4\r\n"
        "   \n";
    std::vector<DayRecord> records;
    CsvProblem problem;
    // With CsvUnits::Own, prices become thousandths (10.5 gives 10500) while amount and volume
    // stay as written, so 9.5e4 gives 95000 and 7.6e2 gives 760; the note column and blank lines
    // are skipped.
    ASSERT_TRUE(ParseDayCsv(text, CsvUnits::Own, records, problem)) << problem.what;
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(Fields(records[0]),
              (std::vector<int32_t>{20010313, 10500, 11000, 10250, 10750, 91000, 720}));
    EXPECT_EQ(Fields(records[1]),
              (std::vector<int32_t>{20010315, 10750, 11250, 10500, 11000, 95000, 760}));
}

TEST(DayCsvTest, YuanAndSharesBecomeWholeThousandsAndLots) {
    // Halves go to the even neighbour.
    const std::string text =
        "date,open,high,low,close,amount,volume\n"
        "20010313,1,1,1,1,1234500,250\n"
        "20010314,1,1,1,1,1235500,350\n"
        "20010315,1,1,1,1,1235499.9,349\n";
    std::vector<DayRecord> records;
    CsvProblem problem;
    // Prices still become thousandths (1 gives 1000), but amounts are divided by 1000 and volumes
    // by 100, with halves rounded to even: 1234.5 gives 1234, 1235.5 gives 1236, 1235.4999 gives
    // 1235; volumes 2.5 give 2, 3.5 give 4, 3.49 give 3.
    ASSERT_TRUE(ParseDayCsv(text, CsvUnits::YuanAndShares, records, problem)) << problem.what;
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[0].open, 1000);
    EXPECT_EQ((std::vector<int32_t>{records[0].amount, records[1].amount, records[2].amount}),
              (std::vector<int32_t>{1234, 1236, 1235}));
    EXPECT_EQ((std::vector<int32_t>{records[0].volume, records[1].volume, records[2].volume}),
              (std::vector<int32_t>{2, 4, 3}));
}

TEST(DayCsvTest, ABadTextNamesItsLineAndGivesNoRecords) {
    const std::string header = "date,open,high,low,close,amount,volume\n";
    const std::string good = "20010313,1,1,1,1,1,1\n";
    // Each case names the 1-based line the problem must report, blank lines counted, and a piece
    // of its message; an open of 2147484 exceeds int32_t once multiplied by 1000 and is reported
    // by its column name.
    const struct {
        std::string text;
        int line;
        std::string what;
    } cases[] = {
        {"", 1, "no header"},
        {"\n\r\n", 2, "no header"},
        {"date,open,high,low,close,amount\n" + good, 1, "\"volume\""},
        {"date,open,high,low,close,amount,volume,Close\n", 1, "\"close\" twice"},
        {header + good + "20010314,1,1,1,1,1\n", 3, "6 fields"},
        {header + "\n" + good + "20010314,1,1,1,x,1,1\n", 4, "close \"x\""},
        {header + "20010314,1,1,1,1,1,1e\n", 2, "volume"},
        {header + "20010314,1,1,1,1,nan,1\n", 2, "amount"},
        {header + "20010314,1,1,1,1,inf,1\n", 2, "amount"},
        {header + "20010314,1,1,1,1,,1\n", 2, "amount"},
        {header + "20010314,1,1,1,1,3000000000,1\n", 2, "out of range"},
        {header + "20010314,2147484,1,1,1,1,1\n", 2, "open"},
        {header + "20010230,1,1,1,1,1,1\n", 2, "20010230"},
        {header + "2001314,1,1,1,1,1,1\n", 2, "2001314"},
        {header + "2001-3-14,1,1,1,1,1,1\n", 2, "date"},
        {header + "+20010314,1,1,1,1,1,1\n", 2, "date"},
        {header + "20010314,1,1,1,+-1,1,1\n", 2, "close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // One record is put in beforehand so a failed parse is seen to clear the vector, not
        // merely leave it unfilled.
        std::vector<DayRecord> records(1);
        CsvProblem problem;
        EXPECT_FALSE(ParseDayCsv(c.text, CsvUnits::Own, records, problem));
        EXPECT_EQ(problem.line, c.line);
        EXPECT_NE(problem.what.find(c.what), std::string::npos) << problem.what;
        EXPECT_TRUE(records.empty());
    }
}

}  // namespace
}  // namespace wex::installer
