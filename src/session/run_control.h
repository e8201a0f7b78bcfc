#pragma once
// What a dialog keeps while it runs over the chosen securities: running and stopping, the
// progress and the status text, and the close box, refused until the run has stopped. The run
// itself works on another thread where the window has one: it reads only the values it was
// given, reports through Report, and its result is committed on the dialog's thread when it is
// done. The stop button, the close box and the main window's stop key set the run's stop flag.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "session/market_catalog.h"
#include "session/market_run.h"

namespace wex {

struct Workspace;

// What a run reads, copied as it starts: the window may go on while the run works.
struct RunInput {
    MarketCatalog catalog;
    RunSpec spec;
};

class RunControl {
  public:
    // `statusLine`: whether the main window's status line repeats the status text; a dialog
    // that shows it alone passes false.
    explicit RunControl(Workspace& ws, bool statusLine = true);
    ~RunControl();
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    bool running() const { return running_; }
    bool stopping() const { return stop_->load(); }
    // What the run reads after every security.
    const std::atomic<bool>& stopFlag() const { return *stop_; }
    bool closed() const { return closed_; }
    const std::string& status() const { return status_; }
    int progressDone() const { return progressDone_; }
    int progressTotal() const { return progressTotal_; }

    // `changed` (if set) is told whenever what the dialog shows changed.
    void SetChangeListener(std::function<void()> changed) { changed_ = std::move(changed); }
    void Changed() const;

    // The status text, passed on to the status line even when it is the same again.
    void SetStatus(const std::string& text);
    // The status text, passed on only when it differs from the one shown.
    void UpdateStatus(const std::string& text);
    // SetStatus with message 6 and the list text of security `index`; nothing when there is no
    // such security.
    void ShowSecurity(int32_t index);

    // The span of the main window's date boxes, which every run reads as it starts.
    struct Span {
        int32_t start = 0;
        int32_t end = 0;
    };
    Span MainWindowSpan() const;
    // A run dialog's input: the catalog, the main window's load settings, the span of its date
    // boxes and the securities the selection chooses, on `jobs` workers; with `periodChoice`,
    // the selection dialog's period and ex-rights box.
    RunInput DialogInput(bool periodChoice, int jobs = DefaultJobs()) const;

    // Starts a run: the stop flag and the progress cleared, then `work` on the run's thread and,
    // once it returned (or threw), `done` on the dialog's thread. `work` must not touch the
    // workspace: it reads the values it captured. Nothing when a run goes on.
    void Start(std::function<void()> work, std::function<void()> done);
    // From the run's thread, any number of times: the latest progress, and `show` (if set) to
    // run on the dialog's thread with it. Reports that come faster than the dialog takes them
    // are merged: only the latest is shown.
    void Report(const RunProgress& progress, std::function<void()> show = {});
    // A progress hook for the engines: Report with the security merged last.
    RunProgressHook Reporter();
    // For runs that show a progress text of their own instead of the security: the status line
    // shows the text.
    std::function<void(const RunProgress&, const std::string&)> TextReporter();

    // The stop button: the run ends after the security being merged. Nothing when no run goes on.
    void Stop();
    // The stop flag, whether a run goes on or not.
    void RaiseStop();
    // Closing: refused while a run goes on (which then stops). True when the dialog may close.
    bool RequestClose();
    // As RequestClose, for a dialog closed once: `close` runs the first time closing is allowed;
    // a later request is allowed with nothing more done.
    bool CloseOnce(const std::function<void()>& close);

  private:
    void ShowLatest();

    Workspace& ws_;
    bool statusLine_;
    bool running_ = false;
    bool closed_ = false;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    int progressDone_ = 0;
    int progressTotal_ = 0;
    std::string status_;
    std::function<void()> changed_;
    // What the run reported last and whether the dialog's thread has been asked to show it.
    struct Pending {
        std::mutex mutex;
        RunProgress progress;
        std::function<void()> show;
        bool posted = false;
        bool fresh = false;
    };
    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

}  // namespace wex
