/*
 * Tests Rsetup, which reads a ".STK" file of 48-byte records after a 48-byte header and merges
 * each record into the day file of its code under the Shanghai or Shenzhen day directory. It also
 * tests InstallDayRecords, and mmmdata, which makes or finds that directory tree. The fixture
 * builds the tree under a temporary home, writes ".STK" files with StkFileOf and reads day files
 * back as records. Checks cover RsetupResult counts, merged bytes, whether a file was rewritten
 * (by inode), letter case, unusable codes and files, progress and stop callbacks, and temporary
 * files that were left over or are still locked.
 */
#include "installer/stk_install.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/file_util.h"
#include "data/bar_loader.h"
#include "installer/stk_builder.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"
#include "support/bad_files.h"
#include "support/temp_dir.h"

namespace wex::installer {
namespace {

namespace fs = std::filesystem;
using test::DayFileOf;
using test::DayOf;
using test::StkFileOf;

class RsetupTest : public ::testing::Test {
  protected:
    // Each test starts with the install tree made under "home/" of the temporary directory; a
    // failure here stops the test before any install.
    void SetUp() override { ASSERT_TRUE(mmmdata(dir.path() + "home/", dirs)); }

    std::string Sh(std::string_view name) const { return dirs.shDayDir + "/" + std::string(name); }
    std::string Sz(std::string_view name) const { return dirs.szDayDir + "/" + std::string(name); }

    // A missing or unreadable file reads as no records, so a day file an install never made shows
    // as an empty list.
    std::vector<DayRecord> DayFile(const std::string& path) const {
        const auto contents = ReadWholeFile(path);
        return contents ? DecodeDayFile(*contents) : std::vector<DayRecord>{};
    }
    std::vector<int32_t> DatesOf(const std::string& path) const {
        std::vector<int32_t> dates;
        for (const DayRecord& r : DayFile(path)) dates.push_back(r.date);
        return dates;
    }

    // Writes the rows as a ".STK" file of that name in the temporary directory, then installs it.
    RsetupResult Install(const std::vector<test::StkRow>& rows, std::string_view name = "a.STK") {
        return Rsetup(dirs, dir.Write(name, StkFileOf(rows)));
    }

    // Every file under the install directory, relative to it.
    std::set<std::string> Tree() const {
        std::set<std::string> files;
        // Directories are listed as well, so a stray directory or leftover temporary file changes
        // the set.
        for (const auto& e : fs::recursive_directory_iterator(dirs.installDir))
            files.insert(fs::relative(e.path(), dirs.installDir).string());
        return files;
    }

    test::TempDir dir;
    InstallDirs dirs;
};

TEST_F(RsetupTest, MakesTheDirectoriesOfTheInstall) {
    // The path passed to mmmdata ends in "/", yet installDir has no trailing slash and the day
    // directories are joined below it.
    EXPECT_EQ(dirs.installDir, dir.path() + "home");
    EXPECT_EQ(dirs.shDayDir, dir.path() + "home/data/shase/day");
    EXPECT_EQ(dirs.szDayDir, dir.path() + "home/data/sznse/day");
    EXPECT_EQ(Tree(),
              (std::set<std::string>{"data", "data/shase", "data/shase/day", "data/shase/base",
                                     "data/sznse", "data/sznse/day", "data/sznse/base"}));
    // Directories already there in another letter case are used as they are.
    test::TempDir other;
    // Only the Shanghai day path exists, in upper case; found.shDayDir must reuse it rather than
    // make a lower-case sibling.
    fs::create_directories(other.path() + "DATA/SHASE/Day");
    InstallDirs found;
    ASSERT_TRUE(mmmdata(other.path(), found));
    EXPECT_EQ(found.shDayDir, other.path() + "DATA/SHASE/Day");
}

TEST_F(RsetupTest, NewSecurityGetsANewFileInStkOrder) {
    // installed counts ".STK" rows and filesWritten counts day files: two rows of 600000 and one
    // of 600001 give 3 and 2.
    const RsetupResult r = Install(
        {{"600000", DayOf(20010105)}, {"600000", DayOf(20010108)}, {"600001", DayOf(20010105, 1)}});
    EXPECT_TRUE(r.read);
    EXPECT_EQ(r.records, 3);
    EXPECT_EQ(r.installed, 3);
    EXPECT_EQ(r.filesWritten, 2);
    const auto records = DayFile(Sh("600000.day"));
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].date, 20010105);
    EXPECT_EQ(records[1].date, 20010108);
    // The 28 bytes of the record, then 12 zero bytes.
    EXPECT_EQ(*ReadWholeFile(Sh("600000.day")), DayFileOf({DayOf(20010105), DayOf(20010108)}));
    // Variant 1 gives 600001 a close unlike 600000's, so records sent to the wrong file would
    // show.
    EXPECT_EQ(DayFile(Sh("600001.day"))[0].close, DayOf(20010105, 1).close);
}

TEST_F(RsetupTest, OlderDayGoesInAtItsPlaceAndAPresentDayIsReplaced) {
    dir.Write("home/data/shase/day/600000.day",
              DayFileOf({DayOf(20010102), DayOf(20010104), DayOf(20010108)}));
    // The 3 January record goes in between 2 and 4 January, and variant 9 of 8 January replaces
    // the record already there.
    Install({{"600000", DayOf(20010103, 5)}, {"600000", DayOf(20010108, 9)}});
    const auto records = DayFile(Sh("600000.day"));
    ASSERT_EQ(records.size(), 4U);
    EXPECT_EQ(DatesOf(Sh("600000.day")),
              (std::vector<int32_t>{20010102, 20010103, 20010104, 20010108}));
    EXPECT_EQ(records[1].close, DayOf(20010103, 5).close);
    EXPECT_EQ(records[3].close, DayOf(20010108, 9).close);
}

TEST_F(RsetupTest, InstallingTheSameFileTwiceChangesNothing) {
    dir.Write("home/data/shase/day/600000.day", DayFileOf({DayOf(20010102), DayOf(20010104)}));
    const std::vector<test::StkRow> rows = {{"600000", DayOf(20010103)},
                                            {"600000", DayOf(20010105)},
                                            {"399001", DayOf(20010105)},
                                            {"000001", DayOf(20010105, 3)}};
    Install(rows);
    const auto before = *ReadWholeFile(Sh("600000.day"));
    struct stat st1 {};
    ASSERT_EQ(::stat(Sh("600000.day").c_str(), &st1), 0);
    // Every record is already present byte for byte: installed still counts all 4 rows, but no
    // file is written.
    const RsetupResult again = Install(rows);
    EXPECT_EQ(again.installed, 4);
    EXPECT_EQ(again.filesWritten, 0);
    EXPECT_EQ(*ReadWholeFile(Sh("600000.day")), before);
    struct stat st2 {};
    ASSERT_EQ(::stat(Sh("600000.day").c_str(), &st2), 0);
    EXPECT_EQ(st1.st_ino, st2.st_ino);  // not even rewritten
}

TEST_F(RsetupTest, SwitchCodeSendsTheRestOfTheFileToShenzhen) {
    // 399001 is the switch code: rows from it on, itself included, go to the Shenzhen directory
    // whatever the code looks like.
    Install({{"600000", DayOf(20010105)},
             {"399001", DayOf(20010105, 1)},
             {"600001", DayOf(20010105, 2)},  // looks like Shanghai, goes to Shenzhen
             {"000001", DayOf(20010105, 3)}});
    EXPECT_EQ(Tree().count("data/shase/day/600000.day"), 1U);
    EXPECT_EQ(Tree().count("data/shase/day/399001.day"), 0U);
    EXPECT_EQ(DayFile(Sz("399001.day"))[0].close, DayOf(20010105, 1).close);
    EXPECT_EQ(DayFile(Sz("600001.day"))[0].close, DayOf(20010105, 2).close);
    EXPECT_EQ(DayFile(Sz("000001.day"))[0].close, DayOf(20010105, 3).close);
    // The next file starts in Shanghai again.
    Install({{"600002", DayOf(20010105)}}, "b.STK");
    EXPECT_EQ(Tree().count("data/shase/day/600002.day"), 1U);
}

TEST_F(RsetupTest, CodesThatCannotNameAFileAreSkippedAndCounted) {
    const std::set<std::string> empty = Tree();
    // Five codes cannot form a file name (a parent reference, slashes, an embedded NUL byte, a
    // trailing dot) and are counted in skippedCodes; the blank code is dropped uncounted, and the
    // blanks inside "6 0 0" are removed to give 600.day.
    const RsetupResult r = Install({{"../x", DayOf(20010105)},
                                    {"..", DayOf(20010105)},
                                    {"a/b", DayOf(20010105)},
                                    {std::string("60\0001", 4), DayOf(20010105)},
                                    {"6000.", DayOf(20010105)},
                                    {"      ", DayOf(20010105)},   // no code: skipped, not counted
                                    {"6 0 0", DayOf(20010105)}});  // blanks removed: "600"
    EXPECT_EQ(r.records, 7);
    EXPECT_EQ(r.skippedCodes, 5);
    EXPECT_EQ(r.installed, 1);
    std::set<std::string> want = empty;
    want.insert("data/shase/day/600.day");
    EXPECT_EQ(Tree(), want);
    // Checks that the "../x" row did not create a file above the day directory.
    EXPECT_FALSE(fs::exists(dir.path() + "home/data/shase/x.day"));
}

TEST_F(RsetupTest, ACodeAgainAfterAnotherIsMergedAsIfTheFileWereReadAgain) {
    dir.Write("home/data/shase/day/600000.day",
              DayFileOf({DayOf(20010101), DayOf(20010105), DayOf(20010109)}));
    // Read again, the file is searched from its start: 3 January goes before 5 January.
    Install(
        {{"600000", DayOf(20010106)}, {"600001", DayOf(20010101)}, {"600000", DayOf(20010103)}});
    EXPECT_EQ(DatesOf(Sh("600000.day")),
              (std::vector<int32_t>{20010101, 20010103, 20010105, 20010106, 20010109}));
}

TEST_F(RsetupTest, FindsDayFilesInAnyLetterCase) {
    dir.Write("home/data/shase/day/AB12.DAY", DayFileOf({DayOf(20010102)}));
    // Both "ab12" and "AB12" go into the existing AB12.DAY, and no lower-case file is made.
    Install({{"ab12", DayOf(20010103)}, {"AB12", DayOf(20010104)}});
    EXPECT_EQ(DatesOf(Sh("AB12.DAY")), (std::vector<int32_t>{20010102, 20010103, 20010104}));
    EXPECT_EQ(Tree().count("data/shase/day/ab12.day"), 0U);
}

TEST_F(RsetupTest, SmallOrMissingFilesInstallNothing) {
    EXPECT_FALSE(Rsetup(dirs, dir.path() + "none.STK").read);
    // 95 bytes is one short of a header plus one record, so nothing is read.
    const std::string small = StkFileOf({{"600000", DayOf(20010105)}}).substr(0, 95);
    EXPECT_FALSE(Rsetup(dirs, dir.Write("small.STK", small)).read);
    // 96 bytes: the header and one record.
    const RsetupResult one =
        Rsetup(dirs, dir.Write("one.STK", StkFileOf({{"600000", DayOf(20010105)}}) + "tail"));
    EXPECT_TRUE(one.read);
    EXPECT_EQ(one.records, 1);
    EXPECT_EQ(DatesOf(Sh("600000.day")), std::vector<int32_t>{20010105});
    // A directory given as the ".STK" path reads as not read.
    EXPECT_FALSE(Rsetup(dirs, dir.path()).read);  // a directory
}

TEST_F(RsetupTest, AFileThatCannotBeReadIsLeftAndCounted) {
    // A directory at the day file's path cannot be merged: it stays as it is, counts in
    // failedFiles, and the next code still installs.
    fs::create_directories(Sh("600000.day"));  // not a file
    // 600001.day ends in 3 stray bytes; they are dropped and the new day follows the whole record.
    dir.Write("home/data/shase/day/600001.day", DayFileOf({DayOf(20010102)}) + "cut");
    const RsetupResult r = Install({{"600000", DayOf(20010105)}, {"600001", DayOf(20010105)}});
    EXPECT_EQ(r.failedFiles, 1);
    EXPECT_EQ(r.installed, 1);
    EXPECT_TRUE(fs::is_directory(Sh("600000.day")));
    // The cut tail was never a record; the file now holds whole records.
    EXPECT_EQ(*ReadWholeFile(Sh("600001.day")), DayFileOf({DayOf(20010102), DayOf(20010105)}));
}

TEST_F(RsetupTest, DayRecordsOfOneSecurityMergeAsAnInstallMergesThem) {
    dir.Write("home/data/shase/day/Ab12.DAY", DayFileOf({DayOf(20010103), DayOf(20010108)}));
    bool written = false;
    // Newest first, one day already there, one after the file's end.
    const std::string records =
        DayFileOf({DayOf(20010110, 1), DayOf(20010108, 2), DayOf(20010104, 3), DayOf(20010102, 4)});
    // The code "ab12" finds Ab12.DAY; the records, newest first, are merged one by one into an
    // ascending file, and variant 2 replaces 8 January.
    ASSERT_TRUE(InstallDayRecords(dirs.shDayDir, "ab12", records, written));
    EXPECT_TRUE(written);
    EXPECT_EQ(*ReadWholeFile(Sh("Ab12.DAY")),
              DayFileOf({DayOf(20010102, 4), DayOf(20010103), DayOf(20010104, 3),
                         DayOf(20010108, 2), DayOf(20010110, 1)}));
    EXPECT_EQ(Tree().count("data/shase/day/ab12.day"), 0U);
    // The same again changes nothing; only whole days after the last are appended.
    ASSERT_TRUE(InstallDayRecords(dirs.shDayDir, "AB12", records, written));
    EXPECT_FALSE(written);
    ASSERT_TRUE(
        InstallDayRecords(dirs.shDayDir, "AB12", DayFileOf({DayOf(20010111)}) + "x", written));
    EXPECT_EQ(DatesOf(Sh("Ab12.DAY")).back(), 20010111);
    EXPECT_EQ(ReadWholeFile(Sh("Ab12.DAY"))->size(), 6 * kDayRecordSize);

    // What cannot be read is not replaced; a code that names no file is refused.
    fs::create_directories(Sh("600000.day"));
    EXPECT_FALSE(InstallDayRecords(dirs.shDayDir, "600000", records, written));
    EXPECT_TRUE(fs::is_directory(Sh("600000.day")));
    // A code with a path part is refused before any file is touched, and written is false
    // afterwards.
    EXPECT_FALSE(InstallDayRecords(dirs.shDayDir, "../x", records, written));
    EXPECT_FALSE(written);
    EXPECT_EQ(Tree().count("data/shase/x.day") + Tree().count("data/x.day"), 0U);
}

TEST_F(RsetupTest, NoFileIsWaitedOnAndNoneButFilesAreReplaced) {
    // Each bad kind sits at both the 600000 day path and a ".STK" path; the install must not block
    // on either, must count the day file as failed, install 600002 and leave the bad file in
    // place.
    for (const test::BadFile kind : test::kBadFiles) {
        SCOPED_TRACE(test::BadFileName(kind));
        const std::string day = Sh("600000.day");
        const std::string stk = dir.path() + "b.STK";
        ASSERT_TRUE(test::MakeBadFile(day, kind));
        ASSERT_TRUE(test::MakeBadFile(stk, kind));
        RsetupResult r;
        RsetupResult fromBadStk;
        const bool finished = test::FinishesWithoutBlocking(
            [&] {
                r = Install({{"600000", DayOf(20010105)}, {"600002", DayOf(20010105)}});
                fromBadStk = Rsetup(dirs, stk);
            },
            {day, stk});
        EXPECT_TRUE(finished) << "blocked";
        EXPECT_EQ(r.failedFiles, 1);
        EXPECT_EQ(r.installed, 1);
        EXPECT_EQ(DatesOf(Sh("600002.day")), std::vector<int32_t>{20010105});
        EXPECT_FALSE(fs::is_regular_file(day));  // left as it was
        EXPECT_FALSE(fromBadStk.read);
    }
}

TEST_F(RsetupTest, RemovesWhatAStoppedInstallLeftAndKeepsTheFileMode) {
    // A temporary name of the form ".<day file>.<number>.wexnet" that no process holds counts as
    // left by a stopped install and is removed.
    dir.Write("home/data/shase/day/.600000.day.123.wexnet", "half");
    dir.Write("home/data/shase/day/600000.day", DayFileOf({DayOf(20010102)}));
    ::chmod(Sh("600000.day").c_str(), 0600);
    std::vector<int> calls;
    const RsetupResult r =
        Rsetup(dirs, dir.Write("a.STK", StkFileOf({{"600000", DayOf(20010103)}})),
               [&](int done, int total) { calls.push_back(done * 10 + total); });
    EXPECT_EQ(r.filesWritten, 1);
    EXPECT_EQ(Tree().count("data/shase/day/.600000.day.123.wexnet"), 0U);
    struct stat st {};
    ASSERT_EQ(::stat(Sh("600000.day").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600U);
    EXPECT_EQ(calls, (std::vector<int>{1, 11}));  // 0 of 1, then 1 of 1
}

// Records that all go after a day file's last one are written at its end, in place (the file
// keeps its inode); any other change goes through the merge and replaces the file. Both give the
// bytes the merge always gave.
TEST_F(RsetupTest, NewDaysAfterTheLastAreAppendedInPlaceAndOtherChangesReplaceTheFile) {
    struct Case {
        const char* what;
        std::string existing;
        std::vector<DayRecord> stk;  // the ".STK" records of 600000, in file order
        std::string want;
        // True when the file must keep its inode, meaning the records were appended in place.
        bool inPlace;
    };
    const DayRecord d2 = DayOf(20010102), d3 = DayOf(20010103), d4 = DayOf(20010104);
    const DayRecord d3b = DayOf(20010103, 7);
    const std::vector<Case> cases = {
        {"one new day", DayFileOf({d2, d3}), {d4}, DayFileOf({d2, d3, d4}), true},
        {"two new days", DayFileOf({d2}), {d3, d4}, DayFileOf({d2, d3, d4}), true},
        // A stopped append left a piece of a record: cut off before appending.
        {"after a short tail", DayFileOf({d2}) + "cut", {d3}, DayFileOf({d2, d3}), true},
        // Only the last record counts, as in the merge.
        {"after a file out of order", DayFileOf({d3, d2}), {d4}, DayFileOf({d3, d2, d4}), true},
        {"new days in reverse order", DayFileOf({d2}), {d4, d3}, DayFileOf({d2, d3, d4}), false},
        {"a day twice, the second wins", DayFileOf({d2}), {d3, d3b}, DayFileOf({d2, d3b}), false},
        {"a day before the last", DayFileOf({d2, d4}), {d3}, DayFileOf({d2, d3, d4}), false},
        {"the last day replaced", DayFileOf({d2, d3}), {d3b}, DayFileOf({d2, d3b}), false},
        {"only a short tail", "cut", {d2}, DayFileOf({d2}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from only its own existing bytes.
        fs::remove(Sh("600000.day"));
        dir.Write("home/data/shase/day/600000.day", c.existing);
        struct stat before {};
        ASSERT_EQ(::stat(Sh("600000.day").c_str(), &before), 0);
        std::vector<test::StkRow> rows;
        for (const DayRecord& r : c.stk) rows.push_back({"600000", r});
        const RsetupResult r = Install(rows);
        EXPECT_EQ(r.installed, static_cast<int>(c.stk.size()));
        EXPECT_EQ(r.filesWritten, 1);
        EXPECT_EQ(*ReadWholeFile(Sh("600000.day")), c.want);
        struct stat after {};
        ASSERT_EQ(::stat(Sh("600000.day").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
        // Seven directories plus the day file; a temporary file left by either path would raise
        // the count.
        EXPECT_EQ(Tree().size(), 8U);  // the directories and the day file, nothing left over
    }
}

// A stop while records are appended leaves the file cut at any byte of them. The reader then
// sees the old records and the new ones that are whole, and the next install first cuts the
// rest off: installing the same file again completes it, a later day goes in after whole records.
TEST_F(RsetupTest, AnAppendCutAtAnyByteReadsAsWholeRecordsAndTheNextInstallMendsIt) {
    const std::vector<DayRecord> all = {DayOf(20010102), DayOf(20010103), DayOf(20010104),
                                        DayOf(20010105)};
    const DayRecord later = DayOf(20010108);
    const std::string full = DayFileOf(all);
    // The file starts with the first two records; installing again.STK appends the other two,
    // giving full.
    const std::string old = full.substr(0, 2 * kDayRecordSize);
    const std::string path = dir.Write("home/data/shase/day/600000.day", old);
    const std::string again =
        dir.Write("again.STK", StkFileOf({{"600000", all[2]}, {"600000", all[3]}}));
    const std::string next = dir.Write("next.STK", StkFileOf({{"600000", later}}));
    ASSERT_EQ(Rsetup(dirs, again).filesWritten, 1);
    ASSERT_EQ(*ReadWholeFile(path), full);

    // The view's range covers every test date, so ReadOwnDayFile loads all whole records.
    Workspace ws;
    ws.view.startDate = 19900101;
    ws.view.endDate = 20301231;
    // Every cut length from the old size to the full size, byte by byte, including those that
    // leave part of a record.
    for (size_t cut = old.size(); cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        // With 40-byte records, a cut of 100 bytes leaves 2 whole ones, so lastBar is 2 and the
        // partial record is not read.
        const size_t whole = cut / kDayRecordSize;
        fs::resize_file(path, cut);
        ASSERT_TRUE(ReadOwnDayFile(ws, path));
        ASSERT_EQ(ws.view.lastBar, static_cast<int32_t>(whole));
        for (size_t k = 0; k < whole; ++k) {
            // Bars are indexed from 1, and closes are stored as thousandths, hence the division by
            // 1000.
            EXPECT_EQ(ws.bars.date[static_cast<int>(k) + 1], all[k].date);
            EXPECT_EQ(ws.bars.close[static_cast<int>(k) + 1],
                      static_cast<float>(all[k].close / 1000.0));
        }

        // Reinstalling the two later days first cuts off the partial tail, restoring exactly full.
        EXPECT_EQ(Rsetup(dirs, again).failedFiles, 0);
        EXPECT_EQ(*ReadWholeFile(path), full);

        fs::resize_file(path, cut);
        // After the same cut, the later day goes in right after the whole records.
        EXPECT_EQ(Rsetup(dirs, next).failedFiles, 0);
        EXPECT_EQ(*ReadWholeFile(path),
                  full.substr(0, whole * kDayRecordSize) + DayFileOf({later}));
        // Puts the full file back for the next cut length.
        dir.Write("home/data/shase/day/600000.day", full);
    }
}

// A stop ends the install between two day files: those before it are whole, the rest untouched,
// and installing the file again puts in what the stop left out.
TEST_F(RsetupTest, StopEndsTheInstallBetweenTwoDayFiles) {
    dir.Write("home/data/shase/day/600001.day", DayFileOf({DayOf(20010102)}));
    const std::string stk = dir.Write("a.STK", StkFileOf({{"600000", DayOf(20010105)},
                                                          {"600001", DayOf(20010105)},
                                                          {"600002", DayOf(20010105)},
                                                          {"600000", DayOf(20010104)}}));
    std::atomic<bool> stop{false};
    const RsetupResult r = Rsetup(
        dirs, stk, [&](int done, int) { stop = stop || done > 0; }, &stop);
    EXPECT_EQ(r.installed, 2);  // the two records of 600000
    EXPECT_EQ(r.filesWritten, 1);
    EXPECT_EQ(DatesOf(Sh("600000.day")), (std::vector<int32_t>{20010104, 20010105}));
    EXPECT_EQ(DatesOf(Sh("600001.day")), std::vector<int32_t>{20010102});
    EXPECT_FALSE(fs::exists(Sh("600002.day")));

    // The second run writes 600001 and 600002; 600000 already holds both days and is not
    // rewritten.
    const RsetupResult again = Rsetup(dirs, stk);
    EXPECT_EQ(again.filesWritten, 2);
    EXPECT_EQ(DatesOf(Sh("600000.day")), (std::vector<int32_t>{20010104, 20010105}));
    EXPECT_EQ(DatesOf(Sh("600001.day")), (std::vector<int32_t>{20010102, 20010105}));
    EXPECT_EQ(DatesOf(Sh("600002.day")), std::vector<int32_t>{20010105});
}

// A temporary day file that an install still writes (it holds a lock on it) stays; one that
// nobody holds was left by a stopped install and goes.
TEST_F(RsetupTest, KeepsTheTemporaryFilesOfAnInstallAtWork) {
    // busy gets an exclusive flock, as the temporary file of an install at work would; left has no
    // lock.
    const std::string busy = dir.Write("home/data/shase/day/.600000.day.1.wexnet", "writing");
    const std::string left = dir.Write("home/data/shase/day/.600001.day.2.wexnet", "left");
    const int fd = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes the test fail at once, rather than wait, if the lock is taken.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    Install({{"600000", DayOf(20010103)}});
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_FALSE(fs::exists(left));
    ::close(fd);
    // With the lock released, the next install treats busy as a leftover and removes it.
    Install({{"600000", DayOf(20010104)}}, "b.STK");
    EXPECT_FALSE(fs::exists(busy));
}

}  // namespace
}  // namespace wex::installer
