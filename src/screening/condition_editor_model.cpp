/*
 * Backs the condition dialog. It holds the condition set being edited, which switches may be
 * chosen, and where the pattern for conditions 131..134 comes from, and it loads, clears, saves
 * and verifies sets by slot row. Edits arrive through SetParam, LeaveField, SetEnabled and
 * ApplyIndexPreset. These clamp values to the catalogue ranges, keep MA triples ascending and
 * pairs ordered, clear opposite or same-group switches, and notify through control_, while
 * loading_ turns the rules off during a whole-set assignment. Open must come first and
 * RequestClose or Close last, since they save and restore the main window's view; a verification
 * runs as a background job on copies, and its results come back when it finishes.
 */
#include "screening/condition_editor_model.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "chart/reference_index.h"
#include "chart/templates.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "core/numeric.h"
#include "data/date_text.h"
#include "screening/occurrence_overlay.h"
#include "screening/result_lists.h"
#include "screening/screening_engine.h"
#include "screening/selection_dialog_model.h"
#include "screening/shown_list.h"
#include "session/run_choices.h"
#include "session/workspace.h"
#include "session/workspace_texts.h"

namespace wex {

namespace {

// DefaultMarks on opening: the last 40 bars short term, 40 before them the trend, 8 at least.
constexpr int kMarkRecent = 40;
constexpr int kMarkEarlier = 40;
constexpr int kMarkMinBars = 8;
// The number of characters of a field's text that LeaveField reads; the rest is dropped.
constexpr int kFieldCharacters = 5;
// The overlay without pattern conditions: 80 bars, the marks placed as on opening.
constexpr int kOverlayBars = 80;
// Statistic options 0..3 of the result chart tab.
constexpr int kStatOptionCount = 4;

bool ValidParam(int i) {
    return i >= 0 && i < kParamCount;
}

bool ValidCondition(int id) {
    return id >= 0 && id < kConditionCount;
}

}  // namespace

// Starts on the design set with every condition available and reads the slot names once; Open then
// loads slot 1 over it.
ConditionEditorModel::ConditionEditorModel(Workspace& ws)
    : ws_(ws), texts_(ws.texts.dialogTexts), control_(ws), set_(DesignConditionSet()) {
    available_.fill(true);
    setNames_ = ConditionSetNames(ws_.paths.builderDir, kConditionSlotCount, texts_);
}

// Entry 0 and entries past the section return an empty string, so missing texts show as blanks.
const std::string& ConditionEditorModel::Text(int entry) const {
    static const std::string empty;
    return entry > 0 && static_cast<size_t>(entry) < texts_.size()
               ? texts_[static_cast<size_t>(entry)]
               : empty;
}

// The view is saved before the period and marks are reset, and the current pattern is captured
// before the first set is loaded and its pattern read.
void ConditionEditorModel::Open() {
    SaveViewBeforeDialog(ws_);
    SelectionSet& s = ws_.selection;
    s.periodMode = 0;
    s.periodOption = 0;
    s.adjustChecked = true;
    UpdatePeriodControls(ws_);
    DefaultMarks(ws_, kMarkRecent, kMarkEarlier, kMarkMinBars);
    CaptureCurrentPattern(ws_);
    tab_ = 0;
    // Before loading: the load tells the dialog, which shows the status with the rest.
    control_.SetStatus(ws_.texts.Message(5));
    LoadConditionSet(0);
}

void ConditionEditorModel::Close(ChartHost& chart) {
    RestoreViewAfterDialog(ws_, chart);
}

// Ignored while a run is going; switching to the result chart tab re-applies the last statistic
// option, which notifies the dialog.
void ConditionEditorModel::SetTab(int tab) {
    if (control_.running() || tab < 0 || tab >= kConditionTabCount) return;
    tab_ = tab;
    if (tab == static_cast<int>(ConditionTab::ResultChart)) ShowStatistics(statOption_);
}

// Stored values outside 0..2 clamp, so a period option of 5 becomes 2; any nonzero adjust mode
// checks the box.
void ConditionEditorModel::SyncPeriodFromSet() {
    SelectionSet& s = ws_.selection;
    s.periodOption = std::clamp(set_.periodOption, 0, 2);
    s.adjustChecked = set_.adjustMode != 0;
    UpdatePeriodControls(ws_);
}

// loading_ keeps SetParam and SetEnabled from applying rules while the cleared set, named after
// slot `number`, replaces the current one.
void ConditionEditorModel::ClearValues(int number) {
    loading_ = true;
    set_ = ClearedConditionSet(set_, DefaultSetName(texts_, number));
    available_.fill(true);
    SyncPeriodFromSet();
    loading_ = false;
}

// Names the cleared set with number 0, not with the selected slot's number.
void ConditionEditorModel::ClearConditionSet() {
    if (control_.running()) return;
    ClearValues(0);
    control_.Changed();
}

// The row is 0-based and names file number row + 1, so row 0 is set 1. Run results are dropped
// first; a readable file replaces the whole set and offers its saved pattern when patternUsed is
// positive, and otherwise the set is cleared under that number.
void ConditionEditorModel::LoadConditionSet(int row) {
    if (control_.running() || row < 0 || row >= kConditionSlotCount) return;
    selectedRow_ = row;
    set_.stats = {};
    set_.rowMarket.fill(0);
    set_.occurrenceRows.clear();
    set_.conditionText.clear();
    patternOption_ = -1;
    optionEnabled_[1] = false;
    const int number = row + 1;
    if (auto stored = ReadConditionSetFile(ws_.paths.builderDir, number)) {
        loading_ = true;
        set_ = std::move(*stored);
        available_.fill(true);
        if (set_.patternUsed > 0) {
            optionEnabled_[1] = true;
            patternOption_ = 1;
        }
        SyncPeriodFromSet();
        loading_ = false;
    } else {
        ClearValues(number);
    }
    // Only sets numbered kFirstWritableSet and up can be saved from the dialog.
    saveEnabled_ = number >= kFirstWritableSet && number <= kConditionSlotCount;
    // Pattern source: the saved pattern, else the current chart's, else no pattern conditions.
    optionEnabled_[0] = ws_.currentPatternUsable;
    for (int id = kFirstPatternCondition; id <= kLastPatternCondition; ++id) {
        available_[static_cast<size_t>(id)] = true;
    }
    // The saved pattern wins over the current chart's; with neither, conditions 131..134 become
    // unavailable, though their stored switches stay as loaded.
    if (optionEnabled_[1]) {
        patternOption_ = 1;
    } else if (optionEnabled_[0]) {
        patternOption_ = 0;
    } else {
        for (int id = kFirstPatternCondition; id <= kLastPatternCondition; ++id) {
            available_[static_cast<size_t>(id)] = false;
        }
    }
    // Reads the chosen pattern and sets the two length parameters from it, or to 2 when none
    // loads.
    LoadPattern();
    control_.Changed();
}

// Option -1, meaning neither source is usable, maps to None.
PatternChoice ConditionEditorModel::patternChoice() const {
    return patternOption_ == 0   ? PatternChoice::CurrentChart
           : patternOption_ == 1 ? PatternChoice::SavedWithSet
                                 : PatternChoice::None;
}

bool ConditionEditorModel::LoadPattern(LoadedTemplate* loaded) {
    // Read as a value: the main window's chart and marks stay as they are.
    const ConditionPattern p = ReadConditionPattern(ws_, patternChoice(), selectedRow_, loaded);
    // On failure the lengths fall to 2, their floor, and the description and span clear, so the
    // listing shows no pattern.
    SetParamQuiet(kTrendLengthParam, p.ok ? p.trendLength : 2);
    SetParamQuiet(kShortLengthParam, p.ok ? p.shortLength : 2);
    patternLoaded_ = p.ok;
    patternDescription_ = p.ok ? p.description : std::string();
    patternSpan_ = p.ok ? p.span : std::string();
    return p.ok;
}

// Only options 0 and 1 exist; any other k is never enabled.
bool ConditionEditorModel::PatternOptionEnabled(int k) const {
    return (k == 0 || k == 1) && optionEnabled_[static_cast<size_t>(k)];
}

void ConditionEditorModel::ChoosePatternOption(int k) {
    if (!PatternOptionEnabled(k)) return;
    patternOption_ = k;
    LoadPattern();
    control_.Changed();
}

// Returns false without writing when a run is going, saving is off, the user cancels overwriting
// an existing file, the pattern cannot be stored with the set, or the write fails. Without a ui an
// existing file is overwritten without asking.
bool ConditionEditorModel::SaveConditionSet() {
    if (control_.running() || !saveEnabled_ || selectedRow_ < 0) return false;
    const int number = selectedRow_ + 1;
    const std::string& dir = ws_.paths.builderDir;
    if (FileExists(ConditionSetPath(dir, number)) && ws_.ui != nullptr &&
        !ws_.ui->AskOkCancel(Text(cond_text::kOverwriteQuestion), Text(cond_text::kNoteTitle),
                             true)) {
        return false;
    }
    // The period choices come from the dialog's controls, not from the loaded set.
    set_.periodOption = ws_.selection.periodOption;
    set_.adjustMode = ws_.selection.adjustChecked ? 1 : 0;
    set_.patternUsed = 0;
    // patternUsed records whether any of 131..134 is on; a set with none of them stores no
    // pattern.
    for (int id = kFirstPatternCondition; id <= kLastPatternCondition; ++id) {
        if (set_.enabled[static_cast<size_t>(id)] != 0) set_.patternUsed = 1;
    }
    // A pattern taken from the current chart must first be stored as the set's template, so the
    // saved set can read it back; a pattern already saved with the set is left as it is.
    if (set_.patternUsed == 1 && patternOption_ != 1 && !SavePatternWithSet()) {
        control_.Changed();
        return false;
    }
    if (!WriteConditionSetFile(dir, number, set_)) {
        ShowFileMessage(ws_, ConditionSetPath(dir, number), 1);
        return false;
    }
    // Keeps the slot list in step without rereading the names.
    setNames_[static_cast<size_t>(selectedRow_)] = Trim(set_.name);
    control_.Changed();
    return true;
}

bool ConditionEditorModel::SavePatternWithSet() {
    // The current chart's pattern becomes the set's own template; without one the set is not
    // saved and the old file stays.
    auto pattern = std::make_unique<LoadedTemplate>();
    // LoadPattern also resets the length parameters from the pattern it loads.
    if (!LoadPattern(pattern.get())) return false;
    // Stored as SaveTemplate stores the chart once the pattern is loaded into it: its three
    // marks, named after the current security, with the main window's period.
    const ViewState& v = ws_.view;
    const CurrentTemplate& m = pattern->marks;
    std::array<int32_t, 4> marks = {m.trendStartBar, m.shortStartBar, m.endBar, 0};
    // With selectedScore negative the template is named after the current security; otherwise it
    // keeps the loaded template's name.
    const std::string name =
        v.selectedScore < 0 ? TemplateNameField(ws_.securities.Current()) : m.name;
    const std::string& dir = ws_.paths.templetDir;
    // Row r writes template kFirstSetTemplate + r, the same number OverlayOccurrences saves to.
    const int n = kFirstSetTemplate + selectedRow_;
    const TemplateWrite written =
        WriteMarkedTemplate(dir, n, pattern->bars, pattern->firstBar, pattern->lastBar, marks,
                            name, static_cast<int32_t>(v.dataPeriod));
    if (written == TemplateWrite::Failed) ShowFileMessage(ws_, TemplatePathsOf(dir, n).inf, 1);
    // Only Written counts as success, and only Failed shows a file message.
    return written == TemplateWrite::Written;
}

void ConditionEditorModel::SetName(std::string_view name) {
    // Cut to kSetNameCharacters UTF-8 characters, not bytes.
    set_.name = Utf8Left(name, kSetNameCharacters);
}

int32_t ConditionEditorModel::Param(int i) const {
    // Out-of-range numbers read as 0.
    return ValidParam(i) ? set_.params[static_cast<size_t>(i)] : 0;
}

// Clamps without rules or notification; used here for the pattern lengths that a loaded pattern
// sets.
void ConditionEditorModel::SetParamQuiet(int i, int32_t value) {
    const ParamEntry& entry = ParamAt(i);
    set_.params[static_cast<size_t>(i)] = std::clamp(value, entry.min, entry.max);
}

// Clamps, stores, then applies the rules and notifies. The early return on an unchanged value also
// ends the recursion the rules start: each rule calls SetParam on a neighbour, whose own rule
// stops once nothing moves. While loading_ is set the value is stored with no rules and no
// notification.
void ConditionEditorModel::SetParam(int i, int32_t value) {
    if (!ValidParam(i)) return;
    const ParamEntry& entry = ParamAt(i);
    value = std::clamp(value, entry.min, entry.max);
    int32_t& slot = set_.params[static_cast<size_t>(i)];
    if (slot == value) return;  // a spinner reports only real changes
    slot = value;
    if (loading_) return;
    ApplyTripleRule(i);
    ApplyPairRule(i);
    control_.Changed();
}

void ConditionEditorModel::LeaveField(int i, std::string_view text) {
    if (!ValidParam(i)) return;
    const std::string head = Utf8Left(Trim(text), kFieldCharacters);
    const ParamEntry& entry = ParamAt(i);
    // Cut towards zero, then into the range (clamped as a double first: Val may be huge).
    const double value = std::trunc(Val(head));
    const double clamped =
        std::clamp(value, static_cast<double>(entry.min), static_cast<double>(entry.max));
    SetParam(i, static_cast<int32_t>(clamped));
}

// The MA periods of a triple stay ascending; a moved neighbour applies its own rule in turn.
void ConditionEditorModel::ApplyTripleRule(int i) {
    // Worked on triple 1,2,3 holding 5, 30, 90: setting parameter 1 to 100 raises 2 to 100, whose
    // own rule raises 3, giving 100, 100, 100. Lowering 3 to 1 likewise pulls 2 and then 1 down to
    // 1.
    for (const auto& t : MaTriples()) {
        const int a = t[0];
        const int b = t[1];
        const int c = t[2];
        if (i == a && Param(a) > Param(b)) SetParam(b, Param(a));
        if (i == b && Param(b) > Param(c)) SetParam(c, Param(b));
        if (i == b && Param(b) < Param(a)) SetParam(a, Param(b));
        if (i == c && Param(c) < Param(b)) SetParam(b, Param(c));
    }
}

// A lower/upper pair stays strictly ordered. The value just entered moves to the other one;
// where that would leave the range (both at an end), the other one moves instead.
void ConditionEditorModel::ApplyPairRule(int i) {
    // Worked on pair 13/14 holding 40 and 60: entering 70 for 13 sets it back to 59, and entering
    // 30 for 14 sets it back to 41. Only when hi - 1 would fall below lo's minimum does hi move up
    // to lo + 1 instead, and the mirror case holds for hi's maximum.
    for (const auto& [lo, hi] : OrderedPairs()) {
        if (i == lo && Param(lo) >= Param(hi)) {
            if (Param(hi) - 1 >= ParamAt(lo).min) {
                SetParam(lo, Param(hi) - 1);
            } else {
                SetParam(hi, Param(lo) + 1);
            }
        } else if (i == hi && Param(hi) <= Param(lo)) {
            if (Param(lo) + 1 <= ParamAt(hi).max) {
                SetParam(hi, Param(lo) + 1);
            } else {
                SetParam(lo, Param(hi) - 1);
            }
        }
    }
}

bool ConditionEditorModel::Enabled(int id) const {
    return ValidCondition(id) && set_.enabled[static_cast<size_t>(id)] != 0;
}

// Enabled reads the stored switch; Available says whether the dialog offers it, which
// LoadConditionSet turns off for 131..134 when no pattern source is usable.
bool ConditionEditorModel::Available(int id) const {
    return ValidCondition(id) && available_[static_cast<size_t>(id)];
}

// Switching off, or any change while loading_ is set, only stores the switch. Switching on also
// clears the opposite switch and the rest of its single-choice group: enabling 48 clears 47, 49
// and 50, and enabling 7 clears 8. Availability is not checked.
void ConditionEditorModel::SetEnabled(int id, bool on) {
    if (!ValidCondition(id)) return;
    set_.enabled[static_cast<size_t>(id)] = on ? 1 : 0;
    if (!on || loading_) {
        control_.Changed();
        return;
    }
    const int opposite = OppositeCondition(id);
    if (opposite >= 0) set_.enabled[static_cast<size_t>(opposite)] = 0;
    const auto [first, last] = SingleChoiceGroup(id);
    // For ids in no group first is -1, so k >= 0 fails at once and nothing is cleared.
    for (int k = first; k >= 0 && k <= last; ++k) {
        if (k != id) set_.enabled[static_cast<size_t>(k)] = 0;
    }
    control_.Changed();
}

// Bypasses SetEnabled: switches 1..12 are cleared wholesale, then the preset ids are set, so
// button 4 leaves only 7 and 9 on.
void ConditionEditorModel::ApplyIndexPreset(int button) {
    const auto preset = IndexPreset(button);
    if (preset.empty()) return;
    for (int id = 1; id <= 12; ++id) set_.enabled[static_cast<size_t>(id)] = 0;
    for (const int id : preset) set_.enabled[static_cast<size_t>(id)] = 1;
    control_.Changed();
}

// Only the two period status lines exist; any other i gives an empty string.
const std::string& ConditionEditorModel::PeriodText(int i) const {
    static const std::string empty;
    return i == 0 || i == 1 ? ws_.selection.periodStatusText[static_cast<size_t>(i)] : empty;
}

// Recomputes the period controls from the workspace after the data choice changes.
void ConditionEditorModel::DataChosen() {
    UpdatePeriodControls(ws_);
    control_.Changed();
}

std::vector<std::string> ConditionEditorModel::BuildConditionText() const {
    // The listing takes the end date and period lines from the workspace and the description and
    // span of the pattern last loaded.
    ConditionTextContext context;
    context.endDateText = ws_.endDateText;
    context.periodTexts = ws_.selection.periodStatusText;
    context.patternDescription = patternDescription_;
    context.patternSpan = patternSpan_;
    return wex::BuildConditionText(texts_, set_, context);
}

bool ConditionEditorModel::PatternConditionsEnabled() const {
    // Switches are checked even when they are unavailable.
    for (int id = kFirstPatternCondition; id <= kLastPatternCondition; ++id) {
        if (Enabled(id)) return true;
    }
    return false;
}

void ConditionEditorModel::Message(int entry, MessageKind kind) const {
    if (ws_.ui != nullptr) ws_.ui->ShowMessage(Text(entry), Text(cond_text::kNoteTitle), kind);
}

void ConditionEditorModel::VerifyConditionSet() {
    if (control_.running()) return;
    // Earlier results are cleared before the run, so the dialog shows none while it goes.
    set_.stats = {};
    set_.rowMarket.fill(0);
    set_.occurrenceRows.clear();
    set_.conditionText.clear();

    // The run works on copies: the window may go on while it runs.
    auto job = std::make_shared<ScreeningJob>();
    // Copies the dialog's run input into the job's RunInput base.
    static_cast<RunInput&>(*job) = control_.DialogInput(true);
    job->set = set_;
    // Verify runs keep no hits and are limited by kVerifyOccurrenceLimit occurrences.
    job->run.keepHits = false;
    job->run.runMode = RunMode::Verify;
    job->run.occurrenceLimit = kVerifyOccurrenceLimit;
    ScreeningRequest& request = job->request;
    request.patternChoice = patternChoice();
    request.setRow = selectedRow_;
    request.indicatorParams = ws_.indicatorParams;
    request.conditionTexts = texts_;
    // The stop flag belongs to control_ and is captured by reference; both callbacks hold the job
    // through shared_ptr, so it lives until both are gone.
    const std::atomic<bool>& stop = control_.stopFlag();
    // The first callback does the run; the second writes its results into set_ once it ends.
    control_.Start(
        [this, job, &stop] { job->Run(control_, stop); },
        [this, job] {
            for (const std::string& message : job->outcome.indexMessages)
                ShowIndexMessage(ws_, message);
            // A loaded pattern set its lengths.
            for (const int i : {kTrendLengthParam, kShortLengthParam})
                set_.params[static_cast<size_t>(i)] = job->set.params[static_cast<size_t>(i)];
            const ScreeningRun& run = job->run;
            set_.stats = run.stats;
            // Rows past kOccurrenceRowLimit are dropped, and each kept row's market goes to the
            // matching rowMarket slot.
            const size_t rows = std::min(run.rows.size(), size_t{kOccurrenceRowLimit});
            for (size_t r = 0; r < rows; ++r) {
                set_.occurrenceRows.push_back(run.rows[r].text);
                set_.rowMarket[r] = run.rows[r].market;
            }
            ShowStatistics(statOption_);
            // A loaded pattern leaves the listing empty, as it is saved.
            if (!job->outcome.patternOk) set_.conditionText = BuildConditionText();
            control_.Changed();
            if (ws_.ui != nullptr) {
                ws_.ui->ShowMessage(Text(cond_text::kNotSaved) + "\n" +
                                        Text(cond_text::kNotSavedHint),
                                    Text(cond_text::kNoteTitle), MessageKind::Warning);
            }
            control_.SetStatus(ws_.texts.Message(5));
        });
}

void ConditionEditorModel::Stop() {
    control_.Stop();
}

bool ConditionEditorModel::RequestClose(ChartHost& chart) {
    // The dialog is kept between openings: each opening closes once, so no closed state.
    if (!control_.RequestClose()) return false;
    Close(chart);
    return true;
}

void ConditionEditorModel::ShowStatistics(int option) {
    // Options outside 0..3 are ignored and the current one is kept.
    if (option < 0 || option >= kStatOptionCount) return;
    statOption_ = option;
    control_.Changed();
}

std::string ConditionEditorModel::StatisticsSummary() const {
    return StatisticsSummaryText(texts_, set_.stats, static_cast<StatOption>(statOption_));
}

// Pairs each occurrence text with its market, stopping at the shorter of the two lists; the rows
// go to the general buffer slot, dated with the end date, and success is announced.
bool ConditionEditorModel::StoreOccurrences() {
    if (control_.running()) return false;
    std::vector<RunResultRow> rows;
    for (size_t r = 0; r < set_.occurrenceRows.size() && r < set_.rowMarket.size(); ++r)
        rows.push_back({set_.occurrenceRows[r], set_.rowMarket[r]});
    if (!StoreRunResults(ws_, kGeneralBufferSlot, rows, ws_.endDateText)) return false;
    Message(cond_text::kStored, MessageKind::Information);
    return true;
}

// With pattern conditions on, the overlay spans the trend length and marks the short length inside
// it; without them it spans 80 bars after an information message. The selection dialog is filled
// from the general buffer for the averaging and reselected afterwards whatever the outcome.
bool ConditionEditorModel::OverlayOccurrences() {
    if (control_.running() || selectedRow_ < 0) return false;
    const bool pattern = PatternConditionsEnabled();
    int length = kOverlayBars;
    int shortLength = 0;
    if (pattern) {
        length = Param(kTrendLengthParam);
        shortLength = Param(kShortLengthParam);
    } else {
        Message(cond_text::kNoPatternInUse, MessageKind::Information);
    }
    FillSelectionDialog(ws_, SelectionFill::GeneralBuffer);
    ReadPeriodChoice(ws_);
    ws_.view.startDate = DateTextToNumber(ws_.startDateText, TodayDate());

    const int count = AverageOccurrenceCharts(ws_, set_.occurrenceRows, set_.rowMarket, length);
    bool saved = false;
    // Fewer than two averaged charts leaves nothing to overlay, and nothing is saved.
    if (count < 2) {
        Message(cond_text::kNothingToOverlay, MessageKind::Information);
    } else {
        ViewState& v = ws_.view;
        if (!overlayRedetermines_ && pattern) {
            // The trend starts at bar 1 and the short part covers the last shortLength bars:
            // length 90 and short length 20 give 71, so the marks are 1, 71, 90.
            const int shortStart = std::clamp(length - shortLength + 1, 1, length);
            v.markBars = {1, shortStart, length, 0};
        } else {
            v.markBars.fill(0);
            v.markCount = 0;
            DefaultMarks(ws_, kMarkRecent, kMarkEarlier, kMarkMinBars);
        }
        // The fourth mark repeats the end bar, and all four count.
        v.markBars[3] = v.markBars[2];
        v.markCount = 4;
        // Saved into the row's template slot, the same one SavePatternWithSet writes.
        saved = SaveTemplate(ws_, kFirstSetTemplate + selectedRow_, TemplateSaveMode::Overlay);
        if (saved) Message(cond_text::kOverlayDone, MessageKind::Information);
    }
    FillSelectionDialog(ws_, SelectionFill::Reselect);
    control_.Changed();
    return saved;
}

}  // namespace wex
