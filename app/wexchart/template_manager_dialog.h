#pragma once
// gform4, "模板管理": the user templates and the condition-set patterns, stored, deleted and
// shown in the main window.
#include <QDialog>
#include <array>

#include "screening/template_manager_model.h"

class QListWidget;
class QPushButton;

namespace wex {

class ChartHost;
struct Workspace;

class TemplateManagerDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 204) must be loaded; `chart` shows a chosen template.
    TemplateManagerDialog(Workspace& ws, ChartHost& chart, QWidget* parent);

    TemplateManagerModel& model() { return model_; }

  private:
    void FillLists();
    void Refresh();

    ChartHost& chart_;
    TemplateManagerModel model_;
    std::array<QListWidget*, 2> lists_{};   // List11, List12
    std::array<QPushButton*, 2> store_{};   // Command19
    std::array<QPushButton*, 2> delete_{};  // Command20
    std::array<QPushButton*, 2> show_{};    // Command21
};

}  // namespace wex
