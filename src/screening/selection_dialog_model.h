#pragma once
// The selection of securities for a run and the model of the data-selection dialog gform1
// ("选择资料"). The Qt dialog binds its controls to SelectionDialogModel; the lasting choices are
// the workspace's SelectionSet.
#include <cstdint>
#include <vector>

#include "session/run_choices.h"

namespace wex {

struct SelectionSet;
struct Workspace;

// How FillSelectionDialog rebuilds the flags and the listed securities.
enum class SelectionFill {
    All = 0,            // every security
    Reselect = 1,       // "重选>>": only the chosen candidate groups
    Add = 2,            // the chosen groups added to the flags already set
    GeneralBuffer = 3,  // the general buffer's securities, in its row order
};

void FillSelectionDialog(Workspace& ws, SelectionFill mode);


// The period options and the ex-rights box the opener allows (periodMode 0..3).
bool PeriodOptionsEnabled(int32_t periodMode);
bool AdjustBoxEnabled(int32_t periodMode);

// Composes the two period status texts the run dialogs show.
void UpdatePeriodControls(Workspace& ws);

// dataPeriod from the period option; adjustMode set when the ex-rights box is checked (an
// unchecked box leaves the main window's choice as it is).
void ReadPeriodChoice(Workspace& ws);

// The dialog's rules. It is created once and only hidden, so its choices survive between runs.
class SelectionDialogModel {
  public:
    explicit SelectionDialogModel(Workspace& ws);

    // Opening (modal) from a run dialog's "选择商品/资料" button.
    void Show();
    bool visible() const { return visible_; }

    // Clicks in the candidate list List6 and the selected list List5 (both multi-select).
    void SetCandidateSelected(int row, bool selected);
    void SetListedSelected(int row, bool selected);
    bool listedSelected(int row) const;

    void Reselect();                // Command2 "重选>>"
    void Delete();                  // Command1 "<<删除"
    void ChoosePeriod(int option);  // Option2(option): 0 day, 1 week, 2 month
    void SetAdjust(bool checked);   // Check7
    void Close();  // Command14 "确认返回" or the close box: the dialog is only hidden

    bool reselectEnabled() const { return reselectEnabled_; }  // Command2
    bool deleteEnabled() const { return deleteEnabled_; }      // Command1
    bool confirmEnabled() const { return confirmEnabled_; }    // Command14

  private:
    void SyncListedRows();
    void Reevaluate();

    Workspace& ws_;
    std::vector<bool> listedSelected_;
    bool visible_ = false;
    bool reselectEnabled_ = false;
    bool deleteEnabled_ = false;
    bool confirmEnabled_ = true;
};

}  // namespace wex
