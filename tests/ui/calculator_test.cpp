#include "ui/calculator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace wex {
namespace {

namespace fs = std::filesystem;

// Directories a and b hold a few files; each case searches a PATH made of some of them.
TEST(CalculatorTest, FindsTheFirstPreferredExecutableOnThePath) {
    test::TempDir dir;
    const std::string a = dir.path() + "a";
    const std::string b = dir.path() + "b";
    const auto executable = [&](const std::string& path) {
        dir.Write(path.substr(dir.path().size()), "#!/bin/sh\n");
        fs::permissions(path, fs::perms::owner_all);
    };
    executable(a + "/xcalc");
    executable(b + "/kcalc");
    dir.Write("b/gnome-calculator", "");        // not executable
    fs::create_directories(a + "/galculator");  // a directory, searchable but no program
    executable(dir.path() + "c/mate-calc");
    fs::create_symlink(dir.path() + "c/mate-calc", dir.path() + "d-link");
    fs::create_directories(dir.path() + "d");
    fs::rename(dir.path() + "d-link", dir.path() + "d/mate-calc");

    struct Case {
        std::string path;
        std::string found;
    };
    const Case cases[] = {
        {"", ""},
        {"::", ""},
        {dir.path() + "none", ""},
        {a, a + "/xcalc"},
        // kcalc comes before xcalc whatever the order of the directories.
        {a + ":" + b, b + "/kcalc"},
        {":" + b + "::" + a + ":", b + "/kcalc"},
        // mate-calc before xcalc, here through a link.
        {a + ":" + dir.path() + "d", dir.path() + "d/mate-calc"},
    };
    for (const Case& c : cases) EXPECT_EQ(FindCalculator(c.path), c.found) << c.path;
}

}  // namespace
}  // namespace wex
