/*
 * Runs a dialog's work once at a time, on the interface's task thread or inline when there is no
 * interface, and shares the stop flag with the main window through the workspace. Progress from
 * the run thread goes into a mutex-guarded Pending slot; at most one ShowLatest is posted at a
 * time, and it shows only the newest report, so fast reports merge.
 */
#include "session/run_control.h"

#include <exception>

#include "data/date_text.h"
#include "session/workspace.h"

namespace wex {

namespace {
constexpr int kProcessingMessage = 6;
}  // namespace

RunControl::RunControl(Workspace& ws, bool statusLine) : ws_(ws), statusLine_(statusLine) {}

RunControl::~RunControl() {
    // The workspace may by now hold another control's flag, which must be kept.
    if (ws_.runStop.lock() == stop_) ws_.runStop.reset();
}

void RunControl::Changed() const {
    if (changed_) changed_();
}

void RunControl::SetStatus(const std::string& text) {
    status_ = text;
    if (statusLine_ && ws_.ui != nullptr) ws_.ui->SetStatus(status_);
}

void RunControl::UpdateStatus(const std::string& text) {
    if (text != status_) SetStatus(text);
}

void RunControl::ShowSecurity(int32_t index) {
    if (index >= 0 && index < ws_.securities.Count())
        SetStatus(ws_.texts.Message(kProcessingMessage) +
                  ws_.securities.entries[static_cast<size_t>(index)]);
}

void RunControl::Start(std::function<void()> work, std::function<void()> done) {
    if (running_) return;
    running_ = true;
    *stop_ = false;
    progressDone_ = progressTotal_ = 0;
    {
        // A report left from an earlier run must not show as this run's progress.
        const std::lock_guard<std::mutex> lock(pending_->mutex);
        pending_->fresh = false;
        pending_->show = nullptr;
    }
    // The main window's stop key reaches the run through this flag.
    ws_.runStop = stop_;
    Changed();
    // Shared because the capture runs on the run thread and is read later by finish on the
    // dialog's thread.
    auto failure = std::make_shared<std::exception_ptr>();
    auto guarded = [work = std::move(work), failure] {
        try {
            work();
        } catch (...) {
            *failure = std::current_exception();
        }
    };
    auto finish = [this, done = std::move(done), failure] {
        // Runs while running_ is still true, so the last report still updates the counters before
        // they are zeroed.
        ShowLatest();
        running_ = false;
        progressDone_ = progressTotal_ = 0;
        if (ws_.runStop.lock() == stop_) ws_.runStop.reset();
        if (*failure) {
            // An exception not derived from std::exception shows as "?".
            std::string what = "?";
            try {
                std::rethrow_exception(*failure);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            if (ws_.ui != nullptr)
                ws_.ui->ShowMessage(ws_.texts.Message(1) + " " + what, ws_.texts.Message(1),
                                    MessageKind::Error);
        }
        if (done) done();
        Changed();
    };
    // Without an interface the work and its finish run inline on the calling thread.
    if (ws_.ui == nullptr) {
        guarded();
        finish();
    } else {
        ws_.ui->StartTask(std::move(guarded), std::move(finish));
    }
}

void RunControl::Report(const RunProgress& progress, std::function<void()> show) {
    bool post = false;
    {
        const std::lock_guard<std::mutex> lock(pending_->mutex);
        pending_->progress = progress;
        pending_->show = std::move(show);
        pending_->fresh = true;
        // Only the first report since the last ShowLatest posts; later ones just overwrite the
        // slot.
        post = !pending_->posted;
        pending_->posted = true;
    }
    if (!post) return;
    if (ws_.ui == nullptr) {
        ShowLatest();
    } else {
        ws_.ui->Post([this] { ShowLatest(); });
    }
}

RunProgressHook RunControl::Reporter() {
    return [this](const RunProgress& progress) { Report(progress); };
}

std::function<void(const RunProgress&, const std::string&)> RunControl::TextReporter() {
    return [this](const RunProgress& progress, const std::string& text) {
        // Position -1 makes ShowSecurity show nothing, so only the text reaches the status line.
        Report({progress.done, progress.total, -1}, [this, text] { UpdateStatus(text); });
    };
}

void RunControl::ShowLatest() {
    RunProgress progress;
    std::function<void()> show;
    {
        const std::lock_guard<std::mutex> lock(pending_->mutex);
        // Cleared before the fresh check, so a report arriving after this lock is released posts a
        // new ShowLatest.
        pending_->posted = false;
        if (!pending_->fresh) return;
        pending_->fresh = false;
        progress = pending_->progress;
        show = std::move(pending_->show);
    }
    ShowSecurity(progress.position);
    if (show) show();
    // After the run ends, the status is still shown but the counters are left as finish set them.
    if (!running_) return;
    progressDone_ = progress.done;
    progressTotal_ = progress.total;
    Changed();
}

void RunControl::Stop() {
    if (running_) RaiseStop();
}

void RunControl::RaiseStop() {
    *stop_ = true;
}

bool RunControl::RequestClose() {
    if (running_) {
        *stop_ = true;
        // The close is refused now; the caller must ask again once the run has finished.
        return false;
    }
    return true;
}

bool RunControl::CloseOnce(const std::function<void()>& close) {
    if (closed_) return true;
    if (!RequestClose()) return false;
    closed_ = true;
    if (close) close();
    return true;
}

RunControl::Span RunControl::MainWindowSpan() const {
    const int32_t today = TodayDate();
    // Both texts are read with today as the reference date.
    return {DateTextToNumber(ws_.startDateText, today), DateTextToNumber(ws_.endDateText, today)};
}

RunInput RunControl::DialogInput(bool periodChoice, int jobs) const {
    RunInput input{ws_, MainWindowRunSpec(ws_)};
    // The span comes from the date boxes' text, not from the dates the view last loaded.
    const Span span = MainWindowSpan();
    input.spec.startDate = span.start;
    input.spec.endDate = span.end;
    if (periodChoice) ApplyPeriodChoice(ws_.selection, input.spec);
    input.spec.securities = SelectedPositions(ws_.selection, ws_.securities.Count());
    input.spec.jobs = jobs;
    return input;
}

}  // namespace wex
