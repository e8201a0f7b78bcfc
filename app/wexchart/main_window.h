#pragma once
// wexForm3, the main window: menus, tool bar, chart area, side panel, date boxes and status bar.
// It forwards every event to the MainWindowModel and shows what the model says.
#include <QMainWindow>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "forecast/self_similarity.h"
#include "ui/main_window_model.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QToolBar;

namespace wex {

class ChartWidget;
class ConditionDialog;
class FlowChartDialog;
class SelectionDialog;
class ParamFrameWidget;
class SidePanel;
struct Workspace;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // The engine must be initialised (InitialiseEngine). The window sizes itself to the
    // screen's work area and starts the model.
    explicit MainWindow(Workspace& ws, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindowModel& model() { return *model_; }
    ChartWidget* chart() const { return chart_; }
    SidePanel* sidePanel() const { return side_; }
    // Frame2 (X/O chart) and Frame1 (counter-clockwise chart) on the chart area.
    ParamFrameWidget* xoFrame() const { return frame2_; }
    ParamFrameWidget* counterClockwiseFrame() const { return frame1_; }
    // The action of a menu item by its key ("graph1", "tzhb(3)"), or null.
    QAction* Action(const std::string& key) const;

    // Status-bar panel 1 and the progress of a long run.
    void SetStatusText(const QString& text);
    void SetProgress(int done, int total);

    // After every model call: draw what is pending, repaint, bring the controls in line and
    // open a dialog the call asked for. A Header need (a cursor move) repaints the overlay over
    // the chart image and updates the header values; the other controls are brought in line
    // when the model's UiRevision says they changed, and always after any other need (the
    // caller may have changed what the model does not watch, such as a stored list).
    void Apply(RedrawNeed need);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void RunCommand(const std::string& key);
    bool HandleKey(QKeyEvent* event);
    void LayoutClient();
    void Paint();
    void SyncUi();
    void SyncHeader();
    void OpenRequestedDialog();
    void ShowDialog(QDialog& dialog, const std::string& caption);
    // A modal dialog of the main window: placed, shown until it closes, the chart's focus back.
    void ExecDialog(QDialog& dialog, const std::string& caption);
    void StartCalculator();
    // gform1, from a run dialog's "选择商品/资料" button.
    void OpenSelectionDialog();

    Workspace& ws_;
    std::unique_ptr<MainWindowModel> model_;
    QWidget* client_ = nullptr;
    ChartWidget* chart_ = nullptr;
    SidePanel* side_ = nullptr;
    ParamFrameWidget* frame1_ = nullptr;
    ParamFrameWidget* frame2_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLineEdit* startDate_ = nullptr;  // Text3
    QLineEdit* endDate_ = nullptr;    // Text4
    QLabel* statusText_ = nullptr;    // panel 1
    QLabel* wizardText_ = nullptr;    // panel 2: the keyboard wizard's buffer
    QString shownHint_;               // the load hint panel 1 shows, if any
    QProgressBar* progress_ = nullptr;
    std::map<std::string, QAction*> actions_;                // menu items, by key
    std::map<std::string, QMenu*> subMenus_;                 // sub-menus and top menus, by key
    std::vector<std::pair<std::string, QAction*>> buttons_;  // tool bar: item key, button
    std::unique_ptr<SelectionDialog> selection_;             // created once, only hidden
    std::unique_ptr<ConditionDialog> conditions_;            // gform12, likewise
    std::unique_ptr<FlowChartDialog> flowChart_;             // gform13, not modal
    SelfSimilarParams selfSimilar_;         // gform2's values, kept while the program runs
    uint64_t syncedRevision_ = UINT64_MAX;  // the model's UiRevision at the last SyncUi
    bool applying_ = false;
    bool closing_ = false;
};

}  // namespace wex
