/*
 * Edits a MaDialogModel built from the workspace and the main window's start and end dates,
 * through a grid of moving-average check boxes and two date boxes for the calculation range. Each
 * click or finished edit goes to the model, and the widgets are rewritten from the model
 * afterwards. The model therefore decides which boxes stay checked and which date texts are kept.
 * The done override makes sure dates still being typed reach the model however the dialog closes.
 */
#include "app/wexchart/ma_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/wexchart/dialog_frame.h"

namespace wex {

MaDialog::MaDialog(Workspace& ws, QWidget* parent)
    : QDialog(parent), model_(ws, ws.startDateText, ws.endDateText) {
    setObjectName(QStringLiteral("gform3"));
    const TextTables& t = ws.texts;

    auto* averages = new QGroupBox(Q(t.Dialog(1)), this);
    averages->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(averages);
    grid->setHorizontalSpacing(24);
    // Three boxes per row: box i goes to row i / 3, column i % 3, so box 4 sits on row 1, column
    // 1.
    for (int i = 0; i < MaDialogModel::kBoxes; ++i) {
        auto* box = new QCheckBox(Q(model_.BoxCaption(i)), averages);
        box->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        grid->addWidget(box, i / 3, i % 3);
        // clicked fires only for the user, not for setChecked; Refresh then rereads every box from
        // the model, not only this one.
        connect(box, &QCheckBox::clicked, this, [this, i] {
            model_.Click(i);
            Refresh();
        });
        boxes_[static_cast<size_t>(i)] = box;
    }

    auto* range = new QGroupBox(Q(t.Dialog(2)), this);
    range->setObjectName(QStringLiteral("Frame2"));
    auto* form = new QGridLayout(range);
    form->setColumnStretch(1, 1);
    start_ = new QLineEdit(Q(model_.StartText()), range);
    start_->setObjectName(QStringLiteral("Text5"));
    end_ = new QLineEdit(Q(model_.EndText()), range);
    end_->setObjectName(QStringLiteral("Text6"));
    for (QLineEdit* box : {start_, end_}) {
        // Ten characters is the longest date the box takes; the width is measured on a sample date
        // with one extra digit, plus 16 pixels.
        box->setMaxLength(10);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) +
                             16);
        box->setAlignment(Qt::AlignCenter);
    }
    auto* startLabel = new QLabel(Q(t.Dialog(5)), range);
    startLabel->setBuddy(start_);
    auto* endLabel = new QLabel(Q(t.Dialog(6)), range);
    endLabel->setBuddy(end_);
    form->addWidget(startLabel, 0, 0);
    form->addWidget(start_, 0, 1);
    form->addWidget(endLabel, 1, 0);
    form->addWidget(end_, 1, 1);
    connect(start_, &QLineEdit::editingFinished, this, [this] {
        model_.SetStartText(start_->text().toStdString());
        // Writing the model's text back shows the user what the model kept from the entry.
        start_->setText(Q(model_.StartText()));
    });
    connect(end_, &QLineEdit::editingFinished, this, [this] {
        model_.SetEndText(end_->text().toStdString());
        end_->setText(Q(model_.EndText()));
    });

    auto* close = new QPushButton(Q(t.Dialog(7)), this);
    close->setObjectName(QStringLiteral("Command15"));
    close->setAutoDefault(false);
    close->setMinimumWidth(110);
    // Closing with the button accepts; done still takes the dates first.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(averages);
    layout->addWidget(range);
    layout->addLayout(buttons);
    Refresh();
    EnterMovesFocus(*this);
    // Fixed to the layout's preferred size once the texts are in, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

void MaDialog::Refresh() {
    for (int i = 0; i < MaDialogModel::kBoxes; ++i) {
        QCheckBox* box = boxes_[static_cast<size_t>(i)];
        // Blocked so that setting the state from the model does not loop back into Click.
        const QSignalBlocker block(box);
        box->setChecked(model_.Checked(i));
    }
}

void MaDialog::TakeDates() {
    // A box still being edited counts as left.
    if (start_->text() != Q(model_.StartText())) model_.SetStartText(start_->text().toStdString());
    if (end_->text() != Q(model_.EndText())) model_.SetEndText(end_->text().toStdString());
}

// Accept, reject, Esc and the close box all pass through done, so the dates are taken on every way
// out.
void MaDialog::done(int result) {
    TakeDates();
    QDialog::done(result);
}

}  // namespace wex
