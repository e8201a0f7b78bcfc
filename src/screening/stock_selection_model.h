#pragma once
// The stock-selection dialog gform6 ("选股平台"): stored condition sets run on the last bar of
// every chosen stock, the found stocks kept in "HMend.dat" and in the screening result list.
// The sets are loaded through the condition dialog's model, as the condition dialog would load
// them. The Qt dialog binds its controls to this model.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screening/result_lists.h"
#include "session/run_control.h"

namespace wex {

class ChartHost;
class ConditionEditorModel;
struct Workspace;

inline constexpr int kStockSelectionSection = 206;

// Entries of the dialog's texts (section 206).
namespace select_text {
inline constexpr int kSetsFrame = 1;  // "选股类别"
inline constexpr int kResultsFrame = 2;
inline constexpr int kChooseData = 3;
inline constexpr int kRun = 4;
inline constexpr int kStop = 5;
inline constexpr int kClear = 6;
inline constexpr int kBack = 7;
inline constexpr int kDescriptionFrame = 8;
}  // namespace select_text

// "<general>HMend.dat": a count, then per row its text (counted GBK) and its market. Decoding
// keeps the rows read before a damage and never reserves more than the bytes could hold.
std::string EncodeSelectionResults(const std::vector<RunResultRow>& rows);
std::vector<RunResultRow> DecodeSelectionResults(std::string_view bytes);
std::string SelectionResultsPath(const Workspace& ws);
// A missing or unreadable file gives no rows.
std::vector<RunResultRow> ReadSelectionResults(const Workspace& ws);
// Written atomically; false when it could not be written.
bool WriteSelectionResults(const Workspace& ws, const std::vector<RunResultRow>& rows);

class StockSelectionModel {
  public:
    // OpenStockSelection: keeps a copy of the dialog texts now loaded (section 206), remembers
    // the main window's view, day data with no period choice for gform1, captures the current
    // chart's pattern, lists the set names, chooses row 0 (set 1 loaded into `conditions`) and
    // reads the stored results.
    StockSelectionModel(Workspace& ws, ConditionEditorModel& conditions);

    const std::string& Text(int entry) const;
    // CaptionTexts 138 after the program title.
    std::string Caption() const;

    // List10: the names of the 40 sets, as the condition dialog lists them.
    const std::vector<std::string>& SetNames() const { return setNames_; }
    bool SetChosen(int row) const;
    // The row clicked last (its set is the one loaded), -1 before any.
    int currentRow() const { return currentRow_; }
    // A click on a row of List10 that leaves it chosen or not: its set is loaded into the
    // condition dialog and described.
    void ClickSet(int row, bool chosen);
    // The description of the set loaded: its ".inf" lines (CR LF between them) or one made
    // from its settings and statistics (CR between lines).
    const std::string& description() const { return description_; }

    // List4: the found stocks with their markets.
    const std::vector<RunResultRow>& rows() const { return rows_; }

    // "&R:开始运行": every chosen set in row order (each with its own period choice, over the
    // chosen stocks and the main window's span), their finds first, then the earlier finds
    // while the list has room for them. The sets are loaded before the run, which works on
    // copies, so Stop and RequestClose can act meanwhile; the set being run is the one shown.
    // `changed` (if set) is told whenever what the dialog shows changed.
    void Run();
    void SetChangeListener(std::function<void()> changed) {
        control_.SetChangeListener(std::move(changed));
    }
    // "&T:停止": the run ends after the stock being merged; what it found is kept.
    void Stop();
    // "&C:清除结果".
    void ClearResults();

    bool running() const { return control_.running(); }
    bool stopping() const { return control_.stopping(); }
    bool runEnabled() const { return runEnabled_ && !control_.running(); }
    bool stopEnabled() const { return control_.running(); }
    // The lists and the other buttons: off while a run is active.
    bool controlsEnabled() const { return !control_.running(); }

    // The two period status texts of the loaded set.
    const std::string& PeriodText(int i) const;
    const std::string& status() const { return control_.status(); }
    // Securities done of all, for the set being run.
    int progressDone() const { return control_.progressDone(); }
    int progressTotal() const { return control_.progressTotal(); }

    // Closing: refused while a run is active (the run stops instead); otherwise the main window
    // returns to all securities and day data. True when the dialog may close.
    bool RequestClose(ChartHost& chart);
    bool closed() const { return control_.closed(); }

  private:
    void LoadSet(int row);
    void Describe(int row);
    void SaveResults();

    Workspace& ws_;
    ConditionEditorModel& conditions_;
    std::vector<std::string> texts_;
    RunControl control_;
    std::vector<std::string> setNames_;
    std::vector<bool> chosen_;
    int currentRow_ = -1;
    std::string description_;
    std::vector<RunResultRow> rows_;
    bool runEnabled_ = false;
};

}  // namespace wex
