/*
 * Finds an installed desktop calculator by splitting a PATH value on colons and testing every
 * directory for each program in preference order. A preferred program found late in PATH therefore
 * wins over a less preferred one found earlier.
 */
#include "ui/calculator.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace wex {

namespace {

bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code ec;
    // A directory bearing the program's name fails the regular-file test, and an error while
    // querying the file counts as not found.
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

const std::vector<std::string>& CalculatorPrograms() {
    static const std::vector<std::string> programs = {"gnome-calculator", "kcalc",     "galculator",
                                                      "qalculate-gtk",    "mate-calc", "xcalc"};
    return programs;
}

std::string FindCalculator(std::string_view pathValue) {
    std::vector<std::string_view> dirs;
    // Looping while start <= size also reads the last segment. For example, "/usr/bin::/bin"
    // yields "/usr/bin" and "/bin", and the empty middle entry is skipped.
    for (size_t start = 0; start <= pathValue.size();) {
        size_t end = pathValue.find(':', start);
        if (end == std::string_view::npos) end = pathValue.size();
        if (end > start) dirs.push_back(pathValue.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& program : CalculatorPrograms()) {
        for (const std::string_view dir : dirs) {
            const std::filesystem::path path = std::filesystem::path(dir) / program;
            if (IsExecutableFile(path)) return path.string();
        }
    }
    return {};
}

}  // namespace wex
