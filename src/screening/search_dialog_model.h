#pragma once
// The search dialog gform5: the template search (tab 2) with its check boxes, the classification
// search (tabs 0 and 1) with its boxes and parameter frame, the run buttons, and the
// result browser (tab 3) over list slots 3..17. The Qt dialog binds its controls to this model.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "session/run_control.h"

namespace wex {

class ChartHost;
struct Workspace;

inline constexpr int kTemplateBoxCount = 10;  // Check2(0..9): templates 0..9
inline constexpr int kFirstClassBox = 3;      // Check3(3..16): classification k fills slot k
inline constexpr int kLastClassBox = 16;
inline constexpr int kFirstBrowsedSlot = 3;  // List2 rows 0..14 are slots 3..17
inline constexpr int kLastBrowsedSlot = 17;
inline constexpr int kResultPageRows = 8;  // Label7..Label14
inline constexpr int kSearchTabCount = 5;
inline constexpr int kTemplateSearchTab = 2;
inline constexpr int kResultTab = 3;

// The browser's value columns of a slot: the entries of the dialog's text section that label
// key1, key2 and key3 (0 = no column).
std::array<int, 3> ResultColumnEntries(int slot);

class SearchDialogModel {
  public:
    // Opening: remembers the main window's view, day data with the ex-rights box for gform1,
    // the period texts, the list titles, the span boxes on the first opening, the template
    // boxes unticked. Keeps a copy of the dialog texts now loaded (section 205): gform1, opened
    // from here, loads its own.
    explicit SearchDialogModel(Workspace& ws);

    // SSTab1.
    int tab() const { return tab_; }
    void SetTab(int tab);
    std::string TabCaption(int tab) const { return Text(1 + tab); }
    const std::string& Text(int entry) const;  // the dialog's texts

    // Check2(n): caption, enabled (the template exists), ticked, painted dark red (searched now).
    const std::string& TemplateCaption(int n) const { return templateCaption_[Box(n)]; }
    bool TemplateEnabled(int n) const { return templateEnabled_[Box(n)]; }
    bool TemplateTicked(int n) const { return templateTicked_[Box(n)]; }
    bool TemplateSearching(int n) const { return n == searching_; }
    void SetTemplateTicked(int n, bool ticked);
    // Captions and enabled states again, all boxes black; 999 first unticks all ten, 0..9 paints
    // that box dark red.
    void UpdateTemplateChecks(int k);

    // Check3(k): the title of slot k with its edited parameters.
    std::string ClassCaption(int k) const;
    bool ClassEnabled(int k) const {
        return k >= kFirstClassBox && k <= kLastClassBox && !control_.running();
    }
    bool ClassTicked(int k) const;
    void SetClassTicked(int k, bool ticked);

    // The parameter frame Frame6 of classification k ("…" Label16(k)): Text7 holds the slot's
    // edited parameters, each after one blank. While it is open the tab control is disabled.
    void EditClassParameters(int k);
    int editedClass() const { return editedClass_; }  // -1 when the frame is hidden
    const std::string& parameterText() const { return parameterText_; }
    // "&S:确认": the text's numbers become the edited parameters (slot 14's first one -1 unless
    // a positive number is given), the titles and captions follow. "&E:放弃" only hides it.
    void ConfirmClassParameters(const std::string& text);
    void CancelClassParameters();

    // Check4: price 70 % and volume 30 %.
    bool withVolume() const { return withVolume_; }
    void SetWithVolume(bool on) { withVolume_ = on; }

    // Text2 and Text3: the searched span; leaving a box rewrites its date ("mm-dd-yyyy", an
    // unreadable one becomes today).
    const std::string& FromText() const;
    const std::string& ToText() const;
    void LeaveFromText(const std::string& text);
    void LeaveToText(const std::string& text);

    // Label2 and Label3: the period and ex-rights texts of the selection.
    const std::string& PeriodText(int i) const;

    // Command11 "&A:查找" enabled: a classification or template box is ticked.
    bool searchEnabled() const { return searchEnabled_ && !control_.running(); }
    // Command3 "&T:停止".
    bool stopEnabled() const { return control_.running(); }
    // The tab control and Command7, Command9, Command12, Command13: off while a run is active.
    bool controlsEnabled() const { return !control_.running(); }
    bool tabsEnabled() const { return !control_.running() && editedClass_ < 0; }
    bool running() const { return control_.running(); }

    // "&A:查找": runs the ticked classifications, then (unless they were stopped) the ticked
    // templates, as one run on the run's thread; what they found is listed and saved as it
    // ends (also after a stop). Stop and RequestClose act meanwhile; `changed` (if set) is told
    // whenever what the dialog shows changed (a box turned red, progress). The main window's
    // view and chart stay as they are.
    void Search();
    void SetChangeListener(std::function<void()> changed) {
        control_.SetChangeListener(std::move(changed));
    }
    // "&T:停止": the run ends after the security being merged; what it found is kept.
    void Stop();
    bool stopping() const { return control_.stopping(); }
    void SetJobs(int jobs) { jobs_ = jobs; }
    // Progress of the run: securities done of all (every ticked template counts them once).
    int progressDone() const { return control_.progressDone(); }
    int progressTotal() const { return control_.progressTotal(); }
    // The status line: "processing" + the security, or "ready".
    const std::string& status() const { return control_.status(); }

    // Closing: refused while a run is active (the run stops instead); otherwise the main window
    // returns to all securities and day data. True when the dialog may close.
    bool RequestClose(ChartHost& chart);
    bool closed() const { return control_.closed(); }

    // The result browser. List2: the titles of slots 3..17.
    std::vector<std::string> ListTitles() const;
    // A List2 row clicked: page 0 of its slot.
    void ChooseResultList(int row);
    int browsedRow() const { return browsedSlot_ < 0 ? -1 : browsedSlot_ - kFirstBrowsedSlot; }
    void PreviousPage();  // Command12 "&B:前一页"
    void NextPage();      // Command13 "&N:后一页"
    // Command12/13: visible only on the browser's tab; enabled as the page allows.
    bool pageButtonsVisible() const { return tab_ == kResultTab; }
    bool previousEnabled() const { return previousEnabled_ && !control_.running(); }
    bool nextEnabled() const { return nextEnabled_ && !control_.running(); }
    int pageStart() const { return pageStart_; }
    // Rows of a slot's visible list.
    int RowCount(int slot) const;
    // Label7..Label14: the rows of the page (blank past the last row); an empty slot shows the
    // empty-list text in the first label.
    const std::array<std::string, kResultPageRows>& PageRows() const { return pageRows_; }

    // "1    <list text><label> <value>...": the browser's line of a slot's row.
    std::string FormatResultRow(int slot, int row) const;
    // Shows the page of `slot` that starts at row `start`.
    void ShowResultPage(int slot, int start);

  private:
    static size_t Box(int n) { return static_cast<size_t>(n < 0 || n > 9 ? 0 : n); }
    void UpdateSearchButton();

    Workspace& ws_;
    std::vector<std::string> texts_;
    RunControl control_;
    int tab_ = 0;
    int jobs_ = DefaultJobs();
    std::array<std::string, kTemplateBoxCount> templateCaption_;
    std::array<bool, kTemplateBoxCount> templateEnabled_{};
    std::array<bool, kTemplateBoxCount> templateTicked_{};
    std::array<bool, kLastClassBox + 1> classTicked_{};
    int searching_ = -1;
    int editedClass_ = -1;
    std::string parameterText_;
    bool withVolume_ = false;
    bool searchEnabled_ = false;
    int browsedSlot_ = -1;
    int pageStart_ = 0;
    bool previousEnabled_ = false;
    bool nextEnabled_ = false;
    std::array<std::string, kResultPageRows> pageRows_;
};

}  // namespace wex
