#pragma once
// gform8 ("当前图形的短期走势预测"): the current chart's pattern searched for in the history of
// the chosen securities, the verdict and the price targets, and the stored analyses.
#include <QDialog>
#include <array>
#include <functional>

#include "forecast/analogue_model.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace wex {

class ChartHost;
struct Workspace;

class AnalogueDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 208) must be loaded. Opening reloads the current security on
    // `chart`, which is restored on closing; `openSelection` opens gform1 (modal).
    AnalogueDialog(Workspace& ws, ChartHost& chart, std::function<void()> openSelection,
                   QWidget* parent);

    AnalogueModel& model() { return model_; }
    void done(int result) override;

  private:
    void Refresh();

    std::function<void()> openSelection_;
    AnalogueModel model_;
    QListWidget* stored_ = nullptr;     // List1
    QListWidget* analogues_ = nullptr;  // List2
    std::array<QLabel*, 7> labels_{};   // Label1..Label6
    std::array<QCheckBox*, 2> checks_{};
    QPushButton* run_ = nullptr;         // Command1
    QPushButton* stop_ = nullptr;        // Command2
    QPushButton* back_ = nullptr;        // Command3
    QPushButton* chooseData_ = nullptr;  // Command7
    QPushButton* store_ = nullptr;       // Command22
    std::array<QLabel*, 2> periods_{};
    QLabel* status_ = nullptr;  // StatusBar1
    QProgressBar* progress_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace wex
