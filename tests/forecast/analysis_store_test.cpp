/*
 * Tests the analysis store. It covers the binary encoding of one analysis record, the index of 99
 * ranks that ages analyses, and saving, listing and reading in a temporary directory. Record
 * builds a fixed record that differs only by title, so saves can be told apart in listings. The
 * store tests cover the point where the 99 slots wrap around, a row whose file has gone, and
 * rebuilding a damaged index from the files that remain.
 */
#include "forecast/analysis_store.h"

#include <gtest/gtest.h>

#include <string>

#include "core/binary_record.h"
#include "core/file_util.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// Two check boxes, two markets and two lines are included so the round trip covers every field.
AnalysisRecord Record(const std::string& title) {
    AnalysisRecord r;
    r.title = title;
    r.captions = {"600000浦发银行", "无法与大盘走势比较。", "找到:12", "上涨", "目标\r上方"};
    r.checks = {0, 1};
    r.markets[0] = 1;
    r.markets[1] = 3;
    r.lines = {"600000浦发银行..20200301", "000001平安银行..20200415"};
    return r;
}

TEST(AnalysisFile, RoundTripAndWhatADecoderRefuses) {
    const AnalysisRecord r = Record("600000浦发银行..12-01-2000");
    const std::string bytes = EncodeAnalysis(r);
    EXPECT_EQ(DecodeAnalysis(bytes), r);
    // Texts count characters: the title's four Chinese characters take two bytes each.
    EXPECT_EQ(ReadLe32(bytes.data()), 6 + 4 + 12);
    // An older, longer record behind it is not read.
    EXPECT_EQ(DecodeAnalysis(bytes + "left over from an older record"), r);
    // Cuts at 0, 3, 30 and one byte short of the end all have to be refused rather than read
    // partly.
    for (const size_t cut : {size_t{0}, size_t{3}, size_t{30}, bytes.size() - 1})
        EXPECT_FALSE(DecodeAnalysis(bytes.substr(0, cut)).has_value()) << cut;
    // A line count the rest could not hold.
    AnalysisRecord empty;
    std::string huge = EncodeAnalysis(empty);
    // The last four bytes of an empty record's encoding are replaced by a count far larger than
    // the bytes that follow.
    huge.resize(huge.size() - 4);
    AppendLe32(huge, 0x7FFFFFFF);
    EXPECT_FALSE(DecodeAnalysis(huge).has_value());
}

TEST(AnalysisRanks, NinetyNineDistinctRanksOrDamaged) {
    // Slot i holds the age of analysis i: 0 for a free slot, 1 for the newest, with every rank in
    // use between 1 and 99 and distinct.
    AnalysisRanks ranks{};
    ranks[0] = 2;
    ranks[1] = 1;
    EXPECT_EQ(DecodeRanks(EncodeRanks(ranks)), ranks);
    // Dropping the first four bytes leaves 98 slots, so each rank takes four bytes.
    EXPECT_FALSE(DecodeRanks(EncodeRanks(ranks).substr(4)).has_value());  // 98 slots
    AnalysisRanks twice = ranks;
    twice[5] = 2;
    EXPECT_FALSE(DecodeRanks(EncodeRanks(twice)).has_value());
    AnalysisRanks high = ranks;
    high[7] = 100;
    EXPECT_FALSE(DecodeRanks(EncodeRanks(high)).has_value());
    AnalysisRanks negative = ranks;
    negative[7] = -1;
    EXPECT_FALSE(DecodeRanks(EncodeRanks(negative)).has_value());
}

TEST(AnalysisRanks, SavingAgesEveryAnalysisAndNoneBeyondTheOldest) {
    const struct {
        const char* what;
        std::vector<std::pair<int, int32_t>> before;  // slot, rank
        int slot;
        std::vector<std::pair<int, int32_t>> after;
    } cases[] = {
        {"empty", {}, 1, {{1, 1}}},
        {"filled in order", {{1, 2}, {2, 1}}, 3, {{1, 3}, {2, 2}, {3, 1}}},
        // Ranks with a gap (written by hand) close up: 99 is the second oldest, not the 100th.
        {"gap", {{1, 99}, {3, 1}}, 2, {{1, 3}, {2, 1}, {3, 2}}},
    };
    for (const auto& c : cases) {
        AnalysisRanks ranks{};
        for (const auto& [slot, rank] : c.before) ranks[static_cast<size_t>(slot - 1)] = rank;
        // The returned slot is 1-based and gets rank 1. Every other used slot moves back one
        // place, and ranks are numbered densely again. For the gap case, slot 2 is free, old rank
        // 1 becomes 2 and the old 99 becomes 3.
        EXPECT_EQ(TakeAnalysisSlot(ranks), c.slot) << c.what;
        AnalysisRanks expected{};
        for (const auto& [slot, rank] : c.after) expected[static_cast<size_t>(slot - 1)] = rank;
        EXPECT_EQ(ranks, expected) << c.what;
    }
}

TEST(AnalysisStore, TheHundredthReplacesTheOldestAndTheListStaysNewestFirst) {
    test::TempDir dir;
    StoreFile state = StoreFile::Ok;
    EXPECT_TRUE(ListAnalyses(dir.path(), &state).empty());
    EXPECT_EQ(state, StoreFile::Missing);
    // Created with 99 empty slots.
    EXPECT_EQ(ReadWholeFile(AnalysisIndexPath(dir.path())), EncodeRanks(AnalysisRanks{}));
    for (int i = 1; i <= 99; ++i)
        ASSERT_EQ(SaveAnalysis(dir.path(), Record("A" + std::to_string(i))), i);
    // Once all 99 slots are full, the save takes the slot ranked 99. After saves 1 to 99 in order,
    // that is slot 1.
    EXPECT_EQ(SaveAnalysis(dir.path(), Record("A100")), 1) << "slot 1 held the oldest";
    EXPECT_EQ(SaveAnalysis(dir.path(), Record("A101")), 2);
    const std::vector<AnalysisRow> rows = ListAnalyses(dir.path(), &state);
    EXPECT_EQ(state, StoreFile::Ok);
    ASSERT_EQ(rows.size(), 99U);
    // Each row reads the title followed by "..File:Ana<slot>.dat", in newest-first order.
    EXPECT_EQ(rows[0].text, "A101..File:Ana2.dat");
    EXPECT_EQ(rows[1].text, "A100..File:Ana1.dat");
    EXPECT_EQ(rows[2].text, "A99..File:Ana99.dat");
    // A1 and A2 were overwritten, so the oldest row left is A3.
    EXPECT_EQ(rows[98].text, "A3..File:Ana3.dat");
    EXPECT_EQ(ReadAnalysis(dir.path(), rows[1].slot, &state), Record("A100"));
    // A row whose file is gone drops out of the list; reading it says so.
    ASSERT_EQ(std::remove(AnalysisPath(dir.path(), 99).c_str()), 0);
    EXPECT_EQ(ListAnalyses(dir.path()).size(), 98U);
    EXPECT_FALSE(ReadAnalysis(dir.path(), 99, &state).has_value());
    EXPECT_EQ(state, StoreFile::Missing);
}

TEST(AnalysisStore, ADamagedIndexIsRebuiltFromTheFilesAndADamagedFileSaysSo) {
    test::TempDir dir;
    ASSERT_EQ(SaveAnalysis(dir.path(), Record("old")), 1);
    ASSERT_EQ(SaveAnalysis(dir.path(), Record("new")), 2);
    // A short index is reported as Damaged. It is rebuilt from the two analysis files and written
    // back in full.
    dir.Write("Ana.dat", "short");
    StoreFile state = StoreFile::Ok;
    const std::vector<AnalysisRow> rows = ListAnalyses(dir.path(), &state);
    EXPECT_EQ(state, StoreFile::Damaged);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(DecodeRanks(*ReadWholeFile(AnalysisIndexPath(dir.path()))).has_value(), true)
        << "written back whole";
    // The next save takes a free slot and keeps both.
    EXPECT_EQ(SaveAnalysis(dir.path(), Record("third"), &state), 3);
    EXPECT_EQ(state, StoreFile::Ok);
    EXPECT_EQ(ListAnalyses(dir.path()).front().text, "third..File:Ana3.dat");
    EXPECT_EQ(ListAnalyses(dir.path()).size(), 3U);

    // A record cut to its first 40 bytes is reported as Damaged, not Missing.
    dir.Write("Ana3.dat", EncodeAnalysis(Record("third")).substr(0, 40));
    EXPECT_FALSE(ReadAnalysis(dir.path(), 3, &state).has_value());
    EXPECT_EQ(state, StoreFile::Damaged);
}

}  // namespace
}  // namespace wex
