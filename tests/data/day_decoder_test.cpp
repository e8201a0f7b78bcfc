#include "data/day_decoder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/bar_series.h"
#include "data/date_text.h"
#include "data/day_file.h"

namespace wex {
namespace {

// Record i: day i from 1 January 2000, prices around 10.000, nothing to clean.
DayRecord Plain(int i) {
    DayRecord r;
    r.date = AddDays(20000101, i);
    r.close = 10000 + 7 * i;
    r.open = r.close - 20;
    r.high = r.close + 35;
    r.low = r.close - 41;
    r.amount = 123457 + i;  // above 2^24 some amounts round: not here, see the random file
    r.volume = 900 + i;
    return r;
}

std::string Encode(const std::vector<DayRecord>& records) {
    std::string out;
    for (const DayRecord& r : records) EncodeDayRecord(r, out);
    return out;
}

struct Kept {
    std::unique_ptr<BarSeries> bars = std::make_unique<BarSeries>();
    KeptBars out;
    Kept() {
        BarSeries& b = *bars;
        out = {b.date.Bar0(),  b.open.Bar0(),   b.high.Bar0(),  b.low.Bar0(),
               b.close.Bar0(), b.amount.Bar0(), b.volume.Bar0()};
    }
};

Kept Keep(const std::string& bytes, const KeepRule& rule, bool vector) {
    Kept k;
    KeepDayRecords(bytes.data(), bytes.size() / kDayRecordSize, rule, k.out, vector);
    return k;
}

float Price(int32_t stored) {
    return static_cast<float>(stored / 1000.0);
}

// 35 records (not a whole number of groups) in which some groups of eight and of four are
// plain and others hold something the group paths must leave to the one-record path.
std::vector<DayRecord> MixedFile() {
    std::vector<DayRecord> records;
    for (int i = 0; i < 35; ++i) records.push_back(Plain(i));
    records[17].volume = 0;     // kept; cleaned to 1
    records[22].close = 0;      // dropped: record 23 takes its place
    records[24].open = 5;       // 0.005 is too low: cleaned to the close
    records[25].amount = -300;  // cleaned to 1
    return records;
}

TEST(DayDecoderTest, MixedGroupsKeepTheRecordsAndValuesOfTheRules) {
    const std::vector<DayRecord> records = MixedFile();
    const std::string bytes = Encode(records);
    // Records 0 and 1 lie before the window and 34 after it; 22 is dropped.
    std::vector<int> inWindow;
    for (int i = 2; i <= 33; ++i)
        if (i != 22) inWindow.push_back(i);
    const struct {
        int limit;
        size_t bars;  // the first `bars` of inWindow are kept
        bool capped;
    } cases[] = {
        {2288, inWindow.size(), false},  // no limit reached
        {31, inWindow.size(), false},    // exactly the records of the window
        {10, 10, true},                  // reached at the end of the group of four records 8..11
        {12, 12, true},                  // reached inside the group of four records 12..15
        {30, 30, true},                  // reached with one record left, which is a bar
        {0, 0, true},
    };
    for (const auto& c : cases) {
        for (const bool clean : {false, true}) {
            for (const bool vector : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "limit " << c.limit << " clean " << clean << " vector " << vector);
                const KeepRule rule{records[2].date, records[33].date, c.limit, clean};
                const Kept k = Keep(bytes, rule, vector);
                ASSERT_EQ(k.out.count, static_cast<int>(c.bars));
                EXPECT_EQ(k.out.capped, c.capped);
                const BarSeries& b = *k.bars;
                for (size_t n = 0; n < c.bars; ++n) {
                    const int bar = static_cast<int>(n) + 1;
                    const DayRecord& r = records[static_cast<size_t>(inWindow[n])];
                    SCOPED_TRACE(testing::Message() << "record " << inWindow[n]);
                    // What cleaning replaces: an open below 0.01 by the close, a quantity
                    // below 1 by 1.
                    const bool lowOpen = clean && r.open < 10;
                    EXPECT_EQ(b.date[bar], r.date);
                    EXPECT_EQ(b.open[bar], lowOpen ? Price(r.close) : Price(r.open));
                    EXPECT_EQ(b.high[bar], Price(r.high));
                    EXPECT_EQ(b.low[bar], Price(r.low));
                    EXPECT_EQ(b.close[bar], Price(r.close));
                    EXPECT_EQ(b.amount[bar],
                              clean && r.amount < 1 ? 1.0F : static_cast<float>(r.amount));
                    EXPECT_EQ(b.volume[bar],
                              clean && r.volume < 1 ? 1.0F : static_cast<float>(r.volume));
                }
            }
        }
    }
}

TEST(DayDecoderTest, AnInvertedWindowOrACappedRunKeepsNothingMore) {
    const std::string bytes = Encode(MixedFile());
    EXPECT_EQ(Keep(bytes, {20000110, 20000109, 2288, true}, true).out.count, 0);
    Kept k;
    k.out.capped = true;
    KeepDayRecords(bytes.data(), 35, {19000101, 20991231, 2288, true}, k.out);
    EXPECT_EQ(k.out.count, 0);
}

// Mostly ordinary records, so that most groups of four take the group path, with every kind of
// value sprinkled in: prices and quantities anywhere in the 32-bit range and at the edges of
// the usable interval (0.011 and 1000000.031), zero and negative quantities, absurd closes,
// amounts too large for a float's 24 bits. Made from a fixed seed.
std::vector<DayRecord> RandomFile(int n) {
    std::mt19937 rng(20261216);
    std::uniform_int_distribution<int32_t> any(std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max());
    std::uniform_int_distribution<int32_t> price(11, 1000000031);
    std::uniform_int_distribution<int> pick(0, 199);
    const int32_t edges[] = {10, 11, 12, 1000000030, 1000000031, 1000000032, 0, -1, 1};
    std::vector<DayRecord> records;
    for (int i = 0; i < n; ++i) {
        DayRecord r = Plain(i);
        for (int32_t* field : {&r.open, &r.high, &r.low, &r.close, &r.amount, &r.volume}) {
            const int p = pick(rng);
            if (p < 40)
                *field = price(rng);
            else if (p < 42)
                *field = any(rng);
            else if (p < 43)
                *field = edges[static_cast<size_t>(pick(rng)) % std::size(edges)];
        }
        records.push_back(r);
    }
    return records;
}

TEST(DayDecoderTest, GroupPathMatchesTheOneRecordPathBitForBit) {
    const std::string bytes = Encode(RandomFile(3001));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> day(0, 3000);
    std::uniform_int_distribution<int> limit(0, BarSeries::kLastSlot);
    for (int round = 0; round < 40; ++round) {
        const int from = round == 0 ? 0 : day(rng) / 4;
        const int to = round == 0 ? 3000 : from + day(rng);
        const KeepRule rule{AddDays(20000101, from), AddDays(20000101, to),
                            round % 3 == 0 ? BarSeries::kLastSlot : limit(rng), round % 2 == 0};
        SCOPED_TRACE(testing::Message() << "round " << round << " limit " << rule.limit);
        const Kept one = Keep(bytes, rule, false);
        const Kept group = Keep(bytes, rule, true);
        ASSERT_EQ(group.out.count, one.out.count);
        EXPECT_EQ(group.out.capped, one.out.capped);
        const auto bits = [](const BarSeries::Array<float>& a, int k) {
            return std::bit_cast<uint32_t>(a[k]);
        };
        for (int k = 1; k <= one.out.count; ++k) {
            ASSERT_EQ(group.bars->date[k], one.bars->date[k]) << k;
            ASSERT_EQ(bits(group.bars->open, k), bits(one.bars->open, k)) << k;
            ASSERT_EQ(bits(group.bars->high, k), bits(one.bars->high, k)) << k;
            ASSERT_EQ(bits(group.bars->low, k), bits(one.bars->low, k)) << k;
            ASSERT_EQ(bits(group.bars->close, k), bits(one.bars->close, k)) << k;
            ASSERT_EQ(bits(group.bars->amount, k), bits(one.bars->amount, k)) << k;
            ASSERT_EQ(bits(group.bars->volume, k), bits(one.bars->volume, k)) << k;
        }
    }
}

}  // namespace
}  // namespace wex
