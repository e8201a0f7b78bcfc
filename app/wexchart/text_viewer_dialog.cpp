/*
 * Lays out the read-only viewer from the pixel area it is given. The area is scaled by 15 into the
 * units LayOutTextViewer takes, and its box size and button column edge are scaled back to pixels.
 * The text is shown read-only. An event filter consumes every key press in the box and turns Esc
 * into reject. Only the last button is enabled, and it also rejects.
 */
#include "app/wexchart/text_viewer_dialog.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "app/wexchart/dialog_frame.h"

namespace wex {

namespace {

constexpr int kTwips = 15;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 8;
constexpr int kTop = 10;

}  // namespace

TextViewerDialog::TextViewerDialog(const TextViewerContent& content, QSize area, int chartTop,
                                   QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("gform7"));
    // Worked example: an area 800 px wide enters as 12000. A returned buttonLeft of 10500 places
    // the button column at 700 px.
    const TextViewerLayout layout =
        LayOutTextViewer(area.width() * kTwips, area.height() * kTwips, chartTop * kTwips,
                         kButtonWidth * kTwips, kTwips, kTwips);
    const int left = layout.buttonLeft / kTwips;
    box_ = new QPlainTextEdit(this);
    box_->setObjectName(QStringLiteral("RichTextBox1"));
    box_->setReadOnly(true);
    box_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QString text = Q(content.text);
    // Turns CRLF pairs into single newlines before the text is set.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box_->setPlainText(text);
    box_->setGeometry(0, 0, layout.boxWidth / kTwips, layout.boxHeight / kTwips);
    // Every key press in the box is discarded; Esc still reaches the dialog.
    box_->installEventFilter(this);
    for (int i = 0; i < kTextViewerButtons; ++i) {
        auto* button = new QPushButton(Q(content.buttons[static_cast<size_t>(i)]), this);
        button->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        button->setAutoDefault(false);
        // Button i has its top at 10 + 36·i, which gives 10, 46, 82 and 118 px.
        button->setGeometry(left, kTop + i * (kButtonHeight + kButtonGap), kButtonWidth,
                            kButtonHeight);
        buttons_[static_cast<size_t>(i)] = button;
    }
    // Only the fourth button acts.
    for (int i = 0; i < kTextViewerButtons - 1; ++i)
        buttons_[static_cast<size_t>(i)]->setEnabled(false);
    // The last button closes the dialog the same way Esc does.
    connect(buttons_.back(), &QPushButton::clicked, this, &QDialog::reject);
    // The height is at least that of the four-button column: 10 + 4·28 + 3·8 = 146 px.
    setFixedSize(area.width(),
                 std::max(layout.boxHeight / kTwips, kTop + 4 * kButtonHeight + 3 * kButtonGap));
    box_->setFocus();
}

// Intercepts only key presses aimed at the text box. Every other event and object goes on to
// QDialog.
bool TextViewerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Every other key is consumed as well, including shortcuts typed in the box.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace wex
