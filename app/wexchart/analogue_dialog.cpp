/*
 * Builds the pattern-analogue dialog on top of an AnalogueModel that holds the stored analyses,
 * the analogues of the one shown, the six result texts and the run state. The window has a left
 * column of analogues with a store button, a middle group of result labels, a right column of
 * stored analyses, a button column and a footer with two period labels, a status line and a
 * progress bar. User actions call the model and then Refresh, and the model's change listener also
 * calls Refresh. Refresh updates the lists in place, reselects the shown analysis with signals
 * blocked and takes every enabled state from the model.
 */
#include "app/wexchart/analogue_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/wexchart/dialog_frame.h"

namespace wex {

namespace {

// The target table comes with CR between its lines.
QString LabelText(const std::string& text) {
    // The model's texts use CR as the line break. Replacing it with LF lets QLabel break lines, so
    // "a\rb" shows as two lines.
    QString shown = Q(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// Fills `list` with `rows`, rewriting only what changed.
template <typename Rows, typename TextOf>
void FillList(QListWidget& list, const Rows& rows, TextOf text) {
    // A list longer than the rows is cleared and rebuilt. With 5 items and 3 rows, all 5 are
    // removed and 3 are added again.
    if (list.count() > static_cast<int>(rows.size())) list.clear();
    for (size_t r = 0; r < rows.size(); ++r) {
        const QString shown = Q(text(rows[r]));
        const int row = static_cast<int>(r);
        // Existing rows are rewritten only when their text differs, so an unchanged list is left
        // untouched.
        if (row < list.count()) {
            if (list.item(row)->text() != shown) list.item(row)->setText(shown);
        } else {
            list.addItem(shown);
        }
    }
}

}  // namespace

// openSelection is moved into the member. The model gets both the workspace and the chart host.
AnalogueDialog::AnalogueDialog(Workspace& ws, ChartHost& chart, std::function<void()> openSelection,
                               QWidget* parent)
    : QDialog(parent), openSelection_(std::move(openSelection)), model_(ws, chart) {
    namespace t = analogue_text;
    setObjectName(QStringLiteral("gform8"));
    // The generic "monospace" family lets Qt pick a fixed-pitch font. It is used for the targets
    // label so that its columns line up.
    const QFont fixed = QFont(QStringLiteral("monospace"));

    // Left: the analogues of the analysis shown, and storing them.
    auto* analoguesHeading = new QLabel(Q(model_.Text(t::kAnaloguesHeading)), this);
    analoguesHeading->setObjectName(QStringLiteral("Label9(0)"));
    analogues_ = new QListWidget(this);
    analogues_->setObjectName(QStringLiteral("List2"));
    // The analogues list is for display only. Only the stored list reacts to selection.
    analogues_->setSelectionMode(QAbstractItemView::NoSelection);
    analogues_->setUniformItemSizes(true);
    // The minimum width is the width of twenty copies of one wide character, so rows of wide text
    // fit without scrolling sideways.
    analogues_->setMinimumWidth(
        analogues_->fontMetrics().horizontalAdvance(QString(20, QChar(0x6761))));
    auto* storeFrame = new QGroupBox(this);
    storeFrame->setObjectName(QStringLiteral("Frame2"));
    auto* storeLabel = new QLabel(Q(model_.Text(t::kStoreFrame)), storeFrame);
    storeLabel->setObjectName(QStringLiteral("Label22"));
    storeLabel->setWordWrap(true);
    store_ = DialogButton(model_.Text(t::kStore), "Command22", storeFrame, 132);
    auto* storeLayout = new QHBoxLayout(storeFrame);
    storeLayout->addWidget(storeLabel, 1);
    storeLayout->addWidget(store_);
    auto* left = new QVBoxLayout;
    left->addWidget(analoguesHeading);
    left->addWidget(analogues_, 1);
    left->addWidget(storeFrame);

    // Middle: the pattern and what its analogues did.
    auto* result = new QGroupBox(Q(model_.Text(t::kTitle)), this);
    auto* resultLayout = new QVBoxLayout(result);
    // labels_ is indexed 1 to 6 to match the label names, and element 0 stays null.
    for (int n = 1; n <= 6; ++n) {
        auto* label = new QLabel(result);
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        label->setTextFormat(Qt::PlainText);
        // All labels wrap except label 6, the targets table, whose lines must stay whole to keep
        // their columns.
        label->setWordWrap(n != 6);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        labels_[static_cast<size_t>(n)] = label;
    }
    labels_[6]->setFont(fixed);
    // The security first, then the pattern, the market, the count, the verdict, the targets.
    for (const int n : {2, 1, 3, 4, 5}) resultLayout->addWidget(labels_[static_cast<size_t>(n)]);
    resultLayout->addSpacing(6);
    resultLayout->addWidget(labels_[6], 1);
    result->setMinimumWidth(360);

    // Right: the stored analyses.
    auto* storedHeading = new QLabel(Q(model_.Text(t::kStoredHeading)), this);
    storedHeading->setObjectName(QStringLiteral("Label9(1)"));
    stored_ = new QListWidget(this);
    stored_->setObjectName(QStringLiteral("List1"));
    stored_->setUniformItemSizes(true);
    stored_->setMinimumWidth(stored_->fontMetrics().horizontalAdvance(QString(22, QChar(0x6761))));
    auto* right = new QVBoxLayout;
    right->addWidget(storedHeading);
    right->addWidget(stored_, 1);

    chooseData_ = DialogButton(model_.Text(t::kChooseData), "Command7", this, 132);
    run_ = DialogButton(model_.Text(t::kRun), "Command1", this, 132);
    stop_ = DialogButton(model_.Text(t::kStop), "Command2", this, 132);
    back_ = DialogButton(model_.Text(t::kBack), "Command3", this, 132);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(chooseData_);
    buttons->addSpacing(14);
    buttons->addWidget(run_);
    buttons->addWidget(stop_);
    for (int i = 0; i < 2; ++i) {
        // The two check boxes take their texts from kLowerPrecision and the entry after it. The
        // check box's index is the one passed to the model's SetCheck and Check.
        auto* check = new QCheckBox(Q(model_.Text(t::kLowerPrecision + i)), this);
        check->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        checks_[static_cast<size_t>(i)] = check;
        buttons->addWidget(check);
    }
    buttons->addStretch(1);
    buttons->addWidget(back_);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addLayout(left, 3);
    top->addWidget(result, 4);
    top->addLayout(right, 3);
    top->addLayout(buttons);

    // The footer is built by a shared helper. Only its period labels, status label and progress
    // bar are kept.
    const RunFooter run = MakeRunFooter(this, {QStringLiteral("period0"), QStringLiteral("period1")}, QStringLiteral("StatusBar1"));
    QFrame* footer = run.frame;
    periods_ = run.periods;
    status_ = run.status;
    progress_ = run.progress;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addLayout(top, 1);
    layout->addWidget(footer);

    // Row -1, from a cleared list, is ignored. So is the row already shown, so that the
    // reselection in Refresh does not reload the analysis.
    connect(stored_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (refreshing_ || row < 0 || row == model_.shownRow()) return;
        model_.ShowAnalysis(row);
        Refresh();
    });
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value, so each check box reports its own position to the model.
        connect(checks_[static_cast<size_t>(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            if (refreshing_) return;
            model_.SetCheck(i, on);
            Refresh();
        });
    }
    // Refresh runs right after Run returns, so the button states switch at once instead of waiting
    // for the model's listener.
    connect(run_, &QPushButton::clicked, this, [this] {
        model_.Run();
        Refresh();
    });
    connect(stop_, &QPushButton::clicked, this, [this] { model_.Stop(); });
    connect(store_, &QPushButton::clicked, this, [this] { model_.StoreAnalogues(); });
    // The selection dialog opens first and is modal. Only after it closes is the model told the
    // data were chosen, and the dialog refreshed.
    connect(chooseData_, &QPushButton::clicked, this, [this] {
        if (openSelection_) openSelection_();
        model_.DataChosen();
        Refresh();
    });
    connect(back_, &QPushButton::clicked, this, &QDialog::close);
    model_.SetChangeListener([this] { Refresh(); });

    Refresh();
    EnterMovesFocus(*this);
    // The size is a floor of 1080 by 520, not a fixed size, so the window can still be enlarged.
    resize(sizeHint().expandedTo(QSize(1080, 520)));
}

void AnalogueDialog::Refresh() {
    refreshing_ = true;
    FillList(*stored_, model_.analyses(), [](const AnalysisRow& row) { return row.text; });
    FillList(*analogues_, model_.analogues(), [](const RunResultRow& row) { return row.text; });
    {
        // The blocker keeps setCurrentRow from emitting currentRowChanged, which would otherwise
        // reach ShowAnalysis.
        const QSignalBlocker block(stored_);
        // A shownRow of -1, or one past the rows now listed, leaves the selection as it is.
        if (model_.shownRow() >= 0 && model_.shownRow() < stored_->count())
            stored_->setCurrentRow(model_.shownRow());
    }
    for (int n = 1; n <= 6; ++n)
        labels_[static_cast<size_t>(n)]->setText(LabelText(model_.Label(n)));
    const bool idle = model_.controlsEnabled();
    for (int i = 0; i < 2; ++i) {
        QCheckBox* check = checks_[static_cast<size_t>(i)];
        check->setChecked(model_.Check(i));
        check->setEnabled(idle);
    }
    stored_->setEnabled(idle);
    chooseData_->setEnabled(idle);
    back_->setEnabled(idle);
    // The store button's parent is its group box, so this greys out the box's label together with
    // the button.
    store_->parentWidget()->setEnabled(idle);
    // Run and Stop are not tied to idle. Each has its own predicate in the model.
    run_->setEnabled(model_.runEnabled());
    stop_->setEnabled(model_.stopEnabled());
    for (int i = 0; i < 2; ++i) periods_[static_cast<size_t>(i)]->setText(Q(model_.PeriodText(i)));
    status_->setText(Q(model_.status()));
    ShowRunProgress(*progress_, model_.progressDone(), model_.progressTotal());
    refreshing_ = false;
}

void AnalogueDialog::done(int result) {
    // Every way out comes here (the close box through reject). While a run is active the
    // window stays and the run stops.
    if (!model_.RequestClose()) return;
    QDialog::done(result);
}

}  // namespace wex
