/*
 * A dialog that drives the pattern-database build through DatabaseDialogModel. The buttons call
 * the model's Recreate, Continue and Stop. The model's change listener calls Refresh, which takes
 * each button's enabled state, the status text and the progress from the model. Closing passes
 * through done, where the model, given the chart, decides whether the dialog may close.
 */
#include "app/wexchart/database_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/wexchart/dialog_frame.h"

namespace wex {

namespace {

}  // namespace

DatabaseDialog::DatabaseDialog(Workspace& ws, ChartHost& chart, QWidget* parent)
    : QDialog(parent), chart_(chart), model_(ws) {
    setObjectName(QStringLiteral("wexform5"));
    label_ = new QLabel(Q(model_.Text(database_text::kLabel)), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setWordWrap(true);
    label_->setMinimumWidth(460);

    // All four buttons share the 120-pixel minimum width and do not act as default buttons.
    recreate_ = DialogButton(model_.Text(database_text::kRecreate), "Command2", this, 120);
    resume_ = DialogButton(model_.Text(database_text::kContinue), "Command3", this, 120);
    stop_ = DialogButton(model_.Text(database_text::kStop), "Command1", this, 120);
    back_ = DialogButton(model_.Text(database_text::kBack), "Command5", this, 120);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(recreate_);
    buttons->addWidget(resume_);
    buttons->addWidget(stop_);
    buttons->addStretch(1);
    buttons->addWidget(back_);

    progress_ = MakeRunProgress(this);
    auto* statusBar = new QFrame(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setFrameShape(QFrame::StyledPanel);
    status_ = new QLabel(statusBar);
    status_->setObjectName(QStringLiteral("status"));
    auto* statusLayout = new QHBoxLayout(statusBar);
    statusLayout->setContentsMargins(6, 3, 6, 3);
    statusLayout->addWidget(status_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 8);
    layout->setSpacing(10);
    layout->addWidget(label_);
    layout->addLayout(buttons);
    layout->addWidget(progress_);
    layout->addWidget(statusBar);

    connect(recreate_, &QPushButton::clicked, this, [this] { model_.Recreate(); });
    connect(resume_, &QPushButton::clicked, this, [this] { model_.Continue(); });
    connect(stop_, &QPushButton::clicked, this, [this] { model_.Stop(); });
    // close goes through reject and so reaches done, where the model can refuse it.
    connect(back_, &QPushButton::clicked, this, &QDialog::close);
    // Refresh reads every piece of state from the model, so it can run on each change notice and
    // once at the end of construction.
    model_.SetChangeListener([this] { Refresh(); });
    Refresh();
    EnterMovesFocus(*this);
}

void DatabaseDialog::Refresh() {
    recreate_->setEnabled(model_.recreateEnabled());
    resume_->setEnabled(model_.continueEnabled());
    stop_->setEnabled(model_.stopEnabled());
    back_->setEnabled(model_.backEnabled());
    status_->setText(Q(model_.status()));
    // A total of zero or less shows an empty bar with no text.
    ShowRunProgress(*progress_, model_.progressDone(), model_.progressTotal());
}

void DatabaseDialog::done(int result) {
    // Every way out comes here (the close box through reject); refused while a build runs.
    if (!model_.RequestClose(chart_)) return;
    QDialog::done(result);
}

}  // namespace wex
