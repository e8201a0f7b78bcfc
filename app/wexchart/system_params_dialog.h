#pragma once
// wexForm4, the system parameters: data format and directories, the 27 parameter boxes and the
// editor of the self-built code files.
#include <QDialog>
#include <array>
#include <functional>

#include "ui/system_params_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace wex {

class SystemParamsDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 104) must be loaded. afterApply runs after a save re-read the
    // configuration (the chart rebuilds its indicator titles).
    SystemParamsDialog(Workspace& ws, std::function<void()> afterApply, QWidget* parent);

    SystemParamsModel& model() { return model_; }

    // The box names in file order, as the parameter file stores them.
    static const std::array<const char*, 27>& BoxNames();

  private:
    QWidget* BuildSources();
    QWidget* BuildIndicatorRows();
    QWidget* BuildOtherRows();
    QWidget* BuildCodeEditor();
    QLineEdit* ParameterBox(int k, QWidget* parent);
    void FillEditor();
    void RefreshEditorButtons();
    void RefreshFromModel();
    void Save();

    Workspace& ws_;
    SystemParamsModel model_;
    std::function<void()> afterApply_;
    std::array<QRadioButton*, 12> formats_{};   // Option34
    std::array<QLineEdit*, 12> directories_{};  // Text38
    std::array<QLineEdit*, 27> boxes_{};        // Text9 ... Text33
    std::array<QRadioButton*, 4> markets_{};    // Option1
    QComboBox* sources_ = nullptr;              // Combo1
    QCheckBox* ownCodeFile_ = nullptr;          // Check1
    QListWidget* lines_ = nullptr;              // List1
    QLineEdit* line_ = nullptr;                 // Text2
    QPushButton* add_ = nullptr;                // Command4
    QPushButton* remove_ = nullptr;             // Command5
    QPushButton* change_ = nullptr;             // Command6
    QPushButton* rebuild_ = nullptr;            // Command3
};

}  // namespace wex
