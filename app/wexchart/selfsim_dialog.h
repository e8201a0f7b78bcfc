#pragma once
// gform2: the self-similarity forecast (the similarity switches, the five spinners, the run over
// the chosen securities and its results file in the text viewer).
#include <QDialog>
#include <array>
#include <functional>

#include "analysis/selfsim_dialog_model.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace wex {

class ChartHost;
struct Workspace;

class SelfSimilarDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 202) must be loaded. `choose` opens the data selection,
    // `showResults` the text viewer; `chart` is restored on closing; `params` last between
    // openings.
    SelfSimilarDialog(Workspace& ws, ChartHost& chart, SelfSimilarParams& params,
                      std::function<void()> choose,
                      std::function<void(const TextViewerContent&)> showResults, QWidget* parent);

    SelfSimilarDialogModel& model() { return model_; }
    void done(int result) override;

  private:
    void Refresh();

    ChartHost& chart_;
    SelfSimilarDialogModel model_;
    std::array<QCheckBox*, 2> checks_{};   // Check8(0..1)
    std::array<QSpinBox*, 5> spinners_{};  // UpDown2(5..9) with Text18(5..9)
    QPushButton* run_ = nullptr;           // Command2
    QPushButton* stop_ = nullptr;          // Command3
    QPushButton* results_ = nullptr;       // Command4
    QPushButton* choose_ = nullptr;        // Command7
    QPushButton* back_ = nullptr;          // Command1
    std::array<QLabel*, 2> periods_{};     // Label2, Label3
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace wex
