/*
 * Runs the stock-selection screening over one or more chosen condition sets and keeps the rows it
 * finds both in a file and in the screening result slot. The file holds a little-endian row count
 * followed by each row's counted text and market. The constructor saves the main view, forces day
 * data and loads the first set; ClickSet loads a set into the shared ConditionEditorModel and
 * describes it. Run copies each chosen set's spec and conditions into a job and gives RunControl
 * two functions: one screens the sets and posts progress through Report, the other merges the new
 * finds ahead of the earlier ones and saves them.
 */
#include "screening/stock_selection_model.h"

#include <algorithm>
#include <memory>

#include "chart/reference_index.h"
#include "chart/templates.h"
#include "core/binary_record.h"
#include "core/file_util.h"
#include "core/list_records.h"
#include "data/date_text.h"
#include "screening/condition_editor_model.h"
#include "screening/screening_engine.h"
#include "screening/selection_dialog_model.h"
#include "screening/shown_list.h"
#include "screening/verification_stats.h"
#include "session/run_choices.h"
#include "session/workspace.h"

namespace wex {

namespace {

// DefaultMarks on opening, as the condition dialog does.
constexpr int kMarkRecent = 40;
constexpr int kMarkEarlier = 40;
constexpr int kMarkMinBars = 8;
constexpr int kStockSelectionCaption = 138;
// Parameter 0 of the loaded set is shown as the holding time in the generated description.
constexpr int kHoldingParam = 0;
// Each row needs at least its length and its market.
constexpr size_t kRowMinBytes = 8;

// Example: {"a", "b"} with "\r\n" gives "a\r\nb"; an empty vector gives an empty text.
std::string Join(const std::vector<std::string>& lines, const char* separator) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += separator;
        text += lines[i];
    }
    return text;
}

}  // namespace

std::string EncodeSelectionResults(const std::vector<RunResultRow>& rows) {
    std::string out;
    AppendLe32(out, static_cast<int32_t>(rows.size()));
    for (const RunResultRow& row : rows) {
        AppendCountedText(out, row.text);
        AppendLe32(out, row.market);
    }
    return out;
}

std::vector<RunResultRow> DecodeSelectionResults(std::string_view bytes) {
    std::vector<RunResultRow> rows;
    RecordReader in(bytes);
    const int32_t count = in.Int();
    // An unreadable header, or a count of zero or less, yields no rows.
    if (!in.ok() || count <= 0) return rows;
    // The reservation is capped by the bytes left divided by eight, so a count of 1,000,000 with
    // 80 bytes left reserves only 10 rows.
    rows.reserve(std::min(static_cast<size_t>(count), in.left() / kRowMinBytes));
    for (int32_t i = 0; i < count; ++i) {
        RunResultRow row;
        row.text = in.Text();
        row.market = in.Int();
        // A row cut short ends the decoding; the complete rows before it are kept.
        if (!in.ok()) break;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string SelectionResultsPath(const Workspace& ws) {
    return ws.paths.generalDir + "HMend.dat";
}

std::vector<RunResultRow> ReadSelectionResults(const Workspace& ws) {
    const auto bytes = ReadWholeFile(SelectionResultsPath(ws));
    // A missing or unreadable file gives an empty list, the same as having no results.
    if (!bytes) return {};
    return DecodeSelectionResults(*bytes);
}

bool WriteSelectionResults(const Workspace& ws, const std::vector<RunResultRow>& rows) {
    return WriteFileAtomic(ResolveForWrite(SelectionResultsPath(ws)), EncodeSelectionResults(rows));
}

StockSelectionModel::StockSelectionModel(Workspace& ws, ConditionEditorModel& conditions)
    : ws_(ws), conditions_(conditions), texts_(ws.texts.dialogTexts), control_(ws) {
    // The view is saved before anything below changes it, so that RequestClose can restore it.
    SaveViewBeforeDialog(ws_);
    // Day data: gform1 offers no period choice from here.
    ws_.selection.periodMode = 1;
    UpdatePeriodControls(ws_);
    DefaultMarks(ws_, kMarkRecent, kMarkEarlier, kMarkMinBars);
    CaptureCurrentPattern(ws_);
    setNames_ = conditions_.SetNames();
    chosen_.assign(setNames_.size(), false);
    control_.SetStatus(ws_.texts.Message(5));
    // The first set is ticked on opening, which enables the run; with no sets, the run stays
    // disabled.
    if (!setNames_.empty()) ClickSet(0, true);
    rows_ = ReadSelectionResults(ws_);
}

const std::string& StockSelectionModel::Text(int entry) const {
    static const std::string empty;
    // Entry 0 and out-of-range entries return a static empty string, so the reference outlives the
    // call.
    return entry > 0 && static_cast<size_t>(entry) < texts_.size()
               ? texts_[static_cast<size_t>(entry)]
               : empty;
}

std::string StockSelectionModel::Caption() const {
    return ws_.programTitle + "  " + ws_.texts.Caption(kStockSelectionCaption);
}

bool StockSelectionModel::SetChosen(int row) const {
    return row >= 0 && static_cast<size_t>(row) < chosen_.size() &&
           chosen_[static_cast<size_t>(row)];
}

void StockSelectionModel::ClickSet(int row, bool chosen) {
    // Clicks are ignored during a run, so the chosen sets cannot change under the job.
    if (control_.running() || row < 0 || static_cast<size_t>(row) >= chosen_.size()) return;
    chosen_[static_cast<size_t>(row)] = chosen;
    // The run stays enabled while any set is chosen; unticking a set still loads the clicked row.
    runEnabled_ = std::find(chosen_.begin(), chosen_.end(), true) != chosen_.end();
    LoadSet(row);
    control_.Changed();
}

void StockSelectionModel::LoadSet(int row) {
    currentRow_ = row;
    conditions_.LoadConditionSet(row);
    Describe(row);
}

void StockSelectionModel::Describe(int row) {
    const int number = row + 1;
    const std::string& builderDir = ws_.paths.builderDir;
    // Set numbers start at 1, so row 0 reads the description file of set 1.
    if (FileExists(ConditionSetInfoPath(builderDir, number))) {
        description_ = Join(ReadConditionSetDescription(builderDir, number), "\r\n");
        return;
    }
    // No description file: the period, the holding time and what verification found.
    const std::vector<std::string>& t = conditions_.texts();
    const VerificationStats& stats = conditions_.set().stats;
    std::vector<std::string> lines = {PeriodText(0), PeriodText(1),
                                      conditions_.Text(cond_text::kParamLabel + kHoldingParam) +
                                          std::to_string(conditions_.Param(kHoldingParam)),
                                      StatisticsSummaryTitle(t, stats, StatOption::AvgClose)};
    for (const StatOption option :
         {StatOption::MaxHigh, StatOption::AvgClose, StatOption::MinLow}) {
        lines.push_back(conditions_.Text(cond_text::kStatOption + static_cast<int>(option)));
        lines.push_back(StatisticsSummaryBody(t, stats, option));
    }
    // A generated description is joined with "\r", while a description file's lines are joined
    // with "\r\n".
    description_ = Join(lines, "\r");
}

const std::string& StockSelectionModel::PeriodText(int i) const {
    return ws_.selection.periodStatusText[i == 1 ? 1 : 0];
}

void StockSelectionModel::SaveResults() {
    // A file that cannot be written leaves the rows shown; the run is not undone for it.
    WriteSelectionResults(ws_, rows_);
    // The rows also go into the screening result slot, stamped with the workspace's end date text.
    StoreRunResults(ws_, kScreeningSlot, rows_, ws_.endDateText);
}

void StockSelectionModel::Run() {
    if (!runEnabled()) return;
    // Every chosen set as the condition dialog loads it (with its period choice and pattern),
    // before the run: the run works on copies while the window goes on.
    struct SetRun {
        int row = 0;
        RunSpec spec;
        ConditionSet set;
        ScreeningRequest request;
    };
    struct Job {
        MarketCatalog catalog;
        std::vector<SetRun> sets;
        ScreeningRun run;
        std::vector<std::string> indexMessages;
        int lastRow = -1;  // the set run last
        std::vector<RunResultRow> kept;  // earlier finds, which go after the new ones
    };
    auto job = std::make_shared<Job>();
    // At most kListRowCount earlier rows are kept for merging after the new ones.
    job->kept.assign(rows_.begin(),
                     rows_.begin() + static_cast<std::ptrdiff_t>(std::min(
                                         rows_.size(), static_cast<size_t>(kListRowCount))));
    // rows_ starts empty, so the shown list grows from nothing as the run reports finds.
    rows_.clear();
    job->catalog = ws_;
    RunSpec base = MainWindowRunSpec(ws_);
    const RunControl::Span span = control_.MainWindowSpan();
    base.startDate = span.start;
    base.endDate = span.end;
    base.securities = SelectedPositions(ws_.selection, ws_.securities.Count());
    for (size_t row = 0; row < chosen_.size(); ++row) {
        if (!chosen_[row]) continue;
        // Loading each chosen set fills conditions_, so its set, pattern choice and texts can be
        // copied into the job; the dialog ends up showing the last chosen set.
        LoadSet(static_cast<int>(row));
        SetRun& one = job->sets.emplace_back();
        one.row = static_cast<int>(row);
        one.spec = base;
        ApplyPeriodChoice(ws_.selection, one.spec);
        // The engine sets the pattern lengths in the set it runs; the dialog's set stays as
        // loaded.
        one.set = conditions_.set();
        one.request.patternChoice = conditions_.patternChoice();
        one.request.setRow = one.row;
        one.request.indicatorParams = ws_.indicatorParams;
        one.request.conditionTexts = conditions_.texts();
    }
    // The first set to run is loaded again, so the dialog shows the set being run from the start.
    if (!job->sets.empty() && currentRow_ != job->sets.front().row) LoadSet(job->sets.front().row);
    job->run.runMode = RunMode::Select;
    // The stop flag is captured by reference, so control_ must outlive the job's work function.
    const std::atomic<bool>& stop = control_.stopFlag();
    control_.Start(
        [this, job, &stop] {
            ScreeningRun& run = job->run;
            size_t shownRows = 0;
            for (SetRun& one : job->sets) {
                // The stop flag is checked between sets; within a set, RunScreening receives the
                // same flag.
                if (stop) break;
                job->lastRow = one.row;
                ScreeningHooks hooks;
                hooks.progress = [&, row = one.row](const RunProgress& progress,
                                                   const std::string& text) {
                    // The list grows as stocks are found; the set being run is the one shown.
                    std::shared_ptr<std::vector<RunResultRow>> rows;
                    // The rows are copied only when their count changed; a report with the same
                    // count sends no copy and the shown list stays as it is.
                    if (run.rows.size() != shownRows) {
                        shownRows = run.rows.size();
                        rows = std::make_shared<std::vector<RunResultRow>>(run.rows);
                    }
                    control_.Report({progress.done, progress.total, -1}, [this, row, rows, text] {
                        // The shown set follows the set being run, so a switch from set 1 to set 3
                        // reloads set 3 on the next report.
                        if (currentRow_ != row) LoadSet(row);
                        if (rows) rows_ = *rows;
                        control_.UpdateStatus(text);
                    });
                };
                ScreeningOutcome outcome = RunScreening(job->catalog, one.spec, run, one.set,
                                                        one.request, stop, hooks);
                for (std::string& message : outcome.indexMessages)
                    job->indexMessages.push_back(std::move(message));
                // A full list takes nothing from the remaining sets.
                if (outcome.stopped || outcome.limitReached) break;
            }
        },
        [this, job] {
            // At the end the dialog shows the last set run, even when it was stopped midway.
            if (job->lastRow >= 0 && currentRow_ != job->lastRow) LoadSet(job->lastRow);
            for (const std::string& message : job->indexMessages) ShowIndexMessage(ws_, message);
            // The new finds come first and the earlier rows fill up only to kListRowCount; if the
            // run found kListRowCount rows, no earlier row is kept.
            rows_ = job->run.rows;
            for (const RunResultRow& row : job->kept) {
                if (rows_.size() >= static_cast<size_t>(kListRowCount)) break;
                rows_.push_back(row);
            }
            // The results are saved after a stop too, with whatever the run found.
            SaveResults();
            control_.UpdateStatus(ws_.texts.Message(5));
        });
}

void StockSelectionModel::Stop() {
    control_.Stop();
}

void StockSelectionModel::ClearResults() {
    // Clearing is ignored while a run is active.
    if (control_.running()) return;
    rows_.clear();
    SaveResults();
    control_.Changed();
}

bool StockSelectionModel::RequestClose(ChartHost& chart) {
    // The view is restored through CloseOnce, and whatever CloseOnce returns tells whether the
    // dialog may close.
    return control_.CloseOnce([&] { RestoreViewAfterDialog(ws_, chart); });
}

}  // namespace wex
