#pragma once
// The accuracy dialog wexform6 ("预测精度检验"): the method, the horizon, the cycle prediction's
// window length (kept or saved), the run over the chosen stocks with stop and progress, the
// result texts and the hit-rate chart. The Qt dialog binds its controls to this model.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forecast/accuracy_test.h"
#include "session/run_control.h"

namespace wex {

class ChartHost;
struct Workspace;

inline constexpr int kAccuracyDialogSection = 106;

// Entries of the dialog's texts (section 106).
namespace accuracy_text {
inline constexpr int kFrame = 1;   // Frame1
inline constexpr int kQuick = 2;   // Option1(3)
inline constexpr int kCycle = 3;   // Option1(4)
inline constexpr int kSave = 5;    // Command4
inline constexpr int kChoose = 6;  // Command7
inline constexpr int kTest = 7;    // Command1
inline constexpr int kStop = 8;    // Command3
inline constexpr int kBack = 9;    // Command2
inline constexpr int kSaveQuestion = 11;
inline constexpr int kDirection = 12;  // Label5(1)'s tag
inline constexpr int kError = 13;      // Label5(2)'s tag
inline constexpr int kTooFew = 14;
inline constexpr int kLabels = 21;  // Label11(0..4)
inline constexpr int kLabelCount = 5;
}  // namespace accuracy_text

class AccuracyDialogModel {
  public:
    // Opening: keeps a copy of the dialog texts now loaded (section 106), remembers the main
    // window's view and the window length, and sets the selection to day data, adjusted.
    explicit AccuracyDialogModel(Workspace& ws);

    const std::string& Text(int entry) const;
    std::string Caption() const;

    // Option1: the method sets the slider's range, steps and value.
    AccuracyMethod method() const { return method_; }
    void SetMethod(AccuracyMethod method);
    // Slider1 and Label2.
    int horizon() const { return horizon_; }
    int horizonMax() const;
    int largeStep() const;
    void SetHorizon(int n);
    std::string horizonText() const { return std::to_string(horizon_); }

    // UpDown1/Text1: the cycle window length, 10..1024; a change is used by the next run at once.
    int cycleLength() const;
    void SetCycleLength(int length);
    // Text1 losing the focus: blanks removed, cut to 5 characters, read and rounded.
    void CommitCycleLengthText(const std::string& text);
    // "存盘": after the OK/Cancel question the length is kept and "wextj.ini" written. False
    // when cancelled or not written.
    bool SaveCycleLength();

    // "检测": tests every chosen stock; pending events run after each, so Stop and the close
    // box act meanwhile.
    void Run();
    void Stop();

    bool running() const { return control_.running(); }
    const std::string& status() const { return control_.status(); }
    int progressDone() const { return control_.progressDone(); }
    int progressTotal() const { return control_.progressTotal(); }

    // Label5(1) and Label5(2): empty until a pair was tested.
    const std::string& directionText() const { return directionText_; }
    const std::string& errorText() const { return errorText_; }
    const AccuracyStats& stats() const { return stats_; }
    // The chart of the last run (none before the first).
    bool hasChart() const { return chartHorizon_ > 0; }
    AccuracyChart Chart(int width, int height) const;
    // Label4's text: "b(p%)".
    static std::string BestText(const AccuracyChart& chart);

    void SetChangeListener(std::function<void()> changed) {
        control_.SetChangeListener(std::move(changed));
    }
    void SetJobs(int jobs) { jobs_ = jobs; }

    // Closing: refused while a run goes on (it stops); otherwise an unsaved window length is
    // dropped and the view restored. True when the dialog may close.
    bool RequestClose(ChartHost& chart);

  private:
    void UpdateResults();

    Workspace& ws_;
    std::vector<std::string> texts_;
    RunControl control_;
    AccuracyMethod method_ = AccuracyMethod::Quick;
    int horizon_ = 5;
    int32_t savedLength_ = 0;
    int jobs_ = DefaultJobs();
    AccuracyStats stats_;
    int chartHorizon_ = 0;
    std::string directionText_;
    std::string errorText_;
};

}  // namespace wex
