/*
 * Backs the search dialog. It holds the tick state of the template and classification boxes, the
 * span texts and the paging of a browsed result list. Search starts one background job that runs
 * the ticked classifications and then the ticked templates. The constructor saves the view and
 * forces the selection to day data with adjustment, and RequestClose restores the view. Search
 * copies everything the searches need into a shared job. The first lambda passed to Start runs the
 * searches, and the second commits their rows into the workspace lists and refreshes the browsed
 * page.
 */
#include "screening/search_dialog_model.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "chart/price_format.h"
#include "chart/templates.h"
#include "core/encoding.h"
#include "core/numeric.h"
#include "data/date_text.h"
#include "screening/classification_search.h"
#include "screening/list_titles.h"
#include "screening/result_lists.h"
#include "screening/selection_dialog_model.h"
#include "screening/shown_list.h"
#include "screening/template_search.h"
#include "session/run_choices.h"
#include "session/workspace.h"

namespace wex {

namespace {

constexpr int kValueWidth = 6;
constexpr int kNumberWidth = 5;
// This dialog text entry is shown as the only row of an empty result list.
constexpr int kEmptyListText = 14;
constexpr int kSpanDaysBack = -168;  // the span boxes start about half a year back

// The text left-aligned in `width` characters, cut when longer.
std::string Field(const std::string& text, size_t width) {
    // Padding with width blanks before cutting makes a short text reach the full width:
    // Field("12", 5) gives "12" followed by three blanks.
    return Utf8Left(text + std::string(width, ' '), width);
}

// Removes a leading marker character and reports whether it was there. FormatResultRow uses the
// '%' and '@' markers on column labels to pick how a key is formatted.
bool StripPrefix(std::string& label, char prefix) {
    if (label.empty() || label.front() != prefix) return false;
    label.erase(0, 1);
    return true;
}

}  // namespace

// Maps a result-list slot to the dialog text entries that label its three key columns, where entry
// 0 hides a column. Slot 17 labels all three columns. The other listed slots label at most the
// first two, plus entry 31 on the third. Slots not listed show no keys.
std::array<int, 3> ResultColumnEntries(int slot) {
    switch (slot) {
        case 3:
        case 12:
        case 13:
        case 14:
            return {0, 0, 31};
        case 4:
            return {32, 0, 31};
        case 5:
            return {33, 0, 31};
        case 6:
            return {34, 0, 31};
        case 7:
            return {35, 0, 31};
        case 8:
            return {36, 37, 31};
        case 9:
            return {38, 39, 31};
        case 10:
            return {40, 0, 31};
        case 11:
            return {41, 0, 31};
        case 15:
            return {43, 0, 31};
        case 16:
            return {44, 0, 31};
        case 17:
            return {45, 46, 47};
        default:
            return {0, 0, 0};
    }
}

SearchDialogModel::SearchDialogModel(Workspace& ws)
    : ws_(ws), texts_(ws.texts.dialogTexts), control_(ws) {
    // The view saved here is put back by RestoreViewAfterDialog in RequestClose.
    SaveViewBeforeDialog(ws_);
    // Only the ex-rights choice is open: each template keeps its own period.
    SelectionSet& s = ws_.selection;
    s.periodMode = 2;
    s.periodOption = 0;
    s.adjustChecked = true;
    UpdatePeriodControls(ws_);
    RefreshListTitles(ws_);
    // The span texts live in the workspace, so a span left by an earlier opening is kept. Defaults
    // are written only when either text is empty.
    if (ws_.searchFromText.empty() || ws_.searchToText.empty()) {
        classTicked_.fill(false);
        const int32_t today = TodayDate();
        ws_.searchFromText = FormatDateText(today, kSpanDaysBack);
        ws_.searchToText = FormatDateText(today, 0);
    }
    // Passing kCurrentPatternTemplate clears every template tick as well as refreshing the
    // captions and enabled states.
    UpdateTemplateChecks(kCurrentPatternTemplate);
    UpdateSearchButton();
    control_.SetStatus(ws_.texts.Message(5));
    // The clamp keeps a stored tab outside 0..kSearchTabCount-1 from opening a tab that does not
    // exist.
    tab_ = std::clamp(ws_.templateDialogTab, 0, kSearchTabCount - 1);
}

const std::string& SearchDialogModel::Text(int entry) const {
    // An entry outside the table gives an empty string. FormatResultRow treats that as no label
    // and skips the column.
    static const std::string empty;
    return entry >= 0 && static_cast<size_t>(entry) < texts_.size()
               ? texts_[static_cast<size_t>(entry)]
               : empty;
}

void SearchDialogModel::SetTab(int tab) {
    // Tab changes are refused while a job runs. The run's progress and completion lambdas set tab_
    // themselves.
    if (control_.running() || tab < 0 || tab >= kSearchTabCount) return;
    tab_ = tab;
    ws_.templateDialogTab = tab;
}

void SearchDialogModel::SetTemplateTicked(int n, bool ticked) {
    if (n < 0 || n >= kTemplateBoxCount || control_.running()) return;
    templateTicked_[Box(n)] = ticked;
    UpdateSearchButton();
}

void SearchDialogModel::UpdateTemplateChecks(int k) {
    if (k == kCurrentPatternTemplate) templateTicked_.fill(false);
    for (int n = 0; n < kTemplateBoxCount; ++n) {
        bool exists = false;
        templateCaption_[Box(n)] = TemplateCheckCaption(ws_, n, &exists);
        templateEnabled_[Box(n)] = exists;
    }
    // searching_ is k only when k names a box, otherwise -1. The progress callback compares it
    // with the reported template, so captions are refreshed only when the searched template
    // changes.
    searching_ = k >= 0 && k < kTemplateBoxCount ? k : -1;
}

std::string SearchDialogModel::ClassCaption(int k) const {
    if (k < kFirstClassBox || k > kLastClassBox) return {};
    return ws_.resultLists.editedTitles[static_cast<size_t>(k)];
}

bool SearchDialogModel::ClassTicked(int k) const {
    return k >= kFirstClassBox && k <= kLastClassBox && classTicked_[static_cast<size_t>(k)];
}

void SearchDialogModel::SetClassTicked(int k, bool ticked) {
    if (!ClassEnabled(k)) return;
    classTicked_[static_cast<size_t>(k)] = ticked;
    UpdateSearchButton();
}

void SearchDialogModel::EditClassParameters(int k) {
    if (!ClassEnabled(k)) return;
    const auto& p = ws_.resultLists.lists[static_cast<size_t>(k)].editedParams;
    parameterText_.clear();
    // p[0] is the number of parameters that follow, clamped to 0..4. For example, p = {2, 5, 10}
    // gives the text " 5 10".
    for (int i = 1; i <= std::clamp(p[0], 0, 4); ++i)
        parameterText_ += " " + std::to_string(p[static_cast<size_t>(i)]);
    editedClass_ = k;
    control_.Changed();
}

void SearchDialogModel::ConfirmClassParameters(const std::string& text) {
    if (editedClass_ < 0) return;
    auto& p = ws_.resultLists.lists[static_cast<size_t>(editedClass_)].editedParams;
    // Slot 14's first parameter: a positive number, or -1 (the cross expected at the next bar).
    if (editedClass_ == 14) p[1] = -1;
    std::string rest = text;
    // Each parameter, up to the count in p[0], takes the next number from the remaining text.
    for (int i = 1; i <= std::clamp(p[0], 0, 4); ++i) ParseNextNumber(rest, p[static_cast<size_t>(i)]);
    // The titles are rebuilt after the edited parameters are stored.
    RefreshListTitles(ws_);
    CancelClassParameters();
}

void SearchDialogModel::CancelClassParameters() {
    editedClass_ = -1;
    parameterText_.clear();
    control_.Changed();
}

void SearchDialogModel::UpdateSearchButton() {
    // Search is enabled as soon as at least one template or classification box is ticked.
    const bool anyTemplate =
        std::any_of(templateTicked_.begin(), templateTicked_.end(), [](bool b) { return b; });
    const bool anyClass =
        std::any_of(classTicked_.begin(), classTicked_.end(), [](bool b) { return b; });
    searchEnabled_ = anyTemplate || anyClass;
}

const std::string& SearchDialogModel::FromText() const {
    return ws_.searchFromText;
}

const std::string& SearchDialogModel::ToText() const {
    return ws_.searchToText;
}

void SearchDialogModel::LeaveFromText(const std::string& text) {
    ws_.searchFromText = text;
    NormalizeDateText(ws_.searchFromText, TodayDate());
}

void SearchDialogModel::LeaveToText(const std::string& text) {
    ws_.searchToText = text;
    NormalizeDateText(ws_.searchToText, TodayDate());
}

const std::string& SearchDialogModel::PeriodText(int i) const {
    // Any index other than 1 reads the first period status text.
    return ws_.selection.periodStatusText[i == 1 ? 1 : 0];
}

void SearchDialogModel::Search() {
    // Ticks are tested again here because Search may be called without the button's state having
    // been checked.
    if (!searchEnabled()) return;
    const bool anyTemplate =
        std::any_of(templateTicked_.begin(), templateTicked_.end(), [](bool b) { return b; });
    const bool anyClass =
        std::any_of(classTicked_.begin(), classTicked_.end(), [](bool b) { return b; });

    // Both searches of one "&A:查找" run on copies: the window may go on while they run.
    struct Job : RunInput {
        bool anyClass = false;
        bool anyTemplate = false;
        ClassificationRequest classRequest;
        ClassificationOutcome classOutcome;
        TemplateSearchRequest templateRequest;
        TemplateSearchOutcome templateOutcome;
        bool templatesRan = false;
    };
    auto job = std::make_shared<Job>();
    // Day data for the classifications (each template keeps its own period), adjusted when the
    // selection's box is ticked.
    static_cast<RunInput&>(*job) = control_.DialogInput(true, jobs_);
    job->anyClass = anyClass;
    job->anyTemplate = anyTemplate;
    ClassificationRequest& classes = job->classRequest;
    for (int k = kFirstClassBox; k <= kLastClassBox; ++k) {
        classes.ticked[static_cast<size_t>(k)] = classTicked_[static_cast<size_t>(k)];
        classes.params[static_cast<size_t>(k)] =
            ws_.resultLists.lists[static_cast<size_t>(k)].editedParams;
    }
    const int32_t today = TodayDate();
    // Both span ends are converted with the same today value.
    classes.spanStart = DateTextToNumber(ws_.searchFromText, today);
    classes.spanEnd = DateTextToNumber(ws_.searchToText, today);
    // The template request lists the ticked box numbers in ascending order.
    for (int n = 0; n < kTemplateBoxCount; ++n) {
        if (templateTicked_[Box(n)]) job->templateRequest.templates.push_back(n);
    }
    job->templateRequest.withVolume = withVolume_;

    // The dialog shows tab 0 when classifications run, since they run first; otherwise it shows
    // the template tab.
    tab_ = anyClass ? 0 : kTemplateSearchTab;
    // Both searches watch this one flag, so Stop ends whichever search is running.
    const std::atomic<bool>& stop = control_.stopFlag();
    control_.Start(
        [this, job, &stop] {
            // Only the job copy is read here: the worker touches the dialog only through control_
            // and the Report callback.
            if (job->anyClass)
                job->classOutcome = RunClassificationSearch(
                    job->catalog, job->spec, job->classRequest, stop, control_.Reporter());
            // A stopped classification search stops the whole "&A:查找".
            if (!job->anyTemplate || (job->anyClass && stop.load())) return;
            // templatesRan tells the completion lambda that template rows exist to commit. It
            // stays false when a stopped classification search ends the job first.
            job->templatesRan = true;
            TemplateSearchHooks hooks;
            hooks.progress = [this](const RunProgress& progress, int n) {
                // Every report names its template: a later one may replace an earlier one.
                control_.Report(progress, [this, n] {
                    tab_ = kTemplateSearchTab;
                    if (searching_ != n) UpdateTemplateChecks(n);
                });
            };
            job->templateOutcome =
                SearchTemplates(job->catalog, job->spec, job->templateRequest, stop, hooks);
        },
        [this, job] {
            if (job->anyClass) {
                // What the index loads said, as the chart says it.
                for (const std::string& error : job->classOutcome.indexErrors) {
                    // Without a UI the index messages are dropped, but the classification is still
                    // committed.
                    if (ws_.ui != nullptr)
                        ws_.ui->ShowMessage(error, ws_.texts.Message(1), MessageKind::Error);
                }
                CommitClassification(ws_, job->classRequest, job->classOutcome, ws_.searchFromText,
                                     ws_.searchToText);
            }
            if (job->templatesRan) {
                tab_ = kTemplateSearchTab;
                CommitRankedRows(ws_, kTemplateSearchSlot, job->templateOutcome.ranked,
                                 ws_.searchFromText, ws_.searchToText);
                // Lists changed by the commit are written out before the template captions are
                // refreshed.
                SaveDirtyResultLists(ws_);
                // -1 refreshes the captions and leaves searching_ at -1, so the next progress
                // report refreshes them again.
                UpdateTemplateChecks(-1);
            }
            control_.SetStatus(ws_.texts.Message(5));
            // The browser shows the new rows of the slot it shows.
            if (browsedSlot_ >= 0) ShowResultPage(browsedSlot_, 0);
        });
}

void SearchDialogModel::Stop() {
    control_.Stop();
}

bool SearchDialogModel::RequestClose(ChartHost& chart) {
    return control_.CloseOnce([&] { RestoreViewAfterDialog(ws_, chart); });
}

std::vector<std::string> SearchDialogModel::ListTitles() const {
    std::vector<std::string> titles;
    for (int slot = kFirstBrowsedSlot; slot <= kLastBrowsedSlot; ++slot)
        titles.push_back(ws_.resultLists.titles[static_cast<size_t>(slot)]);
    return titles;
}

void SearchDialogModel::ChooseResultList(int row) {
    // row counts from the first browsed slot, so row 0 is kFirstBrowsedSlot.
    const int slot = kFirstBrowsedSlot + row;
    if (row < 0 || slot > kLastBrowsedSlot || control_.running()) return;
    ShowResultPage(slot, 0);
}

void SearchDialogModel::PreviousPage() {
    if (!previousEnabled()) return;
    // PreviousPage may ask for a negative start near the top; ShowResultPage clamps it to 0.
    ShowResultPage(browsedSlot_, pageStart_ - kResultPageRows);
}

void SearchDialogModel::NextPage() {
    if (!nextEnabled()) return;
    ShowResultPage(browsedSlot_, pageStart_ + kResultPageRows);
}

int SearchDialogModel::RowCount(int slot) const {
    if (slot < 0 || slot >= kListSlotCount) return 0;
    const ResultList& list = ws_.resultLists.lists[static_cast<size_t>(slot)];
    // A list longer than kListRowCount is browsed only up to that many rows.
    return static_cast<int>(std::min(list.rows.size(), size_t{kListRowCount}));
}

void SearchDialogModel::ShowResultPage(int slot, int start) {
    if (slot < 0 || slot >= kListSlotCount) return;
    browsedSlot_ = slot;
    const int count = RowCount(slot);
    pageRows_.fill({});
    if (count == 0) {
        pageStart_ = 0;
        previousEnabled_ = nextEnabled_ = false;
        pageRows_[0] = Text(kEmptyListText);
        return;
    }
    // The start is clamped into the list. For example, with 25 rows a start of 30 becomes 24, and
    // the page shows row 24 alone with Next disabled.
    pageStart_ = std::clamp(start, 0, count - 1);
    for (int i = 0; i < kResultPageRows && pageStart_ + i < count; ++i)
        pageRows_[static_cast<size_t>(i)] = FormatResultRow(slot, pageStart_ + i);
    // Previous stays enabled for any start from 1, even when less than a page is left above.
    previousEnabled_ = pageStart_ >= 1;
    nextEnabled_ = pageStart_ + kResultPageRows < count;
}

std::string SearchDialogModel::FormatResultRow(int slot, int row) const {
    if (slot < 0 || slot >= kListSlotCount || row < 0 || row >= kListRowCount) return {};
    const ResultList& list = ws_.resultLists.lists[static_cast<size_t>(slot)];
    const auto r = static_cast<size_t>(row);
    // Each row is its 1-based number in a five-character field, then the list's row text, then
    // each labelled key.
    std::string text = Field(std::to_string(row + 1), kNumberWidth);
    if (r < list.rows.size()) text += list.rows[r];
    const std::array<float, 3> keys = {list.key1[r], list.key2[r], list.key3[r]};
    const std::array<int, 3> entries = ResultColumnEntries(slot);
    for (size_t c = 0; c < 3; ++c) {
        std::string label = Text(entries[c]);
        if (entries[c] == 0 || label.empty()) continue;
        std::string value;
        // For the first two columns, a '%' label shows the key times 100 through the price format
        // with a percent sign appended.
        if (c < 2 && StripPrefix(label, '%')) {
            value = RemoveBlanks(FormatPrice(ws_, keys[c] * 100.0F)) + "%";
        } else if (c < 2) {
            value = RemoveBlanks(GeneralNumberText(keys[c]));
        } else if (StripPrefix(label, '@')) {
            value = std::to_string(RoundHalfEven(static_cast<double>(keys[c])));
        } else {
            value = RemoveBlanks(FormatPrice(ws_, keys[c]));
        }
        // Each shown column adds its label, a blank and the value padded or cut to six characters.
        text += label + " " + Field(value, kValueWidth);
    }
    return text;
}

}  // namespace wex
