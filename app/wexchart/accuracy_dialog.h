#pragma once
// wexform6: the forecast accuracy test (method, horizon, cycle window length, the run and the
// hit-rate chart).
#include <QDialog>
#include <functional>

#include "forecast/accuracy_dialog_model.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace wex {

class ChartHost;
struct Workspace;

// Picture1: one dark red line per horizon, as high as its hit rate, the 50 % line and the best
// horizon's label.
class AccuracyPicture : public QWidget {
  public:
    AccuracyPicture(const AccuracyDialogModel& model, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const AccuracyDialogModel& model_;
};

class AccuracyDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 106) must be loaded. `choose` opens the data selection;
    // `chart` is restored on closing.
    AccuracyDialog(Workspace& ws, ChartHost& chart, std::function<void()> choose, QWidget* parent);

    AccuracyDialogModel& model() { return model_; }
    void done(int result) override;

  private:
    void Refresh();

    ChartHost& chart_;
    AccuracyDialogModel model_;
    QRadioButton* quick_ = nullptr;  // Option1(3)
    QRadioButton* cycle_ = nullptr;  // Option1(4)
    QSlider* slider_ = nullptr;      // Slider1
    QLabel* horizon_ = nullptr;      // Label2
    QSpinBox* length_ = nullptr;     // UpDown1 and Text1
    QPushButton* save_ = nullptr;    // Command4
    QPushButton* choose_ = nullptr;  // Command7
    QPushButton* test_ = nullptr;    // Command1
    QPushButton* stop_ = nullptr;    // Command3
    QPushButton* back_ = nullptr;    // Command2
    QLabel* direction_ = nullptr;    // Label5(1)
    QLabel* error_ = nullptr;        // Label5(2)
    AccuracyPicture* picture_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace wex
