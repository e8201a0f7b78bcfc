#pragma once
// The sector classification dialog gform11 ("板块分类"): sixteen sectors, each a name and a set
// of criteria on the fundamentals texts, searched over the chosen stocks into list slots 19..34.
// The Qt dialog binds its controls to this model.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/sector_criteria.h"
#include "analysis/sector_file.h"
#include "core/ordered_run.h"
#include "session/run_control.h"

namespace wex {

class ChartHost;
struct Workspace;

inline constexpr int kSectorSection = 211;

// Entries of the dialog's texts (section 211).
namespace sector_text {
inline constexpr int kCriterion = 1;  // Check1(k): entry k + 1
inline constexpr int kTo = 16;        // every Label3 "至"
inline constexpr int kLabel = 17;     // Label4(k): entry 17 + k, k = 0..5
inline constexpr int kLabelCount = 6;
inline constexpr int kUndo = 25;     // Command5
inline constexpr int kConfirm = 26;  // Command6
inline constexpr int kChoose = 27;   // Command4
inline constexpr int kStart = 28;    // Command3
inline constexpr int kStop = 29;     // Command2
inline constexpr int kBack = 30;     // Command1
}  // namespace sector_text

// The limits of spinner UpDown1(i), i = 0..15.
int BoundMinimum(int i);
int BoundMaximum(int i);

class SectorDialogModel {
  public:
    // Opening: keeps the dialog texts now loaded (section 211), reads "mass.ini" (a missing one
    // is reported and leaves every label empty), remembers the main window's view, day data for
    // gform1, lists the sector names and loads sector 1.
    explicit SectorDialogModel(Workspace& ws);

    const std::string& Text(int entry) const;
    std::string Caption() const;

    // List2 and its row: clicking a row loads that sector (savejbm(0)); unconfirmed edits go.
    const std::vector<std::string>& sectorNames() const { return sectorNames_; }
    int sectorRow() const { return row_; }
    void ChooseSector(int row);

    // Text3, the sector name.
    const std::string& name() const { return name_; }
    void SetName(std::string text) { name_ = std::move(text); }

    // Check1(k): its tag is the label list from "mass.ini".
    bool checked(int k) const;
    void SetChecked(int k, bool on);
    const std::string& labels(int k) const;

    // UpDown1(i) and its buddy Text2(i).
    int32_t bound(int i) const;
    void SetBound(int i, int32_t value);  // the spinner: limited to its range
    // Text2(i) losing the focus: blanks removed, the first 7 characters read as a number,
    // rounded (halves to even) and limited to the spinner's range.
    void EnterBoundText(int i, const std::string& text);

    // Text1, Combo1 and Command5.
    const std::string& keywords() const { return keywords_; }
    void SetKeywords(std::string text) { keywords_ = std::move(text); }
    const std::vector<std::string>& keywordChoices() const { return mass_.keywords; }
    void ChooseKeyword(int row);
    void UndoKeyword();

    // Text4: kept while the dialog is open, never saved.
    const std::string& searchText() const { return searchText_; }
    void SetSearchText(std::string text) { searchText_ = std::move(text); }

    // Command6 "确认": saves the sector and loads it again.
    void Confirm();

    // List1: the matches of the current sector.
    const std::vector<std::string>& matches() const { return matches_; }

    // Command3 "开始查找": the search over the chosen stocks on the run's thread; as it ends
    // (also after a stop) the matches are recorded in the sector's slot and the sector's
    // definition is saved. Stop and RequestClose act meanwhile; `changed` (if set) is told
    // whenever what the dialog shows changed.
    void Run(int jobs = DefaultJobs());
    void SetChangeListener(std::function<void()> changed) {
        control_.SetChangeListener(std::move(changed));
    }
    // Command2 "停止".
    void Stop();

    bool running() const { return control_.running(); }
    bool startEnabled() const;  // Command3: some criterion ticked, no search running
    bool stopEnabled() const { return control_.running(); }
    bool controlsEnabled() const { return !control_.running(); }
    const std::string& status() const { return control_.status(); }
    int progressDone() const { return control_.progressDone(); }
    int progressTotal() const { return control_.progressTotal(); }

    // The criteria as the search would test them now.
    SectorCriteria Criteria() const;
    SectorDefinition Definition() const;

    // Closing: refused while a search runs (it stops instead); otherwise the main window's view
    // comes back. True when the dialog may close.
    bool RequestClose(ChartHost& chart);
    bool closed() const { return control_.closed(); }

  private:
    void Load();         // savejbm(0)
    void Save();         // savejbm(1 or 3)
    void SetDefaults();  // readmass0
    // A report of the run: the security merged last and the matches so far.
    void ShowProgress(int32_t index, const std::vector<int32_t>& matches);

    Workspace& ws_;
    std::vector<std::string> texts_;
    RunControl control_;
    MassConfig mass_;
    std::vector<std::string> sectorNames_;
    int row_ = 0;
    std::string name_;
    std::array<bool, kCriterionCount> checked_{};
    std::array<int32_t, kBoundCount> bounds_{};
    std::string keywords_;
    std::string searchText_;
    std::vector<std::string> matches_;
};

}  // namespace wex
