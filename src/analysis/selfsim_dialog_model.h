#pragma once
// The self-similarity dialog gform2 ("全景一览"): the two similarity switches and five spinners,
// the run over the chosen securities with stop and progress, and the results file shown in the
// text viewer. The Qt dialog binds its controls to this model.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/text_viewer.h"
#include "forecast/self_similarity.h"
#include "session/run_control.h"

namespace wex {

class ChartHost;
struct Workspace;

// The spinners UpDown2(5..9) and their boxes Text18(5..9).
enum class SelfSimSpinner {
    PriceMin = 5,   // T0
    VolumeMin = 6,  // Tv
    Length = 7,     // d
    Horizon = 8,    // a
    MinCount = 9,   // b
};
inline constexpr std::array<SelfSimSpinner, 5> kSelfSimSpinners = {
    SelfSimSpinner::PriceMin, SelfSimSpinner::VolumeMin, SelfSimSpinner::Length,
    SelfSimSpinner::Horizon, SelfSimSpinner::MinCount};

class SelfSimilarDialogModel {
  public:
    // Opening: keeps a copy of the dialog texts now loaded (section 202), remembers the main
    // window's view, lets gform1 offer every period and the ex-rights box, with day data set.
    // `params` are the values the dialog had when last closed; they follow every change.
    SelfSimilarDialogModel(Workspace& ws, SelfSimilarParams& params);

    const std::string& Text(int entry) const;
    std::string Caption() const;
    // Label1(0..4); Label1(1) ends with the results file's path.
    std::string LabelText(int index) const;
    // Label2 and Label3: the selection's period texts.
    const std::string& PeriodText(int index) const;

    const SelfSimilarParams& params() const { return params_; }
    void SetPriceCheck(bool on);   // Check8(0)
    void SetVolumeCheck(bool on);  // Check8(1)
    int Value(SelfSimSpinner s) const;
    static int Minimum(SelfSimSpinner s);
    static int Maximum(SelfSimSpinner s);
    void SetValue(SelfSimSpinner s, int value);
    // A box losing the focus: blanks removed, cut to 5 characters, read, rounded, kept in range.
    void CommitText(SelfSimSpinner s, const std::string& text);

    // "运行": analyses every chosen security into "txt99.txt" on the run's thread, with the
    // selection's period; Stop and the close box act meanwhile.
    void Run();
    void Stop();
    bool running() const { return control_.running(); }
    const std::string& status() const { return control_.status(); }
    int progressDone() const { return control_.progressDone(); }
    int progressTotal() const { return control_.progressTotal(); }
    const SelfSimilarOutcome& outcome() const { return outcome_; }

    // "结果": the viewer with the results file (empty when there is none), captioned as this
    // dialog. Nothing while a run goes on.
    TextViewerContent Results();

    void SetChangeListener(std::function<void()> changed) {
        control_.SetChangeListener(std::move(changed));
    }
    void SetJobs(int jobs) { jobs_ = jobs; }

    // Closing: refused while a run goes on (it stops); otherwise the view is restored. True when
    // the dialog may close.
    bool RequestClose(ChartHost& chart);

  private:
    Workspace& ws_;
    SelfSimilarParams& params_;
    std::vector<std::string> texts_;
    RunControl control_;
    int jobs_ = DefaultJobs();
    SelfSimilarOutcome outcome_;
};

}  // namespace wex
