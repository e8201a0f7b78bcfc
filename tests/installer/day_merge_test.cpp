/*
 * Tests DayMergeBuffer, which holds a day file's 40-byte records and merges one record at a time
 * by date: a later date is appended, an equal date replaced, an earlier one inserted at its place.
 * A scan position carries over between merges, and RestartScan resets it. ReferenceMerge restates
 * that merge on a flat string, and a seeded random test requires both to give identical bytes.
 * changed() must be set whenever the bytes differ from what Assign was given.
 */
#include "installer/day_merge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "installer/stk_builder.h"

namespace wex::installer {
namespace {

// Encodes the test record for the date and copies the first DayBytes-size bytes into the fixed
// array that Merge takes.
DayBytes Record(int32_t date, int32_t variant = 0) {
    std::string bytes;
    EncodeDayRecord(test::DayOf(date, variant), bytes);
    DayBytes r{};
    std::memcpy(r.data(), bytes.data(), r.size());
    return r;
}

// The index counts 40-byte records, not bytes.
int32_t DateAt(const std::string& contents, size_t i) {
    return DecodeDayRecord(contents.data() + i * 40).date;
}

std::vector<int32_t> Dates(const std::string& contents) {
    std::vector<int32_t> dates;
    for (size_t i = 0; i < contents.size() / 40; ++i) dates.push_back(DateAt(contents, i));
    return dates;
}

std::string FileOf(const std::vector<int32_t>& dates) {
    std::string out;
    for (const int32_t d : dates) EncodeDayRecord(test::DayOf(d), out);
    return out;
}

// The merge as the installer has always done it, on one flat buffer with a scan position.
struct ReferenceMerge {
    std::string buffer;
    size_t scan = 0;  // byte offset of the scan start

    // An empty buffer takes the record, and a date after the last record's is appended. Otherwise
    // the search starts at scan, or at 0 when the record just before scan has the same or a later
    // date. The first equal date is replaced, or the record goes in before the first later one.
    // scan stays at that place, so an ascending run of earlier days is placed without rescanning
    // from the start.
    void Merge(const DayBytes& r) {
        const std::string_view rec(r.data(), r.size());
        const int32_t date = DecodeDayRecord(r.data()).date;
        if (buffer.empty()) {
            buffer = rec;
            scan = 0;
            return;
        }
        if (DateAt(buffer, buffer.size() / 40 - 1) < date) {
            buffer += rec;
            scan = buffer.size() - 40;
            return;
        }
        // Example: merging 6 into 1,5,9 gives 1,5,6,9 with scan at byte 80; merging 3 then finds 5
        // before scan, 5 >= 3, so scan returns to 0 and 3 goes between 1 and 5.
        if (scan >= 40 && DateAt(buffer, scan / 40 - 1) >= date) scan = 0;
        for (size_t at = scan; at < buffer.size(); at += 40) {
            const int32_t d = DateAt(buffer, at / 40);
            if (d == date) {
                buffer.replace(at, 40, rec);
                scan = at;
                return;
            }
            if (d > date) {
                buffer.insert(at, rec);
                scan = at;
                return;
            }
        }
        FAIL() << "no place for " << date;
    }
};

TEST(DayMergeBufferTest, MergesByDate) {
    struct Case {
        const char* name;
        std::vector<int32_t> file;
        std::vector<int32_t> merged;  // dates merged in turn
        std::vector<int32_t> want;
    };
    const std::vector<Case> cases = {
        {"newer days are appended", {1, 2, 3}, {4, 6}, {1, 2, 3, 4, 6}},
        {"an older day goes in at its place", {1, 3, 5}, {4}, {1, 3, 4, 5}},
        {"ascending older days go in one after another",
         {1, 4, 8},
         {2, 3, 6, 9},
         {1, 2, 3, 4, 6, 8, 9}},
        {"an empty file takes the first record", {}, {7, 5, 9}, {5, 7, 9}},
        // A day earlier than the last merged one still goes in at its place, never twice.
        {"a descending older day goes in at its place", {1, 5, 9}, {6, 3}, {1, 3, 5, 6, 9}},
        {"a day present before the scan start is replaced", {1, 5, 9}, {6, 5}, {1, 5, 6, 9}},
        {"descending days into a new file", {}, {9, 7, 8, 2}, {2, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DayMergeBuffer buffer;
        buffer.Assign(FileOf(c.file));
        for (const int32_t d : c.merged) buffer.Merge(Record(d));
        EXPECT_EQ(Dates(buffer.Contents()), c.want);
        // Every case merges at least one record that alters the bytes, so changed() must hold.
        EXPECT_TRUE(buffer.changed());
    }
}

TEST(DayMergeBufferTest, ReplacesTheRecordOfTheSameDateAndNoticesNoChange) {
    DayMergeBuffer buffer;
    buffer.Assign(FileOf({1, 2, 3}));
    // Identical bytes over an equal date are a replacement that alters nothing, so changed() stays
    // false.
    buffer.Merge(Record(2));  // the same bytes
    buffer.Merge(Record(3));
    EXPECT_FALSE(buffer.changed());
    EXPECT_EQ(buffer.Contents(), FileOf({1, 2, 3}));

    // Variant 7 of day 2 replaces the second record; its close is 10500 plus the variant.
    buffer.RestartScan();
    buffer.Merge(Record(2, 7));
    EXPECT_TRUE(buffer.changed());
    const std::string contents = buffer.Contents();
    ASSERT_EQ(contents.size(), 120U);
    EXPECT_EQ(DecodeDayRecord(contents.data() + 40).close, 10507);
}

TEST(DayMergeBufferTest, RestartedScanFindsEarlierDays) {
    DayMergeBuffer buffer;
    buffer.Assign(FileOf({1, 5, 9}));
    buffer.Merge(Record(6));
    buffer.RestartScan();  // the file was written and read again
    buffer.Merge(Record(3));
    EXPECT_EQ(Dates(buffer.Contents()), (std::vector<int32_t>{1, 3, 5, 6, 9}));
}

TEST(DayMergeBufferTest, DropsAShortTail) {
    DayMergeBuffer buffer;
    // Four extra bytes are not a whole record, so Assign drops them and counts that as a change; a
    // 5-byte text leaves no record, and the next merge starts a new file.
    buffer.Assign(FileOf({1, 2}) + "tail");
    EXPECT_TRUE(buffer.changed());
    EXPECT_EQ(buffer.Contents(), FileOf({1, 2}));
    buffer.Assign("short");
    EXPECT_EQ(buffer.size(), 0U);
    buffer.Merge(Record(4));
    EXPECT_EQ(Dates(buffer.Contents()), std::vector<int32_t>{4});
}

// Random files (sorted or not) and random merges with restarts: the buffer must match the
// flat reference byte for byte.
TEST(DayMergeBufferTest, MatchesTheFlatMergeOnRandomInput) {
    // The fixed seed keeps failures reproducible. Every third round builds an unsorted file that
    // may repeat dates, the others ascending dates 1 to 3 apart; merged dates 0 to 31 with variant
    // 0 or 1 give appends, inserts and replacements.
    std::mt19937 rng(20240517);
    for (int round = 0; round < 400; ++round) {
        const bool sortedFile = round % 3 != 0;
        const int fileSize = static_cast<int>(rng() % 12);
        std::vector<int32_t> file;
        int32_t date = 0;
        for (int i = 0; i < fileSize; ++i) {
            date = sortedFile ? date + 1 + static_cast<int32_t>(rng() % 3)
                              : static_cast<int32_t>(rng() % 30);
            file.push_back(date);
        }
        DayMergeBuffer buffer;
        ReferenceMerge reference;
        buffer.Assign(FileOf(file));
        reference.buffer = FileOf(file);
        const int merges = 1 + static_cast<int>(rng() % 15);
        for (int m = 0; m < merges; ++m) {
            // A restart is mirrored by zeroing the reference's scan, only once the reference holds
            // records.
            if (m > 0 && rng() % 4 == 0 && !reference.buffer.empty()) {
                buffer.RestartScan();
                reference.scan = 0;
            }
            const DayBytes r =
                Record(static_cast<int32_t>(rng() % 32), static_cast<int32_t>(rng() % 2));
            buffer.Merge(r);
            reference.Merge(r);
            ASSERT_EQ(buffer.Contents(), reference.buffer) << "round " << round << " merge " << m;
        }
        // Unchanged means the same bytes (a record replaced and put back may still count as a
        // change).
        EXPECT_TRUE(buffer.changed() || buffer.Contents() == FileOf(file)) << round;
    }
}

}  // namespace
}  // namespace wex::installer
