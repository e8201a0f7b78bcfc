#pragma once
// The condition dialog gform12 ("指标生成器"): the set list List7 of 40 slots, the spinners
// UpDown1 with their fields Text8 (index = parameter), the check boxes Check5 (index =
// condition), the index presets Command10(2..7), the pattern options Option4, the name field
// Text9, clear and save. The Qt dialog binds its controls to this model; every rule that keeps
// a set consistent lives here.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/templates.h"
#include "core/user_interface.h"
#include "screening/condition_set.h"
#include "session/run_control.h"

namespace wex {

class ChartHost;
struct Workspace;

class ConditionEditorModel {
  public:
    // InitConditionEditor (the dialog is created once): the set names of the 40 slots. Keeps a
    // copy of the dialog texts now loaded (section 212). Shows the design values.
    explicit ConditionEditorModel(Workspace& ws);

    // OpenConditionEditor: remembers the main window's view, day data with the ex-rights box
    // for gform1, captures the current chart's pattern (option 0 offered only when that
    // worked), shows the first tab and loads set 1.
    void Open();
    // Closing: the main window returns to all securities and day data.
    void Close(ChartHost& chart);

    const std::string& Text(int entry) const;
    const std::vector<std::string>& texts() const { return texts_; }
    std::string TabCaption(int tab) const { return Text(cond_text::kTabCaption + tab); }
    int tab() const { return tab_; }
    void SetTab(int tab);

    // List7 and the slot chosen in it (0-based row = set number - 1).
    const std::vector<std::string>& SetNames() const { return setNames_; }
    int selectedRow() const { return selectedRow_; }
    // A click in List7: LoadConditionSet. A set file that cannot be read whole shows the
    // cleared values and the default name.
    void LoadConditionSet(int row);
    // "&L:清除选项".
    void ClearConditionSet();
    // "&S:保存参数/结果": only sets 9..40; asks before overwriting. False when nothing was
    // written (cancelled, read-only slot, pattern not available, write failed).
    bool SaveConditionSet();
    bool saveEnabled() const { return saveEnabled_; }

    // Text9.
    const std::string& name() const { return set_.name; }
    void SetName(std::string_view name);

    // UpDown1(i) and Text8(i).
    int32_t Param(int i) const;
    std::string FieldText(int i) const { return std::to_string(Param(i)); }
    std::string ParamLabel(int i) const { return ParamLabelText(texts_, i); }
    // A spinner change: the value (clamped to the range) with the triple and pair rules.
    void SetParam(int i, int32_t value);
    // Leaving Text8(i): trimmed, first 5 characters, leading number, cut to an integer,
    // clamped, then as a spinner change.
    void LeaveField(int i, std::string_view text);

    // Check5(id): ticked, usable, caption (composed from the current MA periods).
    bool Enabled(int id) const;
    bool Available(int id) const;
    std::string Caption(int id) const { return ConditionCaptionText(texts_, set_, id); }
    // A tick: clears the opposite condition and the rest of a single-choice group.
    void SetEnabled(int id, bool on);
    // Command10(button), button 2..7: clears conditions 1..12, then ticks the preset's.
    void ApplyIndexPreset(int button);

    // Option4(k): 0 the current chart's pattern, 1 the pattern saved with the set.
    bool PatternOptionEnabled(int k) const;
    int patternOption() const { return patternOption_; }  // -1 when neither is set
    // The pattern a run of the set compares with: the option chosen.
    PatternChoice patternChoice() const;
    void ChoosePatternOption(int k);
    const std::string& patternDescription() const { return patternDescription_; }
    const std::string& patternSpan() const { return patternSpan_; }
    bool patternLoaded() const { return patternLoaded_; }

    // The two period status texts under "&W:选择商品/资料"; call DataChosen after gform1.
    const std::string& PeriodText(int i) const;
    void DataChosen();

    // "&R:开始验证": runs the set over the selected securities (the period choice of gform1,
    // the main window's span), counting every occurrence into the statistics and listing the
    // first 100. The run works on copies, so Stop and RequestClose act meanwhile; what was
    // merged until a stop is kept. Ends with the indexes that could not be loaded and the
    // reminder that nothing was saved.
    void VerifyConditionSet();
    // "&T:停止".
    void Stop();
    bool running() const { return control_.running(); }
    bool stopping() const { return control_.stopping(); }
    // The progress of a run: securities merged of all, and the text the status line shows.
    int progressDone() const { return control_.progressDone(); }
    int progressTotal() const { return control_.progressTotal(); }

    // Closing: refused while a run is active (the run stops instead); otherwise as Close. True
    // when the dialog may close.
    bool RequestClose(ChartHost& chart);

    // The run controls: "&R:开始验证", "&T:停止", "&I:存入", "&A:叠加"; the result tabs, "&E:返回"
    // and the controls that change the set are off while a run is active.
    bool verifyEnabled() const { return !control_.running(); }
    bool stopEnabled() const { return control_.running(); }
    bool storeEnabled() const { return !control_.running(); }
    bool overlayEnabled() const { return !control_.running(); }
    bool controlsEnabled() const { return !control_.running(); }

    // The chart tab: the option shown (0..3, as StatOption) and its summary text (lines
    // separated by CR).
    void ShowStatistics(int option);
    int statOption() const { return statOption_; }
    std::string StatisticsSummary() const;

    // "&I:存入": the occurrence list into the general buffer.
    bool StoreOccurrences();
    // "&A:叠加": the charts of the listed securities averaged into the set's template 200 + n.
    // True when the template was saved.
    bool OverlayOccurrences();
    // Check1: the program places the template marks of the overlay itself.
    bool overlayRedetermines() const { return overlayRedetermines_; }
    void SetOverlayRedetermines(bool on) { overlayRedetermines_ = on; }

    // The set as the dialog holds it (with the statistics, the occurrence rows and their markets,
    // and the listing of the last run), and its text listing.
    const ConditionSet& set() const { return set_; }
    std::vector<std::string> BuildConditionText() const;
    const std::string& status() const { return control_.status(); }

    // Told after every change the model made on its own (loading, clearing, a rule moving
    // another value), so the dialog refreshes its controls.
    void SetChangeListener(std::function<void()> changed) {
        control_.SetChangeListener(std::move(changed));
    }

  private:
    void ClearValues(int number);
    // The chosen pattern read into the pattern fields and the set's lengths; `loaded` (if
    // given) receives its template. False when there is none.
    bool LoadPattern(LoadedTemplate* loaded = nullptr);
    // The chosen pattern stored as the selected set's own template.
    bool SavePatternWithSet();
    void ApplyTripleRule(int i);
    void ApplyPairRule(int i);
    void SetParamQuiet(int i, int32_t value);
    void SyncPeriodFromSet();
    bool PatternConditionsEnabled() const;
    void Message(int entry, MessageKind kind) const;

    Workspace& ws_;
    std::vector<std::string> texts_;
    RunControl control_;
    ConditionSet set_;
    std::array<bool, kConditionCount> available_{};
    std::vector<std::string> setNames_;
    int selectedRow_ = -1;
    int tab_ = 0;
    bool saveEnabled_ = false;
    bool loading_ = false;  // change rules suppressed while a set is loaded or cleared
    std::array<bool, 2> optionEnabled_{};
    int patternOption_ = -1;
    bool patternLoaded_ = false;
    std::string patternDescription_;
    std::string patternSpan_;
    int statOption_ = 0;
    bool overlayRedetermines_ = false;
};

}  // namespace wex
