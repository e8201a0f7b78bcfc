#pragma once
// The flow chart dialog gform13 ("流水图"), opened without being modal: the two spinners, the
// rebuild over the chosen securities, reading the stored chart, and the current security's
// newest bars drawn over it. The Qt dialog binds its controls to this model and paints the grid
// and the marks it holds.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/flow_chart.h"
#include "session/run_control.h"

namespace wex {

struct Workspace;

inline constexpr int kFlowSection = 213;

// Entries of the dialog's texts (section 213).
namespace flow_text {
inline constexpr int kPeriod = 1;    // "价量均线(Ma)"
inline constexpr int kStretch = 2;   // "使用资料长度"
inline constexpr int kRebuild = 3;   // Command1
inline constexpr int kStop = 4;      // Command2
inline constexpr int kExit = 5;      // Command3
inline constexpr int kRead = 6;      // Command4
inline constexpr int kCurrent = 7;   // Command5
inline constexpr int kChoose = 8;    // Command7
inline constexpr int kQuestion = 9;  // before the rebuild, with 10 on a second line
inline constexpr int kQuestionMore = 10;
inline constexpr int kNoteTitle = 11;
inline constexpr int kRunning = 12;  // "　正运行:" + the security
inline constexpr int kIdle = 13;     // "　运行状态显示栏......"
inline constexpr int kNotWritten = 14;
}  // namespace flow_text

// One of the current security's newest bars, drawn over the chart in green.
struct FlowMark {
    FlowCell cell;
    int green = 0;
};

class FlowChartModel {
  public:
    // Keeps a copy of the dialog texts now loaded (section 213).
    explicit FlowChartModel(Workspace& ws);

    const std::string& Text(int entry) const;

    // UpDown1/Text1 (n) and UpDown2/Text2 (D), kept in their ranges.
    int period() const { return period_; }
    int stretch() const { return stretch_; }
    void SetPeriod(int n);
    void SetStretch(int d);

    // "&R:重新计算流水图": asks first (Cancel preselected); then counts the chosen securities into
    // a new grid and writes "wexLS.dat", on the run's thread with the selection's period and the
    // main window's dates as they were; the main window's own view is never read or written by
    // it. Stop and the close box act meanwhile. False when the user cancelled.
    bool Rebuild();
    void Stop();
    // "&D:读取流水图": the stored grid; its n and D become the spinners' when in range. A missing
    // file changes nothing. False then.
    bool Read();
    // "&N:当前股票量价": the cells of the main window's series' ten newest bars, averages of half
    // the period, drawn over the chart until it is painted again.
    void MarkCurrentSecurity();
    void ClearMarks() { marks_.clear(); }

    // Closing: refused while a rebuild runs (which then stops).
    bool RequestClose();

    bool running() const { return control_.running(); }
    bool hasGrid() const { return hasGrid_; }
    const FlowGrid& grid() const { return grid_; }
    const std::vector<FlowMark>& marks() const { return marks_; }
    const std::string& status() const { return control_.status(); }
    int progressDone() const { return control_.progressDone(); }
    int progressTotal() const { return control_.progressTotal(); }

    void SetChangeListener(std::function<void()> changed) {
        control_.SetChangeListener(std::move(changed));
    }

  private:
    Workspace& ws_;
    std::vector<std::string> texts_;
    RunControl control_;
    int period_ = kFlowPeriodStart;
    int stretch_ = kFlowStretchStart;
    FlowGrid grid_;
    bool hasGrid_ = false;
    std::vector<FlowMark> marks_;
};

}  // namespace wex
