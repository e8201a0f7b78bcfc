#pragma once
// The rules of the WexNet window `WexNet1`: which directory and files are shown and chosen,
// what the install button does, the status texts and the progress. The Qt window only binds its
// controls to this model.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "installer/stk_install.h"

namespace wex::installer {

// The window's texts. WexNet shares nothing with Wexchart at run time, so they live here.
namespace texts {
inline constexpr char kCaption[] = "《Zowei证券分析系统》盘后数据安装";
inline constexpr char kInstallButton[] = "&B:开始安装数据";  // Command1
inline constexpr char kExitButton[] = "&E:退出";             // Command3
inline constexpr char kStatusIdle[] = "运行状态显示。";      // Label2 before loading
inline constexpr char kInstallTo[] = "数据将被安装至: ";
inline constexpr char kInstalling[] = "正在安装数据(";
inline constexpr char kFinished[] = "运行结束，实际安装了:";
inline constexpr char kFinishedFiles[] = "个数据文件。";
inline constexpr char kDataSource[] = "数据来源：下载的盘后数据文件（*.STK）";  // Label1
inline constexpr char kSkippedCodes[] = "跳过代码无效的记录:";
inline constexpr char kFailedFiles[] = "未能写入的日线文件:";
inline constexpr char kCountUnit[] = "个。";
}  // namespace texts

// Section 801 of Echines.txt: the texts of an install that waits for or cannot take the lock.
inline constexpr int kTextSection = 801;
inline constexpr int kTextWaiting = 1;  // another install is writing the data
inline constexpr int kTextRefused = 2;  // followed by the lock file's path

struct InstallSummary {
    bool refused = false;  // the data could not be locked: nothing was installed
    bool stopped = false;  // the install was asked to stop before it had gone through the files
    int counted = 0;       // ".STK" files taken up
    int skippedCodes = 0;  // records whose code cannot name a file
    int failedFiles = 0;   // day files that could not be read or written
    std::string status;    // the final status text
};

// Reports of a running install: a new status text, progress within the current file.
struct InstallListener {
    std::function<void(const std::string& status)> status;
    std::function<void(int done, int total)> progress;
    // While another install holds the data: called with the text to show when the wait starts
    // and again about every 100 ms until it ends, so that a window stays alive. Without it the
    // install waits silently.
    std::function<void(const std::string& text)> waiting;
    // Set from anywhere: the install ends between two day files, or ends its wait for the lock.
    const std::atomic<bool>* stop = nullptr;
};

// Installs the files in order: the directories first (mmmdata), then, holding the program
// directory's InstallLock (waiting for another install to finish), every path whose upper-cased
// form holds ".STK" after its first character is counted and installed (Rsetup); other paths are
// passed over. When the lock cannot be taken at all nothing is installed and the status says
// why. The window and wexcli both run this; their texts come from Echines.txt in installDir.
// It touches nothing but its arguments and the files, so it may run on any thread.
InstallSummary InstallStkFiles(const std::string& installDir, const std::vector<std::string>& paths,
                               const InstallListener& listener = {});

// An install the window started: the files chosen, copied, so that it can run on a thread of
// its own while the window's model goes on being read and changed on the window's thread.
struct InstallJob {
    std::string installDir;
    std::vector<std::string> paths;
    const std::atomic<bool>* stop = nullptr;  // the model's: set by RequestClose
};

// Runs the job; the listener's `stop` is the job's.
InstallSummary RunInstallJob(const InstallJob& job, InstallListener listener);

class WexNetModel {
  public:
    // `installDir` is where the data goes: the program's directory.
    explicit WexNetModel(std::string installDir);

    const std::string& installDir() const { return installDir_; }

    // Dir1: shows the directory's files (hidden ones left out, sorted by name) in File1, clears
    // the selection and disables Command1.
    void SetDirectory(const std::string& dir);
    const std::string& directory() const { return directory_; }
    const std::vector<std::string>& files() const { return files_; }

    // File1 click: the selected rows; Command1 is enabled once at least one is selected.
    void SetSelection(std::vector<int> rows);
    const std::vector<int>& selection() const { return selection_; }

    bool installEnabled() const { return installEnabled_; }
    bool windowEnabled() const { return windowEnabled_; }
    const std::string& status() const { return status_; }  // Label2
    int progress() const { return progress_; }
    int progressMax() const { return progressMax_; }

    // Command1, in three steps so that the install can run on another thread: BeginInstall
    // disables the window and returns what to install; the install's reports are shown
    // through ShowStatus and ShowProgress; FinishInstall enables the window again. All of them
    // on the window's thread; only the job runs elsewhere.
    InstallJob BeginInstall();
    void ShowStatus(const std::string& text);
    void ShowProgress(int done, int total);
    void FinishInstall(const InstallSummary& summary);
    bool installing() const { return installing_; }

    // The window asks to close: true when it may. During an install it may not: the install
    // is asked to stop at the next day file, and closeAfterInstall() tells the window to close
    // once the install has finished (so the data is never left to a half-ended process).
    bool RequestClose();
    bool closeAfterInstall() const { return closeAfterInstall_; }

    // Command1 on the calling thread, start to finish. `refresh` runs after each visible change.
    InstallSummary Install(const std::function<void()>& refresh = {});

  private:
    std::string installDir_;
    std::string directory_;
    std::vector<std::string> files_;
    std::vector<int> selection_;
    bool installEnabled_ = false;
    bool windowEnabled_ = true;
    std::string status_;
    int progress_ = 0;
    int progressMax_ = 100;
    bool installing_ = false;
    bool closeAfterInstall_ = false;
    std::atomic<bool> stop_{false};  // read by the install's thread
};

}  // namespace wex::installer
