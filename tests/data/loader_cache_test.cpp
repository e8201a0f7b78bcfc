#include "data/loader_cache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "support/temp_dir.h"

namespace wex {
namespace {

// Moves a directory's modification time an hour back, as for a folder written long ago, so its
// listing is trusted until the directory changes again.
void AgeDirectory(const std::string& path) {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time(nullptr) - 3600;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(DirectoryListingCacheTest, FindsTheFirstMatchCaseInsensitively) {
    test::TempDir dir;
    dir.Write("Day/600000.txt", "");
    dir.Write("Day/600000.DAY", "");
    dir.Write("Day/6000001.day", "");
    dir.Write("Day/SH600001.day", "");
    dir.Write("Day/sub.day/keep", "");
    dir.Write("Day/600002", "");
    dir.Write("Day/6000021.day", "");
    DirectoryListingCache cache;
    EXPECT_EQ(cache.FindFirst(dir.path() + "DAY\\", "600000.*"), dir.path() + "Day/600000.DAY");
    EXPECT_EQ(cache.FindFirst(dir.path() + "day", "??600001.*"), dir.path() + "Day/SH600001.day");
    EXPECT_EQ(cache.FindFirst(dir.path() + "day", "600001.*"), std::nullopt);
    EXPECT_EQ(cache.FindFirst(dir.path() + "day", "600002.*"), dir.path() + "Day/600002");
    EXPECT_EQ(cache.FindFirst(dir.path() + "day", "sub.*"), std::nullopt);  // not a file
    EXPECT_EQ(cache.FindFirst(dir.path() + "week", "600000.*"), std::nullopt);
    EXPECT_EQ(cache.FindFirst("", "600000.*"), std::nullopt);
}

TEST(DirectoryListingCacheTest, SeesFilesAddedAndRemovedAfterListing) {
    test::TempDir dir;
    dir.Write("day/600000.day", "");
    AgeDirectory(dir.path() + "day");
    DirectoryListingCache cache;
    ASSERT_TRUE(cache.FindFirst(dir.path() + "day", "600000.*"));
    EXPECT_FALSE(cache.FindFirst(dir.path() + "day", "600001.*"));

    dir.Write("day/600001.day", "");
    EXPECT_TRUE(cache.FindFirst(dir.path() + "day", "600001.*"));
    AgeDirectory(dir.path() + "day");
    EXPECT_TRUE(cache.FindFirst(dir.path() + "day", "600001.*"));

    ASSERT_EQ(std::remove((dir.path() + "day/600000.day").c_str()), 0);
    EXPECT_FALSE(cache.FindFirst(dir.path() + "day", "600000.*"));
}

// A whole-market run's snapshot: files added later are not seen until the listing is forgotten
// (as a loader does when a listed file cannot be opened); turning snapshots off looks again.
TEST(DirectoryListingCacheTest, SnapshotsKeepTheListingTheyTook) {
    test::TempDir dir;
    dir.Write("day/600000.day", "");
    DirectoryListingCache cache;
    cache.SetSnapshots(true);
    ASSERT_TRUE(cache.FindFirst(dir.path() + "day", "600000.*"));
    dir.Write("day/600001.day", "");
    EXPECT_FALSE(cache.FindFirst(dir.path() + "day", "600001.*"));
    cache.Forget(dir.path() + "day");
    EXPECT_TRUE(cache.FindFirst(dir.path() + "day", "600001.*"));
    dir.Write("day/600002.day", "");
    cache.SetSnapshots(false);
    EXPECT_TRUE(cache.FindFirst(dir.path() + "day", "600002.*"));
}

}  // namespace
}  // namespace wex
