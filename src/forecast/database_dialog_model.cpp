#include "forecast/database_dialog_model.h"

#include "data/date_text.h"
#include "screening/chart_host.h"
#include "screening/shown_list.h"
#include "session/workspace.h"

namespace wex {

namespace {
constexpr int kMenuCaption = 104;  // the caption of TJchuanjian
}

DatabaseDialogModel::DatabaseDialogModel(Workspace& ws)
    : ws_(ws), texts_(ws.texts.dialogTexts), control_(ws) {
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
    // A build killed while writing is finished first, so the position shown is the true one.
    RecoverInterruptedWrite(ws_.paths.programDir, ws_.paths.dat0Dir);
    const BuildMarker marker = ReadBuildMarker(ws_.paths.programDir);
    // A position past the list has nothing left to build.
    resumable_ = marker.next > 0 && marker.next < ws_.securities.Count();
    control_.SetStatus(resumable_ ? Text(database_text::kInterrupted) : ws_.texts.Message(5));
}

void DatabaseDialogModel::Recreate() {
    if (control_.running()) return;
    if (ws_.ui != nullptr &&
        !ws_.ui->AskOkCancel(Text(database_text::kRecreateQuestion), ws_.texts.Message(2), true))
        return;
    control_.Begin();
    control_.SetStatus(Text(database_text::kDeleting));
    control_.Changed();
    ClearForecastDatabase(ws_.paths.dat0Dir);
    Run(DatabaseBuildMode::Rebuild);
}

void DatabaseDialogModel::Continue() {
    if (control_.running() || !resumable_) return;
    control_.Begin();
    Run(DatabaseBuildMode::Resume);
}

void DatabaseDialogModel::Run(DatabaseBuildMode mode) {
    control_.Changed();
    DatabaseBuildRequest request;
    request.mode = mode;
    request.jobs = jobs_;
    const RunControl::Span span = control_.MainWindowSpan();
    request.startDate = span.start;
    request.endDate = span.end;
    DatabaseBuildHooks hooks;
    hooks.progress = [this](int done, int total, int32_t position) {
        control_.SecurityStep(done, total, position);
    };
    outcome_ = BuildForecastDatabase(ws_, request, control_.stopFlag(), hooks);
    control_.Finish();
    control_.SetStatus(ws_.texts.Message(5));
    ReadState();
    control_.Changed();
}

void DatabaseDialogModel::Stop() {
    // Raised while idle too: the button is only enabled during a build.
    control_.RaiseStop();
}

bool DatabaseDialogModel::RequestClose(ChartHost& chart) {
    // A build stops; the dialog stays until it has.
    return control_.CloseOnce([&] { RestoreViewAfterDialog(ws_, chart); });
}

}  // namespace wex
