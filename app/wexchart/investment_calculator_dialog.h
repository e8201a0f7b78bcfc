#pragma once
// gform14: the investment calculator's ten boxes under their labels, and its three buttons.
#include <QDialog>
#include <array>

#include "ui/investment_calculator.h"

class QLabel;
class QLineEdit;

namespace wex {

struct Workspace;

class InvestmentCalculatorDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 214) must be loaded.
    InvestmentCalculatorDialog(const Workspace& ws, QWidget* parent);

    const InvestmentCalculator& model() const { return model_; }

  private:
    void Refresh();
    void TakeTexts();

    InvestmentCalculator model_;
    std::array<QLineEdit*, 10> boxes_{};  // Text7(12..21)
    QLabel* message_ = nullptr;
};

}  // namespace wex
