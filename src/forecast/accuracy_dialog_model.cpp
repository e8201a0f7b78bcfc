/*
 * Holds the forecast-accuracy dialog's state over the workspace: method, horizon, and the cycle
 * length kept in the workspace's stat values. Setters are ignored while a run is going, and the
 * cycle length is also frozen once the dialog is closed. Run copies the input and request into a
 * shared job and runs the test through the run control, which brings statistics back into stats_
 * and the result texts. Closing restores the cycle length last saved and the view kept at
 * construction.
 */
#include "forecast/accuracy_dialog_model.h"

#include <algorithm>
#include <memory>

#include "core/numeric.h"
#include "data/date_text.h"
#include "screening/chart_host.h"
#include "screening/shown_list.h"
#include "session/config_stat.h"
#include "session/run_choices.h"
#include "session/workspace.h"

namespace wex {

namespace {
constexpr int kMenuCaption = 105;  // the caption of tjjianyian
// Slot of the cycle length in the workspace's stat values.
constexpr size_t kLengthIndex = 8;
}  // namespace

AccuracyDialogModel::AccuracyDialogModel(Workspace& ws)
    : ws_(ws), texts_(ws.texts.dialogTexts), control_(ws) {
    SaveViewBeforeDialog(ws_);
    // Every test runs on day data with the approximate ex-rights adjustment.
    ws_.selection.periodOption = 0;
    ws_.selection.adjustChecked = true;
    // The stored value is kept as it is for restoring on close, while the live value is clamped to
    // the allowed range.
    savedLength_ = ws_.stat.values[kLengthIndex];
    SetCycleLength(savedLength_);
    SetMethod(AccuracyMethod::Quick);
    control_.SetStatus(ws_.texts.Message(5));
}

const std::string& AccuracyDialogModel::Text(int entry) const {
    static const std::string empty;
    // Entry 0 and entries past the end give an empty text.
    return entry > 0 && static_cast<size_t>(entry) < texts_.size()
               ? texts_[static_cast<size_t>(entry)]
               : empty;
}

std::string AccuracyDialogModel::Caption() const {
    return ws_.programTitle + "  " + ws_.texts.Caption(kMenuCaption);
}

void AccuracyDialogModel::SetMethod(AccuracyMethod method) {
    if (control_.running()) return;
    method_ = method;
    // Changing the method resets the horizon to its default, 5 for Quick and 10 otherwise,
    // dropping any horizon set before.
    horizon_ = method == AccuracyMethod::Quick ? 5 : 10;
    control_.Changed();
}

int AccuracyDialogModel::horizonMax() const {
    return method_ == AccuracyMethod::Quick ? kQuickTestMaxHorizon : kCycleTestMaxHorizon;
}

int AccuracyDialogModel::largeStep() const {
    return method_ == AccuracyMethod::Quick ? 5 : 10;
}

void AccuracyDialogModel::SetHorizon(int n) {
    if (control_.running()) return;
    // E.g. 0 becomes 1, and a value above the method's maximum becomes that maximum.
    horizon_ = std::clamp(n, 1, horizonMax());
    control_.Changed();
}

int AccuracyDialogModel::cycleLength() const {
    return ws_.stat.values[kLengthIndex];
}

void AccuracyDialogModel::SetCycleLength(int length) {
    // The text box gives up its focus as the dialog closes: too late to change anything.
    if (control_.closed()) return;
    ws_.stat.values[kLengthIndex] = std::clamp(length, kCycleLengthMin, kCycleLengthMax);
    control_.Changed();
}

void AccuracyDialogModel::CommitCycleLengthText(const std::string& text) {
    std::string digits;
    for (const char c : text)
        if (c != ' ') digits += c;
    // Blanks are removed before the five-character cut, so " 1 2 3" commits 123. The value is
    // bounded to ±1e9 before rounding so it fits an int, with halves going to even.
    digits = digits.substr(0, 5);
    SetCycleLength(RoundHalfEven(std::clamp(Val(digits), -1e9, 1e9)));
}

bool AccuracyDialogModel::SaveCycleLength() {
    if (ws_.ui != nullptr &&
        !ws_.ui->AskOkCancel(Text(accuracy_text::kSaveQuestion), ws_.texts.Message(2), true))
        return false;
    // The saved length is updated before the write, so the new length is kept on close even if the
    // write fails.
    savedLength_ = ws_.stat.values[kLengthIndex];
    return WriteStatParams(ws_);
}

void AccuracyDialogModel::Run() {
    if (control_.running()) return;
    stats_ = {};
    // The run works on copies: the window may go on while it runs.
    struct Job : RunInput {
        AccuracyRequest request;
        AccuracyOutcome outcome;
    };
    auto job = std::make_shared<Job>();
    static_cast<RunInput&>(*job) = control_.DialogInput(false, jobs_);
    job->request.method = method_;
    job->request.horizon = horizon_;
    job->request.cycleLength = cycleLength();
    const std::atomic<bool>& stop = control_.stopFlag();
    control_.Start(
        [this, job, &stop] {
            AccuracyHooks hooks;
            // Each report hands a copy of the statistics to the callback that updates stats_ and
            // the texts.
            hooks.progress = [this](const RunProgress& progress, const AccuracyStats& stats) {
                control_.Report(progress, [this, stats] {
                    stats_ = stats;
                    UpdateResults();
                });
            };
            job->outcome = RunAccuracyTest(job->catalog, job->spec, job->request, stop, hooks);
        },
        [this, job] {
            stats_ = job->outcome.stats;
            // The quick forecast's horizon may have shrunk: the chart has that many lines.
            chartHorizon_ = job->outcome.horizon;
            UpdateResults();
            control_.SetStatus(ws_.texts.Message(5));
        });
}

void AccuracyDialogModel::UpdateResults() {
    // Before any pair is counted, the previous texts stay. Under ten pairs, the direction shows
    // the too-few text instead of a percent.
    if (stats_.pairs < 1.0F) return;
    directionText_ = Text(accuracy_text::kDirection) +
                     (stats_.pairs >= 10.0F ? std::to_string(DirectionPercent(stats_)) + "%"
                                            : Text(accuracy_text::kTooFew));
    errorText_ = Text(accuracy_text::kError) + MeanErrorText(stats_) + "%";
}

void AccuracyDialogModel::Stop() {
    // Raised while idle too: the button is only enabled during a run.
    control_.RaiseStop();
}

AccuracyChart AccuracyDialogModel::Chart(int width, int height) const {
    // A horizon below 1 is laid out as 1.
    return LayoutAccuracyChart(stats_, std::max(chartHorizon_, 1), width, height);
}

std::string AccuracyDialogModel::BestText(const AccuracyChart& chart) {
    // E.g. best 7 with 62 percent gives "7(62%)".
    return std::to_string(chart.best) + "(" + std::to_string(chart.bestPercent) + "%)";
}

bool AccuracyDialogModel::RequestClose(ChartHost& chart) {
    return control_.CloseOnce([&] {
        // A window length not saved goes.
        ws_.stat.values[kLengthIndex] = savedLength_;
        RestoreViewAfterDialog(ws_, chart);
    });
}

}  // namespace wex
