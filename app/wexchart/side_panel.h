#pragma once
// The side panel Frame4: the tabbed SSTab1 with the list chooser List1 and the security list
// List8 (tab 0), the indicator labels Label3 (tab 1), the option labels Label9 and the
// information panel Label7/Label8 (tab 2).
#include <QFrame>
#include <QLabel>
#include <array>
#include <cstdint>
#include <functional>

#include "chart/chart_state.h"

class QListWidget;
class QTabWidget;

namespace wex {

class MainWindowModel;
struct Workspace;

// A label that reports clicks and the mouse entering it. Its first character is a check mark
// or a blank, drawn in a column of its own so that the captions line up.
class HoverLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void clicked();
    void entered();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class SidePanel : public QFrame {
    Q_OBJECT
  public:
    // apply runs after every model call the panel makes, with what the call asked to repaint.
    SidePanel(MainWindowModel& model, const Workspace& ws, std::function<void(RedrawNeed)> apply,
              QWidget* parent);

    // Brings every control in line with the model.
    void Sync();
    // Only the label texts and colours (mouse hovering).
    void SyncLabels();
    // Only the information values of the data tab, which follow the cursor.
    void SyncValues();

    QTabWidget* tabs() const { return tabs_; }
    QListWidget* securityList() const { return securities_; }

  signals:
    // Esc in the list, or a security chosen there: the keyboard goes back to the chart.
    void chartFocusWanted();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* BuildListsPage();
    QWidget* BuildIndicatorPage();
    QWidget* BuildDataPage();
    void SyncLists();
    bool SecurityListKey(QKeyEvent* event);

    MainWindowModel& model_;
    const Workspace& ws_;
    std::function<void(RedrawNeed)> apply_;
    QTabWidget* tabs_ = nullptr;                // SSTab1
    QListWidget* chooser_ = nullptr;            // List1
    QListWidget* securities_ = nullptr;         // List8
    std::array<QLabel*, 4> groups_{};           // Label5
    std::array<HoverLabel*, 18> indicators_{};  // Label3
    std::array<HoverLabel*, 4> options_{};      // Label9
    std::array<QLabel*, 28> values_{};          // Label8
    uint64_t sideRevision_ = UINT64_MAX;
    std::vector<std::string> chooserTitles_;
};

}  // namespace wex
