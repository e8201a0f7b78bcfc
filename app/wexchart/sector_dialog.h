#pragma once
// gform11 ("板块分类"): sixteen sectors defined by criteria on the fundamentals texts, searched
// over the chosen stocks.
#include <QDialog>
#include <array>
#include <functional>

#include "analysis/sector_dialog_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace wex {

class ChartHost;
struct Workspace;

class SectorDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 211) must be loaded. `chart` is restored on closing;
    // `openSelection` opens the data-selection dialog gform1 (modal).
    SectorDialog(Workspace& ws, ChartHost& chart, std::function<void()> openSelection,
                 QWidget* parent);

    SectorDialogModel& model() { return model_; }
    void done(int result) override;

  private:
    void TakeEdits();
    void Refresh();

    ChartHost& chart_;
    std::function<void()> openSelection_;
    SectorDialogModel model_;
    QListWidget* sectors_ = nullptr;                    // List2
    QListWidget* matches_ = nullptr;                    // List1
    QLineEdit* name_ = nullptr;                         // Text3
    QLineEdit* keywords_ = nullptr;                     // Text1
    QLineEdit* search_ = nullptr;                       // Text4
    QComboBox* choices_ = nullptr;                      // Combo1
    std::array<QCheckBox*, kCriterionCount> checks_{};  // Check1
    std::array<QLineEdit*, kBoundCount> bounds_{};      // Text2
    std::array<QWidget*, kBoundCount> arrows_{};        // UpDown1
    QPushButton* back_ = nullptr;                       // Command1
    QPushButton* stop_ = nullptr;                       // Command2
    QPushButton* start_ = nullptr;                      // Command3
    QPushButton* choose_ = nullptr;                     // Command4
    QPushButton* undo_ = nullptr;                       // Command5
    QPushButton* confirm_ = nullptr;                    // Command6
    QLabel* status_ = nullptr;                          // StatusBar1
    QProgressBar* progress_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace wex
