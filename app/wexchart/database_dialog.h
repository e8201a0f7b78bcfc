#pragma once
// wexform5: builds the quick forecast's pattern database (recreate, continue, stop).
#include <QDialog>

#include "forecast/database_dialog_model.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace wex {

class ChartHost;
struct Workspace;

class DatabaseDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 105) must be loaded. `chart` is restored on closing.
    DatabaseDialog(Workspace& ws, ChartHost& chart, QWidget* parent);

    DatabaseDialogModel& model() { return model_; }
    void done(int result) override;

  private:
    void Refresh();

    ChartHost& chart_;
    DatabaseDialogModel model_;
    QLabel* label_ = nullptr;          // Label1
    QPushButton* recreate_ = nullptr;  // Command2
    QPushButton* resume_ = nullptr;    // Command3
    QPushButton* stop_ = nullptr;      // Command1
    QPushButton* back_ = nullptr;      // Command5
    QLabel* status_ = nullptr;         // StatusBar1
    QProgressBar* progress_ = nullptr;
};

}  // namespace wex
