/*
 * Builds the data-selection dialog: stored result-list titles on the left as candidates, the
 * listed securities on the right, two buttons between them, and a period frame with three radio
 * options and an adjust box beside the confirm button. Every user action goes to
 * SelectionDialogModel, which edits ws_.selection, and the widgets then re-read the workspace
 * through FillCandidates, FillListed and Refresh. Prepare, or Open, which adds the modal exec,
 * must run before showing so the lists match the workspace, and done lets the model close first.
 * The filling_ flag and signal blockers stop list refills from echoing back into the model.
 */
#include "app/wexchart/selection_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/wexchart/dialog_frame.h"
#include "screening/result_lists.h"
#include "session/workspace.h"

namespace wex {

// The caption is read once here from dialog text 10 and is what Title() returns afterwards.
SelectionDialog::SelectionDialog(Workspace& ws, QWidget* parent)
    : QDialog(parent), ws_(ws), model_(ws), title_(ws.texts.Dialog(10)) {
    setObjectName(QStringLiteral("gform1"));
    const TextTables& t = ws.texts;

    candidates_ = new QListWidget(this);
    candidates_->setObjectName(QStringLiteral("List6"));
    // Both lists allow several rows at once; each selection change copies the whole row state into
    // the model.
    candidates_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listed_ = new QListWidget(this);
    listed_->setObjectName(QStringLiteral("List5"));
    listed_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listed_->setUniformItemSizes(true);
    for (QListWidget* list : {candidates_, listed_}) {
        list->setMinimumSize(250, 300);
    }

    auto* candidateLabel = new QLabel(Q(t.Dialog(1)), this);
    candidateLabel->setBuddy(candidates_);
    listedLabel_ = new QLabel(this);
    listedLabel_->setBuddy(listed_);

    reselect_ = new QPushButton(Q(t.Dialog(3)), this);
    reselect_->setObjectName(QStringLiteral("Command2"));
    remove_ = new QPushButton(Q(t.Dialog(4)), this);
    remove_->setObjectName(QStringLiteral("Command1"));
    confirm_ = new QPushButton(Q(t.Dialog(5)), this);
    confirm_->setObjectName(QStringLiteral("Command14"));
    for (QPushButton* b : {reselect_, remove_, confirm_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(104);
    }

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(reselect_);
    middle->addSpacing(8);
    middle->addWidget(remove_);
    middle->addStretch(2);

    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(12);
    lists->addWidget(candidateLabel, 0, 0);
    lists->addWidget(listedLabel_, 0, 2);
    lists->addWidget(candidates_, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(listed_, 1, 2);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);

    auto* period = new QGroupBox(this);
    period->setObjectName(QStringLiteral("Frame1"));
    auto* periodRow = new QHBoxLayout(period);
    // The button ids 0 to 2 are the same index passed to model_.ChoosePeriod and compared with
    // periodOption in Refresh.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(Q(t.Dialog(6 + i)), period);
        option->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        group->addButton(option, i);
        periodRow->addWidget(option);
        periods_[static_cast<size_t>(i)] = option;
        // Only clicked is connected, which a user click emits and setChecked in Refresh does not,
        // so refreshing never calls back into the model.
        connect(option, &QRadioButton::clicked, this, [this, i] {
            model_.ChoosePeriod(i);
            Refresh();
        });
    }
    periodRow->addSpacing(18);
    adjust_ = new QCheckBox(Q(t.Dialog(9)), period);
    adjust_->setObjectName(QStringLiteral("Check7"));
    periodRow->addWidget(adjust_);
    periodRow->addStretch(1);
    connect(adjust_, &QCheckBox::clicked, this, [this](bool on) {
        model_.SetAdjust(on);
        Refresh();
    });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(period, 1);
    bottom->addSpacing(12);
    bottom->addWidget(confirm_, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    // Every row's state is sent, not just the changed one, so the model mirrors the widget row for
    // row.
    connect(candidates_, &QListWidget::itemSelectionChanged, this, [this] {
        if (filling_) return;
        for (int row = 0; row < candidates_->count(); ++row)
            model_.SetCandidateSelected(row, candidates_->item(row)->isSelected());
        Refresh();
    });
    connect(listed_, &QListWidget::itemSelectionChanged, this, [this] {
        if (filling_) return;
        for (int row = 0; row < listed_->count(); ++row)
            model_.SetListedSelected(row, listed_->item(row)->isSelected());
        Refresh();
    });
    // The buttons go grey and the listed rows are hidden while model_.Reselect rebuilds the
    // selection; the list is refilled before it is shown again, and Refresh then restores each
    // button from the model's enabled flags.
    connect(reselect_, &QPushButton::clicked, this, [this] {
        reselect_->setEnabled(false);
        remove_->setEnabled(false);
        confirm_->setEnabled(false);
        listed_->hide();
        model_.Reselect();
        FillListed();
        listed_->show();
        Refresh();
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        // Deleting changes the listed texts, so the list is refilled from the workspace before
        // Refresh updates the count and buttons.
        model_.Delete();
        FillListed();
        Refresh();
    });
    // Accepting ends in done, so the model is closed on this path too.
    connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
    EnterMovesFocus(*this);
    // The dialog opens at its size hint but never smaller than 680 by 480 pixels.
    resize(sizeHint().expandedTo(QSize(680, 480)));
}

// Returns the result code of the modal exec, after Prepare has synced the widgets.
int SelectionDialog::Open() {
    Prepare();
    return exec();
}

void SelectionDialog::Prepare() {
    model_.Show();
    FillCandidates();
    FillListed();
    Refresh();
}

// One row per slot from 0 up to LastListSlot(ws_) inclusive, selected when
// ws_.selection.candidates has the same slot set; a last slot below 0 leaves the list empty.
void SelectionDialog::FillCandidates() {
    // The blocker silences itemSelectionChanged while rows are cleared and selected; filling_
    // guards the handler as well.
    const QSignalBlocker block(candidates_);
    filling_ = true;
    candidates_->clear();
    const int last = LastListSlot(ws_);
    for (int slot = 0; slot <= last; ++slot) {
        auto* item = new QListWidgetItem(Q(ws_.resultLists.titles[static_cast<size_t>(slot)]));
        candidates_->addItem(item);
        item->setSelected(ws_.selection.candidates[static_cast<size_t>(slot)]);
    }
    filling_ = false;
}

// Unlike the candidates, the listed rows take their selection from the model, not from the
// workspace.
void SelectionDialog::FillListed() {
    const QSignalBlocker block(listed_);
    filling_ = true;
    listed_->clear();
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(ws_.selection.listTexts.size()));
    for (const std::string& text : ws_.selection.listTexts) rows << Q(text);
    listed_->addItems(rows);
    for (int row = 0; row < listed_->count(); ++row)
        listed_->item(row)->setSelected(model_.listedSelected(row));
    filling_ = false;
}

void SelectionDialog::Refresh() {
    const SelectionSet& s = ws_.selection;
    // The label shows the row count after dialog text 2; with 12 listed rows it ends in two spaces
    // and "(12)".
    listedLabel_->setText(Q(ws_.texts.Dialog(2)) + QStringLiteral("  (%1)").arg(listed_->count()));
    reselect_->setEnabled(model_.reselectEnabled());
    remove_->setEnabled(model_.deleteEnabled());
    confirm_->setEnabled(model_.confirmEnabled());
    // Whether the options and the adjust box can be used depends on periodMode; each widget is
    // blocked so setting its check state sends nothing.
    const bool periodsOn = PeriodOptionsEnabled(s.periodMode);
    for (int i = 0; i < 3; ++i) {
        QRadioButton* option = periods_[static_cast<size_t>(i)];
        const QSignalBlocker block(option);
        option->setChecked(s.periodOption == i);
        option->setEnabled(periodsOn);
    }
    const QSignalBlocker block(adjust_);
    adjust_->setChecked(s.adjustChecked);
    adjust_->setEnabled(AdjustBoxEnabled(s.periodMode));
}

// Every way out, accept, reject or the close box, reaches here, so the model always closes before
// the dialog does.
void SelectionDialog::done(int result) {
    model_.Close();
    QDialog::done(result);
}

}  // namespace wex
