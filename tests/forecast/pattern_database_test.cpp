#include "forecast/pattern_database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "core/file_util.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

PatternRecord Occurrence(float key, float path) {
    PatternRecord r;
    SetKeyFields("1234", r);
    r.Field(3) = key;
    for (int f = 11; f <= 90; ++f) r.Field(f) = path;
    r.Field(95) = 1.0F;
    return r;
}

TEST(PatternDatabaseTest, RecordCountRoundsHalfToEven) {
    struct Case {
        uint64_t length;
        int expected;
    };
    const Case cases[] = {{0, 0},   {279, 0}, {280, 0},  {281, 1},  {560, 1},
                          {839, 1}, {840, 2}, {1400, 2}, {1960, 4}, {560 * 1024, 1024}};
    for (const Case& c : cases) EXPECT_EQ(RecordCount(c.length), c.expected) << c.length;
}

TEST(PatternDatabaseTest, ShortRecordsReadAsZerosPastTheEnd) {
    std::string bytes;
    PutRecord(bytes, 1, Occurrence(12.0F, 0.5F));
    bytes.resize(560 + 300, '\x01');  // a second record cut short: counted (1.54 -> 2)
    const auto records = DecodeDatabaseFile(bytes);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0], Occurrence(12.0F, 0.5F));
    EXPECT_NE(records[1].Field(75), 0.0F);
    EXPECT_EQ(records[1].Field(76), 0.0F);  // byte 300 on
    EXPECT_EQ(records[1].Field(140), 0.0F);
    EXPECT_TRUE(DecodeDatabaseFile("").empty());
    EXPECT_EQ(DecodeDatabaseFile(std::string(279, 'x')).size(), 0U);
}

TEST(PatternDatabaseTest, MergeAveragesPathsAndAddsCounts) {
    std::string file;
    MergeCounters counters;
    PatternRecord first = Occurrence(12.0F, 0.25F);
    ASSERT_EQ(MergeRecord(file, first, counters), 1);
    EXPECT_EQ(first.Field(1), 1.0F);
    PutRecord(file, 1, first);
    PatternRecord other = Occurrence(13.0F, 0.0F);
    ASSERT_EQ(MergeRecord(file, other, counters), 2);
    PutRecord(file, 2, other);
    PatternRecord second = Occurrence(12.0F, 1.0F);
    second.Field(95) = 0.0F;
    second.Field(96) = 1.0F;
    ASSERT_EQ(MergeRecord(file, second, counters), 1);
    EXPECT_EQ(second.Field(1), 2.0F);
    EXPECT_EQ(second.Field(11), 0.625F);  // (0.25 x 1 + 1) / 2
    EXPECT_EQ(second.Field(95), 1.0F);
    EXPECT_EQ(second.Field(96), 1.0F);
    EXPECT_EQ(counters.created, 2);
    EXPECT_EQ(counters.merged, 1);
}

TEST(PatternDatabaseTest, The65thOccurrenceAndThe1025thRecordAreNotCounted) {
    DatabaseFileImage image;
    MergeCounters counters;
    for (int k = 0; k < 70; ++k) image.Merge(Occurrence(12.0F, 0.5F), counters);
    EXPECT_EQ(RecordAt(image.bytes(), 1).Field(1), 64.0F);
    EXPECT_EQ(RecordAt(image.bytes(), 1).Field(95), 64.0F);
    EXPECT_EQ(counters.created, 1);
    EXPECT_EQ(counters.merged, 63);

    DatabaseFileImage full;
    MergeCounters fullCounters;
    for (int k = 0; k < 1025; ++k)
        full.Merge(Occurrence(static_cast<float>(k), 0.5F), fullCounters);
    EXPECT_EQ(full.records(), 1024);
    EXPECT_EQ(fullCounters.created, 1024);
    PatternRecord late = Occurrence(5000.0F, 0.5F);
    EXPECT_FALSE(MergeRecord(full.bytes(), late, fullCounters).has_value());
    // An existing key of a full file still takes occurrences.
    PatternRecord known = Occurrence(7.0F, 0.5F);
    EXPECT_EQ(MergeRecord(full.bytes(), known, fullCounters), 8);
}

// The in-memory file ends with exactly the bytes of the record-by-record merge, also from files
// that hold damage: a cut-off record, NaN and -0 in key fields, a record of 0 occurrences, a key
// held twice, a saturated record, trailing bytes not counted.
TEST(PatternDatabaseTest, ImageEqualsRecordByRecordMergeOnDamagedFiles) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> keyOf(0, 6);
    std::uniform_real_distribution<float> path(-0.2F, 0.2F);
    for (int trial = 0; trial < 40; ++trial) {
        std::string start;
        const int stored = trial % 9;
        for (int r = 1; r <= stored; ++r) {
            PatternRecord s = Occurrence(static_cast<float>(keyOf(rng)), path(rng));
            s.Field(1) = static_cast<float>((r * 29 + trial) % 70);  // 0..69: new, partly full
            if (r == 2 && trial % 3 == 0) s.Field(4) = std::numeric_limits<float>::quiet_NaN();
            if (r == 3 && trial % 4 == 0) s.Field(2) = -0.0F;
            PutRecord(start, r, s);
        }
        if (trial % 5 == 1) start.resize(start.size() + 200, '\x7f');            // not counted
        if (trial % 5 == 2 && !start.empty()) start.resize(start.size() - 200);  // cut off
        if (trial % 5 == 3) start.resize(start.size() + 300, '\x3f');  // counted, half there

        std::string reference = start;
        DatabaseFileImage image(start);
        MergeCounters a;
        MergeCounters b;
        for (int k = 0; k < 300; ++k) {
            const PatternRecord occurrence = Occurrence(static_cast<float>(keyOf(rng)), path(rng));
            PatternRecord r = occurrence;
            if (const auto at = MergeRecord(reference, r, a)) PutRecord(reference, *at, r);
            image.Merge(occurrence, b);
        }
        ASSERT_EQ(image.bytes(), reference) << "trial " << trial;
        EXPECT_EQ(a.created, b.created);
        EXPECT_EQ(a.merged, b.merged);
    }
}

TEST(PatternDatabaseTest, BuildMarkerLayoutAndTolerantReading) {
    // Print zones of 14 characters; a blank before a non-negative number and after each.
    EXPECT_EQ(EncodeBuildMarker({5, 12, 3}), " 5             12            3 \r\n");
    EXPECT_EQ(EncodeBuildMarker({0, -1, 1234567}), " 0            -1             1234567 \r\n");
    struct Case {
        const char* text;
        BuildMarker expected;
    };
    const Case cases[] = {
        {" 5             12            3 \r\n", {5, 12, 3}},
        {"7,8,9", {7, 8, 9}},
        {"42", {42, 0, 0}},
        {"", {0, 0, 0}},
        {"abc 3 4", {0, 3, 4}},
        {"\r\n9 9 9", {0, 0, 0}},  // only the first line counts
    };
    for (const Case& c : cases) {
        const BuildMarker m = DecodeBuildMarker(c.text);
        EXPECT_EQ(m.next, c.expected.next) << c.text;
        EXPECT_EQ(m.created, c.expected.created) << c.text;
        EXPECT_EQ(m.merged, c.expected.merged) << c.text;
    }
    test::TempDir dir;
    EXPECT_EQ(ReadBuildMarker(dir.path()).next, 0);
    ASSERT_TRUE(WriteBuildMarker(dir.path(), {3, 4, 5}));
    EXPECT_EQ(ReadBuildMarker(dir.path()).merged, 5);
}

// A record whose close path rises by 1 % a bar (open 0.5 % under, high 2 % over, low 1 % under).
PatternRecord RisingPath() {
    PatternRecord r;
    r.Field(1) = 3.0F;
    for (int i = 1; i <= 20; ++i) {
        const float c = 0.01F * static_cast<float>(i);
        r.Field(10 + i) = c - 0.005F;
        r.Field(30 + i) = c;
        r.Field(50 + i) = c + 0.02F;
        r.Field(70 + i) = c - 0.01F;
    }
    return r;
}

TEST(PatternDatabaseTest, ProjectedBarsStartFromTheLastClose) {
    auto bars = std::make_unique<BarSeries>();
    for (int i = 1; i <= 100; ++i) bars->close[i] = 20.0F + static_cast<float>(i % 5);
    const float* close = bars->close.Bar0();
    const PatternRecord r = RisingPath();

    // The match ends at the last bar: 20 bars on its close.
    ProjectedBars p = BuildProjectedBars(close, 100, 0, r);
    ASSERT_EQ(p.count, 20);
    EXPECT_EQ(p.close[1], (1.0F + r.Field(31)) * close[100]);
    EXPECT_EQ(p.high[20], (1.0F + r.Field(70)) * close[100]);

    // One bar before: 19 bars from the record's second step, shifted through the real last close.
    for (const int o : {1, 4}) {
        p = BuildProjectedBars(close, 100, o, r);
        ASSERT_EQ(p.count, 20 - o) << o;
        const float base = close[100 - o];
        const float shift = close[100] - (1.0F + r.Field(30 + o)) * base;
        EXPECT_EQ(p.close[1], shift + (1.0F + r.Field(31 + o)) * base) << o;
        EXPECT_EQ(p.low[static_cast<size_t>(p.count)], shift + (1.0F + r.Field(90)) * base) << o;
        // The step from the last close to the first projected close is the record's.
        EXPECT_NEAR(p.close[1] - close[100], (r.Field(31 + o) - r.Field(30 + o)) * base, 1e-4);
    }
    PutProjectedBars(p, 100, *bars);
    EXPECT_EQ(bars->open[101], p.open[1]);
    EXPECT_EQ(bars->close[116], p.close[16]);
    EXPECT_EQ(bars->close[117], 0.0F);
}

// A security of 200 bars whose averages give codes for the last bars, and a database holding
// the exact key of one of those bars.
class FindRecordTest : public ::testing::Test {
  protected:
    FindRecordTest() {
        params.longWindow = 30;
        params.shortWindow = 8;
        params.priceAverage = params.volumeAverage = params.longerAverage = 4;
        for (int i = 1; i <= 200; ++i) {
            const float x = static_cast<float>(i);
            bars->close[i] = 20.0F + 3.0F * std::sin(x / 7.0F) + std::sin(x / 2.0F);
            bars->volume[i] = 1000.0F + 400.0F * std::cos(x / 5.0F);
        }
        ComputePatternAverages(*bars, 1, 200, params, averages);
        dat0 = dir.path() + "dat0/";
    }

    void Store(int b, float change, int count) {
        const std::string name = PatternFileName(averages, b, params);
        ASSERT_FALSE(name.empty());
        PatternRecord r = RisingPath();
        ASSERT_TRUE(PatternKey(averages, b, params, r));
        r.Field(9) += change;
        std::string bytes = ReadWholeFile(dat0 + name).value_or(std::string());
        PutRecord(bytes, RecordCount(bytes.size()) + 1, r);
        for (int k = 1; k < count; ++k) PutRecord(bytes, RecordCount(bytes.size()) + 1, r);
        dir.Write("dat0/" + name, bytes);
    }

    test::TempDir dir;
    std::string dat0;
    PatternParams params;
    std::unique_ptr<BarSeries> bars = std::make_unique<BarSeries>();
    PatternAverages averages;
};

TEST_F(FindRecordTest, NothingWithoutFiles) {
    EXPECT_FALSE(FindForecastRecord(averages, 200, params, dat0).found);
    dir.Write("dat0/" + PatternFileName(averages, 200, params), std::string(100, '\0'));
    EXPECT_FALSE(FindForecastRecord(averages, 200, params, dat0).found);  // no whole record
}

TEST_F(FindRecordTest, ExactKeyOfAnEarlierBarBeatsACloseOne) {
    // Four bars hidden: the last bar's file holds a near key, bar 196's its exact key.
    Store(200, 1.0F, 1);
    Store(196, 0.0F, 1);
    const ForecastMatch m = FindForecastRecord(averages, 200, params, dat0);
    ASSERT_TRUE(m.found);
    PatternRecord key;
    ASSERT_TRUE(PatternKey(averages, 196, params, key));
    const bool lastIsExact =
        PatternFileName(averages, 200, params) == PatternFileName(averages, 196, params) && [&] {
            PatternRecord k200;
            PatternKey(averages, 200, params, k200);
            return k200 == key;
        }();
    ASSERT_FALSE(lastIsExact) << "the fixture needs bar 196 to differ from bar 200";
    EXPECT_EQ(m.offset, 4);
    for (int f = 3; f <= 10; ++f) EXPECT_EQ(m.record.Field(f), key.Field(f)) << f;
    EXPECT_EQ(m.record.Field(1), 3.0F);
}

TEST_F(FindRecordTest, TiesKeepTheLaterBarAndTheFirstRecord) {
    // Two records at the same distance in the last bar's file: the first is taken.
    Store(200, 2.0F, 1);
    Store(200, -2.0F, 1);
    ForecastMatch m = FindForecastRecord(averages, 200, params, dat0);
    ASSERT_TRUE(m.found);
    PatternRecord key;
    ASSERT_TRUE(PatternKey(averages, 200, params, key));
    EXPECT_EQ(m.offset, 0);
    EXPECT_EQ(m.record.Field(9), key.Field(9) + 2.0F);
}

}  // namespace
}  // namespace wex
