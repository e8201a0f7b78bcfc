/*
 * Installs downloaded ".STK" files into the program directory and holds the state of the window
 * that starts these installs. InstallStkFiles takes the directory's InstallLock, polling every 100
 * ms while another install holds it. It then goes through the paths in order, adds each file's
 * Rsetup counts into one InstallSummary, and reports status texts through the listener.
 * WexNetModel keeps the directory listing, the selection and the enable flags. Install runs
 * BeginInstall, then RunInstallJob, then FinishInstall, and routes every report to ShowStatus or
 * ShowProgress and then to the refresh callback. The model's atomic stop_ reaches the install
 * through the job's pointer, and RequestClose sets it.
 */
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
    // A throwaway workspace, used only to resolve the program paths and read texts; it is released
    // on return.
    const auto ws = std::make_unique<Workspace>();
    ws->paths = MakeAppPaths(installDir);
    // If section 1000 cannot be loaded, there are no texts and the result is empty. The result of
    // loading section 801 is not checked, so a missing entry is left for Dialog to handle.
    if (!LoadTextSection(*ws, 1000)) return {};
    LoadTextSection(*ws, kTextSection);
    return ws->texts.Dialog(entry);
}

bool Stopped(const InstallListener& listener) {
    return listener.stop != nullptr && listener.stop->load();
}

// Takes the lock, waiting for another install to let go of it. False when it cannot be taken
// or the install was stopped while it waited.
bool TakeLock(InstallLock& lock, const std::string& installDir, const InstallListener& listener) {
    // A free lock is taken at once, and a lock that failed outright is not waited for; held()
    // tells which of the two happened.
    if (lock.TryLock() || lock.failed()) return lock.held();
    // With no callback to keep alive and no stop flag to poll, there is nothing to do between
    // tries, so the call blocks in Lock.
    if (!listener.waiting && listener.stop == nullptr) return lock.Lock();
    // The waiting text is loaded once, not on every 100 ms round.
    const std::string text =
        listener.waiting ? InstallerText(installDir, kTextWaiting) : std::string();
    // If the lock frees up after 250 ms, waiting is called at 0, 100 and 200 ms, and the TryLock
    // at about 300 ms succeeds.
    do {
        if (listener.waiting) listener.waiting(text);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (!Stopped(listener) && !lock.TryLock() && !lock.failed());
    return lock.held();
}

std::string FinishedText(const InstallSummary& summary) {
    std::string status = CountText(texts::kFinished, summary.counted, texts::kFinishedFiles);
    if (summary.skippedCodes > 0)
        status += CountText(texts::kSkippedCodes, summary.skippedCodes, texts::kCountUnit);
    if (summary.failedFiles > 0)
        status += CountText(texts::kFailedFiles, summary.failedFiles, texts::kCountUnit);
    return status;
}

}  // namespace

InstallSummary InstallStkFiles(const std::string& installDir, const std::vector<std::string>& paths,
                               const InstallListener& listener) {
    InstallSummary summary;
    InstallDirs dirs;
    // A directory that cannot be made shows up as day files that cannot be written.
    mmmdata(installDir, dirs);
    InstallLock lock(dirs.installDir);
    // A stopped wait and a refused lock are told apart. The stopped summary has every count at
    // zero, so its status reads as a finish with no files installed.
    if (!TakeLock(lock, dirs.installDir, listener)) {
        if (Stopped(listener)) {
            summary.stopped = true;
            summary.status = FinishedText(summary);
        } else {
            summary.refused = true;
            summary.status = InstallerText(dirs.installDir, kTextRefused) + lock.path();
        }
        if (listener.status) listener.status(summary.status);
        return summary;
    }
    const ProgressFn progress = listener.progress;
    for (const std::string& path : paths) {
        if (Stopped(listener)) break;
        // The upper-cased path is both shown and tested, so ".stk" matches as well.
        const std::string shown = UpperAscii(path);
        if (listener.status) listener.status(texts::kInstalling + shown + ")");
        const size_t at = shown.find(".STK");
        // "a/b.stk" becomes "A/B.STK", whose match at 3 counts it. A path with no ".STK", or one
        // that starts with it, was announced above but is neither counted nor installed.
        if (at == std::string::npos || at == 0) continue;
        ++summary.counted;
        const RsetupResult r = Rsetup(dirs, path, progress, listener.stop);
        summary.skippedCodes += r.skippedCodes;
        summary.failedFiles += r.failedFiles;
    }
    // Read again after the loop, so a stop set during the last file still marks the summary.
    summary.stopped = Stopped(listener);
    summary.status = FinishedText(summary);
    if (listener.status) listener.status(summary.status);
    return summary;
}

InstallSummary RunInstallJob(const InstallJob& job, InstallListener listener) {
    // The listener is a copy, so setting its stop leaves the caller's listener untouched.
    listener.stop = job.stop;
    return InstallStkFiles(job.installDir, job.paths, listener);
}

WexNetModel::WexNetModel(std::string installDir)
    : installDir_(std::move(installDir)), status_(texts::kInstallTo + installDir_) {}

void WexNetModel::SetDirectory(const std::string& dir) {
    directory_ = dir;
    files_.clear();
    std::error_code ec;
    // Any listing error ends the loop quietly, so a missing directory yields an empty file list.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as not regular and is left out.
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.') files_.push_back(std::move(name));
    }
    std::sort(files_.begin(), files_.end());
    selection_.clear();
    // The old selection held rows of the previous list, so it cannot carry over.
    installEnabled_ = false;
}

void WexNetModel::SetSelection(std::vector<int> rows) {
    const int count = static_cast<int>(files_.size());
    // With 5 files, rows {4,-1,2,2,9} become {2,4}. An empty result leaves installEnabled_ as it
    // was.
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [count](int r) { return r < 0 || r >= count; }),
        rows.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    selection_ = std::move(rows);
    if (!selection_.empty()) installEnabled_ = true;
}

InstallJob WexNetModel::BeginInstall() {
    InstallJob job;
    job.installDir = installDir_;
    // The job points at the model's own flag, so the model must outlive the running job.
    job.stop = &stop_;
    std::string dir = directory_;
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    // Every row is in range, because files_ only changes in SetDirectory, which also clears the
    // selection.
    for (const int row : selection_) job.paths.push_back(dir + files_[static_cast<size_t>(row)]);
    // Cleared here so that an earlier RequestClose does not end the new install at once.
    stop_ = false;
    installing_ = true;
    windowEnabled_ = false;
    return job;
}

void WexNetModel::ShowStatus(const std::string& text) {
    status_ = text;
}

void WexNetModel::ShowProgress(int done, int total) {
    // A report of (3, 0) gives a maximum of 1 and a progress of 1, and (7, 5) gives 5 of 5.
    progressMax_ = std::max(total, 1);
    progress_ = std::clamp(done, 0, progressMax_);
}

void WexNetModel::FinishInstall(const InstallSummary& summary) {
    status_ = summary.status;
    installing_ = false;
    windowEnabled_ = true;
}

bool WexNetModel::RequestClose() {
    if (!installing_) return true;
    stop_ = true;
    closeAfterInstall_ = true;
    return false;
}

InstallSummary WexNetModel::Install(const std::function<void()>& refresh) {
    const auto changed = [&refresh] {
        if (refresh) refresh();
    };
    const InstallJob job = BeginInstall();
    changed();
    InstallListener listener;
    // These lambdas capture locals and this by reference. That holds because RunInstallJob
    // finishes before Install returns.
    listener.status = [&](const std::string& text) {
        ShowStatus(text);
        changed();
    };
    listener.progress = [&](int done, int total) {
        ShowProgress(done, total);
        changed();
    };
    // The wait text goes through the same path as status reports, so it appears in the status
    // label.
    listener.waiting = listener.status;
    const InstallSummary summary = RunInstallJob(job, listener);
    FinishInstall(summary);
    changed();
    return summary;
}

}  // namespace wex::installer
