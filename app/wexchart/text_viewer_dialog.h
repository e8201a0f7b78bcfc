#pragma once
// gform7: the read-only text viewer (the fundamentals of a security, and later results texts).
#include <QDialog>
#include <array>

#include "analysis/text_viewer.h"

class QPlainTextEdit;
class QPushButton;

namespace wex {

class TextViewerDialog : public QDialog {
    Q_OBJECT
  public:
    // `content` from PrepareTextViewer or ShowFundamentals; the viewer fills the main window's
    // client area below its chart top (`area`, in pixels).
    TextViewerDialog(const TextViewerContent& content, QSize area, int chartTop, QWidget* parent);

    QPlainTextEdit* textBox() const { return box_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPlainTextEdit* box_ = nullptr;  // RichTextBox1
    std::array<QPushButton*, kTextViewerButtons> buttons_{};
};

}  // namespace wex
