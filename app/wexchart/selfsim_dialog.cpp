/*
 * Builds the self-similarity dialog around SelfSimilarDialogModel, which holds the parameters and
 * the run; the widgets forward edits and mirror the model. Five spin boxes, taken in the order of
 * kSelfSimSpinners, and two check boxes feed values in, five buttons run, stop, show results, open
 * the selection or close, and the model calls Refresh through its change listener whenever its
 * state moves. Refresh writes widget values with refreshing_ raised, so the valueChanged signals
 * it causes are not sent back. Closing goes through done, where the model may refuse.
 */
#include "app/wexchart/selfsim_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/wexchart/dialog_frame.h"

namespace wex {

namespace {

}  // namespace

SelfSimilarDialog::SelfSimilarDialog(Workspace& ws, ChartHost& chart, SelfSimilarParams& params,
                                     std::function<void()> choose,
                                     std::function<void(const TextViewerContent&)> showResults,
                                     QWidget* parent)
    : QDialog(parent), chart_(chart), model_(ws, params) {
    setObjectName(QStringLiteral("gform2"));
    using namespace selfsim_text;

    // Makes a word-wrapping label with the model's label text for that index, named after the
    // index.
    const auto label = [&](int index) {
        auto* l = new QLabel(Q(model_.LabelText(index)), this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(index));
        l->setWordWrap(true);
        return l;
    };
    // Spinner i stands for kSelfSimSpinners[i]; its object names use that enum's value, not i.
    for (size_t i = 0; i < spinners_.size(); ++i) {
        const SelfSimSpinner s = kSelfSimSpinners[i];
        auto* box = new QSpinBox(this);
        box->setObjectName(QStringLiteral("UpDown2(%1)").arg(static_cast<int>(s)));
        // Each box takes its allowed range from the model's static limits for that spinner.
        box->setRange(SelfSimilarDialogModel::Minimum(s), SelfSimilarDialogModel::Maximum(s));
        // With keyboard tracking off, typing does not emit valueChanged on each digit, only when
        // the entry is finished or the arrows are used.
        box->setKeyboardTracking(false);
        // Wide enough for five digits plus 40 pixels for the arrows and frame.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 40);
        // The spin box's own line edit, found so that finished text entry can be handed to the
        // model as text.
        QLineEdit* text = box->findChild<QLineEdit*>();
        text->setObjectName(QStringLiteral("Text18(%1)").arg(static_cast<int>(s)));
        // Values set by Refresh are ignored here; only user changes reach the model.
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, [this, s](int v) {
            if (!refreshing_) model_.SetValue(s, v);
        });
        connect(text, &QLineEdit::editingFinished, this,
                [this, s, text] { model_.CommitText(s, text->text().toStdString()); });
        spinners_[i] = box;
    }
    for (int i = 0; i < 2; ++i) {
        // Check 0 is the price switch and check 1 the volume switch, both in text and in the click
        // handler.
        auto* check = new QCheckBox(Q(model_.Text(i == 0 ? kPriceCheck : kVolumeCheck)), this);
        check->setObjectName(QStringLiteral("Check8(%1)").arg(i));
        connect(check, &QCheckBox::clicked, this, [this, i](bool on) {
            if (i == 0) {
                model_.SetPriceCheck(on);
            } else {
                model_.SetVolumeCheck(on);
            }
        });
        checks_[static_cast<size_t>(i)] = check;
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    // The two checks sit beside spinners 0 and 1; labels 3, 2 and 4, in that order, sit beside
    // spinners 2 to 4.
    grid->addWidget(checks_[0], 0, 0);
    grid->addWidget(spinners_[0], 0, 1);
    grid->addWidget(checks_[1], 1, 0);
    grid->addWidget(spinners_[1], 1, 1);
    grid->addWidget(label(3), 2, 0);
    grid->addWidget(spinners_[2], 2, 1);
    grid->addWidget(label(2), 3, 0);
    grid->addWidget(spinners_[3], 3, 1);
    grid->addWidget(label(4), 4, 0);
    grid->addWidget(spinners_[4], 4, 1);
    grid->setColumnStretch(0, 1);

    run_ = DialogButton(model_.Text(kRun), "Command2", this);
    stop_ = DialogButton(model_.Text(kStop), "Command3", this);
    results_ = DialogButton(model_.Text(kResults), "Command4", this);
    choose_ = DialogButton(model_.Text(kChoose), "Command7", this);
    back_ = DialogButton(model_.Text(kBack), "Command1", this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {run_, stop_, results_, choose_}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(back_);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->addWidget(label(0));
    left->addLayout(grid);
    left->addWidget(label(1));
    left->addStretch(1);
    top->addLayout(left, 1);
    top->addLayout(buttons);

    // The footer supplies two period labels, a status label and a progress bar, kept here so
    // Refresh can update them.
    const RunFooter run = MakeRunFooter(this, {QStringLiteral("Label2"), QStringLiteral("Label3")},
                                        QStringLiteral("StatusBar1"));
    periods_ = run.periods;
    status_ = run.status;
    progress_ = run.progress;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addLayout(top, 1);
    layout->addWidget(run.frame);

    connect(run_, &QPushButton::clicked, this, [this] { model_.Run(); });
    connect(stop_, &QPushButton::clicked, this, [this] { model_.Stop(); });
    // The results are fetched from the model even when no viewer callback was given; an empty
    // callback is just skipped.
    connect(results_, &QPushButton::clicked, this, [this, show = std::move(showResults)] {
        const TextViewerContent content = model_.Results();
        if (show) show(content);
    });
    // After the selection callback returns, Refresh shows the period texts the new selection may
    // have changed.
    connect(choose_, &QPushButton::clicked, this, [this, choose = std::move(choose)] {
        if (choose) choose();
        Refresh();
    });
    // close goes through reject and so through done, where the model can refuse.
    connect(back_, &QPushButton::clicked, this, &QDialog::close);
    // The model reports every change of values, status or progress through this listener, so the
    // dialog follows a run without polling.
    model_.SetChangeListener([this] { Refresh(); });
    Refresh();
    EnterMovesFocus(*this);
}

void SelfSimilarDialog::Refresh() {
    refreshing_ = true;
    // During a run the spinners and every button but stop are disabled; stop is enabled only while
    // running.
    const bool running = model_.running();
    const SelfSimilarParams& p = model_.params();
    checks_[0]->setChecked(p.price);
    checks_[1]->setChecked(p.volume);
    for (size_t i = 0; i < spinners_.size(); ++i) {
        spinners_[i]->setValue(model_.Value(kSelfSimSpinners[i]));
        spinners_[i]->setEnabled(!running);
    }
    // Check8(0) stays usable during a run; the run took its values at the start.
    for (QWidget* w : std::initializer_list<QWidget*>{checks_[1], run_, results_, choose_, back_})
        w->setEnabled(!running);
    stop_->setEnabled(running);
    // Both period labels are rewritten from the model on every refresh.
    for (size_t i = 0; i < 2; ++i) periods_[i]->setText(Q(model_.PeriodText(static_cast<int>(i))));
    status_->setText(Q(model_.status()));
    // Progress is drawn from the model's done and total counts.
    ShowRunProgress(*progress_, model_.progressDone(), model_.progressTotal());
    refreshing_ = false;
}

void SelfSimilarDialog::done(int result) {
    // Every way out comes here (the close box through reject); refused while a run goes on.
    if (!model_.RequestClose(chart_)) return;
    QDialog::done(result);
}

}  // namespace wex
