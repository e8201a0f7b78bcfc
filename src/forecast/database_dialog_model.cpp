#include "forecast/database_dialog_model.h"

#include <memory>

#include "data/date_text.h"
#include "screening/chart_host.h"
#include "screening/shown_list.h"
#include "session/run_choices.h"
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
    control_.SetStatus(Text(database_text::kDeleting));
    Run(DatabaseBuildMode::Rebuild);
}

void DatabaseDialogModel::Continue() {
    if (control_.running() || !resumable_) return;
    Run(DatabaseBuildMode::Resume);
}

std::string DatabaseDialogModel::WritingText() const {
    const std::string& text = Text(database_text::kWriting);
    // A text file from before the entry existed: the directory being written.
    return text.empty() ? ws_.texts.Message(6) + ws_.paths.dat0Dir : text;
}

void DatabaseDialogModel::Run(DatabaseBuildMode mode) {
    // The build works on copies. The database directory is its own output, which nothing reads
    // while the dialog is open: it deletes and writes it on the run's thread.
    struct Job : RunInput {
        DatabaseBuildRequest request;
        DatabaseBuildOutcome outcome;
    };
    auto job = std::make_shared<Job>();
    static_cast<RunInput&>(*job) = control_.DialogInput(false, jobs_);
    job->request.mode = mode;
    const std::atomic<bool>& stop = control_.stopFlag();
    control_.Start(
        [this, job, &stop, writing = WritingText()] {
            if (job->request.mode == DatabaseBuildMode::Rebuild)
                ClearForecastDatabase(job->catalog.paths.dat0Dir);
            DatabaseBuildHooks hooks;
            hooks.progress = control_.Reporter();
            hooks.writing = [this, writing](const RunProgress& progress) {
                control_.Report({progress.done, progress.total, -1},
                                [this, writing] { control_.SetStatus(writing); });
            };
            job->outcome =
                BuildForecastDatabase(job->catalog, job->spec, job->request, stop, hooks);
        },
        [this, job] {
            outcome_ = job->outcome;
            control_.SetStatus(ws_.texts.Message(5));
            ReadState();
        });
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
