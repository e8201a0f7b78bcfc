#pragma once
// gform6 ("选股平台"): stored condition sets run on the last bar of the chosen stocks.
#include <QDialog>
#include <array>
#include <functional>

#include "screening/stock_selection_model.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace wex {

class ChartHost;
class ConditionEditorModel;
struct Workspace;

class StockSelectionDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 206) must be loaded; `conditions` is the condition dialog's
    // model, which loads the sets. `chart` is restored on closing; `openSelection` opens the
    // data-selection dialog gform1 (modal).
    StockSelectionDialog(Workspace& ws, ChartHost& chart, ConditionEditorModel& conditions,
                         std::function<void()> openSelection, QWidget* parent);

    StockSelectionModel& model() { return model_; }
    void done(int result) override;

  private:
    void FillResults();
    void Refresh();

    ChartHost& chart_;
    std::function<void()> openSelection_;
    StockSelectionModel model_;
    QListWidget* sets_ = nullptr;     // List10
    QListWidget* results_ = nullptr;  // List4
    QLabel* description_ = nullptr;
    QPushButton* chooseData_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* back_ = nullptr;
    std::array<QLabel*, 2> periods_{};
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace wex
