#include "core/file_util.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/bad_files.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

TEST(FileUtilTest, LooksUpNamesCaseInsensitively) {
    test::TempDir dir;
    dir.Write("DATA/SHASE/DAY/600000.DAY", "x");
    const auto resolved = ResolvePath(dir.path() + "data\\shase\\day\\600000.day");
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(*resolved, dir.path() + "DATA/SHASE/DAY/600000.DAY");
    EXPECT_TRUE(FileExists(dir.path() + "Data/Shase/Day/600000.Day"));
    EXPECT_FALSE(FileExists(dir.path() + "data/shase/day"));
    EXPECT_TRUE(DirectoryExists(dir.path() + "data/shase/day/"));
    EXPECT_FALSE(ResolvePath(dir.path() + "data/sznse").has_value());
    // A new file in an existing directory keeps the directory's spelling.
    EXPECT_EQ(ResolveForWrite(dir.path() + "data/shase/new.txt"), dir.path() + "DATA/SHASE/new.txt");
}

TEST(FileUtilTest, WildcardsMatchLikeDos) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"600000.*", "600000.DAY", true}, {"600000.*", "6000001.day", false},
        {"??600000.*", "sh600000.day", true}, {"??600000.*", "s600000.day", false},
        {"1.*", "1.dat", true},   {"1.*", "10.dat", false}, {"*", "anything", true},
        {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;

    test::TempDir dir;
    dir.Write("day/600001.day", "");
    dir.Write("day/600000.DAY", "");
    dir.Write("day/600000.bak", "");
    EXPECT_EQ(ListDirectory(dir.path() + "DAY", "600000.*"),
              (std::vector<std::string>{"600000.DAY", "600000.bak"}));
    EXPECT_TRUE(ListDirectory(dir.path() + "missing", "*").empty());
}

TEST(FileUtilTest, AtomicWriteReplacesAndLeavesNoTemporary) {
    test::TempDir dir;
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
    EXPECT_FALSE(WriteFileAtomic(dir.path() + "no/such/dir/file", "x"));
}

TEST(FileUtilTest, OnlyRegularFilesAreOpenedAndNothingWaits) {
    test::TempDir dir;
    for (const test::BadFile kind : test::kBadFiles) {
        SCOPED_TRACE(test::BadFileName(kind));
        const std::string path = dir.path() + "Cfg.ini";
        ASSERT_TRUE(test::MakeBadFile(path, kind));
        const bool finished = test::FinishesWithoutBlocking(
            [&] {
                EXPECT_EQ(ReadWholeFile(path), std::nullopt);
                EXPECT_EQ(ReadWholeFile(dir.path() + "CFG.INI"), std::nullopt);  // looked up
                errno = 0;
                EXPECT_EQ(OpenRegularFile(path), -1);
                EXPECT_EQ(errno, kind == test::BadFile::Directory ? EISDIR : EINVAL);
                EXPECT_EQ(OpenRegularFileNoCase(dir.path() + "cfg.INI"), -1);
            },
            {path});
        EXPECT_TRUE(finished) << "blocked";
    }
    errno = 0;
    EXPECT_EQ(OpenRegularFile(dir.path() + "missing.ini"), -1);
    EXPECT_EQ(errno, ENOENT);

    // A regular file reached through a differently spelled path is read whole.
    std::filesystem::remove_all(dir.path() + "Cfg.ini");
    const std::string contents(200000, 'x');
    dir.Write("Sub/Cfg.ini", contents);
    EXPECT_EQ(ReadWholeFile(dir.path() + "sub\\CFG.ini"), contents);
    uint64_t size = 0;
    const int fd = OpenRegularFileNoCase(dir.path() + "SUB/cfg.ini", &size);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(size, contents.size());
    if (fd >= 0) ::close(fd);
}

TEST(FileUtilTest, PlainFileNamesOnly) {
    for (const char* ok : {"600000", "sh600000", "A1"}) EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    for (const char* bad : {"", "../etc", "a/b", "a\\b", "..", "x..y"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

}  // namespace
}  // namespace wex
