#include "forecast/database_dialog_model.h"

#include "data/date_text.h"
#include "screening/chart_host.h"
#include "screening/shown_list.h"
#include "session/workspace.h"

namespace wex {

namespace {
constexpr int kMenuCaption = 104;  // the caption of TJchuanjian
}

DatabaseDialogModel::DatabaseDialogModel(Workspace& ws) : ws_(ws), texts_(ws.texts.dialogTexts) {
    SaveViewBeforeDialog(ws_);
    ReadState();
}

const std::string& DatabaseDialogModel::Text(int entry) const {
    static const std::string empty;
    return entry > 0 && static_cast<size_t>(entry) < texts_.size()
               ? texts_[static_cast<size_t>(entry)]
               : empty;
}

std::string DatabaseDialogModel::Caption() const {
    return ws_.programTitle + "  " + ws_.texts.Caption(kMenuCaption);
}

void DatabaseDialogModel::ReadState() {
    const BuildMarker marker = ReadBuildMarker(ws_.paths.programDir);
    // A position past the list has nothing left to build.
    resumable_ = marker.next > 0 && marker.next < ws_.securities.Count();
    SetStatus(resumable_ ? Text(database_text::kInterrupted) : ws_.texts.Message(5));
}

void DatabaseDialogModel::Recreate() {
    if (running_) return;
    if (ws_.ui != nullptr &&
        !ws_.ui->AskOkCancel(Text(database_text::kRecreateQuestion), ws_.texts.Message(2), true))
        return;
    running_ = true;
    SetStatus(Text(database_text::kDeleting));
    Changed();
    ClearForecastDatabase(ws_.paths.dat0Dir);
    Run(DatabaseBuildMode::Rebuild);
}

void DatabaseDialogModel::Continue() {
    if (running_ || !resumable_) return;
    running_ = true;
    Run(DatabaseBuildMode::Resume);
}

void DatabaseDialogModel::Run(DatabaseBuildMode mode) {
    stop_ = false;
    ws_.view.abortFlag = 0;
    Changed();
    DatabaseBuildRequest request;
    request.mode = mode;
    request.jobs = jobs_;
    const int32_t today = TodayDate();
    request.startDate = DateTextToNumber(ws_.startDateText, today);
    request.endDate = DateTextToNumber(ws_.endDateText, today);
    DatabaseBuildHooks hooks;
    hooks.progress = [this](int done, int total, int32_t position) {
        progressDone_ = done;
        progressTotal_ = total;
        if (position >= 0 && position < ws_.securities.Count())
            SetStatus(ws_.texts.Message(6) + ws_.securities.entries[static_cast<size_t>(position)]);
        Changed();
        // Stop and the close box act here.
        if (ws_.ui != nullptr) ws_.ui->ProcessEvents();
        if (ws_.view.abortFlag > 1) stop_ = true;
    };
    outcome_ = BuildForecastDatabase(ws_, request, stop_, hooks);
    running_ = false;
    progressDone_ = progressTotal_ = 0;
    SetStatus(ws_.texts.Message(5));
    ReadState();
    Changed();
}

void DatabaseDialogModel::Stop() {
    stop_ = true;
    ws_.view.abortFlag = 2;
}

bool DatabaseDialogModel::RequestClose(ChartHost& chart) {
    if (closed_) return true;
    ws_.view.abortFlag = 4;
    if (running_) {
        // The build stops; the dialog stays until it has.
        stop_ = true;
        return false;
    }
    closed_ = true;
    RestoreViewAfterDialog(ws_, chart);
    return true;
}

void DatabaseDialogModel::SetStatus(const std::string& text) {
    status_ = text;
    if (ws_.ui != nullptr) ws_.ui->SetStatus(text);
}

void DatabaseDialogModel::Changed() const {
    if (changed_) changed_();
}

}  // namespace wex
