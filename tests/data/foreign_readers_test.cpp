/*
 * Checks the readers of foreign day-file formats against records built in memory. EncodeRecord
 * lays out one Row in each format's byte layout, and BlockFile builds the indexed market file of
 * format 3. WriteAndLoad writes such a file under the name the format expects in a temporary
 * directory, sets the view's data format and calls LoadBarSeries. ExpectBars then compares the
 * workspace bars with the rows. The parameterized suite runs each shared case over formats 2, 3,
 * 4, 5, 8, 9, 10 and 11, and the fixture tests call the single-format readers directly.
 */
#include "data/foreign_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "data/bar_loader.h"
#include "data/date_text.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// One bar as a file of any format should give it back. Values are exact in binary, so the
// expected floats are the values themselves.
struct Row {
    // Date as yyyymmdd; prices in units, scaled by each encoder to the format's own stored units.
    int32_t date;
    double open, high, low, close, amount, volume;
};

// Little-endian, lowest byte first: 0x01020304 is written as 04 03 02 01.
void Put32(std::string& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(v >> shift));
}
// Rounds to the nearest integer first, so 10.25 * 100 is stored as exactly 1025 and not truncated
// from a product like 1024.9999.
void PutInt(std::string& out, double v) {
    Put32(out, static_cast<uint32_t>(static_cast<int32_t>(std::lround(v))));
}
// Stores the bitwise complement of the rounded value, so 0 becomes FF FF FF FF; format 2 keeps
// every field this way.
void PutNot(std::string& out, double v) {
    Put32(out, ~static_cast<uint32_t>(static_cast<int32_t>(std::lround(v))));
}
// memcpy moves the float's bits into an integer without breaking aliasing rules, so NaN payloads
// and signs reach the file unchanged.
void PutFloat(std::string& out, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Put32(out, bits);
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// DayNumber counts days from 1 January 1970, so 20010315 gives 11396 * 86400 + 3600 = 984618000;
// the extra hour means the reader must drop the time of day to find the date.
int32_t SecondsOf(int32_t date) {
    return static_cast<int32_t>(DayNumber(date) * 86400 + 3600);  // an hour into the day
}

// Field layouts as the other programs write them, one encoder per format.
std::string EncodeRecord(int format, const Row& r) {
    // An unknown format falls through the switch and gives an empty record.
    std::string out;
    const auto f = [](double v) { return static_cast<float>(v); };
    switch (format) {
        // 40 bytes: complemented date, then open, close, high, low in thousandths, amount, volume
        // and 12 padding bytes.
        case 2:
            PutNot(out, r.date);
            PutNot(out, r.open * 1000);
            PutNot(out, r.close * 1000);
            PutNot(out, r.high * 1000);
            PutNot(out, r.low * 1000);
            PutNot(out, r.amount);
            PutNot(out, r.volume);
            out.append(12, '\x55');
            break;
        // 28 bytes: prices in hundredths in the order open, high, low, close.
        case 4:
            PutInt(out, r.date);
            PutInt(out, r.open * 100);
            PutInt(out, r.high * 100);
            PutInt(out, r.low * 100);
            PutInt(out, r.close * 100);
            PutInt(out, r.amount);
            PutInt(out, r.volume);
            break;
        // 29 bytes: float prices, amount and volume in hundredths, and one trailing byte.
        case 5:
            PutInt(out, r.date);
            for (const double v : {r.open, r.high, r.low, r.close}) PutFloat(out, f(v));
            PutInt(out, r.amount * 100);
            PutInt(out, r.volume * 100);
            out.push_back('\x55');
            break;
        // 32 bytes with a packed date: the day sits above bit 11 of the first word and year * 16 +
        // month fills the second, so 20010315 gives 15 * 2048 + 0x7FF = 32767 and 2001 * 16 + 3 =
        // 32019.
        case 8: {
            const int32_t year = r.date / 10000;
            const int32_t month = r.date / 100 % 100;
            const int32_t day = r.date % 100;
            Put16(out, static_cast<uint16_t>(day * 2048 + 0x7FF));  // low bits unused
            Put16(out, static_cast<uint16_t>(year * 16 + month));
            PutInt(out, r.close * 1000);
            PutInt(out, r.open * 1000);
            PutInt(out, r.high * 1000);
            PutInt(out, r.low * 1000);
            PutFloat(out, f(r.volume * 100));
            PutFloat(out, f(r.amount * 1000));
            out.append(4, '\x55');
            break;
        }
        // 40 bytes with no amount field, which is why ExpectBars expects the cleaned amount of 1.
        case 9:
            PutInt(out, r.date);
            for (const double v : {r.open, r.high, r.low, r.close}) PutFloat(out, f(v));
            PutInt(out, r.volume * 100);
            out.append(16, '\x55');
            break;
        // 32 bytes: prices as integer cents, amount as a float in thousandths, volume in
        // hundredths.
        case 11:
            PutInt(out, r.date);
            for (const double v : {r.open, r.high, r.low, r.close}) PutInt(out, v * 100);
            PutFloat(out, f(r.amount * 1000));
            PutInt(out, r.volume * 100);
            out.append(4, '\x55');
            break;
        // Both start with seconds since 1970; format 10 (28 bytes) orders prices open, close,
        // high, low, while format 3 (32 bytes, the size of a block slot) orders them open, high,
        // low, close.
        case 10:
        case 3:
            Put32(out, static_cast<uint32_t>(SecondsOf(r.date)));
            if (format == 10) {
                for (const double v : {r.open, r.close, r.high, r.low}) PutFloat(out, f(v));
                PutFloat(out, f(r.volume * 100));
                PutFloat(out, f(r.amount * 100));
            } else {
                for (const double v : {r.open, r.high, r.low, r.close, r.volume})
                    PutFloat(out, f(v));
                PutFloat(out, f(r.amount * 1000));
                out.append(4, '\x55');
            }
            break;
    }
    return out;
}

// A market file of format 3: `entries` are (code field, count, block list) and `blocks` hold
// the records of block 0, 1, ... (each padded to 256 records).
struct IndexEntry {
    std::string code;
    int16_t count;
    std::vector<int16_t> blocks;
};
std::string BlockFile(const std::vector<IndexEntry>& entries,
                      const std::vector<std::vector<Row>>& blocks) {
    // Zero-filled, so unused index slots and the unwritten tail of each block read as zeros.
    std::string out(266240 + 8192 * blocks.size(), '\0');
    for (size_t e = 0; e < entries.size(); ++e) {
        std::string entry = entries[e].code;
        entry.resize(10, ' ');
        Put16(entry, static_cast<uint16_t>(entries[e].count));
        Put16(entry, 0x1234);  // read and ignored
        for (const int16_t b : entries[e].blocks) Put16(entry, static_cast<uint16_t>(b));
        // An entry holds 14 bytes of header, so at most 25 block numbers fit in its 64 bytes;
        // longer lists are cut off.
        entry.resize(64, '\0');
        // Entry e begins at byte 24 + 64e of the index.
        out.replace(24 + 64 * e, 64, entry);
    }
    for (size_t b = 0; b < blocks.size(); ++b) {
        std::string data;
        for (const Row& r : blocks[b]) data += EncodeRecord(3, r);
        // Block b begins at 266240 + 8192b and holds 256 records of 32 bytes.
        out.replace(266240 + 8192 * b, data.size(), data);
    }
    return out;
}

// Day i lies i days after 1 March 2001, and its prices are multiples of 0.25, so they stay exact
// as floats; Day(2) has close 11.0 and open 10.75.
Row Day(int i, double close = 0) {
    const double c = close != 0 ? close : 10.5 + i * 0.25;
    return {AddDays(20010301, i), c - 0.25, c + 0.5, c - 0.5, c, 25600.0 + i, 1280.0 + i};
}

class ForeignReaderTest : public ::testing::Test {
  protected:
    // Market 0 gets six-character codes and a day directory inside the temporary directory;
    // position 0 selects the first security, and the 1900 to 2099 view range admits every test
    // date.
    void SetUp() override {
        ws.texts.messageTexts[36] = "no data";
        Market& m = ws.markets[0];
        m.enabled = 1;
        m.codeLength = 6;
        m.dayDir = dir.path() + "Data\\SH\\";
        ws.securities.entries = {"600000 浦发银行", "000001 平安银行"};
        ws.securities.initials = {"PFYH", "PAYH"};
        ws.securities.position = 0;
        ws.view.startDate = 19000101;
        ws.view.endDate = 20991231;
    }

    // Writes the rows in the format's file for the code and loads that security.
    void WriteAndLoad(int format, const std::vector<Row>& rows, std::string_view code = "600000",
                      std::string_view tail = {}) {
        const std::string name = std::string(code);
        // Format 3 splits the rows into blocks of 256 numbered in order, ends the list with -1 and
        // puts a decoy entry first, so the reader must find the code rather than take entry 0.
        if (format == 3) {
            std::vector<std::vector<Row>> blocks;
            for (size_t i = 0; i < rows.size(); i += 256)
                blocks.emplace_back(
                    rows.begin() + static_cast<long>(i),
                    rows.begin() + static_cast<long>(std::min(rows.size(), i + 256)));
            std::vector<int16_t> list;
            for (size_t b = 0; b < blocks.size(); ++b) list.push_back(static_cast<int16_t>(b));
            list.push_back(-1);
            dir.Write("data/sh", BlockFile({{"999999", 5, {0, -1}},
                                            {name, static_cast<int16_t>(rows.size()), list}},
                                           blocks));
        } else {
            std::string contents;
            for (const Row& r : rows) contents += EncodeRecord(format, r);
            std::string file = name + ".day";
            if (format == 4 || format == 5 || format == 11) file = "SH" + file;
            // stoi drops leading zeros, so code "000001" becomes "1.dat".
            if (format == 10) file = std::to_string(std::stoi(name)) + ".dat";
            // The tail follows the last whole record, so a tail shorter than a record tests that
            // the reader ignores partial records.
            dir.Write("data/sh/" + file, contents + std::string(tail));
        }
        ws.view.dataFormat = format;
        std::string status;
        LoadBarSeries(ws, -1, 1, status, code);
    }

    void ExpectBars(int format, const std::vector<Row>& rows) {
        // A load that finds no file leaves loadingFlag set (see FileNamesFollowTheFormat), so a
        // clear flag marks a finished load.
        ASSERT_FALSE(ws.view.loadingFlag);
        // Bars are indexed from 1 up to lastBar.
        ASSERT_EQ(ws.view.lastBar, static_cast<int>(rows.size()));
        for (int k = 1; k <= ws.view.lastBar; ++k) {
            const Row& r = rows[static_cast<size_t>(k - 1)];
            SCOPED_TRACE(k);
            EXPECT_EQ(ws.bars.date[k], r.date);
            EXPECT_EQ(ws.bars.open[k], static_cast<float>(r.open));
            EXPECT_EQ(ws.bars.high[k], static_cast<float>(r.high));
            EXPECT_EQ(ws.bars.low[k], static_cast<float>(r.low));
            EXPECT_EQ(ws.bars.close[k], static_cast<float>(r.close));
            // Format 9 has no amount; cleaning turns the 0 into 1.
            EXPECT_EQ(ws.bars.amount[k], format == 9 ? 1.0F : static_cast<float>(r.amount));
            EXPECT_EQ(ws.bars.volume[k], static_cast<float>(r.volume));
        }
    }

    test::TempDir dir;
    Workspace ws;
};

// The parameter is the data format number.
class EveryForeignFormat : public ForeignReaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryForeignFormat, ReadsTheRangeOldestFirstAndDropsAbsurdCloses) {
    const int format = GetParam();
    std::vector<Row> rows;
    for (int i = 0; i < 8; ++i) rows.push_back(Day(i));
    // Closes of 0 and above 1000000 are both outside the kept range, so rows 3 and 5 give no bars.
    rows[3].close = 0;          // dropped; the next record takes its bar
    rows[5].close = 1000001.0;  // likewise
    // The window from rows[1] to rows[6] leaves out rows 0 and 7, so the expected bars are rows 1,
    // 2, 4 and 6.
    ws.view.startDate = rows[1].date;
    ws.view.endDate = rows[6].date;
    // A shorter tail is no record (format 3 has no tail: its records live in blocks).
    WriteAndLoad(format, rows, "600000", format == 3 ? "" : std::string(5, '\x7f'));
    ExpectBars(format, {rows[1], rows[2], rows[4], rows[6]});
    // lastClose is the close of the last kept bar.
    EXPECT_EQ(ws.lastClose, static_cast<float>(rows[6].close));
}

TEST_P(EveryForeignFormat, KeepsTheOldestMaxBars) {
    const int format = GetParam();
    std::vector<Row> rows;
    // Closes 20 to 319 tell each bar apart; for format 3 the 300 rows fill one block and 44 slots
    // of a second.
    for (int i = 0; i < 300; ++i) rows.push_back(Day(i, 20.0 + i));
    // The cap keeps the oldest 260 records, not the newest.
    ws.view.maxBars = 260;
    WriteAndLoad(format, rows);
    ExpectBars(format, std::vector<Row>(rows.begin(), rows.begin() + 260));
}

TEST_P(EveryForeignFormat, AFileShorterThanARecordGivesNoBars) {
    const int format = GetParam();
    if (format == 3) {
        // Index entries start at byte 24, so 100 bytes cannot hold even the first whole entry.
        dir.Write("data/sh", std::string(100, '\0'));  // ends inside the index
        ws.view.dataFormat = 3;
        std::string status;
        LoadBarSeries(ws, -1, 1, status, "600000");
    } else {
        // One byte short of a full record, whatever that format's record size is.
        WriteAndLoad(format, {}, "600000",
                     std::string(EncodeRecord(format, Day(0)).size() - 1, 'x'));
    }
    EXPECT_FALSE(ws.view.loadingFlag);
    EXPECT_EQ(ws.view.lastBar, 0);
    EXPECT_EQ(ws.view.firstBar, 0);
}

// Names each instance by its format, such as Format2.
INSTANTIATE_TEST_SUITE_P(Formats, EveryForeignFormat, ::testing::Values(2, 3, 4, 5, 8, 9, 10, 11),
                         [](const auto& info) { return "Format" + std::to_string(info.param); });

TEST_F(ForeignReaderTest, ComplementFileUndoesTheComplement) {
    // The stored bits of the date are the complement of 20010315, of the close of 10500.
    std::string record;
    // Field order of format 2: date, open, close, high, low, amount, volume.
    for (const int32_t v : {20010315, 10250, 10500, 10750, 10000, 88000, 700})
        Put32(record, ~static_cast<uint32_t>(v));
    // Zero padding instead of the encoder's 0x55 shows that the padding's contents are not read.
    record.append(12, '\0');
    dir.Write("data/sh/600000.day", record);
    ws.view.dataFormat = 2;
    std::string status;
    LoadBarSeries(ws, -1, 1, status);
    ASSERT_EQ(ws.view.lastBar, 1);
    EXPECT_EQ(ws.bars.date[1], 20010315);
    EXPECT_EQ(ws.bars.open[1], 10.25F);
    EXPECT_EQ(ws.bars.close[1], 10.5F);
    EXPECT_EQ(ws.bars.high[1], 10.75F);
    EXPECT_EQ(ws.bars.low[1], 10.0F);
    EXPECT_EQ(ws.bars.amount[1], 88000.0F);
    EXPECT_EQ(ws.bars.volume[1], 700.0F);
}

TEST_F(ForeignReaderTest, PackedDatesRollOver) {
    struct Case {
        uint16_t w0, w1;
        int32_t date;
    };
    const Case cases[] = {
        {30720, 32019, 20010315},         // 15 x 2048; 2001 x 16 + 3
        {30720, 32016, 20001215},         // month 0: December of the year before
        {30720 + 2047, 32019, 20010315},  // bits 0..10 are not part of the day
        {0, 32019, 20010228},             // day 0: the last day of the month before
        {31 * 2048, 32018, 20010303},     // 31 February 2001
        {2048, 32015, 20010301},          // month 15 of 2000
    };
    std::string contents;
    for (const Case& c : cases) {
        Put16(contents, c.w0);
        Put16(contents, c.w1);
        // Prices in thousandths in the order close, open, high, low.
        for (const int32_t v : {12340, 12000, 12500, 11900})
            Put32(contents, static_cast<uint32_t>(v));
        // Volume 150 reads as 1.5 and amount 2500 as 2.5, so volume is divided by 100 and amount
        // by 1000.
        PutFloat(contents, 150.0F);
        PutFloat(contents, 2500.0F);
        contents.append(4, '\0');
    }
    const std::string path = dir.Write("packed.txt", contents);
    ASSERT_TRUE(ReadPackedDateFile(ws, path));
    ASSERT_EQ(ws.view.lastBar, 6);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(ws.bars.date[k], cases[k - 1].date) << k;
    EXPECT_EQ(ws.bars.close[1], 12.34F);
    EXPECT_EQ(ws.bars.open[1], 12.0F);
    EXPECT_EQ(ws.bars.high[1], 12.5F);
    EXPECT_EQ(ws.bars.low[1], 11.9F);
    EXPECT_EQ(ws.bars.volume[1], 1.5F);
    EXPECT_EQ(ws.bars.amount[1], 2.5F);
}

TEST_F(ForeignReaderTest, SecondsFileCountsWholeDaysFrom1970) {
    const struct {
        int32_t seconds;
        int32_t date;
    } cases[] = {{984614400, 20010315},
                 {984614400 + 86399, 20010315},
                 {0, 19700101},
                 {86400 * 365, 19710101}};
    std::string contents;
    for (const auto& c : cases) {
        Put32(contents, static_cast<uint32_t>(c.seconds));
        // Floats in the order open, close, high, low, volume, amount; volume and amount are both
        // divided by 100 on reading.
        for (const float v : {10.0F, 10.5F, 11.0F, 9.5F, 150.0F, 2500.0F}) PutFloat(contents, v);
    }
    const std::string path = dir.Write("1.dat", contents);
    ASSERT_TRUE(ReadSecondsFile(ws, path));
    ASSERT_EQ(ws.view.lastBar, 4);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(ws.bars.date[k], cases[k - 1].date) << k;
    EXPECT_EQ(ws.bars.open[1], 10.0F);
    EXPECT_EQ(ws.bars.close[1], 10.5F);
    EXPECT_EQ(ws.bars.high[1], 11.0F);
    EXPECT_EQ(ws.bars.low[1], 9.5F);
    EXPECT_EQ(ws.bars.volume[1], 1.5F);
    EXPECT_EQ(ws.bars.amount[1], 25.0F);
}

TEST_F(ForeignReaderTest, FileNamesFollowTheFormat) {
    // Format 10 names the file by the code's number; 4, 5 and 11 put two characters before it.
    const std::vector<Row> rows = {Day(0), Day(1)};
    // Each format's file keeps its own name, so files left by earlier loops do not satisfy the
    // later formats.
    for (const int format : {10, 4, 5, 11}) {
        WriteAndLoad(format, rows, "000001");
        ExpectBars(format, rows);
    }
    std::string status;
    ws.view.dataFormat = 4;  // no two-character prefix: no file
    dir.Write("data/sh/600000.day", EncodeRecord(4, Day(0)));
    LoadBarSeries(ws, -1, 1, status, "600000");
    EXPECT_TRUE(ws.view.loadingFlag);
}

TEST_F(ForeignReaderTest, FloatPricesThatAreNotNumbers) {
    Row bad = Day(1);
    bad.close = std::numeric_limits<double>::quiet_NaN();
    Row noOpen = Day(2);
    noOpen.open = std::numeric_limits<double>::quiet_NaN();
    WriteAndLoad(5, {Day(0), bad, noOpen});
    // The NaN close drops Day(1), so the bar of Day(2) becomes bar 2.
    ASSERT_EQ(ws.view.lastBar, 2);  // a close that is not a number drops the bar
    EXPECT_EQ(ws.bars.date[2], noOpen.date);
    EXPECT_EQ(ws.bars.open[2], static_cast<float>(noOpen.close));  // cleaned like a missing open
}

TEST_F(ForeignReaderTest, CentDayFileGivesTheBarsOfTheSameDaysInTheOwnFormat) {
    // Raw fields: prices in cents, amount in yuan, volume in shares. The own file holds the
    // same days in its units: prices x 1000, whole thousands of yuan and whole lots.
    struct Case {
        uint32_t open, high, low, close;
        float amount;
        uint32_t volume;
        int32_t ownAmount, ownVolume;
    };
    // Amount in yuan becomes thousands and volume in shares becomes lots of 100: 123456789 gives
    // 123457 and 4567890 gives 45679; 1234500 and 250 fall on halves and go to 1234 and 2, while
    // 1235500 and 350 go up to 1236 and 4.
    const Case cases[] = {
        {1999, 2011, 1987, 2003, 123456789.0F, 4567890, 123457, 45679},
        {1, 7, 1, 3, 1234500.0F, 250, 1234, 2},  // halves go to the even neighbour
        {700, 800, 600, 750, 1235500.0F, 350, 1236, 4},
        {0, 1000, 0, 900, 0.0F, 0, 0, 0},  // missing open and low, no trade
        {333333, 333334, 333332, 333333, 499.0F, 49, 0, 0},
        {2, 2, 2, 2, 1000.0F, 100, 1, 1},  // close 0.02: the lowest kept
        {1, 1, 1, 1, 1000.0F, 100, 1, 1},  // close 0.01 is too low in either format
    };
    std::string cents;
    std::string own;
    int32_t date = 20010302;
    for (const Case& c : cases) {
        Put32(cents, static_cast<uint32_t>(date));
        for (const uint32_t p : {c.open, c.high, c.low, c.close}) Put32(cents, p);
        PutFloat(cents, c.amount);
        Put32(cents, c.volume);
        // The last four bytes of each 32-byte record are not read.
        Put32(cents, 0xDEADBEEF);
        for (const int64_t v :
             {int64_t{date}, int64_t{c.open} * 10, int64_t{c.high} * 10, int64_t{c.low} * 10,
              int64_t{c.close} * 10, int64_t{c.ownAmount}, int64_t{c.ownVolume}})
            Put32(own, static_cast<uint32_t>(v));
        // The own format's record is 40 bytes, with 12 trailing bytes after the seven fields.
        own.append(12, '\0');
        date = AddDays(date, 1);
    }
    dir.Write("data/sh/Sh600000.DAY", cents);
    dir.Write("data/sh/600000.day", own);
    std::string status;
    ws.view.dataFormat = 0;
    LoadBarSeries(ws, -1, 1, status, "600000");
    // The close of 0.01 in the last case is dropped, leaving six bars.
    ASSERT_EQ(ws.view.lastBar, 6);
    // The bars from the own file are kept as the reference before the same code is loaded from the
    // cent file.
    const BarSeries fromOwn = ws.bars;
    ws.bars = {};
    ws.view.dataFormat = 11;
    LoadBarSeries(ws, -1, 1, status, "600000");
    ASSERT_EQ(ws.view.lastBar, 6);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ws.bars.date[k], fromOwn.date[k]);
        EXPECT_EQ(ws.bars.open[k], fromOwn.open[k]);
        EXPECT_EQ(ws.bars.high[k], fromOwn.high[k]);
        EXPECT_EQ(ws.bars.low[k], fromOwn.low[k]);
        EXPECT_EQ(ws.bars.close[k], fromOwn.close[k]);
        EXPECT_EQ(ws.bars.amount[k], fromOwn.amount[k]);
        EXPECT_EQ(ws.bars.volume[k], fromOwn.volume[k]);
    }
}

TEST_F(ForeignReaderTest, CentDayFileWithAbsurdFieldsAndDatesOutOfOrder) {
    // Prices past the signed range, an amount that is not a number, dates in the order of the
    // file: the bars come as the records lie, absurd ones dropped or cleaned.
    std::vector<Row> rows = {Day(2), Day(0), Day(1), Day(3)};
    std::string contents;
    for (const Row& r : rows) contents += EncodeRecord(11, r);
    // Offsets inside a 32-byte record: open at 4, close at 16, amount at 20; FF FF FF 7F is the
    // float bit pattern 0x7FFFFFFF, a NaN.
    contents.replace(32 * 1 + 16, 4, "\xff\xff\xff\xff");  // close 42949672.95: dropped
    contents.replace(32 * 2 + 4, 4, "\xff\xff\xff\xff");   // open likewise: the close
    contents.replace(32 * 3 + 20, 4, "\xff\xff\xff\x7f");  // amount NaN: 1
    // 31 bytes are one short of a record and are ignored.
    contents.append(31, '\x01');
    const std::string path = dir.Write("x.day", contents);
    // The reader alone keeps the file order, and CleanBarSeries then drops or repairs the absurd
    // fields.
    ASSERT_TRUE(ReadCentDayFile(ws, path));
    CleanBarSeries(ws);
    ASSERT_EQ(ws.view.lastBar, 3);
    EXPECT_EQ(ws.bars.date[1], rows[0].date);
    EXPECT_EQ(ws.bars.date[2], rows[2].date);
    EXPECT_EQ(ws.bars.date[3], rows[3].date);
    EXPECT_EQ(ws.bars.open[2], static_cast<float>(rows[2].close));
    EXPECT_EQ(ws.bars.amount[3], 1.0F);
    EXPECT_EQ(ws.bars.volume[3], static_cast<float>(rows[3].volume));
}

// Format 3: the block list and the record count limit each other.
TEST_F(ForeignReaderTest, BlockFileFollowsTheBlockListAndTheCount) {
    // Block b holds closes of 10 + b, so each bar's close tells which block it came from.
    std::vector<std::vector<Row>> blocks(8);
    for (int b = 0; b < 8; ++b)
        for (int r = 0; r < 256; ++r) blocks[b].push_back(Day(b * 256 + r, 10.0 + b));
    struct Case {
        const char* name;
        int16_t count;
        std::vector<int16_t> list;
        std::vector<std::pair<int, int>> want;  // (block, records) read in turn
    };
    const std::vector<Case> cases = {
        {"list ends before a second block", 300, {7, -1, 2}, {{7, 256}}},
        {"count stops inside the block", 100, {7, -1}, {{7, 100}}},
        {"two blocks in list order", 300, {2, 0, -1}, {{2, 256}, {0, 44}}},
        {"a block past the end reads as zeros", 300, {99, 0, -1}, {{0, 44}}},
        {"a negative count reads nothing", -5, {1, -1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write(
            "block.dat",
            BlockFile({{"600001", 256, {1, -1}}, {"600000ABC", c.count, c.list}}, blocks));
        ASSERT_TRUE(ReadBlockFile(ws, path, "600000"));
        std::vector<Row> want;
        for (const auto& [block, records] : c.want)
            want.insert(want.end(), blocks[block].begin(), blocks[block].begin() + records);
        ASSERT_EQ(ws.view.lastBar, static_cast<int>(want.size()));
        for (int k = 1; k <= ws.view.lastBar; ++k) {
            ASSERT_EQ(ws.bars.date[k], want[k - 1].date) << k;
            ASSERT_EQ(ws.bars.close[k], static_cast<float>(want[k - 1].close)) << k;
        }
    }
}

TEST_F(ForeignReaderTest, BlockFileFindsTheLastIndexEntry) {
    // 4096 entries fill the index; only the last one has the code, and its count of 2 stops short
    // of the 3 records in block 1.
    std::vector<IndexEntry> entries(4096, IndexEntry{"000000", 1, {0, -1}});
    entries.back() = {"600000", 2, {1, -1}};
    const std::string path =
        dir.Write("block.dat", BlockFile(entries, {{Day(0)}, {Day(1), Day(2), Day(3)}}));
    ASSERT_TRUE(ReadBlockFile(ws, path, "600000"));
    ASSERT_EQ(ws.view.lastBar, 2);
    EXPECT_EQ(ws.bars.date[1], Day(1).date);
    EXPECT_EQ(ws.bars.date[2], Day(2).date);
}

TEST_F(ForeignReaderTest, BlockFileWithoutTheCodeGivesAnEmptySeries) {
    // "60000" is padded with a space, so it does not match "600000".
    const std::string path = dir.Write("block.dat", BlockFile({{"60000", 1, {0, -1}}}, {{Day(0)}}));
    // The stale lastBar of 9 must be reset to 0, with firstBar set to 1.
    ws.view.lastBar = 9;
    ASSERT_TRUE(ReadBlockFile(ws, path, "600000"));
    EXPECT_EQ(ws.view.firstBar, 1);
    EXPECT_EQ(ws.view.lastBar, 0);
    // A missing file makes the reader return false.
    EXPECT_FALSE(ReadBlockFile(ws, dir.path() + "none.dat", "600000"));
}

}  // namespace
}  // namespace wex
