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

std::string FindProgramDir(const char* argv0) {
    if (const char* home = std::getenv("WEXCHART_HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path().string();
    if (argv0 != nullptr) {
        const fs::path p = fs::absolute(argv0, ec);
        if (!ec) return p.parent_path().string();
    }
    return fs::current_path(ec).string();
}

bool EnsureDirectory(std::string_view path) {
    std::string p = NativeSeparators(path);
    if (!p.empty() && p.back() == '/') p.pop_back();
    if (p.empty()) return true;
    if (DirectoryExists(p)) return true;
    std::error_code ec;
    fs::create_directories(ResolveForWrite(p), ec);
    return !ec;
}

void EnsureWorkingDirectories(const AppPaths& paths) {
    for (const auto* dir : {&paths.generalDir, &paths.txtDir, &paths.builderDir, &paths.templetDir,
                            &paths.massDir, &paths.analysisDir}) {
        EnsureDirectory(*dir);
    }
}

}  // namespace wex
