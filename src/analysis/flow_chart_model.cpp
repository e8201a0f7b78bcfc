#include "analysis/flow_chart_model.h"

#include <algorithm>

#include "core/file_util.h"
#include "core/numeric.h"
#include "data/date_text.h"
#include "session/workspace.h"

namespace wex {

// The dialog shows its own status texts; the main window's status line is left alone.
FlowChartModel::FlowChartModel(Workspace& ws)
    : ws_(ws), texts_(ws.texts.dialogTexts), control_(ws, false) {
    control_.SetStatus(Text(flow_text::kIdle));
}

const std::string& FlowChartModel::Text(int entry) const {
    static const std::string empty;
    return entry >= 0 && static_cast<size_t>(entry) < texts_.size() ? texts_[static_cast<size_t>(entry)]
                                                                    : empty;
}

void FlowChartModel::SetPeriod(int n) {
    if (control_.running()) return;
    period_ = std::clamp(n, kFlowPeriodMin, kFlowPeriodMax);
    control_.Changed();
}

void FlowChartModel::SetStretch(int d) {
    if (control_.running()) return;
    stretch_ = std::clamp(d, kFlowStretchMin, kFlowStretchMax);
    control_.Changed();
}

bool FlowChartModel::Rebuild() {
    if (control_.running()) return false;
    if (ws_.ui != nullptr &&
        !ws_.ui->AskOkCancel(Text(flow_text::kQuestion) + "\n" + Text(flow_text::kQuestionMore),
                             Text(flow_text::kNoteTitle), true))
        return false;
    control_.Begin();
    marks_.clear();
    control_.Changed();
    // The main window stays usable meanwhile: what the run sets in its view goes back after it.
    ViewState& v = ws_.view;
    const DataPeriod period = v.dataPeriod;
    const bool adjust = v.adjustMode;
    const int32_t start = v.startDate;
    const int32_t end = v.endDate;
    FlowBuildRequest request;
    request.period = period_;
    request.stretch = stretch_;
    const RunControl::Span span = control_.MainWindowSpan();
    request.startDate = span.start;
    request.endDate = span.end;
    FlowBuildHooks hooks;
    hooks.progress = [this](int done, int total, int32_t index, const FlowGrid& grid) {
        if (index >= 0 && index < ws_.securities.Count())
            control_.SetStatus(Text(flow_text::kRunning) +
                               ws_.securities.entries[static_cast<size_t>(index)]);
        grid_ = grid;
        hasGrid_ = true;
        control_.Step(done, total);
    };
    const FlowBuildOutcome outcome =
        RebuildFlowChart(ws_, request, grid_, control_.stopFlag(), hooks);
    hasGrid_ = true;
    v.dataPeriod = period;
    v.adjustMode = adjust;
    v.startDate = start;
    v.endDate = end;
    control_.Finish();
    control_.SetStatus(Text(flow_text::kIdle));
    if (!outcome.written && ws_.ui != nullptr)
        ws_.ui->ShowMessage(Text(flow_text::kNotWritten) + " " + FlowFilePath(ws_),
                            Text(flow_text::kNoteTitle), MessageKind::Error);
    control_.Changed();
    return true;
}

void FlowChartModel::Stop() {
    control_.Stop();
}

bool FlowChartModel::Read() {
    if (control_.running()) return false;
    std::optional<FlowGrid> stored = ReadFlowFile(FlowFilePath(ws_));
    if (!stored) return false;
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
    const int half = period_ / 2;
    const int last = ws_.view.lastBar;
    FlowScratch scratch;
    std::vector<FlowCell> cells;
    FlowCells(ws_.bars, ws_.view.firstBar, last, half, stretch_, scratch, cells,
              last - kFlowMarkedBars + 1);
    // Green from dark for the tenth newest bar to bright for the newest, whichever are drawn.
    const int first = std::max(ws_.view.firstBar + stretch_ + half - 2, last - kFlowMarkedBars + 1);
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
