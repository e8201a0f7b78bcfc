#pragma once
// gform1, "选择资料": which securities a run visits, on which data period. Created once and
// only hidden, so its choices last between runs.
#include <QDialog>
#include <array>
#include <string>

#include "screening/selection_dialog_model.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace wex {

class SelectionDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 201) must be loaded.
    SelectionDialog(Workspace& ws, QWidget* parent);

    // Opening (modal) from a run dialog: the lists and options follow the workspace.
    int Open();
    // The same without waiting: fills the lists and options.
    void Prepare();

    SelectionDialogModel& model() { return model_; }
    // Its caption after the program title ("选择资料").
    const std::string& Title() const { return title_; }
    void done(int result) override;

  private:
    void FillCandidates();
    void FillListed();
    void Refresh();

    Workspace& ws_;
    SelectionDialogModel model_;
    QListWidget* candidates_ = nullptr;  // List6
    QListWidget* listed_ = nullptr;      // List5
    QLabel* listedLabel_ = nullptr;
    QPushButton* reselect_ = nullptr;         // Command2
    QPushButton* remove_ = nullptr;           // Command1
    QPushButton* confirm_ = nullptr;          // Command14
    std::array<QRadioButton*, 3> periods_{};  // Option2
    QCheckBox* adjust_ = nullptr;             // Check7
    bool filling_ = false;
    std::string title_;
};

}  // namespace wex
