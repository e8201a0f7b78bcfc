/*
 * Works out where the program keeps its files and builds its directory set. LocateProgramDir reads
 * the environment and the executable's location, and ChooseProgramDir picks the directory from
 * them. When the per-user location is chosen, ProvisionUserDir fills it once from the installed
 * directory, using a staging directory that is renamed into place. MakeAppPaths derives the fixed
 * subdirectories from the chosen directory, and EnsureWorkingDirectories creates the ones that are
 * missing.
 */
#include "core/app_paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/file_util.h"

namespace fs = std::filesystem;

namespace wex {

AppPaths MakeAppPaths(std::string_view programDir) {
    AppPaths p;
    p.programDir = NativeSeparators(programDir);
    // The separator is appended only when absent, so "/opt/w" and "/opt/w/" both give
    // "/opt/w/dat0/".
    if (p.programDir.empty() || p.programDir.back() != '/') p.programDir.push_back('/');
    p.dat0Dir = p.programDir + "dat0/";
    p.generalDir = p.programDir + "general/";
    p.txtDir = p.programDir + "txt/";
    p.builderDir = p.programDir + "builder/";
    p.templetDir = p.programDir + "templet/";
    p.massDir = p.programDir + "mass/";
    p.analysisDir = p.programDir + "analysis/";
    return p;
}

ProgramDirChoice ChooseProgramDir(const ProgramDirInputs& in) {
    // $WEXCHART_HOME wins outright: it is neither checked for writability nor provisioned.
    if (!in.envHome.empty()) return {in.envHome, ProgramDirOrigin::Environment, {}};
    if (in.exeDirWritable) return {in.exeDir, ProgramDirOrigin::Executable, {}};
    std::string base = in.xdgDataHome;
    // A relative XDG path is invalid by the base-directory rules and is ignored.
    if (base.empty() || base.front() != '/') {
        if (in.userHome.empty()) {
            return {in.exeDir, ProgramDirOrigin::Executable,
                    "no home directory for the per-user program directory"};
        }
        // With $XDG_DATA_HOME unset and $HOME=/home/u, the directory becomes
        // /home/u/.local/share/wexchart.
        base = in.userHome + "/.local/share";
    }
    const std::string dir = base + "/wexchart";
    std::string error;
    // On failure the executable's directory is returned along with the error, so the caller can
    // still start from the installed files and report why.
    if (!ProvisionUserDir(in.exeDir, dir, &error)) {
        return {in.exeDir, ProgramDirOrigin::Executable, error};
    }
    return {dir, ProgramDirOrigin::PerUser, {}};
}

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

std::string ExecutableDir(const char* argv0) {
    std::error_code ec;
    // /proc/self/exe links to the running binary on Linux; after it, argv0 resolved against the
    // current directory is tried, and then the current directory itself.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path().string();
    if (argv0 != nullptr) {
        const fs::path p = fs::absolute(argv0, ec);
        if (!ec) return p.parent_path().string();
    }
    return fs::current_path(ec).string();
}

}  // namespace

ProgramDirChoice LocateProgramDir(const char* argv0) {
    ProgramDirInputs in;
    in.envHome = Env("WEXCHART_HOME");
    // Returning here skips the filesystem probes when the variable already decides the directory.
    if (!in.envHome.empty()) return ChooseProgramDir(in);
    in.exeDir = ExecutableDir(argv0);
    in.exeDirWritable = ::access(in.exeDir.c_str(), W_OK) == 0;
    in.xdgDataHome = Env("XDG_DATA_HOME");
    in.userHome = Env("HOME");
    return ChooseProgramDir(in);
}

std::string FindProgramDir(const char* argv0) { return LocateProgramDir(argv0).dir; }

bool ProvisionUserDir(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    // An existing target is taken as complete, because only a fully built staging directory is
    // ever renamed to it.
    if (fs::exists(to, ec)) return true;
    const fs::path target(to);
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        *error = "cannot create " + target.parent_path().string() + ": " + ec.message();
        return false;
    }
    const fs::path staging =
        target.parent_path() / (target.filename().string() + ".new-" + std::to_string(::getpid()));
    fs::remove_all(staging, ec);
    // Records the message, removes the partial staging tree and returns false, so a failed copy
    // leaves nothing behind.
    auto fail = [&](const std::string& what) {
        *error = what;
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return false;
    };
    if (!fs::create_directory(staging, ec)) return fail("cannot create " + staging.string());
    // Walks only the top level: directories are copied whole, and the executable filter applies
    // just to top-level regular files; entries of any other kind are skipped.
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
        const fs::path dest = staging / e.path().filename();
        std::error_code cec;
        if (e.is_directory(cec)) {
            fs::copy(e.path(), dest, fs::copy_options::recursive, cec);
        } else if (e.is_regular_file(cec)) {
            // The executables stay where they are installed.
            if ((e.status(cec).permissions() & fs::perms::owner_exec) != fs::perms::none) continue;
            fs::copy_file(e.path(), dest, cec);
        }
        if (cec) return fail("cannot copy " + e.path().string() + ": " + cec.message());
    }
    // ec is set here when `from` could not be listed, in which case the loop above ran zero times.
    if (ec) return fail("cannot read " + from + ": " + ec.message());
    // Installed files are read-only; the user's copies must not be.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(staging, ec)) {
        std::error_code pec;
        // Errors are ignored per entry; an entry that stays read-only does not stop the move into
        // place.
        fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, pec);
    }
    // The staging directory sits in the target's parent, so this is a rename within one directory
    // rather than a copy.
    fs::rename(staging, target, ec);
    if (ec) {
        // Someone else finished first: theirs is as good as ours.
        if (fs::exists(target)) {
            std::error_code ignored;
            fs::remove_all(staging, ignored);
            return true;
        }
        return fail("cannot create " + to + ": " + ec.message());
    }
    return true;
}

// "/a/b/" becomes "/a/b"; an empty path, or "/" alone, returns true without creating anything.
bool EnsureDirectory(std::string_view path) {
    std::string p = NativeSeparators(path);
    if (!p.empty() && p.back() == '/') p.pop_back();
    if (p.empty()) return true;
    if (DirectoryExists(p)) return true;
    std::error_code ec;
    fs::create_directories(ResolveForWrite(p), ec);
    return !ec;
}

// dat0 is left out of the list, so it is never created here.
void EnsureWorkingDirectories(const AppPaths& paths) {
    for (const auto* dir : {&paths.generalDir, &paths.txtDir, &paths.builderDir, &paths.templetDir,
                            &paths.massDir, &paths.analysisDir}) {
        EnsureDirectory(*dir);
    }
}

}  // namespace wex
