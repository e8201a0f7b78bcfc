#pragma once
// The parameter frames of the X/O chart (Frame2) and the counter-clockwise chart (Frame1) on the
// chart area: per parameter a caption Label1, a number box Text18 with its spin arrows UpDown2,
// and the redraw button Command24. They sit in the strip the two charts leave at their top.
#include <QAbstractSpinBox>
#include <QFrame>
#include <array>
#include <functional>

#include "chart/chart_state.h"

class QPushButton;

namespace wex {

class MainWindowModel;
struct Workspace;

// Text18(item) with UpDown2(item). The box takes any text: leaving it hands the text to the
// model, which clamps it into the spin's range; Enter does the same and redraws; Esc is the
// window's Esc. The arrows (and the wheel, Up, Down) step the model's value without redrawing.
class SpinNumberBox : public QAbstractSpinBox {
    Q_OBJECT
  public:
    SpinNumberBox(MainWindowModel& model, int item, std::function<void(RedrawNeed)> apply,
                  QWidget* parent);

    int item() const { return item_; }
    // The typing part, Text18(item).
    QLineEdit* edit() const { return lineEdit(); }
    // Shows the model's value, unless the user has typed something not yet handed over.
    void Sync();

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int Value() const;
    void ShowValue();
    // The typed text to the model, if the user typed; enter also redraws.
    RedrawNeed TakeText(bool enter);

    MainWindowModel& model_;
    int item_;
    std::function<void(RedrawNeed)> apply_;
};

class ParamFrameWidget : public QFrame {
    Q_OBJECT
  public:
    // Frame2 of the X/O chart or Frame1 of the counter-clockwise chart.
    ParamFrameWidget(MainWindowModel& model, const Workspace& ws, ChartType chartType,
                     std::function<void(RedrawNeed)> apply, QWidget* parent);

    // Visibility, place, enabled state and values as the model has them.
    void Sync();

    ChartType chartType() const { return chartType_; }
    SpinNumberBox* spin(int k) const { return spins_[static_cast<size_t>(k)]; }
    QPushButton* redrawButton() const { return redraw_; }

  private:
    MainWindowModel& model_;
    const Workspace& ws_;
    ChartType chartType_;
    std::array<SpinNumberBox*, 2> spins_{};
    QPushButton* redraw_ = nullptr;
};

}  // namespace wex
