#include "installer/wexnet_model.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/encoding.h"
#include "core/numeric.h"
#include "core/text_tables.h"
#include "installer/install_lock.h"
#include "session/workspace.h"
#include "session/workspace_texts.h"

namespace fs = std::filesystem;

namespace wex::installer {

namespace {

// A count as the status texts show it: a leading blank when not negative.
std::string CountText(const std::string& before, int count, const std::string& after) {
    return before + SignedNumberText(count) + after;
}

// A text of the installer's section of Echines.txt in the program directory, in the language
// Wexchart uses; empty when the file or the entry is missing.
std::string InstallerText(const std::string& installDir, int entry) {
    const auto ws = std::make_unique<Workspace>();
    ws->paths = MakeAppPaths(installDir);
    if (!LoadTextSection(*ws, 1000)) return {};
    LoadTextSection(*ws, kTextSection);
    return ws->texts.Dialog(entry);
}

// Takes the lock, waiting for another install to let go of it. False when it cannot be taken.
bool TakeLock(InstallLock& lock, const std::string& installDir, const InstallListener& listener) {
    if (lock.TryLock() || lock.failed()) return lock.held();
    if (!listener.waiting) return lock.Lock();
    const std::string text = InstallerText(installDir, kTextWaiting);
    do {
        listener.waiting(text);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (!lock.TryLock() && !lock.failed());
    return lock.held();
}

}  // namespace

InstallSummary InstallStkFiles(const std::string& installDir, const std::vector<std::string>& paths,
                               const InstallListener& listener) {
    InstallSummary summary;
    InstallDirs dirs;
    // A directory that cannot be made shows up as day files that cannot be written.
    mmmdata(installDir, dirs);
    InstallLock lock(dirs.installDir);
    if (!TakeLock(lock, dirs.installDir, listener)) {
        summary.refused = true;
        summary.status = InstallerText(dirs.installDir, kTextRefused) + lock.path();
        if (listener.status) listener.status(summary.status);
        return summary;
    }
    const ProgressFn progress = listener.progress;
    for (const std::string& path : paths) {
        const std::string shown = UpperAscii(path);
        if (listener.status) listener.status(texts::kInstalling + shown + ")");
        const size_t at = shown.find(".STK");
        if (at == std::string::npos || at == 0) continue;
        ++summary.counted;
        const RsetupResult r = Rsetup(dirs, path, progress);
        summary.skippedCodes += r.skippedCodes;
        summary.failedFiles += r.failedFiles;
    }
    summary.status = CountText(texts::kFinished, summary.counted, texts::kFinishedFiles);
    if (summary.skippedCodes > 0)
        summary.status += CountText(texts::kSkippedCodes, summary.skippedCodes, texts::kCountUnit);
    if (summary.failedFiles > 0)
        summary.status += CountText(texts::kFailedFiles, summary.failedFiles, texts::kCountUnit);
    if (listener.status) listener.status(summary.status);
    return summary;
}

WexNetModel::WexNetModel(std::string installDir)
    : installDir_(std::move(installDir)), status_(texts::kInstallTo + installDir_) {}

void WexNetModel::SetDirectory(const std::string& dir) {
    directory_ = dir;
    files_.clear();
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.') files_.push_back(std::move(name));
    }
    std::sort(files_.begin(), files_.end());
    selection_.clear();
    installEnabled_ = false;
}

void WexNetModel::SetSelection(std::vector<int> rows) {
    const int count = static_cast<int>(files_.size());
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [count](int r) { return r < 0 || r >= count; }),
        rows.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    selection_ = std::move(rows);
    if (!selection_.empty()) installEnabled_ = true;
}

InstallSummary WexNetModel::Install(const std::function<void()>& refresh) {
    const auto changed = [&refresh] {
        if (refresh) refresh();
    };
    std::vector<std::string> paths;
    std::string dir = directory_;
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    for (const int row : selection_) paths.push_back(dir + files_[static_cast<size_t>(row)]);

    windowEnabled_ = false;
    changed();
    InstallListener listener;
    listener.status = [&](const std::string& text) {
        status_ = text;
        changed();
    };
    listener.progress = [&](int done, int total) {
        progressMax_ = std::max(total, 1);
        progress_ = std::clamp(done, 0, progressMax_);
        changed();
    };
    listener.waiting = listener.status;
    InstallSummary summary = InstallStkFiles(installDir_, paths, listener);
    windowEnabled_ = true;
    changed();
    return summary;
}

}  // namespace wex::installer
