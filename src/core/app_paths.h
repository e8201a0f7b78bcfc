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

// Where the program directory came from.
enum class ProgramDirOrigin { Environment, Executable, PerUser };

// What decides the program directory; LocateProgramDir fills it from the running process.
struct ProgramDirInputs {
    std::string envHome;      // $WEXCHART_HOME
    std::string exeDir;       // the executable's directory
    bool exeDirWritable = true;
    std::string xdgDataHome;  // $XDG_DATA_HOME
    std::string userHome;     // $HOME
};

struct ProgramDirChoice {
    std::string dir;
    ProgramDirOrigin origin = ProgramDirOrigin::Executable;
    std::string error;  // set when the per-user directory could not be made; dir is then exeDir
};

// $WEXCHART_HOME when set; else the executable's directory when it is writable; else (an
// installed, read-only program) $XDG_DATA_HOME/wexchart or ~/.local/share/wexchart, made on
// first use as a copy of the executable's directory without the executables.
ProgramDirChoice ChooseProgramDir(const ProgramDirInputs& in);
ProgramDirChoice LocateProgramDir(const char* argv0);
std::string FindProgramDir(const char* argv0);

// Copies the runtime files and folders of `from` (everything but executable files) into a new
// directory `to`. The copy is made beside `to` and renamed into place, so an interrupted first
// start never leaves a half directory that later starts would take as complete. Succeeds without
// copying when `to` already exists (another process may have made it first).
bool ProvisionUserDir(const std::string& from, const std::string& to, std::string* error);

// Removes one trailing separator and creates the directory when it does not exist (case-
// insensitively). Returns false when it could not be created.
bool EnsureDirectory(std::string_view path);

// Creates the working directories that are missing (all but dat0).
void EnsureWorkingDirectories(const AppPaths& paths);

}  // namespace wex
