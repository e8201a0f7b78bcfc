/*
 * Wraps StockSelectionModel in a dialog with the condition-set list, the set description, the
 * result list, the action buttons and a run footer. Each button or set click calls the model and
 * then Refresh, which copies everything shown back from the model: chosen sets, current row,
 * description, results, enabled states, periods, status and progress. The model's change listener
 * also calls Refresh, so changes the model makes without a button press reach the widgets too.
 * Signal blocking and the refreshing_ flag stop Refresh's own selection changes from being fed
 * back to the model. Every way of closing passes through done, which asks the model first.
 */
#include "app/wexchart/stock_selection_dialog.h"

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

// Descriptions come with CR LF or CR between their lines.
QString DescriptionText(const std::string& text) {
    // The CR LF pair is replaced before a lone CR, otherwise "a\r\nb" would become two line
    // breaks; in the end both "a\r\nb" and "a\rb" turn into "a\nb".
    QString shown = Q(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

}  // namespace

StockSelectionDialog::StockSelectionDialog(Workspace& ws, ChartHost& chart,
                                           ConditionEditorModel& conditions,
                                           std::function<void()> openSelection, QWidget* parent)
    : QDialog(parent),
      chart_(chart),
      openSelection_(std::move(openSelection)),
      model_(ws, conditions) {
    setObjectName(QStringLiteral("gform6"));

    auto* setsFrame = new QGroupBox(Q(model_.Text(select_text::kSetsFrame)), this);
    sets_ = new QListWidget(setsFrame);
    sets_->setObjectName(QStringLiteral("List10"));
    sets_->setSelectionMode(QAbstractItemView::MultiSelection);
    sets_->setUniformItemSizes(true);
    for (const std::string& name : model_.SetNames()) sets_->addItem(Q(name));
    // The minimum width is the advance of one character repeated 18 times, so it follows the
    // list's font size.
    sets_->setMinimumWidth(sets_->fontMetrics().horizontalAdvance(QString(18, QChar(0x6761))));
    auto* setsLayout = new QVBoxLayout(setsFrame);
    setsLayout->addWidget(sets_);

    auto* descriptionFrame = new QGroupBox(Q(model_.Text(select_text::kDescriptionFrame)), this);
    description_ = new QLabel(descriptionFrame);
    description_->setObjectName(QStringLiteral("Label1"));
    description_->setTextFormat(Qt::PlainText);
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description_->setMinimumWidth(280);
    auto* descriptionLayout = new QVBoxLayout(descriptionFrame);
    descriptionLayout->addWidget(description_, 1);

    auto* resultsFrame = new QGroupBox(Q(model_.Text(select_text::kResultsFrame)), this);
    results_ = new QListWidget(resultsFrame);
    results_->setObjectName(QStringLiteral("List4"));
    // Results are for display only, so no row can be selected.
    results_->setSelectionMode(QAbstractItemView::NoSelection);
    results_->setUniformItemSizes(true);
    results_->setMinimumWidth(
        results_->fontMetrics().horizontalAdvance(QString(26, QChar(0x6761))));
    auto* resultsLayout = new QVBoxLayout(resultsFrame);
    resultsLayout->addWidget(results_);

    chooseData_ = DialogButton(model_.Text(select_text::kChooseData), "chooseData", this, 132);
    run_ = DialogButton(model_.Text(select_text::kRun), "run", this, 132);
    stop_ = DialogButton(model_.Text(select_text::kStop), "stop", this, 132);
    clear_ = DialogButton(model_.Text(select_text::kClear), "clear", this, 132);
    back_ = DialogButton(model_.Text(select_text::kBack), "back", this, 132);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(chooseData_);
    buttons->addSpacing(14);
    buttons->addWidget(run_);
    buttons->addWidget(stop_);
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    buttons->addWidget(back_);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(setsFrame, 2);
    top->addWidget(descriptionFrame, 2);
    top->addWidget(resultsFrame, 3);
    top->addLayout(buttons);

    // Under the lists: the data the run uses, its progress and what it is doing.
    const RunFooter run = MakeRunFooter(this, {QStringLiteral("period0"), QStringLiteral("period1")}, QStringLiteral("status"));
    QFrame* footer = run.frame;
    periods_ = run.periods;
    status_ = run.status;
    progress_ = run.progress;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addLayout(top, 1);
    layout->addWidget(footer);

    // The signal only says that something changed, so every row is compared with the model and
    // each row that differs is passed to ClickSet. The handler is skipped while Refresh is
    // running.
    connect(sets_, &QListWidget::itemSelectionChanged, this, [this] {
        if (refreshing_) return;
        // A click or the space bar turned one row on or off.
        for (int row = 0; row < sets_->count(); ++row) {
            const bool selected = sets_->item(row)->isSelected();
            if (selected != model_.SetChosen(row)) model_.ClickSet(row, selected);
        }
        // Refreshing afterwards makes the list show the model's choice rather than the raw clicks.
        Refresh();
    });
    connect(run_, &QPushButton::clicked, this, [this] {
        model_.Run();
        Refresh();
    });
    connect(stop_, &QPushButton::clicked, this, [this] { model_.Stop(); });
    connect(clear_, &QPushButton::clicked, this, [this] {
        model_.ClearResults();
        Refresh();
    });
    connect(chooseData_, &QPushButton::clicked, this, [this] {
        if (openSelection_) openSelection_();
        Refresh();
    });
    connect(back_, &QPushButton::clicked, this, &QDialog::close);
    // Model changes that come without a button press (for example during a run) reach the widgets
    // through this listener.
    model_.SetChangeListener([this] { Refresh(); });

    Refresh();
    EnterMovesFocus(*this);
    resize(sizeHint().expandedTo(QSize(900, 480)));
}

void StockSelectionDialog::FillResults() {
    const auto& rows = model_.rows();
    // When the result list shrinks it is cleared and rebuilt. Otherwise rows are updated in place
    // and new ones appended: 5 rows shown and 3 in the model clears the list and adds 3; 3 shown
    // and 5 in the model compares 3 and adds 2.
    if (results_->count() > static_cast<int>(rows.size())) results_->clear();
    for (size_t r = 0; r < rows.size(); ++r) {
        const QString text = Q(rows[r].text);
        const int row = static_cast<int>(r);
        if (row < results_->count()) {
            // Text is written only when it differs, so unchanged rows are left alone on each
            // refresh.
            if (results_->item(row)->text() != text) results_->item(row)->setText(text);
        } else {
            results_->addItem(text);
        }
    }
}

void StockSelectionDialog::Refresh() {
    refreshing_ = true;
    {
        // Blocks itemSelectionChanged while rows are selected from the model; otherwise the
        // handler would run for each row.
        const QSignalBlocker block(sets_);
        for (int row = 0; row < sets_->count(); ++row)
            sets_->item(row)->setSelected(model_.SetChosen(row));
        const int current = model_.currentRow();
        if (current >= 0 && current < sets_->count()) {
            // NoUpdate moves the current row and scrolls to it without touching the selection that
            // was just copied from the model.
            sets_->setCurrentRow(current, QItemSelectionModel::NoUpdate);
            sets_->scrollToItem(sets_->item(current));
        }
    }
    refreshing_ = false;
    description_->setText(DescriptionText(model_.description()));
    FillResults();
    // When the model is not idle, the lists, data choice, clear and back are disabled; run and
    // stop follow their own model flags.
    const bool idle = model_.controlsEnabled();
    sets_->setEnabled(idle);
    results_->setEnabled(idle);
    chooseData_->setEnabled(idle);
    clear_->setEnabled(idle);
    back_->setEnabled(idle);
    run_->setEnabled(model_.runEnabled());
    stop_->setEnabled(model_.stopEnabled());
    for (int i = 0; i < 2; ++i) periods_[static_cast<size_t>(i)]->setText(Q(model_.PeriodText(i)));
    status_->setText(Q(model_.status()));
    ShowRunProgress(*progress_, model_.progressDone(), model_.progressTotal());
}

void StockSelectionDialog::done(int result) {
    // Every way out comes here (the close box through reject). While a run is active the
    // window stays and the run stops.
    if (!model_.RequestClose(chart_)) return;
    QDialog::done(result);
}

}  // namespace wex
