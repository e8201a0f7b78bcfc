#pragma once
// gform13: the flow chart, shown without being modal beside the main window.
#include <QDialog>
#include <QImage>
#include <functional>

#include "analysis/flow_chart_model.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace wex {

struct Workspace;

class FlowChartDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 213) must be loaded; `openSelection` opens gform1 (modal).
    FlowChartDialog(Workspace& ws, std::function<void()> openSelection, QWidget* parent);

    FlowChartModel& model() { return model_; }
    // The picture as drawn: the grid and, when asked for, the newest bars over it.
    const QImage& picture() const { return picture_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Refresh();
    void PaintGrid();

    FlowChartModel model_;
    std::function<void()> openSelection_;
    QImage picture_;
    QLabel* canvas_ = nullptr;  // Picture1
    QSpinBox* period_ = nullptr;   // UpDown1 / Text1
    QSpinBox* stretch_ = nullptr;  // UpDown2 / Text2
    QPushButton* rebuild_ = nullptr;  // Command1
    QPushButton* stop_ = nullptr;     // Command2
    QPushButton* exit_ = nullptr;     // Command3
    QPushButton* read_ = nullptr;     // Command4
    QPushButton* current_ = nullptr;  // Command5
    QPushButton* choose_ = nullptr;   // Command7
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    bool rebuilding_ = false;  // a rebuild was going on at the last change
};

}  // namespace wex
