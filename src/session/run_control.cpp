#include "session/run_control.h"

#include "data/date_text.h"
#include "session/workspace.h"

namespace wex {

namespace {
constexpr int kProcessingMessage = 6;
// abortFlag values: 2 the stop button or key, 4 the close box.
constexpr int32_t kAbortStop = 2;
constexpr int32_t kAbortClose = 4;
}  // namespace

RunControl::RunControl(Workspace& ws, bool statusLine) : ws_(ws), statusLine_(statusLine) {}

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

void RunControl::Begin() {
    running_ = true;
    stop_ = false;
    ws_.view.abortFlag = 0;
    progressDone_ = progressTotal_ = 0;
}

void RunControl::Step(int done, int total) {
    progressDone_ = done;
    progressTotal_ = total;
    Changed();
    if (ws_.ui != nullptr) ws_.ui->ProcessEvents();
    if (ws_.view.abortFlag > 1) stop_ = true;
}

void RunControl::Finish() {
    running_ = false;
    progressDone_ = progressTotal_ = 0;
}

void RunControl::Stop() {
    if (running_) RaiseStop();
}

void RunControl::RaiseStop() {
    ws_.view.abortFlag = kAbortStop;
    stop_ = true;
}

bool RunControl::RequestClose() {
    ws_.view.abortFlag = kAbortClose;
    if (running_) {
        stop_ = true;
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

void RunControl::SecurityStep(int done, int total, int32_t index) {
    ShowSecurity(index);
    Step(done, total);
}

RunControl::Span RunControl::MainWindowSpan() const {
    const int32_t today = TodayDate();
    return {DateTextToNumber(ws_.startDateText, today), DateTextToNumber(ws_.endDateText, today)};
}

}  // namespace wex
