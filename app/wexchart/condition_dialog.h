#pragma once
// gform12 ("指标生成器"): the condition sets. Created once and only hidden, so its values last
// while the program runs. The tabs are built from the condition catalogue; every rule is the
// model's.
#include <QAbstractSpinBox>
#include <QDialog>
#include <array>
#include <functional>

#include "screening/condition_editor_model.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

namespace wex {

class ChartHost;
class StatisticsWidget;
struct Workspace;

// UpDown1(i) with its field Text8(i): the arrows step through the model, the typed text goes to
// the model when the field is left, so the model's reading of a text holds (not the spinner's).
class ParamSpinner : public QAbstractSpinBox {
    Q_OBJECT
  public:
    ParamSpinner(ConditionEditorModel& model, int param, QWidget* parent);
    void Refresh();
    void stepBy(int steps) override;

  protected:
    StepEnabled stepEnabled() const override;

  private:
    ConditionEditorModel& model_;
    int param_;
    bool typed_ = false;  // the field holds text the model has not read yet
};

class ConditionDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 212) must be loaded. `chart` is restored on closing;
    // `openSelection` opens the data-selection dialog gform1 (modal).
    ConditionDialog(Workspace& ws, ChartHost& chart, std::function<void()> openSelection,
                    QWidget* parent);

    ConditionEditorModel& model() { return model_; }
    // OpenConditionEditor: the first tab, set 1 loaded; then shown modally.
    int Open();
    void done(int result) override;

  private:
    QWidget* BuildTab(ConditionTab tab);
    void AddTabExtras(ConditionTab tab, QWidget* page, QVBoxLayout* layout);
    QWidget* BuildSetList();
    void BuildResultChart(QWidget* page, QVBoxLayout* layout);
    void BuildResultLists(QWidget* page, QVBoxLayout* layout);
    QCheckBox* ConditionBox(int id, QWidget* parent);
    QWidget* ParamCell(int param, bool withLabel, QWidget* parent);
    void Refresh();

    Workspace& ws_;
    ChartHost& chart_;
    std::function<void()> openSelection_;
    ConditionEditorModel model_;
    QTabWidget* tabs_ = nullptr;                         // SSTab1
    std::array<QCheckBox*, kConditionCount> boxes_{};    // Check5
    std::array<ParamSpinner*, kParamCount> spinners_{};  // UpDown1 / Text8
    std::array<QPushButton*, 8> presets_{};              // Command10(2..7)
    std::array<QRadioButton*, 2> patternOptions_{};      // Option4
    QLabel* patternDescription_ = nullptr;
    QLabel* patternSpan_ = nullptr;
    QListWidget* sets_ = nullptr;  // List7
    QLineEdit* name_ = nullptr;    // Text9
    QPushButton* clear_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* chooseData_ = nullptr;
    std::array<QPushButton*, 4> runButtons_{};  // verify, stop, store, overlay
    QPushButton* back_ = nullptr;
    std::array<QLabel*, 2> periods_{};
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    // The result tabs.
    StatisticsWidget* picture_ = nullptr;
    std::array<QRadioButton*, 4> statOptions_{};
    QLabel* summary_ = nullptr;
    QListWidget* occurrences_ = nullptr;
    QListWidget* listing_ = nullptr;
    QCheckBox* redetermine_ = nullptr;  // Check1
    bool refreshing_ = false;
};

}  // namespace wex
