/*
 * Backs the sector dialog. The constructor reads mass.ini, lists the sector names and loads row 0;
 * ChooseSector and Confirm go through Load, which fills name_, checked_, bounds_ and keywords_
 * from the sector file (or SetDefaults when there is none) and matches_ from the sector's list
 * slot. Definition gathers those fields back for Save and for Criteria, which adds the unsaved
 * search text. Run hands the worker copies of the catalog, run spec and criteria, reports progress
 * through control_, and when the worker ends records the matches and saves. Choosing a sector,
 * ticking, bounds, keyword picks and Confirm are refused while a search runs.
 */
#include "analysis/sector_dialog_model.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "analysis/sector_run.h"
#include "core/encoding.h"
#include "core/numeric.h"
#include "screening/list_titles.h"
#include "screening/result_lists.h"
#include "screening/selection_dialog_model.h"
#include "screening/shown_list.h"
#include "session/run_choices.h"
#include "session/workspace.h"
#include "session/workspace_texts.h"

namespace wex {

namespace {

constexpr int kSectorCaption = 108;   // the caption of jbfenlei
constexpr int kSectorNameText = 136;  // "板块" + nn
constexpr int kBoundTextLength = 7;
constexpr const char* kStatusGap = "\u3000\u3000\u3000";

}  // namespace

// Minimum per index: 0..3 start at 0, 4..11 at -20000, 12..13 at 0, 14..15 at 2.
int BoundMinimum(int i) {
    if (i < 4) return 0;
    if (i < 12) return -20000;
    if (i < 14) return 0;
    return 2;
}

// Maximum per index: 0..9 go to 2000000, 10..11 to 20000, 12..15 to 100, so bound 10 spans
// -20000..20000 and bound 14 spans 2..100.
int BoundMaximum(int i) {
    if (i < 10) return 2000000;
    if (i < 12) return 20000;
    return 100;
}

SectorDialogModel::SectorDialogModel(Workspace& ws)
    : ws_(ws), texts_(ws.texts.dialogTexts), control_(ws) {
    // Without mass.ini, mass_ stays default, so every label and the keyword choices are empty.
    if (auto mass = ReadMassConfig(ws_)) {
        mass_ = std::move(*mass);
    } else {
        ShowFileMessage(ws_, MassConfigPath(ws_), 1);
    }
    SaveViewBeforeDialog(ws_);
    ws_.selection.periodMode = 1;
    UpdatePeriodControls(ws_);
    // Must be filled before ChooseSector(0), because Load and SetDefaults index sectorNames_ by
    // row.
    sectorNames_ = FillNameListFromFiles(kSectorCount, ws_.paths.massDir + "Mass",
                                         ws_.texts.Caption(kSectorNameText));
    control_.SetStatus(ws_.texts.Message(5));
    ChooseSector(0);
}

// Entry 0 and out-of-range entries give the empty string; the static keeps the returned reference
// valid.
const std::string& SectorDialogModel::Text(int entry) const {
    static const std::string empty;
    return entry > 0 && static_cast<size_t>(entry) < texts_.size()
               ? texts_[static_cast<size_t>(entry)]
               : empty;
}

std::string SectorDialogModel::Caption() const {
    return ws_.programTitle + "  " + ws_.texts.Caption(kSectorCaption);
}

// Loading replaces the fields from the file, so edits to the previous sector that were not
// confirmed are dropped, not saved.
void SectorDialogModel::ChooseSector(int row) {
    if (control_.running() || row < 0 || row >= kSectorCount) return;
    row_ = row;
    Load();
    control_.Changed();
}

bool SectorDialogModel::checked(int k) const {
    return k >= 0 && k < kCriterionCount && checked_[static_cast<size_t>(k)];
}

void SectorDialogModel::SetChecked(int k, bool on) {
    if (control_.running() || k < 0 || k >= kCriterionCount) return;
    checked_[static_cast<size_t>(k)] = on;
    control_.Changed();
}

const std::string& SectorDialogModel::labels(int k) const {
    static const std::string empty;
    return k >= 0 && k < kCriterionCount ? mass_.labels[static_cast<size_t>(k)] : empty;
}

int32_t SectorDialogModel::bound(int i) const {
    return i >= 0 && i < kBoundCount ? bounds_[static_cast<size_t>(i)] : 0;
}

void SectorDialogModel::SetBound(int i, int32_t value) {
    if (control_.running() || i < 0 || i >= kBoundCount) return;
    // Values are clamped rather than rejected, e.g. 500 for bound 12 becomes 100.
    bounds_[static_cast<size_t>(i)] = std::clamp(value, BoundMinimum(i), BoundMaximum(i));
}

// Example: " 12 345 678" loses its blanks to "12345678" and keeps "1234567", which is read as a
// number; for bound 10 it is clamped to 20000.
void SectorDialogModel::EnterBoundText(int i, const std::string& text) {
    const std::string digits = Utf8Left(RemoveBlanks(text), kBoundTextLength);
    const double value = std::clamp(Val(digits), static_cast<double>(BoundMinimum(i)),
                                    static_cast<double>(BoundMaximum(i)));
    // Clamping before rounding keeps the double within int32 range; halves go to even, so 2.5
    // gives 2.
    SetBound(i, RoundHalfEven(value));
}

// Joins with "/" only when the list is not empty: picking "A" then "B" on an empty list gives
// "A/B".
void SectorDialogModel::ChooseKeyword(int row) {
    if (control_.running() || row < 0 || static_cast<size_t>(row) >= mass_.keywords.size()) return;
    const std::string keyword = RemoveBlanks(mass_.keywords[static_cast<size_t>(row)]);
    keywords_ = keywords_.empty() ? keyword : keywords_ + "/" + keyword;
}

// Drops everything from the last "/": "A/B" becomes "A", and a list without "/" becomes empty.
void SectorDialogModel::UndoKeyword() {
    if (control_.running()) return;
    const size_t slash = keywords_.rfind('/');
    keywords_ = slash == std::string::npos ? std::string() : keywords_.substr(0, slash);
    keywords_ = RemoveBlanks(keywords_);
}

// Reloading after the save shows what the file now holds, including the name in sectorNames_; if
// the write failed, the old file's contents come back.
void SectorDialogModel::Confirm() {
    if (control_.running()) return;
    Save();
    Load();
    control_.Changed();
}

bool SectorDialogModel::startEnabled() const {
    return !control_.running() &&
           std::find(checked_.begin(), checked_.end(), true) != checked_.end();
}

SectorDefinition SectorDialogModel::Definition() const {
    SectorDefinition d;
    d.name = RemoveBlanks(name_);
    // An empty name falls back to the caption plus the two-digit number, e.g. row 2 gives the
    // caption followed by "03".
    if (d.name.empty()) d.name = ws_.texts.Caption(kSectorNameText) + SectorNumberText(row_ + 1);
    for (int k = 0; k < kCriterionCount; ++k)
        d.switches[static_cast<size_t>(k)] = checked_[static_cast<size_t>(k)] ? 1 : 0;
    d.bounds = bounds_;
    d.keywords = keywords_;
    return d;
}

SectorCriteria SectorDialogModel::Criteria() const {
    return MakeSectorCriteria(mass_, Definition(), searchText_);
}

void SectorDialogModel::Save() {
    // A sector that cannot be written keeps what the dialog shows; the next load tells.
    WriteSectorDefinition(ws_, row_ + 1, Definition());
}

void SectorDialogModel::Load() {
    // Cleared first, so a sector without a file shows no matches.
    matches_.clear();
    const auto sector = ReadSectorDefinition(ws_, row_ + 1);
    if (!sector) {
        SetDefaults();
        return;
    }
    name_ = RemoveBlanks(sector->name);
    sectorNames_[static_cast<size_t>(row_)] = name_;
    // The bankuai menu item takes the name from the file, with the other list titles.
    RefreshListTitles(ws_);
    for (int k = 0; k < kCriterionCount; ++k)
        checked_[static_cast<size_t>(k)] = sector->switches[static_cast<size_t>(k)] == 1;
    for (int i = 0; i < kBoundCount; ++i)
        bounds_[static_cast<size_t>(i)] =
            std::clamp(sector->bounds[static_cast<size_t>(i)], BoundMinimum(i), BoundMaximum(i));
    keywords_ = sector->keywords;
    const int slot = SectorSlot(ws_, row_);
    if (slot >= 0 && slot < kListSlotCount)
        matches_ = ws_.resultLists.lists[static_cast<size_t>(slot)].rows;
}

void SectorDialogModel::SetDefaults() {
    checked_.fill(false);
    for (int i = 0; i < kBoundCount; ++i)
        bounds_[static_cast<size_t>(i)] = BoundMinimum(i) >= 1 ? BoundMinimum(i) : 0;
    keywords_.clear();
    // The name shown is the list's current entry for this row.
    name_ = sectorNames_[static_cast<size_t>(row_)];
}

void SectorDialogModel::Run(int jobs) {
    // Does nothing unless some criterion is ticked and no search runs.
    if (!startEnabled()) return;
    matches_.clear();
    // The run works on copies: the window may go on while it runs.
    struct Job {
        MarketCatalog catalog;
        RunSpec spec;
        SectorCriteria criteria;
        SectorRunOutcome outcome;
    };
    auto job = std::make_shared<Job>();
    // The catalog is taken from the workspace now; the worker uses only this job, never ws_.
    job->catalog = ws_;
    job->spec = MainWindowRunSpec(ws_);
    job->spec.securities = SelectedPositions(ws_.selection, ws_.securities.Count());
    job->spec.jobs = jobs;
    job->criteria = Criteria();
    const int slot = SectorSlot(ws_, row_);
    // The flag belongs to control_, so the reference outlives the worker lambda that captures it.
    const std::atomic<bool>& stop = control_.stopFlag();
    control_.Start(
        [this, job, &stop] {
            SectorRunHooks hooks;
            hooks.progress = [this](const RunProgress& progress,
                                    const std::vector<int32_t>& matches) {
                // The status names the security itself, with the matches so far.
                RunProgress shown = progress;
                // Position -1 keeps the generic report from naming a security; ShowProgress writes
                // the status itself from the captured index.
                shown.position = -1;
                // The matches are copied into the closure, so the report keeps this moment's list
                // while the run's own vector goes on growing.
                control_.Report(shown, [this, index = progress.position, matches] {
                    ShowProgress(index, matches);
                });
            };
            job->outcome = RunSectorSearch(job->catalog, job->spec, job->criteria, stop, hooks);
        },
        [this, job, slot] {
            // Runs after the worker ends, also after Stop: the slot takes the matches first, then
            // the definition and the changed lists are written.
            RecordSectorResult(ws_, slot, job->outcome.matches);
            Save();
            SaveDirtyResultLists(ws_);
            if (slot >= 0 && slot < kListSlotCount)
                matches_ = ws_.resultLists.lists[static_cast<size_t>(slot)].rows;
            control_.UpdateStatus(ws_.texts.Message(5));
        });
}

void SectorDialogModel::ShowProgress(int32_t index, const std::vector<int32_t>& matches) {
    // Matches only grow during a run, so an unchanged count means no new names to look up; indexes
    // outside the security list are skipped.
    if (matches.size() != matches_.size()) {
        matches_.clear();
        for (const int32_t m : matches) {
            if (m >= 0 && m < ws_.securities.Count())
                matches_.push_back(ws_.securities.entries[static_cast<size_t>(m)]);
        }
    }
    // A report without a valid security leaves the status as it was.
    if (index < 0 || index >= ws_.securities.Count()) return;
    const int found = static_cast<int>(matches.size());
    control_.UpdateStatus(
        ws_.texts.Message(6) + ws_.securities.entries[static_cast<size_t>(index)] + kStatusGap +
        RemoveBlanks(ws_.texts.Message(7) + std::to_string(found) + ws_.texts.Message(8)));
}

void SectorDialogModel::Stop() {
    control_.Stop();
}

bool SectorDialogModel::RequestClose(ChartHost& chart) {
    return control_.CloseOnce([&] { RestoreViewAfterDialog(ws_, chart); });
}

}  // namespace wex
