#pragma once
// What a dialog keeps while it runs over the chosen securities: running and stopping, the
// progress and the status text, and the close box, refused until the run has stopped. The stop
// button, the close box and the main window's stop key all act through the pending events the
// run lets through after every security.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace wex {

struct Workspace;

class RunControl {
  public:
    // `statusLine`: whether the main window's status line repeats the status text; a dialog
    // that shows it alone passes false.
    explicit RunControl(Workspace& ws, bool statusLine = true);

    bool running() const { return running_; }
    bool stopping() const { return stop_; }
    // What the engine reads after every security.
    const std::atomic<bool>& stopFlag() const { return stop_; }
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
    // The progress of a run that reports the security it merged last: ShowSecurity, then Step.
    void SecurityStep(int done, int total, int32_t index);

    // The span of the main window's date boxes, which every run reads as it starts.
    struct Span {
        int32_t start = 0;
        int32_t end = 0;
    };
    Span MainWindowSpan() const;

    // A run starts: the stop flags and the progress cleared.
    void Begin();
    // After every security: the counts kept, the dialog told, pending events run; a stop or a
    // close among them (abortFlag above 1) stops the run.
    void Step(int done, int total);
    // The run is over: the progress cleared. The status is the caller's to set.
    void Finish();

    // The stop button: the run ends after the security being merged. Nothing when no run goes on.
    void Stop();
    // The stop flags, whether a run goes on or not.
    void RaiseStop();
    // Closing: refused while a run goes on (which then stops). True when the dialog may close.
    bool RequestClose();
    // As RequestClose, for a dialog closed once: `close` runs the first time closing is allowed;
    // a later request is allowed with nothing more done.
    bool CloseOnce(const std::function<void()>& close);

  private:
    Workspace& ws_;
    bool statusLine_;
    bool running_ = false;
    bool closed_ = false;
    std::atomic<bool> stop_{false};
    int progressDone_ = 0;
    int progressTotal_ = 0;
    std::string status_;
    std::function<void()> changed_;
};

}  // namespace wex
