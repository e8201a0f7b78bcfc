/*
 * Backs the self-similarity dialog. The constructor saves the main view and resets the selection's
 * period mode and option to 0. Spinner edits and typed text are clamped into params_, a reference
 * the caller keeps, so values persist across openings. Run hands copies of those values to the
 * RunControl's worker, and its completion callback copies the outcome into outcome_. Results reads
 * the results file only when no run is going, and RequestClose passes the view restore to the
 * control's CloseOnce.
 */
#include "analysis/selfsim_dialog_model.h"

#include <algorithm>
#include <memory>

#include "analysis/fundamentals.h"
#include "core/numeric.h"
#include "data/date_text.h"
#include "screening/chart_host.h"
#include "screening/selection_dialog_model.h"
#include "screening/shown_list.h"
#include "session/run_choices.h"
#include "session/workspace.h"

namespace wex {

namespace {
// Caption entry appended after the program title and two spaces in Caption.
constexpr int kMenuCaption = 102;  // the caption of look2

// Maps a spinner to the params field it edits, by reference, so Value reads and SetValue writes
// the same field. MinCount, and any value outside the enum, falls through to minCount.
template <typename Params>
auto& FieldOf(Params& p, SelfSimSpinner s) {
    switch (s) {
        case SelfSimSpinner::PriceMin:
            return p.priceMin;
        case SelfSimSpinner::VolumeMin:
            return p.volumeMin;
        case SelfSimSpinner::Length:
            return p.length;
        case SelfSimSpinner::Horizon:
            return p.horizon;
        case SelfSimSpinner::MinCount:
            break;
    }
    return p.minCount;
}
}  // namespace

SelfSimilarDialogModel::SelfSimilarDialogModel(Workspace& ws, SelfSimilarParams& params)
    : ws_(ws), params_(params), texts_(ws.texts.dialogTexts), control_(ws) {
    SaveViewBeforeDialog(ws_);
    // Mode and option are set to 0 before UpdatePeriodControls so the period controls are
    // refreshed from these values.
    ws_.selection.periodMode = 0;
    ws_.selection.periodOption = 0;
    UpdatePeriodControls(ws_);
    control_.SetStatus(ws_.texts.Message(5));
}

// Index 0 and out-of-range entries give a shared empty string; being static, it stays valid after
// the call returns.
const std::string& SelfSimilarDialogModel::Text(int entry) const {
    static const std::string empty;
    return entry > 0 && static_cast<size_t>(entry) < texts_.size()
               ? texts_[static_cast<size_t>(entry)]
               : empty;
}

std::string SelfSimilarDialogModel::Caption() const {
    return ws_.programTitle + "  " + ws_.texts.Caption(kMenuCaption);
}

// The index is added to the kLabels base, so index 1 reads entry kLabels + 1 and then gets the
// results file path appended.
std::string SelfSimilarDialogModel::LabelText(int index) const {
    std::string text = Text(selfsim_text::kLabels + index);
    if (index == 1) text += SelfSimilarFilePath(ws_);
    return text;
}

// Index 1 picks the second period text; every other index, negatives included, falls back to the
// first.
const std::string& SelfSimilarDialogModel::PeriodText(int index) const {
    return ws_.selection.periodStatusText[index == 1 ? 1 : 0];
}

void SelfSimilarDialogModel::SetPriceCheck(bool on) {
    // Left enabled during a run: the run took its values when it started.
    params_.price = on;
    control_.Changed();
}

void SelfSimilarDialogModel::SetVolumeCheck(bool on) {
    // Unlike the price switch, this one is ignored while a run is going on.
    if (control_.running()) return;
    params_.volume = on;
    control_.Changed();
}

int SelfSimilarDialogModel::Value(SelfSimSpinner s) const {
    return FieldOf(params_, s);
}

int SelfSimilarDialogModel::Minimum(SelfSimSpinner s) {
    // Horizon and MinCount start at 1, the other three at 0.
    return s == SelfSimSpinner::Horizon || s == SelfSimSpinner::MinCount ? 1 : 0;
}

int SelfSimilarDialogModel::Maximum(SelfSimSpinner s) {
    // The two threshold spinners top out at kSelfSimPercentMax; length, horizon and minimum count
    // use kSelfSimLengthMax.
    return s == SelfSimSpinner::PriceMin || s == SelfSimSpinner::VolumeMin ? kSelfSimPercentMax
                                                                           : kSelfSimLengthMax;
}

void SelfSimilarDialogModel::SetValue(SelfSimSpinner s, int value) {
    // A box gives up its focus as the dialog closes, and none is enabled during a run.
    if (control_.running() || control_.closed()) return;
    // Clamping here covers both the arrows and typed text; for example, a typed 0 for Horizon is
    // stored as 1.
    FieldOf(params_, s) = std::clamp(value, Minimum(s), Maximum(s));
    control_.Changed();
}

void SelfSimilarDialogModel::CommitText(SelfSimSpinner s, const std::string& text) {
    std::string digits;
    for (const char c : text)
        if (c != ' ') digits += c;
    // Blanks go before the cut, so "1 2 3" becomes "123" and "1234567" keeps "12345".
    digits = digits.substr(0, 5);
    // The ±1e9 bound keeps the number in int range before rounding; SetValue then applies the
    // spinner's own limits.
    SetValue(s, RoundHalfEven(std::clamp(Val(digits), -1e9, 1e9)));
}

void SelfSimilarDialogModel::Run() {
    // A second Run while one is going does nothing.
    if (control_.running()) return;
    // The run works on copies: the main window's period, adjustment and dates stay as they are.
    struct Job : RunInput {
        SelfSimilarRequest request;
        SelfSimilarOutcome outcome;
    };
    // The job is captured by both callbacks, so it lives until they are done with it.
    auto job = std::make_shared<Job>();
    // The RunInput base, which supplies the catalog and spec used by the worker, comes from the
    // control with jobs_ passed along.
    static_cast<RunInput&>(*job) = control_.DialogInput(true, jobs_);
    job->request.params = params_;
    job->request.texts = texts_;
    job->request.endDateText = ws_.endDateText;
    job->request.periodTexts = ws_.selection.periodStatusText;
    // Captured by reference, so the worker reads the flag itself rather than a value copied now.
    const std::atomic<bool>& stop = control_.stopFlag();
    control_.Start(
        [this, job, &stop] {
            SelfSimilarHooks hooks;
            hooks.progress = control_.Reporter();
            job->outcome = RunSelfSimilarity(job->catalog, job->spec, job->request, stop, hooks);
        },
        [this, job] {
            // Runs on completion: keeps the outcome and puts back the status message set at
            // opening.
            outcome_ = job->outcome;
            control_.SetStatus(ws_.texts.Message(5));
        });
}

void SelfSimilarDialogModel::Stop() {
    // Raised while idle too: the button is only enabled during a run.
    control_.RaiseStop();
}

TextViewerContent SelfSimilarDialogModel::Results() {
    // The run writes the file: it is read once the run is over.
    if (control_.running()) return {};
    // Starts from the viewer's section texts, then replaces the program-title caption with this
    // dialog's caption.
    TextViewerContent content = PrepareTextViewer(ws_);
    content.caption = Caption();
    std::string path = SelfSimilarFilePath(ws_);
    content.text = ReadFundamentalsText(ws_, 0, FundamentalsMode::ShowPath, path);
    return content;
}

bool SelfSimilarDialogModel::RequestClose(ChartHost& chart) {
    // The answer is CloseOnce's; the restore is handed to it rather than run here.
    return control_.CloseOnce([&] { RestoreViewAfterDialog(ws_, chart); });
}

}  // namespace wex
