#pragma once
// The short-term trend dialog gform8 ("当前图形的短期走势预测"): the pattern of the current
// chart searched for in the history of the chosen securities by the screening engine (its
// analogue mode), what followed the analogues summed up as a verdict, a band and six price
// targets, and the 99 most recent analyses kept on disk. The Qt dialog binds its controls to
// this model.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forecast/analogue_summary.h"
#include "forecast/analysis_store.h"
#include "screening/result_lists.h"
#include "screening/screening_engine.h"
#include "session/run_control.h"
#include "session/run_choices.h"

namespace wex {

class ChartHost;
struct Workspace;

class AnalogueModel {
  public:
    // OpenAnalogueDialog: keeps a copy of the dialog texts now loaded (section 208), remembers
    // the main window's view, loads the current security on day data into a series of its own
    // (the chart stays as it is), keeps its last close, adjusts it for ex-rights and captures
    // its pattern from the marks the user set on the chart (two completed by the last bar; three
    // placed as the run dialogs do when the user set none), measures the pattern's amplitude and
    // how it followed the market index, and lists the stored analyses.
    AnalogueModel(Workspace& ws, ChartHost& chart);

    const std::string& Text(int entry) const;
    const std::vector<std::string>& texts() const { return texts_; }

    // Label1..Label6 (index 1..6; Label6's lines are separated by CR).
    const std::string& Label(int n) const;
    bool patternUsable() const { return patternUsable_; }
    float close() const { return close_; }
    float amplitude() const { return amplitude_; }
    bool amplitudeKnown() const { return amplitudeKnown_; }
    int32_t patternLength() const { return patternLength_; }
    float correlation() const { return correlation_; }

    // Check1(0) and Check1(1): checking one unchecks the other.
    bool Check(int i) const { return (i == 0 || i == 1) && checks_[static_cast<size_t>(i)]; }
    void SetCheck(int i, bool on);

    // runjqfx ("&R:开始运行"): the search over the chosen securities, its summary shown and
    // stored. The run works on copies, so Stop and RequestClose act meanwhile. `store` false
    // (wexcli) leaves the analyses on disk alone.
    void Run(bool store = true);
    // "&T:停止".
    void Stop();
    bool running() const { return control_.running(); }
    bool stopping() const { return control_.stopping(); }
    int progressDone() const { return control_.progressDone(); }
    int progressTotal() const { return control_.progressTotal(); }
    const std::string& status() const { return control_.status(); }
    // The search's parameters and result, as the last run left them.
    const ConditionSet& conditions() const { return set_; }
    const ScreeningRun& run() const { return run_; }
    int32_t searchStart() const { return searchStart_; }
    int32_t searchEnd() const { return searchEnd_; }
    bool stopped() const { return stopped_; }

    // The buttons: Command1 needs a pattern; the others are off while a run is active, when
    // Command2 is the only one on.
    bool runEnabled() const { return patternUsable_ && !control_.running(); }
    bool stopEnabled() const { return control_.running(); }
    bool controlsEnabled() const { return !control_.running(); }

    // List1: the stored analyses, newest first; a click shows one again (AnalysisStore(n)).
    const std::vector<AnalysisRow>& analyses() const { return analyses_; }
    int shownRow() const { return shownRow_; }
    void ShowAnalysis(int row);
    // List2 and the rows Command22 stores: the analogues of the analysis shown.
    const std::vector<RunResultRow>& analogues() const { return analogues_; }

    // "&I:存入": the analogues into the general buffer.
    bool StoreAnalogues();

    // The two period status texts under "&W:选择商品/资料"; call DataChosen after gform1.
    const std::string& PeriodText(int i) const;
    void DataChosen();

    // Closing: refused while a run is active (the run stops instead); otherwise the main
    // window returns to the view remembered at opening. True when the dialog may close.
    bool RequestClose();
    bool closed() const { return control_.closed(); }

    void SetChangeListener(std::function<void()> changed) {
        control_.SetChangeListener(std::move(changed));
    }
    // Workers of the search (default: all cores); the result is the same for any number.
    void SetJobs(int jobs) { jobs_ = jobs; }

  private:
    void Capture();
    bool CapturePattern(const BarSeries& bars, int firstBar, int lastBar,
                        std::array<int32_t, 4>& marks);
    void Correlate(const RunSpec& spec, int market, const BarSeries& bars, int first, int third);
    void Finish(const ScreeningRun& run, const ConditionSet& set, const ScreeningOutcome& outcome,
                bool store);
    void ListStored();
    void Save();
    void Warn(int entry) const;

    Workspace& ws_;
    ChartHost& chart_;
    std::vector<std::string> texts_;
    RunControl control_;
    std::array<std::string, 7> labels_;
    std::array<bool, 2> checks_{};
    float close_ = 0;
    float amplitude_ = 0;
    bool amplitudeKnown_ = false;
    int32_t patternLength_ = 0;
    float correlation_ = -2;
    bool patternUsable_ = false;
    ConditionSet set_;
    ScreeningRun run_;
    int32_t searchStart_ = 0;
    int32_t searchEnd_ = 0;
    bool stopped_ = false;
    std::vector<AnalysisRow> analyses_;
    int shownRow_ = -1;
    std::vector<RunResultRow> analogues_;
    int jobs_ = DefaultJobs();
};

}  // namespace wex
