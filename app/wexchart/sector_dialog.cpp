/*
 * Builds and drives a Qt dialog over a sector model, with the sector list and the shown sector's
 * name on the left, the criteria with a keyword field, eight pairs of numeric bounds with step
 * arrows and a search text in the middle, and the matches and action buttons on the right.
 * Handlers pass each user edit to model_ and mostly call Refresh, which rewrites every widget from
 * the model. Instead of signal blockers, Refresh raises refreshing_ for its whole run, and
 * handlers its writes could trigger return early while the flag is set. Confirm, Start and the
 * step arrows call TakeEdits first, so bounds typed but not yet left reach the model before it
 * acts.
 */
#include "app/wexchart/sector_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/wexchart/dialog_frame.h"

namespace wex {

namespace {

// UpDown1(i): two small arrows stepping the bound by 1.
QWidget* StepArrows(const std::function<void(int)>& step, QWidget* parent) {
    // The up arrow passes +1 to step and the down arrow -1; auto-repeat steps again while a button
    // is held.
    auto* arrows = new QWidget(parent);
    auto* column = new QVBoxLayout(arrows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const int direction : {1, -1}) {
        auto* arrow = new QToolButton(arrows);
        arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setObjectName(direction > 0 ? QStringLiteral("Up") : QStringLiteral("Down"));
        arrow->setAutoRepeat(true);
        // Without focus a click leaves the bound box focused, so its editingFinished does not
        // fire; the step handler calls TakeEdits to take the typed text instead.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(16, 11);
        column->addWidget(arrow);
        QObject::connect(arrow, &QToolButton::clicked, arrows,
                         [step, direction] { step(direction); });
    }
    return arrows;
}

QLabel* Hint(const std::string& text, int index, QWidget* parent) {
    auto* label = new QLabel(Q(text), parent);
    label->setObjectName(QStringLiteral("Label4(%1)").arg(index));
    label->setWordWrap(true);
    return label;
}

}  // namespace

SectorDialog::SectorDialog(Workspace& ws, ChartHost& chart, std::function<void()> openSelection,
                           QWidget* parent)
    : QDialog(parent), chart_(chart), openSelection_(std::move(openSelection)), model_(ws) {
    setObjectName(QStringLiteral("gform11"));
    namespace T = sector_text;

    // Left: the sectors and the name of the one shown.
    sectors_ = new QListWidget(this);
    sectors_->setObjectName(QStringLiteral("List2"));
    sectors_->setUniformItemSizes(true);
    // The list is at least twelve copies of character 0x6761 wide in its font.
    sectors_->setMinimumWidth(
        sectors_->fontMetrics().horizontalAdvance(QString(12, QChar(0x6761))));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Text3"));
    auto* left = new QVBoxLayout;
    left->addWidget(Hint(model_.Text(T::kLabel + 4), 4, this));
    left->addWidget(sectors_, 1);
    left->addWidget(Hint(model_.Text(T::kLabel + 5), 5, this));
    left->addWidget(name_);

    // Middle: the ten criteria.
    auto* criteria = new QGroupBox(this);
    auto* grid = new QGridLayout(criteria);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(7);
    // Criterion k sits in grid row k, column 0, so the keyword row (row 0), the bound pairs (rows
    // 1 to 8) and the search text (row 9) share grid rows with the criteria beside them.
    for (int k = 0; k < kCriterionCount; ++k) {
        auto* check = new QCheckBox(Q(model_.Text(T::kCriterion + k)), criteria);
        check->setObjectName(QStringLiteral("Check1(%1)").arg(k));
        check->setToolTip(Q(model_.labels(k)));
        checks_[static_cast<size_t>(k)] = check;
        grid->addWidget(check, k, 0);
        connect(check, &QCheckBox::toggled, this, [this, k](bool on) {
            // Refresh's setChecked emits toggled; the guard keeps that from calling SetChecked and
            // Refresh again.
            if (refreshing_) return;
            model_.SetChecked(k, on);
            Refresh();
        });
    }
    keywords_ = new QLineEdit(criteria);
    keywords_->setObjectName(QStringLiteral("Text1"));
    keywords_->setMinimumWidth(
        keywords_->fontMetrics().horizontalAdvance(QString(12, QChar(0x6761))));
    choices_ = new QComboBox(criteria);
    choices_->setObjectName(QStringLiteral("Combo1"));
    for (const std::string& keyword : model_.keywordChoices()) choices_->addItem(Q(keyword));
    undo_ = DialogButton(model_.Text(T::kUndo), "Command5", criteria, 120);
    undo_->setMinimumWidth(80);
    auto* keywordRow = new QHBoxLayout;
    keywordRow->addWidget(keywords_, 1);
    keywordRow->addWidget(choices_);
    keywordRow->addWidget(undo_);
    grid->addLayout(keywordRow, 0, 1, 1, 5);
    for (int k = 1; k <= 8; ++k) {
        for (int side = 0; side < 2; ++side) {
            // Each row holds two boxes, numbered i = 2(k-1)+side, so row 3's second box is bound
            // 5. The grid columns are box 1, arrows 2, the "to" label 3, box 4 and arrows 5.
            const int i = 2 * (k - 1) + side;
            auto* box = new QLineEdit(criteria);
            box->setObjectName(QStringLiteral("Text2(%1)").arg(i));
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-0000000")) +
                               14);
            // The tooltip shows the range BoundMinimum(i) - BoundMaximum(i).
            box->setToolTip(QStringLiteral("%1 - %2").arg(BoundMinimum(i)).arg(BoundMaximum(i)));
            // box is captured so the handler reads its own text; emissions while Refresh runs are
            // ignored.
            connect(box, &QLineEdit::editingFinished, this, [this, i, box] {
                if (refreshing_) return;
                model_.EnterBoundText(i, box->text().toStdString());
                Refresh();
            });
            bounds_[static_cast<size_t>(i)] = box;
            // Calling TakeEdits first makes a typed value the base of the step. If the box shows
            // 15 typed but the model still holds 12, 15 is entered and the up arrow then sets 16.
            QWidget* arrows = StepArrows(
                [this, i](int direction) {
                    TakeEdits();
                    model_.SetBound(i, model_.bound(i) + direction);
                    Refresh();
                },
                criteria);
            arrows->setObjectName(QStringLiteral("UpDown1(%1)").arg(i));
            arrows_[static_cast<size_t>(i)] = arrows;
            grid->addWidget(box, k, 1 + side * 3);
            grid->addWidget(arrows, k, 2 + side * 3);
            if (side == 0) {
                auto* to = new QLabel(Q(model_.Text(T::kTo)), criteria);
                to->setObjectName(QStringLiteral("Label3(%1)").arg(k - 1));
                to->setAlignment(Qt::AlignCenter);
                grid->addWidget(to, k, 3);
            }
        }
    }
    search_ = new QLineEdit(criteria);
    search_->setObjectName(QStringLiteral("Text4"));
    grid->addWidget(search_, 9, 1, 1, 5);
    // Column 6 is empty and takes the spare width, so the fields keep their own widths.
    grid->setColumnStretch(6, 1);

    auto* hints = new QVBoxLayout;
    hints->addWidget(Hint(model_.Text(T::kLabel), 0, this));
    hints->addWidget(Hint(model_.Text(T::kLabel + 1), 1, this));
    hints->addWidget(Hint(model_.Text(T::kLabel + 2), 2, this));
    auto* middle = new QVBoxLayout;
    middle->addWidget(criteria);
    middle->addLayout(hints);
    middle->addStretch(1);

    // Right: the matches and the buttons.
    matches_ = new QListWidget(this);
    matches_->setObjectName(QStringLiteral("List1"));
    // Matches are only shown; no row can be selected.
    matches_->setSelectionMode(QAbstractItemView::NoSelection);
    matches_->setUniformItemSizes(true);
    matches_->setMinimumWidth(
        matches_->fontMetrics().horizontalAdvance(QString(11, QChar(0x6761))));
    choose_ = DialogButton(model_.Text(T::kChoose), "Command4", this, 120);
    start_ = DialogButton(model_.Text(T::kStart), "Command3", this, 120);
    stop_ = DialogButton(model_.Text(T::kStop), "Command2", this, 120);
    confirm_ = DialogButton(model_.Text(T::kConfirm), "Command6", this, 120);
    back_ = DialogButton(model_.Text(T::kBack), "Command1", this, 120);
    auto* right = new QVBoxLayout;
    right->addWidget(Hint(model_.Text(T::kLabel + 3), 3, this));
    right->addWidget(matches_, 1);
    for (QPushButton* b : {choose_, start_, stop_, confirm_, back_}) right->addWidget(b);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addLayout(left);
    top->addLayout(middle, 1);
    top->addLayout(right);

    auto* footer = new QFrame(this);
    footer->setObjectName(QStringLiteral("StatusBar1"));
    footer->setFrameShape(QFrame::StyledPanel);
    auto* foot = new QHBoxLayout(footer);
    foot->setContentsMargins(8, 4, 8, 4);
    status_ = new QLabel(footer);
    status_->setObjectName(QStringLiteral("status"));
    progress_ = MakeRunProgress(footer);
    progress_->setMaximumWidth(220);
    foot->addWidget(status_, 1);
    foot->addWidget(progress_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addLayout(top, 1);
    layout->addWidget(footer);

    connect(sectors_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Refresh's clear and setCurrentRow emit this signal, and a cleared list reports row -1;
        // both are ignored.
        if (refreshing_ || row < 0) return;
        model_.ChooseSector(row);
        Refresh();
    });
    // textEdited comes only from typing, not from Refresh's setText. These three handlers call no
    // Refresh, so a keystroke only updates the model.
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.SetName(text.toStdString()); });
    connect(keywords_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.SetKeywords(text.toStdString()); });
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.SetSearchText(text.toStdString()); });
    // activated is emitted only for the user's choice, not for programmatic changes to the combo
    // box.
    connect(choices_, &QComboBox::activated, this, [this](int row) {
        model_.ChooseKeyword(row);
        Refresh();
    });
    connect(undo_, &QPushButton::clicked, this, [this] {
        model_.UndoKeyword();
        Refresh();
    });
    // Confirm and Start take any pending bound text first, then act and refresh.
    connect(confirm_, &QPushButton::clicked, this, [this] {
        TakeEdits();
        model_.Confirm();
        Refresh();
    });
    connect(start_, &QPushButton::clicked, this, [this] {
        TakeEdits();
        model_.Run();
        Refresh();
    });
    // Stop only informs the model; the widgets follow at the next Refresh, such as one from the
    // change listener.
    connect(stop_, &QPushButton::clicked, this, [this] { model_.Stop(); });
    connect(choose_, &QPushButton::clicked, this, [this] {
        if (openSelection_) openSelection_();
        Refresh();
    });
    // close goes through reject to done, where the model may keep the window open.
    connect(back_, &QPushButton::clicked, this, &QDialog::close);
    model_.SetChangeListener([this] { Refresh(); });

    Refresh();
    EnterMovesFocus(*this);
    resize(sizeHint().expandedTo(QSize(980, 520)));
}

// Calls EnterBoundText only for boxes whose text differs from QString::number of the model's
// value. "7" against 7 does nothing, while "07" or an empty box is entered.
void SectorDialog::TakeEdits() {
    // A bound typed but not yet left counts as entered.
    for (int i = 0; i < kBoundCount; ++i) {
        QLineEdit* box = bounds_[static_cast<size_t>(i)];
        if (box->text() != QString::number(model_.bound(i)))
            model_.EnterBoundText(i, box->text().toStdString());
    }
}

void SectorDialog::Refresh() {
    // refreshing_ stays set until the end, so the handlers ignore every signal the writes below
    // cause.
    refreshing_ = true;
    const auto& names = model_.sectorNames();
    // A different count rebuilds the sector list; otherwise only changed texts are rewritten.
    if (sectors_->count() != static_cast<int>(names.size())) {
        sectors_->clear();
        for (const std::string& n : names) sectors_->addItem(Q(n));
    }
    for (int r = 0; r < sectors_->count(); ++r) {
        const QString text = Q(names[static_cast<size_t>(r)]);
        if (sectors_->item(r)->text() != text) sectors_->item(r)->setText(text);
    }
    sectors_->setCurrentRow(model_.sectorRow());
    // Texts are set only when they differ, because setText would move the cursor of a box the user
    // is typing in.
    if (name_->text() != Q(model_.name())) name_->setText(Q(model_.name()));
    if (keywords_->text() != Q(model_.keywords())) keywords_->setText(Q(model_.keywords()));
    if (search_->text() != Q(model_.searchText())) search_->setText(Q(model_.searchText()));
    for (int k = 0; k < kCriterionCount; ++k)
        checks_[static_cast<size_t>(k)]->setChecked(model_.checked(k));
    for (int i = 0; i < kBoundCount; ++i) {
        const QString value = QString::number(model_.bound(i));
        QLineEdit* box = bounds_[static_cast<size_t>(i)];
        if (box->text() != value) box->setText(value);
    }
    const auto& rows = model_.matches();
    // Matches are cleared only when the list has more rows than the model; otherwise rows are
    // renamed in place and new ones appended. With 5 items and 7 matches, 5 are updated and 2
    // added; with 3 matches the list is cleared and 3 added.
    if (matches_->count() > static_cast<int>(rows.size())) matches_->clear();
    for (size_t r = 0; r < rows.size(); ++r) {
        const QString text = Q(rows[r]);
        const int row = static_cast<int>(r);
        if (row < matches_->count()) {
            if (matches_->item(row)->text() != text) matches_->item(row)->setText(text);
        } else {
            matches_->addItem(text);
        }
    }
    // Most controls follow controlsEnabled; Start and Stop have flags of their own.
    const bool idle = model_.controlsEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{back_, choose_, undo_, confirm_, matches_,
                                                      sectors_, keywords_, name_, choices_})
        w->setEnabled(idle);
    for (QCheckBox* c : checks_) c->setEnabled(idle);
    for (QLineEdit* b : bounds_) b->setEnabled(idle);
    for (QWidget* a : arrows_) a->setEnabled(idle);
    start_->setEnabled(model_.startEnabled());
    stop_->setEnabled(model_.stopEnabled());
    status_->setText(Q(model_.status()));
    ShowRunProgress(*progress_, model_.progressDone(), model_.progressTotal());
    refreshing_ = false;
}

void SectorDialog::done(int result) {
    // Every way out comes here (the close box through reject). While a search runs the window
    // stays and the search stops.
    if (!model_.RequestClose(chart_)) return;
    QDialog::done(result);
}

}  // namespace wex
