/*
 * Backs the analogue dialog: on opening it loads the current security as day data into a series of
 * its own, captures the marked pattern and saves it as the current chart's template. It then
 * measures the pattern's amplitude, length and correlation with the market index and fills the
 * labels. Run turns these into a short-trend screening over a window before the end date and hands
 * a copy to the run control. Finish writes labels 4 to 6 from the result and can store the
 * analysis. Stored analyses are listed and re-shown into the same labels, checks and analogue
 * rows.
 */
#include "forecast/analogue_model.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "chart/price_format.h"
#include "chart/reference_index.h"
#include "chart/templates.h"
#include "data/bar_loader.h"
#include "data/date_text.h"
#include "data/periods.h"
#include "indicators/primitives.h"
#include "screening/chart_host.h"
#include "screening/selection_dialog_model.h"
#include "screening/shown_list.h"
#include "session/run_choices.h"
#include "session/securities.h"
#include "session/workspace.h"
#include "session/workspace_texts.h"

namespace wex {

namespace {

// The pattern's marks, as the run dialogs place them: the last 40 bars short term, the 40
// before them the trend, 8 bars at least.
constexpr int kMarkRecent = 40;
constexpr int kMarkEarlier = 40;
constexpr int kMarkMinBars = 8;
// Entries of the workspace's messages, not of the dialog texts.
constexpr int kReadyMessage = 5;
constexpr int kWarningTitle = 2;
// The progress text's pieces, in the numbering of the condition dialog's texts the engine reads.
constexpr int kProgressRunning = 49;
constexpr int kProgressFound = 50;
constexpr int kProgressTimes = 51;

// The marks the user set on the chart, as bars of `bars` (firstBar..lastBar: the same security
// on day data): each the last bar dated on or before its chart bar. Empty when the user set
// fewer than two, or the chart shows a template; nullopt when a mark falls before `bars`.
std::optional<std::array<int32_t, 4>> UserMarks(const Workspace& ws, const BarSeries& bars,
                                                int firstBar, int lastBar, int32_t& count) {
    const ViewState& v = ws.view;
    count = 0;
    // No usable user marks: count stays 0, which tells CapturePattern to place marks itself.
    if (v.markCount <= 1 || v.selectedScore >= 0) return std::array<int32_t, 4>{};
    std::array<int32_t, 4> marks{};
    const int32_t* dates = bars.date.Bar0();
    for (size_t i = 0; i < marks.size(); ++i) {
        const int32_t bar = v.markBars[i];
        if (bar == 0) continue;
        // A mark outside the chart's visible bars cannot be mapped, so the capture fails.
        if (bar < v.firstBar || bar > v.lastBar) return std::nullopt;
        const int32_t date = ws.bars.date[bar];
        // Needs the dialog series' dates ascending. If the chart bar's date falls between dialog
        // bars 5 and 6, upper_bound points at 6 and the mark becomes 5; an equal date maps to that
        // bar itself.
        const int32_t* after = std::upper_bound(dates + firstBar, dates + lastBar + 1, date);
        // Every dialog bar is dated after the mark, so there is no bar on or before it.
        if (after == dates + firstBar) return std::nullopt;
        marks[i] = static_cast<int32_t>(after - dates) - 1;
    }
    // The count is the chart's own mark count, not the number of slots filled.
    count = v.markCount;
    return marks;
}

}  // namespace

AnalogueModel::AnalogueModel(Workspace& ws, ChartHost& chart)
    : ws_(ws), chart_(chart), texts_(ws.texts.dialogTexts), control_(ws) {
    // Saved first so that closing can bring the view back with RestoreViewAfterDialog.
    SaveViewBeforeDialog(ws_);
    SelectionSet& s = ws_.selection;
    s.periodMode = 0;
    s.periodOption = 0;
    s.adjustChecked = true;
    UpdatePeriodControls(ws_);
    // Capture runs before the status and the list, so the labels are set when the dialog first
    // shows.
    Capture();
    control_.SetStatus(ws_.texts.Message(kReadyMessage));
    ListStored();
}

const std::string& AnalogueModel::Text(int entry) const {
    static const std::string empty;
    // Entry 0 and entries past the loaded texts read as the empty string.
    return entry > 0 && static_cast<size_t>(entry) < texts_.size()
               ? texts_[static_cast<size_t>(entry)]
               : empty;
}

const std::string& AnalogueModel::Label(int n) const {
    static const std::string empty;
    // labels_[0] is unused; numbers outside 1..6 read empty.
    return n >= 1 && n <= 6 ? labels_[static_cast<size_t>(n)] : empty;
}

void AnalogueModel::Capture() {
    // The current security on day data, as the chart loads it, in a series of the dialog's own:
    // the chart and the marks the user set on it stay as they are.
    const ViewState& v = ws_.view;
    const int market = FindMarketOfSelection(ws_);
    RunSpec spec = MainWindowRunSpec(ws_);
    spec.period = DataPeriod::Day;
    spec.startDate = v.startDate;
    spec.endDate = v.endDate;
    auto bars = std::make_unique<BarSeries>();
    const LoadOutcome out = LoadSeries(
        MakeRunLoadRequest(ws_, spec, market, ws_.securities.Current()), ws_.loaderCache, *bars);
    const int firstBar = out.firstBar;
    const int lastBar = out.lastBar;
    const bool loaded = lastBar >= 1 && lastBar >= firstBar;
    // Taken before the adjustment below, so close_ is the real last close that the targets are
    // worded from.
    close_ = loaded ? bars->close[lastBar] : 0;
    std::array<int32_t, 4> marks{};
    patternUsable_ = false;
    if (loaded) {
        AdjustExRights(*bars, firstBar, lastBar, spec.limitPercent);
        patternUsable_ = CapturePattern(*bars, firstBar, lastBar, marks);
        ws_.currentPatternUsable = patternUsable_;
    }
    // The saved pattern leaves its three marks sorted behind the empty slot.
    const int first = marks[1];
    const int last = marks[3];
    amplitudeKnown_ = false;
    patternLength_ = 0;
    if (patternUsable_) {
        // Bars with no usable low leave the amplitude open: the search then goes without it.
        const auto amplitude = PatternAmplitude(bars->high.Bar0(), bars->low.Bar0(), first, last);
        amplitudeKnown_ = amplitude.has_value();
        amplitude_ = amplitude.value_or(0.0F);
        // Example: first = 100 and last = 139 give 40 bars.
        patternLength_ = last - first + 1;
    }
    const int position = ws_.securities.position;
    // A position outside the list gives an empty list text.
    const std::string listText = position >= 0 && position < ws_.securities.Count()
                                     ? ws_.securities.entries[static_cast<size_t>(position)]
                                     : std::string();
    labels_ = {};
    labels_[2] = Text(analogue_text::kSecurity) + listText;
    // -2 stays when the pattern is unusable or Correlate returns early; label 3's entry is chosen
    // from it.
    correlation_ = -2;
    if (patternUsable_ && last >= 2) Correlate(spec, market, *bars, first, last);
    labels_[3] = Text(CorrelationEntry(correlation_));
    labels_[1] = patternUsable_ ? listText : Text(analogue_text::kNoPattern);
}

// The pattern capture of the run dialogs on the dialog's series: the user's marks (two completed
// by the last bar), or three placed automatically when the user set none, saved as the current
// chart's pattern (template 999).
bool AnalogueModel::CapturePattern(const BarSeries& bars, int firstBar, int lastBar,
                                   std::array<int32_t, 4>& marks) {
    // Cleared first, so a refusal before the marks are set leaves all four slots zero.
    marks = {};
    // Fewer than 8 visible bars cannot carry a pattern.
    if (lastBar - firstBar + 1 < kMarkMinBars) return false;
    int32_t count = 0;
    const auto user = UserMarks(ws_, bars, firstBar, lastBar, count);
    if (!user) return false;
    marks = *user;
    // No user pattern: three marks are placed automatically from the last 40 bars and the 40
    // before them.
    if (count <= 1) {
        const auto placed =
            AutomaticMarks(bars, firstBar, lastBar, kMarkRecent, kMarkEarlier, kMarkMinBars);
        marks = {placed[0], placed[1], placed[2], 0};
        count = 3;
    }
    // Two user marks are completed by the last bar in the first empty slot; if one of them already
    // is the last bar, the count stays 2 and the capture fails below.
    if (count == 2 && std::find(marks.begin(), marks.end(), lastBar) == marks.end()) {
        *std::find(marks.begin(), marks.end(), 0) = lastBar;
        count = 3;
    }
    // Only three marks make a pattern, so four user marks fail here too.
    if (count != 3) {
        marks = {};
        return false;
    }
    const std::string& dir = ws_.paths.templetDir;
    const TemplateWrite written =
        WriteMarkedTemplate(dir, kCurrentPatternTemplate, bars, firstBar, lastBar, marks,
                            TemplateNameField(ws_.securities.Current()),
                            static_cast<int32_t>(DataPeriod::Day));
    // Only a failed write is reported; any other result that is not Written still returns false.
    if (written == TemplateWrite::Failed)
        ShowFileMessage(ws_, TemplatePathsOf(dir, kCurrentPatternTemplate).inf, 1);
    return written == TemplateWrite::Written;
}

// How closely the pattern's close followed the market index over the same days: the
// correlation up to the third mark, whose date must be an index date.
void AnalogueModel::Correlate(const RunSpec& spec, int market, const BarSeries& bars, int first,
                              int third) {
    auto cache = std::make_unique<ReferenceIndex>();
    // A message about the index is shown, but the correlation is still attempted on what was
    // loaded.
    const auto message =
        LoadRunReferenceIndex(ws_, spec, ws_.loaderCache, *cache, market, -1, 0, 0);
    if (message) ShowIndexMessage(ws_, *message);
    const ReferenceIndex& ref = *cache;
    const int32_t date = bars.date[third];
    int matched = -1;
    // Only an exact date match counts; with a negative refFirst the k >= 0 guard ends the loop at
    // once.
    for (int k = ref.refFirst; k <= ref.refLast && k >= 0; ++k) {
        if (ref.refDates[k] == date) {
            matched = k;
            break;
        }
    }
    const int span = third - first;
    // The index must hold span bars before the match, from bar 1 or refFirst on. Example: first =
    // 100, third = 139 and matched = 500 pair closes 100..139 with index bars 461..500.
    if (matched < 0 || matched - span < std::max(ref.refFirst, 1)) return;
    std::vector<float> x(static_cast<size_t>(span + 1));
    std::vector<float> y(x.size());
    for (int i = 0; i <= span; ++i) {
        x[static_cast<size_t>(i)] = bars.close[first + i];
        y[static_cast<size_t>(i)] = ref.refClose[matched - span + i];
    }
    correlation_ = Correlation(x.data(), y.data(), 0, span);
}

void AnalogueModel::SetCheck(int i, bool on) {
    // Ignored while running and for any index but 0 and 1.
    if (control_.running() || (i != 0 && i != 1)) return;
    checks_[static_cast<size_t>(i)] = on;
    // The two boxes exclude each other; both may be off.
    if (on) checks_[static_cast<size_t>(1 - i)] = false;
    control_.Changed();
}

void AnalogueModel::Warn(int entry) const {
    // Without a user interface nothing is shown.
    if (ws_.ui != nullptr)
        ws_.ui->ShowMessage(Text(entry), ws_.texts.Message(kWarningTitle), MessageKind::Warning);
}

void AnalogueModel::Run(bool store) {
    if (!runEnabled()) return;
    stopped_ = false;
    // k comes from the two checks and goes into the conditions below.
    const int32_t k = PrecisionReduction(checks_[0], checks_[1]);
    run_ = ScreeningRun{};
    run_.runMode = RunMode::ShortTrend;
    run_.occurrenceLimit = kShortTrendOccurrenceLimit;
    run_.keepHits = false;
    // Earlier analogues go now, so a run that ends early leaves no rows.
    analogues_.clear();
    // With no securities nothing starts and the status is not changed.
    if (ws_.securities.Count() == 0) return;
    BalanceFile balanceState = BalanceFile::Ok;
    const BalanceSettings balance = ReadBalance(ws_.paths.programDir, &balanceState);
    // A damaged balance file is reported, and the run continues with what ReadBalance returned.
    if (balanceState == BalanceFile::Damaged) Warn(analogue_text::kBalanceDamaged);
    searchEnd_ = DateTextToNumber(ws_.endDateText, TodayDate());
    // The search window ends at the dialog's end date, and AnalogueStartDate derives its start
    // from that.
    searchStart_ = AnalogueStartDate(searchEnd_);

    // A fresh condition set each run, so nothing of the last one carries over.
    set_ = ClearedConditionSet(DesignConditionSet(), std::string());
    // An unknown amplitude goes in as nullopt, so the conditions leave it out.
    SetAnalogueConditions(set_, balance, k,
                          amplitudeKnown_ ? std::optional<float>(amplitude_) : std::nullopt,
                          patternLength_);
    // The run works on copies: the window may go on while it runs.
    auto job = std::make_shared<ScreeningJob>();
    // The dialog's input is copied into the job, with jobs_ as the worker count.
    static_cast<RunInput&>(*job) = control_.DialogInput(true, jobs_);
    job->spec.startDate = searchStart_;
    job->spec.endDate = searchEnd_;
    job->set = set_;
    job->run = run_;
    ScreeningRequest& request = job->request;
    request.patternChoice = PatternChoice::CurrentChart;
    request.indicatorParams = ws_.indicatorParams;
    // The engine words its progress with the condition dialog's entries.
    std::vector<std::string> progressTexts(stat_text::kTimes + 1);
    progressTexts[stat_text::kRunning] = Text(kProgressRunning);
    progressTexts[stat_text::kFound] = Text(kProgressFound);
    progressTexts[stat_text::kTimes] = Text(kProgressTimes);
    request.conditionTexts = std::move(progressTexts);
    const std::atomic<bool>& stop = control_.stopFlag();
    // Both callbacks hold the job, so it lives until Finish has read its results; stop refers to
    // the control's own flag.
    control_.Start(
        [this, job, &stop] { job->Run(control_, stop); },
        [this, job, store] { Finish(job->run, job->set, job->outcome, store); });
}

void AnalogueModel::Finish(const ScreeningRun& run, const ConditionSet& set,
                           const ScreeningOutcome& outcome, bool store) {
    // The job's run and set replace the dialog's, with the rows it found.
    run_ = run;
    set_ = set;
    stopped_ = outcome.stopped;
    for (const std::string& message : outcome.indexMessages) ShowIndexMessage(ws_, message);
    // Appended to the list that Run cleared.
    for (const RunResultRow& row : run_.rows) analogues_.push_back(row);
    labels_[4].clear();
    labels_[5].clear();
    labels_[6].clear();
    // With no occurrence, labels 4 to 6 stay empty and only the warning is shown.
    if (OccurrenceCount(run_.stats) > 0) {
        // A stopped run still shows and stores what it found, after a warning.
        if (stopped_) Warn(analogue_text::kStopped);
        const AnalogueTexts result = DescribeAnalogues(
            texts_, run_.stats, close_, [this](float value) { return FormatPrice(ws_, value); });
        labels_[4] = result.count;
        labels_[5] = result.verdict;
        labels_[6] = result.targets;
        // Storing lists the analyses again and shows row 0, which replaces the rows and labels 1
        // and 3 to 6 with that stored record's.
        if (store) {
            Save();
            ListStored();
            if (!analyses_.empty()) ShowAnalysis(0);
        }
    } else {
        Warn(analogue_text::kNoAnalogue);
    }
    control_.UpdateStatus(ws_.texts.Message(kReadyMessage));
}

void AnalogueModel::Stop() {
    control_.Stop();
}

void AnalogueModel::Save() {
    AnalysisRecord record;
    const std::string& security = labels_[2];
    // The title is label 2 after its first colon, then ".." and the end date text; without a colon
    // the whole label is used.
    const size_t colon = security.find(':');
    record.title = (colon == std::string::npos ? security : security.substr(colon + 1)) + ".." +
                   ws_.endDateText;
    // Five captions in the order ShowAnalysis reads them back: label 1, then labels 3 to 6.
    record.captions = {labels_[1], labels_[3], labels_[4], labels_[5], labels_[6]};
    record.checks = {checks_[0] ? 1 : 0, checks_[1] ? 1 : 0};
    for (size_t r = 0; r < analogues_.size(); ++r) {
        // Markets beyond the record's slots are dropped; every line is kept.
        if (r < record.markets.size()) record.markets[r] = analogues_[r].market;
        record.lines.push_back(analogues_[r].text);
    }
    StoreFile state = StoreFile::Ok;
    const std::string& dir = ws_.paths.analysisDir;
    const int slot = SaveAnalysis(dir, record, &state);
    if (state == StoreFile::Damaged) Warn(analogue_text::kIndexDamaged);
    // Slot 0 means the analysis was not saved.
    if (slot == 0) ShowFileMessage(ws_, AnalysisIndexPath(dir), 1);
}

void AnalogueModel::ListStored() {
    StoreFile state = StoreFile::Ok;
    analyses_ = ListAnalyses(ws_.paths.analysisDir, &state);
    if (state == StoreFile::Damaged) Warn(analogue_text::kIndexDamaged);
    // No row counts as shown after a new listing.
    shownRow_ = -1;
}

void AnalogueModel::ShowAnalysis(int row) {
    // Ignored while running or for a row outside the list.
    if (control_.running() || row < 0 || static_cast<size_t>(row) >= analyses_.size()) return;
    shownRow_ = row;
    analogues_.clear();
    StoreFile state = StoreFile::Ok;
    const std::string& dir = ws_.paths.analysisDir;
    const int slot = analyses_[static_cast<size_t>(row)].slot;
    const auto record = ReadAnalysis(dir, slot, &state);
    if (record) {
        labels_[1] = record->captions[0];
        // Captions 1..4 go to labels 3..6; label 2 keeps the current security.
        for (size_t n = 3; n <= 6; ++n) labels_[n] = record->captions[n - 2];
        checks_ = {record->checks[0] != 0, record->checks[1] != 0};
        for (size_t r = 0; r < record->lines.size(); ++r) {
            // Lines without a stored market get 0.
            const int32_t market = r < record->markets.size() ? record->markets[r] : 0;
            analogues_.push_back({record->lines[r], market});
        }
    } else {
        // An unreadable record clears the labels and checks it would have set; a damaged store is
        // warned about, any other failure shown as a file message.
        for (const int n : {1, 3, 4, 5, 6}) labels_[static_cast<size_t>(n)].clear();
        checks_ = {};
        if (state == StoreFile::Damaged) {
            Warn(analogue_text::kAnalysisDamaged);
        } else {
            ShowFileMessage(ws_, AnalysisPath(dir, slot), 2);
        }
    }
    control_.Changed();
}

bool AnalogueModel::StoreAnalogues() {
    // Refused while running; the general buffer slot gets the current rows and the end date text.
    if (control_.running()) return false;
    if (!StoreRunResults(ws_, kGeneralBufferSlot, analogues_, ws_.endDateText)) return false;
    Warn(analogue_text::kStored);
    return true;
}

const std::string& AnalogueModel::PeriodText(int i) const {
    // Any index but 1 reads entry 0.
    return ws_.selection.periodStatusText[i == 1 ? 1 : 0];
}

void AnalogueModel::DataChosen() {
    UpdatePeriodControls(ws_);
    control_.Changed();
}

bool AnalogueModel::RequestClose() {
    // The view restore is handed to CloseOnce, whose answer decides whether the dialog closes.
    return control_.CloseOnce([this] { RestoreViewAfterDialog(ws_, chart_); });
}

}  // namespace wex
