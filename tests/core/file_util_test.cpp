/*
 * Exercises the file helpers on real files in a temporary directory: case-insensitive path lookup
 * that also accepts backslashes, DOS-style wildcard matching and listing, atomic single and
 * batched writes, refusal of anything but regular files without blocking, write-if-changed, and
 * the sweep of leftover temporary files. Each test builds its own test::TempDir, whose path()
 * already ends in a separator so names are appended directly. Results are checked both through the
 * helpers and through std::filesystem. The sweep tests depend on a temporary file counting as live
 * while some descriptor holds an flock on it, which is what lets a sweep run beside a save.
 */
#include "core/file_util.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <thread>

#include "support/bad_files.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

TEST(FileUtilTest, LooksUpNamesCaseInsensitively) {
    test::TempDir dir;
    dir.Write("DATA/SHASE/DAY/600000.DAY", "x");
    // Backslashes are accepted as separators and each component is matched against the spelling on
    // disk, so the result carries the real case, DATA/SHASE/DAY/600000.DAY, not the requested one.
    const auto resolved = ResolvePath(dir.path() + "data\\shase\\day\\600000.day");
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(*resolved, dir.path() + "DATA/SHASE/DAY/600000.DAY");
    EXPECT_TRUE(FileExists(dir.path() + "Data/Shase/Day/600000.Day"));
    // A name that resolves to a directory is not a file, and DirectoryExists accepts a trailing
    // separator.
    EXPECT_FALSE(FileExists(dir.path() + "data/shase/day"));
    EXPECT_TRUE(DirectoryExists(dir.path() + "data/shase/day/"));
    // One missing component makes the whole lookup fail; no partial path is returned.
    EXPECT_FALSE(ResolvePath(dir.path() + "data/sznse").has_value());
    // A new file in an existing directory keeps the directory's spelling.
    EXPECT_EQ(ResolveForWrite(dir.path() + "data/shase/new.txt"),
              dir.path() + "DATA/SHASE/new.txt");
}

TEST(FileUtilTest, WildcardsMatchLikeDos) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"600000.*", "600000.DAY", true},
        {"600000.*", "6000001.day", false},
        {"??600000.*", "sh600000.day", true},
        {"??600000.*", "s600000.day", false},
        {"1.*", "1.dat", true},
        {"1.*", "10.dat", false},
        {"*", "anything", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        // A final ".*" also matches a name without an extension, as in DOS.
        {"600000.*", "600000", true},
        {"??600000.*", "SH600000", true},
        {"1.*", "1", true},
        {"*.*", "name", true},
        {"600000.", "600000", true},
        {"600000.*", "60000", false},
        {"600000.*", "6000001", false},
        {"1.*", "10", false},
        {"600000.d*", "600000", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;

    test::TempDir dir;
    dir.Write("day/600001.day", "");
    dir.Write("day/600000.DAY", "");
    dir.Write("day/600000.bak", "");
    // The directory is found as DAY although it is day on disk, names keep their disk spelling,
    // and the vector comparison fixes the order: 600000.DAY before 600000.bak, with 600001.day
    // left out.
    EXPECT_EQ(ListDirectory(dir.path() + "DAY", "600000.*"),
              (std::vector<std::string>{"600000.DAY", "600000.bak"}));
    dir.Write("day/600002", "");
    EXPECT_EQ(ListDirectory(dir.path() + "DAY", "600002.*"), std::vector<std::string>{"600002"});
    // A missing directory yields an empty list, not an error.
    EXPECT_TRUE(ListDirectory(dir.path() + "missing", "*").empty());
}

TEST(FileUtilTest, AtomicWriteReplacesAndLeavesNoTemporary) {
    test::TempDir dir;
    // The file exists as Cfg.INI and is replaced through the spelling cfg.ini, so the write must
    // resolve to the existing name; the count of one file below shows that no second file and no
    // temporary were left.
    const std::string path = dir.Write("Cfg.INI", "old");
    ASSERT_TRUE(WriteFileAtomic(dir.path() + "cfg.ini", "new contents"));
    EXPECT_EQ(*ReadWholeFile(path), "new contents");
    EXPECT_EQ(*FileLength(path), 12U);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1U);
    // A parent directory that does not exist makes the write return false; it is not created.
    EXPECT_FALSE(WriteFileAtomic(dir.path() + "no/such/dir/file", "x"));
}

TEST(FileUtilTest, ManyFilesWrittenAtomicallyInBatches) {
    test::TempDir dir;
    // f7 already exists with other contents, so the batch has to replace a file as well as create
    // new ones.
    dir.Write("f7", "old");
    // More than one batch, one file that cannot be written among them.
    std::vector<std::pair<std::string, std::string>> files;
    // 300 files span more than one batch; file i holds i copies of a letter that cycles through
    // the alphabet, so f0 is empty and f27 holds 27 'b'.
    for (int i = 0; i < 300; ++i)
        files.emplace_back(dir.path() + "f" + std::to_string(i), std::string(i, 'a' + i % 26));
    files[150].first = dir.path() + "missing/dir/f150";
    // The return value counts successful writes, 299 here, so the one failure neither aborts its
    // own batch nor the batches after it.
    EXPECT_EQ(WriteFilesAtomic(files), 299);
    for (int i = 0; i < 300; ++i) {
        if (i == 150) continue;
        EXPECT_EQ(ReadWholeFile(files[static_cast<size_t>(i)].first), files[static_cast<size_t>(i)].second) << i;
    }
    EXPECT_FALSE(FileExists(files[150].first));
    // A sweep straight after the batch finds nothing, and no name matching *.tmp* is left.
    EXPECT_EQ(RemoveStaleTempFiles(dir.path()), 0);  // no temporary file left behind
    EXPECT_EQ(ListDirectory(dir.path(), "*.tmp*").size(), 0U);
}

TEST(FileUtilTest, OnlyRegularFilesAreOpenedAndNothingWaits) {
    test::TempDir dir;
    for (const test::BadFile kind : test::kBadFiles) {
        SCOPED_TRACE(test::BadFileName(kind));
        const std::string path = dir.path() + "Cfg.ini";
        ASSERT_TRUE(test::MakeBadFile(path, kind));
        // FinishesWithoutBlocking reports whether the lambda returned; a helper that opened a FIFO
        // or device for reading could otherwise hang the test.
        const bool finished = test::FinishesWithoutBlocking(
            [&] {
                EXPECT_EQ(ReadWholeFile(path), std::nullopt);
                EXPECT_EQ(ReadWholeFile(dir.path() + "CFG.INI"), std::nullopt);  // looked up
                errno = 0;
                EXPECT_EQ(OpenRegularFile(path), -1);
                // OpenRegularFile says why it refused through errno: EISDIR for a directory,
                // EINVAL for each other kind.
                EXPECT_EQ(errno, kind == test::BadFile::Directory ? EISDIR : EINVAL);
                // The case-insensitive variant resolves cfg.INI to the same bad file and must
                // refuse it as well.
                EXPECT_EQ(OpenRegularFileNoCase(dir.path() + "cfg.INI"), -1);
            },
            {path});
        EXPECT_TRUE(finished) << "blocked";
    }
    errno = 0;
    // A missing file leaves ENOENT, which separates absence from a refusal.
    EXPECT_EQ(OpenRegularFile(dir.path() + "missing.ini"), -1);
    EXPECT_EQ(errno, ENOENT);

    // A regular file reached through a differently spelled path is read whole.
    std::filesystem::remove_all(dir.path() + "Cfg.ini");
    // 200000 bytes checks that the read continues until the whole file is in.
    const std::string contents(200000, 'x');
    dir.Write("Sub/Cfg.ini", contents);
    EXPECT_EQ(ReadWholeFile(dir.path() + "sub\\CFG.ini"), contents);
    uint64_t size = 0;
    // The optional out-parameter receives the size of the opened file; the descriptor belongs to
    // the caller, who closes it.
    const int fd = OpenRegularFileNoCase(dir.path() + "SUB/cfg.ini", &size);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(size, contents.size());
    if (fd >= 0) ::close(fd);
}

TEST(FileUtilTest, WriteIfChangedLeavesAnEqualFileAlone) {
    test::TempDir dir;
    const std::string path = dir.Write("name1", "same");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a rewrite would show in mtime
    ASSERT_TRUE(WriteFileIfChanged(path, "same"));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // Same inode and an unchanged mtime show that equal contents caused neither a rename over the
    // file nor a rewrite in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);

    ASSERT_TRUE(WriteFileIfChanged(path, "other"));
    EXPECT_EQ(ReadWholeFile(path), "other");
    // A missing file counts as changed even for empty contents, so it is created.
    ASSERT_TRUE(WriteFileIfChanged(dir.path() + "name2", ""));  // a new empty file is made
    EXPECT_EQ(ReadWholeFile(dir.path() + "name2"), "");
}

TEST(FileUtilTest, StaleTemporaryFilesAreRemovedLiveOnesKept) {
    test::TempDir dir;
    // Left by killed saves, of this version (six digits) and of earlier ones.
    const std::vector<std::string> stale = {"mark.ini.tmp012345", "name1.tmp7",
                                            "Genl03.dat.tmp999999"};
    // Not ours: other names, another digit count, a directory, a FIFO.
    const std::vector<std::string> kept = {"notes.tmp", "a.tmp1234567", "b.tmpx1", ".tmp12",
                                           "c.ini"};
    // The stale names end in .tmp plus one or six digits after a base name; the kept ones differ
    // by having no digits, seven digits, a letter before the digits, or no base name at all.
    for (const auto& name : stale) dir.Write(name, "half");
    for (const auto& name : kept) dir.Write(name, "mine");
    ASSERT_TRUE(test::MakeBadFile(dir.path() + "d.tmp1", test::BadFile::Directory));
    ASSERT_TRUE(test::MakeBadFile(dir.path() + "e.tmp2", test::BadFile::Fifo));
    // A save in progress holds its temporary file locked.
    const std::string live = dir.Write("WEXxx.INI.tmp654321", "being written");
    // An exclusive flock held through any descriptor marks the file live; the sweep must skip it
    // for as long as the lock is held.
    const int liveFd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(liveFd, 0);
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);

    // Only the three stale regular files are removed and counted; directories, FIFOs and the
    // locked file are neither.
    EXPECT_EQ(RemoveStaleTempFiles(dir.path()), static_cast<int>(stale.size()));
    for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(dir.path() + name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir.path() + name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "d.tmp1"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path() + "e.tmp2"));
    EXPECT_TRUE(std::filesystem::exists(live));
    ::close(liveFd);  // the writer died: its file is stale now
    EXPECT_EQ(RemoveStaleTempFiles(dir.path()), 1);
    EXPECT_FALSE(std::filesystem::exists(live));
    // A missing directory is not an error: the sweep returns 0.
    EXPECT_EQ(RemoveStaleTempFiles(dir.path() + "missing"), 0);
}

TEST(FileUtilTest, SweepingDuringSavesNeverBreaksOne) {
    // Another run starting while this one saves: every save must still succeed and leave
    // nothing behind.
    test::TempDir dir;
    std::atomic<bool> stop{false};
    // The sweeper loops without pause over the directory the saves write into, so it races every
    // temporary file WriteFileAtomic creates.
    std::thread sweeper([&] {
        while (!stop) RemoveStaleTempFiles(dir.path());
    });
    int failed = 0;
    for (int i = 0; i < 100; ++i) {
        if (!WriteFileAtomic(dir.path() + "index.dat", std::string(100 + i, 'v'))) ++failed;
    }
    stop = true;
    sweeper.join();
    EXPECT_EQ(failed, 0);
    // The last write, i = 99, has 100 + 99 = 199 bytes, so the file holds the last save.
    EXPECT_EQ(FileLength(dir.path() + "index.dat"), 199U);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1U);
}

TEST(FileUtilTest, PlainFileNamesOnly) {
    // Letters and digits pass; separators of both kinds, any run of two dots and the empty name
    // are refused.
    for (const char* ok : {"600000", "sh600000", "A1"}) EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    for (const char* bad : {"", "../etc", "a/b", "a\\b", "..", "x..y"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    // The name becomes part of a search pattern: a wildcard would find other files.
    for (const char* bad : {"60000*", "6?0000", "*", "?"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

}  // namespace
}  // namespace wex
