#pragma once
#include <string>
#include <string_view>

namespace wex {

// The program's directory set. Every path ends with "/".
struct AppPaths {
    std::string programDir;
    std::string dat0Dir;
    std::string generalDir;
    std::string txtDir;
    std::string builderDir;
    std::string templetDir;
    std::string massDir;
    std::string analysisDir;
};

// Builds the set from the program directory (with or without its final separator).
AppPaths MakeAppPaths(std::string_view programDir);

// The program directory: $WEXCHART_HOME when set, else the directory of the executable.
std::string FindProgramDir(const char* argv0);

// Removes one trailing separator and creates the directory when it does not exist (case-
// insensitively). Returns false when it could not be created.
bool EnsureDirectory(std::string_view path);

// Creates the working directories that are missing (all but dat0).
void EnsureWorkingDirectories(const AppPaths& paths);

}  // namespace wex
