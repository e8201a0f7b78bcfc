#pragma once
// gform3: the three moving-average periods and the calculation range.
#include <QDialog>
#include <array>

#include "ui/ma_dialog_model.h"

class QCheckBox;
class QLineEdit;

namespace wex {

class MaDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 203) must be loaded; the dates start as the main window's.
    MaDialog(Workspace& ws, QWidget* parent);

    // The rules; after the dialog closed, the main window closes the model (dates copied back).
    MaDialogModel& model() { return model_; }

    void done(int result) override;

  private:
    void Refresh();
    void TakeDates();

    MaDialogModel model_;
    std::array<QCheckBox*, MaDialogModel::kBoxes> boxes_{};
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
};

}  // namespace wex
