#pragma once
// gform9: the width and height of the chart rectangle, with a preview of it in the frame.
#include <QDialog>
#include <array>

#include "ui/custom_size_model.h"

class QLineEdit;

namespace wex {

struct Workspace;

class CustomSizeDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog's texts (section 209) must be loaded; it opens on the current frame.
    CustomSizeDialog(const Workspace& ws, QWidget* parent);

    // The chosen size; after the dialog closed, the main window applies it.
    const CustomSizeModel& model() const { return model_; }

    void done(int result) override;

  private:
    void Refresh();
    void TakeTexts();

    CustomSizeModel model_;
    std::array<QLineEdit*, 2> texts_{};  // Text1(0), Text1(1)
    QWidget* preview_ = nullptr;         // ctdx
};

}  // namespace wex
