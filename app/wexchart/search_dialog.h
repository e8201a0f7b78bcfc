#pragma once
// gform5: the classification search and the template search over the chosen securities, with
// the result browser.
#include <QDialog>
#include <array>
#include <functional>

#include "screening/search_dialog_model.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace wex {

class ChartHost;
struct Workspace;

class SearchDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 205) must be loaded. `chart` is restored on closing;
    // `openSelection` opens the data-selection dialog gform1 (modal).
    SearchDialog(Workspace& ws, ChartHost& chart, std::function<void()> openSelection,
                 QWidget* parent);

    SearchDialogModel& model() { return model_; }
    void done(int result) override;

  private:
    QWidget* BuildClassTab(int first, int last, bool withSpan);
    QWidget* BuildTemplateTab();
    QWidget* BuildResultTab();
    QWidget* BuildNotesTab();
    void Search();
    void FillListTitles();
    void Refresh();
    void RefreshPage();
    void ShowParameterFrame();

    Workspace& ws_;
    ChartHost& chart_;
    std::function<void()> openSelection_;
    SearchDialogModel model_;
    QTabWidget* tabs_ = nullptr;                             // SSTab1
    std::array<QCheckBox*, kTemplateBoxCount> templates_{};  // Check2
    std::array<QCheckBox*, kLastClassBox + 1> classes_{};    // Check3(3..16)
    QCheckBox* volume_ = nullptr;                            // Check4
    QLineEdit* from_ = nullptr;                              // Text2
    QLineEdit* to_ = nullptr;                                // Text3
    QPushButton* search_ = nullptr;                          // Command11
    QPushButton* stop_ = nullptr;                            // Command3
    QPushButton* close_ = nullptr;                           // Command9
    QPushButton* select_ = nullptr;                          // Command7
    QPushButton* previous_ = nullptr;                        // Command12
    QPushButton* next_ = nullptr;                            // Command13
    QListWidget* lists_ = nullptr;                           // List2
    QLabel* pageTitle_ = nullptr;
    std::array<QLabel*, kResultPageRows> rows_{};  // Label7..Label14
    QLabel* pageInfo_ = nullptr;
    std::array<QLabel*, 2> periods_{};  // Label2, Label3
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QFrame* frame_ = nullptr;          // Frame6
    QLineEdit* frameText_ = nullptr;   // Text7
    bool searching_ = false;  // a search was started and its lists not shown yet
};

}  // namespace wex
