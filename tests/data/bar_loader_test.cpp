/*
 * Tests LoadBarSeries and its parts on day files written into a temporary directory. Records are
 * encoded with EncodeDayRecord, stored under a market directory that is configured with
 * backslashes and in another letter case, and loaded into the workspace's bar arrays, which start
 * at slot 1. The checks cover date-range selection, the bar maximum, dropping records with an
 * out-of-range close, cleaning of open, high, low, amount and volume, file-name rules and patterns
 * per data format, period directories, template series files, and the LoadResult fields capped and
 * lastDate. A set loadingFlag marks a failed load, while an empty range read successfully leaves
 * it clear.
 */
#include "data/bar_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "data/date_text.h"
#include "data/day_file.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"
#include "support/bad_files.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// Prices are in thousandths: Rec(d, 10000) is a close of 10.000 with high 10.100 and low 9.900,
// and the open defaults to the close.
DayRecord Rec(int32_t date, int32_t close, int32_t open = -1, int32_t volume = 500) {
    DayRecord r;
    r.date = date;
    r.open = open < 0 ? close : open;
    r.high = close + 100;
    r.low = close - 100;
    r.close = close;
    r.amount = 70000;
    r.volume = volume;
    return r;
}

// Concatenates the encoded records into the bytes of a day file.
std::string Encode(const std::vector<DayRecord>& records) {
    std::string out;
    for (const DayRecord& r : records) EncodeDayRecord(r, out);
    return out;
}

// n records on consecutive days from 1 January 2000, closes 10.000, 10.001, ...
std::vector<DayRecord> Days(int n) {
    std::vector<DayRecord> records;
    for (int i = 0; i < n; ++i) records.push_back(Rec(AddDays(20000101, i), 10000 + i));
    return records;
}

class BarLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.texts.messageTexts[36] = "no data";
        ws.texts.messageTexts[37] = "inverted dates";
        Market& m = ws.markets[0];
        m.enabled = 1;
        m.codeLength = 6;
        // Configured the Windows way, in another letter case than on disk.
        m.dayDir = dir.path() + "data\\shase\\day\\";
        m.weekDir = dir.path() + "data\\shase\\week";
        m.monthDir = dir.path() + "data\\shase\\month\\";
        ws.paths.templetDir = dir.path() + "templet/";
        ws.securities.entries = {"600000 浦发银行", "600001 邯郸钢铁"};
        ws.securities.initials = {"PFYH", "HDGT"};
        ws.securities.position = 0;
        // The range is wider than any test data, so by default every record's date lies inside it.
        ws.view.startDate = 19000101;
        ws.view.endDate = 20991231;
    }

    void WriteDay(std::string_view name, const std::vector<DayRecord>& records,
                  std::string_view tail = {}) {
        dir.Write("data/SHASE/DAY/" + std::string(name), Encode(records) + std::string(tail));
    }

    std::string Load(std::string_view code = "600000 浦发银行", int market = 1, int slot = -1) {
        // The status starts as "untouched" so a test can see whether the loader wrote one.
        std::string status = "untouched";
        LoadBarSeries(ws, slot, market, status, code);
        return status;
    }

    test::TempDir dir;
    Workspace ws;
};

TEST_F(BarLoaderTest, LoadsTheRecordsOfTheDateRangeInFileOrder) {
    WriteDay("600000.DAY", Days(100));
    ws.view.startDate = AddDays(20000101, 20);
    ws.view.endDate = AddDays(20000101, 79);
    ws.view.markBars = {5, 6, 7, 8};
    ws.view.markCount = 4;

    // A successful load also leaves message 36 in the status, so "no data" is not a failure here;
    // loadingFlag is what tells.
    EXPECT_EQ(Load(), "no data");
    EXPECT_FALSE(ws.view.loadingFlag);
    EXPECT_EQ(ws.view.firstBar, 1);
    ASSERT_EQ(ws.view.lastBar, 60);
    for (int k = 1; k <= 60; ++k) {
        // Bar k holds record 19 + k: the range starts at offset 20 and ends at offset 79, which
        // gives 60 bars.
        ASSERT_EQ(ws.bars.date[k], AddDays(20000101, 19 + k));
        ASSERT_EQ(ws.bars.close[k], static_cast<float>((10000 + 19 + k) / 1000.0));
    }
    EXPECT_EQ(ws.bars.date[61], 0);
    EXPECT_EQ(ws.bars.close[1], 10.02F);
    EXPECT_EQ(ws.bars.high[1], static_cast<float>(10.120));
    EXPECT_EQ(ws.bars.amount[1], 70000.0F);
    EXPECT_EQ(ws.bars.volume[1], 500.0F);
    // Slot 0 lies outside the bars; its close reads 100 after each load in these tests, a failed
    // one included.
    EXPECT_EQ(ws.bars.close[0], 100.0F);
    EXPECT_EQ(ws.lastClose, ws.bars.close[60]);
    EXPECT_EQ(ws.view.lastDisplayBar, 60);
    EXPECT_EQ(ws.view.lastVisible, 60);
    EXPECT_EQ(ws.view.cursorBar, 60);
    // Marks from the previous series are cleared, both their count and their bar numbers.
    EXPECT_EQ(ws.view.markCount, 0);
    EXPECT_EQ(ws.view.markBars[0], 0);
}

TEST_F(BarLoaderTest, KeepsTheOldestRecordsUpToMaxBars) {
    WriteDay("600000.day", Days(3000));
    Load();
    EXPECT_FALSE(ws.view.loadingFlag);
    // 3000 records exceed the 2048-bar maximum; the first 2048 are kept, not the newest, so
    // lastClose is 10.000 + 2047/1000 = 12.047.
    ASSERT_EQ(ws.view.lastBar, 2048);
    EXPECT_EQ(ws.bars.date[1], 20000101);
    EXPECT_EQ(ws.bars.date[2048], AddDays(20000101, 2047));
    EXPECT_EQ(ws.bars.date[2049], 0);
    EXPECT_EQ(ws.lastClose, static_cast<float>(12.047));
}

TEST_F(BarLoaderTest, DropsAbsurdClosesAndTheNextRecordTakesTheirPlace) {
    WriteDay("600000.day", {Rec(20010102, 10000), Rec(20010103, 0), Rec(20010104, 11000),
                            Rec(20010105, 2000000000), Rec(20010108, 12000),
                            // 0.010 is stored as a float just below 0.01
                            Rec(20010109, 10), Rec(20010110, 11)});
    // Records with close 0, 2000000 and 0.010 are skipped and the next record takes the slot, so
    // bars 1 to 4 come from records 1, 3, 5 and 7.
    Load();
    ASSERT_EQ(ws.view.lastBar, 4);
    const int32_t dates[] = {20010102, 20010104, 20010108, 20010110};
    const float closes[] = {10.0F, 11.0F, 12.0F, 0.011F};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(ws.bars.date[k], dates[k - 1]);
        EXPECT_EQ(ws.bars.close[k], closes[k - 1]);
    }
    EXPECT_EQ(ws.lastClose, 0.011F);
}

TEST_F(BarLoaderTest, CleansOpenAndVolumeOfALoadedBar) {
    // Open and volume are zero, amount is negative and high is absurd: after the load the open and
    // high take the close 10.5, the low 10.4 stays, and volume and amount become 1.
    DayRecord r = Rec(20010102, 10500, 0, 0);
    r.high = 2000000000;  // 2000000 yuan
    r.amount = -5;
    WriteDay("600000.day", {r});
    Load();
    ASSERT_EQ(ws.view.lastBar, 1);
    EXPECT_EQ(ws.bars.open[1], 10.5F);
    EXPECT_EQ(ws.bars.high[1], 10.5F);
    EXPECT_EQ(ws.bars.low[1], 10.4F);
    EXPECT_EQ(ws.bars.volume[1], 1.0F);
    EXPECT_EQ(ws.bars.amount[1], 1.0F);
}

TEST_F(BarLoaderTest, CleanBarSeriesRules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float open, high, low, amount, volume;
        float wantOpen, wantHigh, wantLow, wantAmount, wantVolume;
    };
    // Close 8 everywhere; expected values follow the rules by hand.
    const Case cases[] = {
        {0.0F, 9.0F, 0.005F, 0.5F, 0.0F, 8.0F, 9.0F, 8.0F, 1.0F, 1.0F},
        {0.01F, 1000001.0F, 7.0F, nan, nan, 8.0F, 8.0F, 7.0F, 1.0F, 1.0F},
        {7.5F, 1000000.0F, 7.0F, 1.1e12F, 999999995904.0F, 7.5F, 1000000.0F, 7.0F, 1.0F,
         999999995904.0F},
        {-3.0F, 9.0F, 7.0F, 1.0F, 2.5F, 8.0F, 9.0F, 7.0F, 1.0F, 2.5F},
    };
    // From the table: an open or low below 0.01 (0.01F included, being just below it) and a high
    // above 1000000 take the close, while 1000000 itself stays; an amount of 0.5, NaN or 1.1e12
    // becomes 1 while 1 stays; a volume of 0 or NaN becomes 1 while 2.5 and 999999995904 stay.
    ws.view.firstBar = 1;
    ws.view.lastBar = 4;
    for (int k = 1; k <= 4; ++k) {
        const Case& c = cases[k - 1];
        ws.bars.close[k] = 8.0F;
        ws.bars.open[k] = c.open;
        ws.bars.high[k] = c.high;
        ws.bars.low[k] = c.low;
        ws.bars.amount[k] = c.amount;
        ws.bars.volume[k] = c.volume;
    }
    ws.bars.open[5] = 0.0F;  // beyond lastBar: untouched
    CleanBarSeries(ws);
    for (int k = 1; k <= 4; ++k) {
        const Case& c = cases[k - 1];
        EXPECT_EQ(ws.bars.open[k], c.wantOpen) << k;
        EXPECT_EQ(ws.bars.high[k], c.wantHigh) << k;
        EXPECT_EQ(ws.bars.low[k], c.wantLow) << k;
        EXPECT_EQ(ws.bars.amount[k], c.wantAmount) << k;
        EXPECT_EQ(ws.bars.volume[k], c.wantVolume) << k;
    }
    EXPECT_EQ(ws.bars.open[5], 0.0F);
}

TEST_F(BarLoaderTest, InvertedRangeLoadsNothing) {
    WriteDay("600000.day", Days(10));
    Load();
    ASSERT_EQ(ws.view.lastBar, 10);
    ws.view.startDate = 20000101;
    ws.view.endDate = 19991231;
    // An end date before the start fails the load with message 37, sets loadingFlag and empties
    // the earlier series instead of keeping it.
    EXPECT_EQ(Load(), "inverted dates");
    EXPECT_TRUE(ws.view.loadingFlag);
    EXPECT_EQ(ws.view.lastBar, 0);
    EXPECT_EQ(ws.view.firstBar, 0);
    EXPECT_EQ(ws.bars.date[1], 0);  // the earlier series' dates are gone
    EXPECT_EQ(ws.bars.close[0], 100.0F);
    EXPECT_EQ(ws.lastClose, 100.0F);
}

TEST_F(BarLoaderTest, RangeMissingEveryRecordIsAnEmptySuccessfulLoad) {
    WriteDay("600000.day", Days(10));
    ws.view.startDate = 20100101;
    // A range that misses every record is still a successful read: loadingFlag stays clear and
    // there are no bars.
    EXPECT_EQ(Load(), "no data");
    EXPECT_FALSE(ws.view.loadingFlag);
    EXPECT_EQ(ws.view.lastBar, 0);
    EXPECT_EQ(ws.view.firstBar, 0);
    EXPECT_EQ(ws.lastClose, 100.0F);
}

TEST_F(BarLoaderTest, IgnoresAShortTail) {
    // The 39-byte tail is not a whole record and is ignored; a file holding only such a tail loads
    // no bars and does not fail.
    WriteDay("600000.day", Days(5), std::string(39, '\x7f'));
    WriteDay("600001.day", {}, std::string(39, '\x7f'));
    Load();
    EXPECT_EQ(ws.view.lastBar, 5);
    EXPECT_FALSE(ws.view.loadingFlag);
    Load("600001");
    EXPECT_EQ(ws.view.lastBar, 0);
    EXPECT_FALSE(ws.view.loadingFlag);
}

TEST_F(BarLoaderTest, FindsADayFileWithoutAnExtension) {
    // As in the folders the data comes from, "600000.*" also names a file called "600000".
    WriteDay("600000", Days(6));
    // Found through the pattern 600000.*, whose final .* also matches a name with no extension.
    EXPECT_EQ(Load(), "no data");
    EXPECT_FALSE(ws.view.loadingFlag);
    EXPECT_EQ(ws.view.lastBar, 6);
}

TEST_F(BarLoaderTest, EmptyCodeMeansTheCurrentEntry) {
    WriteDay("600001.day", Days(7));
    // With an empty code the loader takes the entry at securities.position, here 600001.
    ws.securities.position = 1;
    Load("");
    EXPECT_EQ(ws.view.lastBar, 7);
}

TEST_F(BarLoaderTest, RefusesWhatCannotNameAFile) {
    WriteDay("600000.day", Days(10));
    // x.day sits one level above the day directory, where a code like ../x would lead.
    dir.Write("data/SHASE/x.day", Encode(Days(3)));
    struct Case {
        const char* code;
        int market;
    };
    const Case cases[] = {
        {"600000", -1},  // no market
        {"600000", 0},   // not a market
        {"600000", 5},
        {"<NONE>", 1},
        {"../x  ", 1},  // would leave the market directory
        {"..\\x  ", 1},
        {"..    ", 1},
        {"600002", 1},  // no such file
        // A wildcard would find another security's file (600000.day).
        {"60000*", 1},
        {"6?0000", 1},
        {"*     ", 1},
    };
    for (const Case& c : cases) {
        // Each case must fail the same way: message 36 in the status, loadingFlag set and no bars.
        EXPECT_EQ(Load(c.code, c.market), "no data") << c.code;
        EXPECT_TRUE(ws.view.loadingFlag) << c.code;
        EXPECT_EQ(ws.view.lastBar, 0) << c.code;
        EXPECT_EQ(ws.view.firstBar, 0) << c.code;
    }
    ws.markets[0].dayDir.clear();  // an unset directory is not the root
    Load();
    EXPECT_TRUE(ws.view.loadingFlag);
}

TEST_F(BarLoaderTest, FilePatternsFollowTheDataFormat) {
    // Formats 0, 7 and 10 name the file by its code, except that format 10 turns 000001 into 1
    // while keeping 600000; formats 4, 5 and 11 put two wildcard characters before the code, which
    // matches names like SH600000.DAY.
    EXPECT_EQ(DayFilePattern(0, "600000"), "600000.*");
    EXPECT_EQ(DayFilePattern(7, "600000"), "600000.*");
    EXPECT_EQ(DayFilePattern(10, "000001"), "1.*");
    EXPECT_EQ(DayFilePattern(10, "600000"), "600000.*");
    EXPECT_EQ(DayFilePattern(4, "600000"), "??600000.*");
    EXPECT_EQ(DayFilePattern(5, "000001"), "??000001.*");
    EXPECT_EQ(DayFilePattern(11, "000001"), "??000001.*");
}

TEST_F(BarLoaderTest, OwnReaderServesFormats167AndUnknownFormatsLoadNothing) {
    WriteDay("600000.day", Days(10));
    WriteDay("SH600000.DAY", Days(10));
    WriteDay("600000", Days(10));  // market file of the one-file format
    // Formats 1, 6 and 7 each load the 10 records from whichever of the three files their pattern
    // finds; formats 12 and -1 load nothing and fail.
    for (const int format : {1, 6, 7}) {
        ws.view.dataFormat = format;
        Load();
        EXPECT_EQ(ws.view.lastBar, 10) << format;
        EXPECT_FALSE(ws.view.loadingFlag) << format;
    }
    for (const int format : {12, -1}) {
        ws.view.dataFormat = format;
        EXPECT_EQ(Load(), "no data") << format;
        EXPECT_EQ(ws.view.lastBar, 0) << format;
        EXPECT_TRUE(ws.view.loadingFlag) << format;
    }
}

TEST_F(BarLoaderTest, DirectoryFollowsThePeriodUnlessBuiltFromDays) {
    WriteDay("600000.day", Days(30));
    // On disk the directory is Week while the configuration says week, and 600000.wk is found by
    // the 600000.* pattern.
    dir.Write("data/SHASE/Week/600000.wk", Encode(Days(6)));
    ws.view.dataPeriod = DataPeriod::Week;
    ws.view.autoPeriods = false;
    Load();
    EXPECT_EQ(ws.view.lastBar, 6);
    ws.view.autoPeriods = true;
    Load();  // weeks built from 1..30 January 2000, a Saturday to a Sunday
    EXPECT_EQ(ws.view.lastBar, 6);
    // Bar 2 carries the date 20000108, which the week file cannot give, since its second record is
    // 20000102; so these bars were built from the day records.
    EXPECT_EQ(ws.bars.date[2], 20000108);
    ws.view.autoPeriods = false;
    ws.view.dataPeriod = DataPeriod::Month;  // month directory exists nowhere
    Load();
    // The month load fails because no month directory exists, while the day and week directories
    // did.
    EXPECT_TRUE(ws.view.loadingFlag);
}

TEST_F(BarLoaderTest, SlotLoadsATemplateSeriesFile) {
    dir.Write("templet/Temp3.dat", Encode(Days(12)));
    // A slot of 0 or more reads templet/Temp<slot>.dat, so the code is ignored and market 0 is
    // accepted.
    Load("ignored", 0, 3);
    EXPECT_FALSE(ws.view.loadingFlag);
    EXPECT_EQ(ws.view.lastBar, 12);
    EXPECT_EQ(ws.bars.date[12], 20000112);
    Load("", 0, 4);  // no Temp4.dat
    EXPECT_TRUE(ws.view.loadingFlag);
    EXPECT_EQ(ws.view.lastBar, 0);
    Load("", -1, 3);  // market -1 stops every load
    EXPECT_TRUE(ws.view.loadingFlag);
}

TEST_F(BarLoaderTest, ReadOwnDayFileReportsAMissingFile) {
    ws.view.firstBar = 7;
    ws.view.lastBar = 9;
    // A missing file returns false and leaves the bar range as it was.
    EXPECT_FALSE(ReadOwnDayFile(ws, dir.path() + "none.day"));
    EXPECT_EQ(ws.view.firstBar, 7);
    EXPECT_EQ(ws.view.lastBar, 9);
}

// Records with every kind of value: prices anywhere in the 32-bit range, some absurd closes,
// dates partly outside the range; made from a fixed seed.
std::vector<DayRecord> MixedRecords(int n) {
    // A fixed seed gives every run the same records.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int32_t> any(std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max());
    std::uniform_int_distribution<int32_t> price(-2000, 30000000);
    std::uniform_int_distribution<int> pick(0, 9);
    std::vector<DayRecord> records;
    for (int i = 0; i < n; ++i) {
        DayRecord r = Rec(AddDays(20000101, i), price(rng));
        // Three in ten opens, highs and lows and two in ten amounts and volumes take any 32-bit
        // value; one close in ten does too, which may push it out of the kept range.
        r.open = pick(rng) < 3 ? any(rng) : price(rng);
        r.high = pick(rng) < 3 ? any(rng) : price(rng);
        r.low = pick(rng) < 3 ? any(rng) : price(rng);
        if (pick(rng) == 0) r.close = any(rng);
        r.amount = pick(rng) < 2 ? any(rng) : price(rng);
        r.volume = pick(rng) < 2 ? any(rng) : price(rng);
        records.push_back(r);
    }
    return records;
}

TEST_F(BarLoaderTest, PricesAreTheStoredIntegersDividedByAThousand) {
    const std::vector<DayRecord> records = MixedRecords(2000);
    WriteDay("600000.day", records);
    // ReadOwnDayFile alone does no cleaning, so raw values pass through and only the close filter
    // applies.
    ASSERT_TRUE(ReadOwnDayFile(ws, dir.path() + "data/SHASE/DAY/600000.day"));
    // Each kept bar is the next record whose close lies between 0.01 and 1000000, computed in
    // double precision and stored as float, as the file format defines it.
    int k = 0;
    for (const DayRecord& r : records) {
        const auto close = static_cast<float>(r.close / 1000.0);
        // The lower bound is compared in double, so a close that becomes a float just below 0.01
        // is rejected.
        if (!(static_cast<double>(close) >= 0.01) || close > 1000000.0F) continue;
        ++k;
        ASSERT_LE(k, ws.view.lastBar);
        EXPECT_EQ(ws.bars.date[k], r.date);
        EXPECT_EQ(ws.bars.open[k], static_cast<float>(r.open / 1000.0)) << r.open;
        EXPECT_EQ(ws.bars.high[k], static_cast<float>(r.high / 1000.0)) << r.high;
        EXPECT_EQ(ws.bars.low[k], static_cast<float>(r.low / 1000.0)) << r.low;
        EXPECT_EQ(ws.bars.close[k], close) << r.close;
        // Amount and volume are stored as plain integers, not in thousandths.
        EXPECT_EQ(ws.bars.amount[k], static_cast<float>(r.amount));
        EXPECT_EQ(ws.bars.volume[k], static_cast<float>(r.volume));
    }
    EXPECT_EQ(ws.view.lastBar, k);
}

TEST_F(BarLoaderTest, ALoadEqualsReadingThenCleaning) {
    // The loader cleans while it reads; the result must be that of the two steps one after the
    // other, in every slot, for a load by code and for a template's series file.
    WriteDay("600000.day", MixedRecords(2500));
    dir.Write("templet/Temp2.dat", Encode(MixedRecords(300)));
    ws.view.startDate = AddDays(20000101, 40);
    auto expected = std::make_unique<Workspace>();
    for (const int slot : {-1, 2}) {
        expected->view = ws.view;
        expected->bars.date.v.fill(0);  // as every load starts
        const std::string path =
            slot < 0 ? dir.path() + "data/SHASE/DAY/600000.day" : dir.path() + "templet/Temp2.dat";
        // The reference is built in a second workspace with the same view, by ReadOwnDayFile
        // followed by CleanBarSeries.
        ASSERT_TRUE(ReadOwnDayFile(*expected, path));
        CleanBarSeries(*expected);
        Load("600000 浦发银行", slot < 0 ? 1 : 0, slot);
        ASSERT_FALSE(ws.view.loadingFlag);
        ASSERT_EQ(ws.view.lastBar, expected->view.lastBar);
        // Every slot up to kLastSlot is compared, so stray values beyond lastBar would also show.
        for (int k = 1; k <= BarSeries::kLastSlot; ++k) {
            ASSERT_EQ(ws.bars.date[k], expected->bars.date[k]) << k;
            ASSERT_EQ(ws.bars.open[k], expected->bars.open[k]) << k;
            ASSERT_EQ(ws.bars.high[k], expected->bars.high[k]) << k;
            ASSERT_EQ(ws.bars.low[k], expected->bars.low[k]) << k;
            ASSERT_EQ(ws.bars.close[k], expected->bars.close[k]) << k;
            ASSERT_EQ(ws.bars.amount[k], expected->bars.amount[k]) << k;
            ASSERT_EQ(ws.bars.volume[k], expected->bars.volume[k]) << k;
        }
    }
}

TEST_F(BarLoaderTest, ReportsARangeHoldingMoreThanMaxBars) {
    std::vector<DayRecord> records = Days(2100);
    records[2048].close = 0;  // the record after the 2048th in the range is no bar
    WriteDay("600000.day", records);
    WriteDay("600001.day", Days(2048));
    std::string status;
    const struct {
        const char* code;
        int32_t endDate;
        bool capped;
    } cases[] = {
        {"600000", 20991231, true},                  // 2099 bars in the range
        {"600000", AddDays(20000101, 2048), false},  // 2048 bars: the 2049th record is dropped
        {"600000", AddDays(20000101, 2049), true},   // 2049 bars
        {"600001", 20991231, false},                 // exactly 2048 records
    };
    // capped is true only when the range holds more than 2048 kept bars; a dropped record does not
    // count, so 2049 records with one dropped give false, and with bars found lastDate stays 0.
    for (const auto& c : cases) {
        ws.view.endDate = c.endDate;
        const LoadResult result = LoadBarSeries(ws, -1, 1, status, c.code);
        EXPECT_EQ(ws.view.lastBar, 2048) << c.code << " " << c.endDate;
        EXPECT_EQ(result.capped, c.capped) << c.code << " " << c.endDate;
        EXPECT_EQ(result.lastDate, 0);
        EXPECT_EQ(ws.bars.date[2048], AddDays(20000101, 2047));
    }
}

TEST_F(BarLoaderTest, ReportsTheLastRecordWhenTheRangeHoldsNoBar) {
    WriteDay("600000.day", Days(30));
    WriteDay("600001.day", {});
    std::string status;
    ws.view.startDate = 20100101;
    // When no bar falls in the range, lastDate is the date of the file's last record, here offset
    // 29.
    LoadResult result = LoadBarSeries(ws, -1, 1, status, "600000");
    EXPECT_EQ(ws.view.lastBar, 0);
    EXPECT_EQ(result.lastDate, AddDays(20000101, 29));
    EXPECT_FALSE(result.capped);
    ws.view.startDate = 19900101;
    ws.view.endDate = 19991231;  // before the first record: the last is still the one to name
    EXPECT_EQ(LoadBarSeries(ws, -1, 1, status, "600000").lastDate, AddDays(20000101, 29));
    ws.view.endDate = 20000105;
    result = LoadBarSeries(ws, -1, 1, status, "600000");
    EXPECT_EQ(ws.view.lastBar, 5);
    EXPECT_EQ(result.lastDate, 0);  // bars in the range: nothing to say
    result = LoadBarSeries(ws, -1, 1, status, "600001");
    EXPECT_EQ(result.lastDate, 0);  // an empty file has no last record
    result = LoadBarSeries(ws, -1, 1, status, "600002");
    EXPECT_TRUE(ws.view.loadingFlag);  // no file: the status text speaks, not the result
    EXPECT_EQ(result.lastDate, 0);
}

TEST_F(BarLoaderTest, ADayFileThatIsNoFileIsNeverWaitedOn) {
    // The bad file is made in lower case and read through the upper-case spelling, so the lookup
    // itself must not hang on it either.
    const std::string path = dir.path() + "data/shase/day/600000.day";
    std::filesystem::create_directories(dir.path() + "data/shase/day");
    for (const test::BadFile kind : test::kBadFiles) {
        SCOPED_TRACE(test::BadFileName(kind));
        ASSERT_TRUE(test::MakeBadFile(path, kind));
        ws.view.lastBar = 9;
        const bool finished = test::FinishesWithoutBlocking(
            [&] { EXPECT_FALSE(ReadOwnDayFile(ws, dir.path() + "DATA/SHASE/DAY/600000.DAY")); },
            {path});
        EXPECT_TRUE(finished) << "blocked";
        // A refused file leaves lastBar as it was.
        EXPECT_EQ(ws.view.lastBar, 9);
    }
}

TEST_F(BarLoaderTest, MaxBarsBeyondTheArraysIsCapped) {
    WriteDay("600000.day", Days(3000));
    // A maxBars beyond the arrays is held to BarSeries::kLastSlot, so 3000 records stop at the
    // last slot.
    ws.view.maxBars = 100000;
    Load();
    EXPECT_EQ(ws.view.lastBar, BarSeries::kLastSlot);
}

}  // namespace
}  // namespace wex
