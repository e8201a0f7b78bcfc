/*
 * Decides where the program keeps its data and checks the per-user copy of the installed
 * directory. ChooseProgramDir reads its inputs in the order: environment value, executable
 * directory, whether that directory is writable, XDG data home, home. It returns a directory, its
 * origin and an error text. When the per-user directory is chosen, the installed files are copied
 * into it through ProvisionUserDir. That copy skips executables, makes files writable, leaves no
 * staging directory and is skipped once the directory exists.
 */
#include "core/app_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace wex {
namespace {

// Reads the file as raw bytes; a file that cannot be opened reads as empty.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AppPathsTest, ChoosesEnvironmentThenWritableExecutableDirThenPerUserDir) {
    test::TempDir dir;
    // A marker file in the installed directory, checked in each per-user copy.
    dir.Write("inst/Echines.txt", "texts");
    const std::string exe = dir.path() + "inst";
    struct Case {
        ProgramDirInputs in;
        std::string dir;
        ProgramDirOrigin origin;
    };
    // The environment value wins even over a writable executable directory. Otherwise a writable
    // executable directory is used. Failing both, the program uses "wexchart" under the XDG data
    // home, or under ~/.local/share.
    const Case cases[] = {
        {{"/env/home", exe, false, dir.path() + "xdg", dir.path() + "home"}, "/env/home",
         ProgramDirOrigin::Environment},
        {{"", exe, true, dir.path() + "xdg", dir.path() + "home"}, exe,
         ProgramDirOrigin::Executable},
        {{"", exe, false, dir.path() + "xdg", dir.path() + "home"}, dir.path() + "xdg/wexchart",
         ProgramDirOrigin::PerUser},
        // An unset or relative XDG_DATA_HOME falls back to ~/.local/share.
        {{"", exe, false, "", dir.path() + "home"}, dir.path() + "home/.local/share/wexchart",
         ProgramDirOrigin::PerUser},
        {{"", exe, false, "rel/xdg", dir.path() + "home2"},
         dir.path() + "home2/.local/share/wexchart", ProgramDirOrigin::PerUser},
    };
    for (const Case& c : cases) {
        const ProgramDirChoice got = ChooseProgramDir(c.in);
        EXPECT_EQ(got.dir, c.dir);
        EXPECT_EQ(got.origin, c.origin) << c.dir;
        EXPECT_TRUE(got.error.empty()) << got.error;
        // Choosing a per-user directory also fills it, so the marker must be there.
        if (c.origin == ProgramDirOrigin::PerUser) {
            EXPECT_EQ(ReadAll(c.dir + "/Echines.txt"), "texts");
        }
    }
    // Without any home the installed directory is used as it is, and the caller is told why.
    const ProgramDirChoice homeless = ChooseProgramDir({"", exe, false, "", ""});
    EXPECT_EQ(homeless.dir, exe);
    EXPECT_FALSE(homeless.error.empty());
}

TEST(AppPathsTest, PerUserCopyLeavesExecutablesOutAndIsNeverRedone) {
    test::TempDir dir;
    dir.Write("inst/Echines.txt", "texts");
    dir.Write("inst/data/shase/day/600000.day", "bars");
    dir.Write("inst/wexchart", "ELF");
    const std::string inst = dir.path() + "inst";
    // The 0755 file stands for an executable. The 0444 marker is read-only, to show the copy
    // becomes writable.
    ASSERT_EQ(::chmod((inst + "/wexchart").c_str(), 0755), 0);
    ASSERT_EQ(::chmod((inst + "/Echines.txt").c_str(), 0444), 0);
    const std::string user = dir.path() + "share/wexchart";

    std::string error;
    ASSERT_TRUE(ProvisionUserDir(inst, user, &error)) << error;
    EXPECT_EQ(ReadAll(user + "/data/shase/day/600000.day"), "bars");
    EXPECT_FALSE(fs::exists(user + "/wexchart"));
    // Read-only installed files become the user's own, writable files.
    EXPECT_NE(fs::status(user + "/Echines.txt").permissions() & fs::perms::owner_write,
              fs::perms::none);
    // No staging directory is left beside it.
    int entries = 0;
    // Only the finished user directory may remain under share.
    for (const auto& e : fs::directory_iterator(dir.path() + "share")) entries += e.exists();
    EXPECT_EQ(entries, 1);

    // Later starts use the directory as the user left it.
    dir.Write("share/wexchart/Echines.txt", "edited");
    dir.Write("inst/mass.ini", "new");
    ASSERT_TRUE(ProvisionUserDir(inst, user, &error)) << error;
    EXPECT_EQ(ReadAll(user + "/Echines.txt"), "edited");
    EXPECT_FALSE(fs::exists(user + "/mass.ini"));
}

TEST(AppPathsTest, FailedCopyLeavesNothingBehind) {
    test::TempDir dir;
    std::string error;
    // A missing source fails with an error and must leave share holding nothing.
    EXPECT_FALSE(ProvisionUserDir(dir.path() + "missing", dir.path() + "share/wexchart", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_empty(dir.path() + "share"));
}

}  // namespace
}  // namespace wex
