/*
 * Holds the flow-chart dialog's state: the period and stretch spinners, the grid shown, and the
 * green marks of the current security. Rebuild copies the run's inputs into a shared Job and hands
 * RunControl two closures. The first runs RebuildFlowChart and passes grid snapshots out through
 * Report; the second moves the final grid in and reports a failed write. SetPeriod, SetStretch,
 * Read and Rebuild all refuse while a run is going. MarkCurrentSecurity works on the main window's
 * bars and view directly.
 */
#include "analysis/flow_chart_model.h"

#include <algorithm>
#include <memory>

#include "core/file_util.h"
#include "core/numeric.h"
#include "data/date_text.h"
#include "session/run_choices.h"
#include "session/workspace.h"

namespace wex {

// The dialog shows its own status texts; the main window's status line is left alone.
FlowChartModel::FlowChartModel(Workspace& ws)
    : ws_(ws), texts_(ws.texts.dialogTexts), control_(ws, false) {
    // The status line starts with the idle text.
    control_.SetStatus(Text(flow_text::kIdle));
}

const std::string& FlowChartModel::Text(int entry) const {
    // Entries out of range return a static empty string, so the returned reference stays valid
    // whatever texts_ holds.
    static const std::string empty;
    return entry >= 0 && static_cast<size_t>(entry) < texts_.size() ? texts_[static_cast<size_t>(entry)]
                                                                    : empty;
}

void FlowChartModel::SetPeriod(int n) {
    // Ignored while a rebuild runs; otherwise clamped to 1..250 (0 becomes 1, 300 becomes 250).
    if (control_.running()) return;
    period_ = std::clamp(n, kFlowPeriodMin, kFlowPeriodMax);
    control_.Changed();
}

void FlowChartModel::SetStretch(int d) {
    // Ignored while a rebuild runs; otherwise clamped to 10..250 (5 becomes 10).
    if (control_.running()) return;
    stretch_ = std::clamp(d, kFlowStretchMin, kFlowStretchMax);
    control_.Changed();
}

bool FlowChartModel::Rebuild() {
    if (control_.running()) return false;
    // Without a UI the question is skipped and the rebuild goes ahead.
    if (ws_.ui != nullptr &&
        !ws_.ui->AskOkCancel(Text(flow_text::kQuestion) + "\n" + Text(flow_text::kQuestionMore),
                             Text(flow_text::kNoteTitle), true))
        return false;
    // Old marks are dropped because the grid they were drawn over is about to be replaced.
    marks_.clear();
    // The main window stays usable meanwhile: the run reads only its own copies, with the
    // selection's period, and never the window's view.
    struct Job : RunInput {
        FlowBuildRequest request;
        FlowGrid grid;
        FlowBuildOutcome outcome;
    };
    // The Job is shared by both closures, so the inputs, the grid being built and the outcome
    // outlive this call and reach the completion step.
    auto job = std::make_shared<Job>();
    static_cast<RunInput&>(*job) = control_.DialogInput(true);
    job->request.period = period_;
    job->request.stretch = stretch_;
    // The run holds control_'s own stop flag by reference, so Stop() reaches it while the run is
    // going.
    const std::atomic<bool>& stop = control_.stopFlag();
    control_.Start(
        [this, job, &stop] {
            const std::string running = Text(flow_text::kRunning);
            // -1 makes the first callback always shown.
            int shownDone = -1;
            FlowBuildHooks hooks;
            hooks.progress = [&](const RunProgress& progress, const FlowGrid& grid) {
                // The grid only changes with a merge: it is copied for the dialog once each.
                if (progress.done == shownDone) return;
                shownDone = progress.done;
                const SecurityList& list = job->catalog.securities;
                std::string text;
                if (progress.position >= 0 && progress.position < list.Count())
                    text = running + list.entries[static_cast<size_t>(progress.position)];
                // A const snapshot is copied once per merge, and only that copy reaches grid_,
                // never the grid being built.
                auto shown = std::make_shared<const FlowGrid>(grid);
                control_.Report(progress, [this, text, shown] {
                    // An empty text keeps the previous status. This happens when the position is
                    // outside the list, as before the first merge.
                    if (!text.empty()) control_.SetStatus(text);
                    grid_ = *shown;
                    hasGrid_ = true;
                });
            };
            job->outcome =
                RebuildFlowChart(job->catalog, job->spec, job->request, job->grid, stop, hooks);
        },
        [this, job] {
            // The final grid is taken in even after a stop, holding whatever was counted.
            grid_ = std::move(job->grid);
            hasGrid_ = true;
            control_.SetStatus(Text(flow_text::kIdle));
            if (!job->outcome.written && ws_.ui != nullptr)
                ws_.ui->ShowMessage(Text(flow_text::kNotWritten) + " " + FlowFilePath(job->catalog),
                                    Text(flow_text::kNoteTitle), MessageKind::Error);
        });
    return true;
}

void FlowChartModel::Stop() {
    control_.Stop();
}

bool FlowChartModel::Read() {
    if (control_.running()) return false;
    std::optional<FlowGrid> stored = ReadFlowFile(FlowFilePath(ws_));
    if (!stored) return false;
    // A read grid replaces the shown one and its marks. A stored n or D outside its range leaves
    // that spinner unchanged, but the grid is still shown.
    grid_ = std::move(*stored);
    hasGrid_ = true;
    marks_.clear();
    if (grid_.period >= kFlowPeriodMin && grid_.period <= kFlowPeriodMax) period_ = grid_.period;
    if (grid_.stretch >= kFlowStretchMin && grid_.stretch <= kFlowStretchMax)
        stretch_ = grid_.stretch;
    control_.Changed();
    return true;
}

void FlowChartModel::MarkCurrentSecurity() {
    marks_.clear();
    // Marks use half the period: period 10 gives averages of 5. Period 1 gives 0, which FlowCells
    // rejects, so no marks appear.
    const int half = period_ / 2;
    const int last = ws_.view.lastBar;
    FlowScratch scratch;
    std::vector<FlowCell> cells;
    FlowCells(ws_.bars, ws_.view.firstBar, last, half, stretch_, scratch, cells,
              last - kFlowMarkedBars + 1);
    // Green from dark for the tenth newest bar to bright for the newest, whichever are drawn.
    const int first = std::max(ws_.view.firstBar + stretch_ + half - 2, last - kFlowMarkedBars + 1);
    // Example: last = 100, so marks may start at bar 91. If the first full stretch is bar 95,
    // cells start there with green 103 + 16 × 4 = 167, and the newest bar gets 247 if none is cut
    // off. With all ten bars, greens run from 103 to 247.
    int green = 103 + 16 * (first - (last - kFlowMarkedBars + 1));
    for (const FlowCell& cell : cells) {
        marks_.push_back({cell, green});
        green += 16;
    }
    control_.Changed();
}

bool FlowChartModel::RequestClose() {
    // Opened without being modal: the main window keeps its view, nothing to give back.
    return control_.RequestClose();
}

}  // namespace wex
