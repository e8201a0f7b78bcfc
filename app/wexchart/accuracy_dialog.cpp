/*
 * Builds the forecast accuracy dialog and its hit-rate picture on top of an AccuracyDialogModel
 * that holds all the state. The widgets only pass user actions on to the model: method, horizon,
 * cycle length, save, run and stop. The model calls back through its change listener, and Refresh
 * then copies every value back into the widgets. AccuracyPicture reads the same model by reference
 * and asks it for pixel positions at paint time. Every way of closing passes through done, where
 * the model can refuse.
 */
#include "app/wexchart/accuracy_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/wexchart/dialog_frame.h"

namespace wex {

namespace {

// Each label gets an object name, so it can be found by name like the other named widgets.
QLabel* Label(const std::string& text, const QString& name, QWidget* parent) {
    auto* l = new QLabel(Q(text), parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

// The picture keeps a reference to the model. The model is a member of the dialog that also owns
// this widget, so it lives at least as long as the picture does.
AccuracyPicture::AccuracyPicture(const AccuracyDialogModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("Picture1"));
    setMinimumSize(420, 160);
    // Autofill plus a white Window colour paints the chart on a white background whatever the
    // style's default is.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void AccuracyPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int d = height();
    // Line1 at half the height, Label3 "50%" on it.
    painter.setPen(Qt::black);
    // The 50 % line sits at half the height, for example at y = 80 in a widget 160 pixels high.
    painter.drawLine(0, d / 2, w, d / 2);
    const QFontMetrics fm = painter.fontMetrics();
    // At the right end, clear of the best horizon's label, which is often an early one.
    const QString half = QStringLiteral("50%");
    // The label is right-aligned with a 2-pixel margin, and its baseline sits above the line by
    // the font's descent plus 1, so the text rests on top of the line.
    painter.drawText(w - fm.horizontalAdvance(half) - 2, d / 2 - fm.descent() - 1, half);
    // Without a chart, only the 50 % line and its label are drawn.
    if (!model_.hasChart()) return;
    // The chart is recomputed for the current width and height on each paint, so resizing the
    // dialog rescales the bars.
    const AccuracyChart chart = model_.Chart(w, d);
    painter.setPen(QColor(128, 0, 0));
    // Horizons count from 1, and chart.x and chart.top are indexed by horizon, so element 0 is
    // never drawn. Each line runs from the bottom edge up to its hit-rate top.
    for (int h = 1; h <= chart.horizon; ++h)
        painter.drawLine(chart.x[static_cast<size_t>(h)], d, chart.x[static_cast<size_t>(h)],
                         chart.top[static_cast<size_t>(h)]);
    // Label4: the best horizon, centred over its line.
    const QString best = Q(AccuracyDialogModel::BestText(chart));
    // This centres the label on the best horizon's line. A line at x = 200 with a 40-pixel label
    // starts the text at x = 180.
    const int left = chart.x[static_cast<size_t>(chart.best)] - fm.horizontalAdvance(best) / 2;
    painter.setPen(Qt::blue);
    // The baseline sits one descent above bestTop, so the lowest part of the text just reaches the
    // top of the best line.
    painter.drawText(left, chart.bestTop - fm.descent(), best);
}

// The model is built from the workspace. The chart host is kept only so done can hand it to the
// model when closing.
AccuracyDialog::AccuracyDialog(Workspace& ws, ChartHost& chart, std::function<void()> choose,
                               QWidget* parent)
    : QDialog(parent), chart_(chart), model_(ws) {
    setObjectName(QStringLiteral("wexform6"));
    using namespace accuracy_text;

    auto* frame = new QGroupBox(Q(model_.Text(kFrame)), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    quick_ = new QRadioButton(Q(model_.Text(kQuick)), frame);
    quick_->setObjectName(QStringLiteral("Option1_3"));
    cycle_ = new QRadioButton(Q(model_.Text(kCycle)), frame);
    cycle_->setObjectName(QStringLiteral("Option1_4"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(quick_);
    frameLayout->addWidget(cycle_);

    // These fixed labels take their text from kLabels + index and are named Label11_<index>.
    // Indices 0 to 4 are placed around the layout.
    const auto fixed = [&](int index) {
        return Label(model_.Text(kLabels + index), QStringLiteral("Label11_%1").arg(index), this);
    };
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("Slider1"));
    horizon_ = Label("", QStringLiteral("Label2"), this);
    horizon_->setMinimumWidth(30);
    length_ = new QSpinBox(this);
    length_->setObjectName(QStringLiteral("UpDown1"));
    // With keyboard tracking off, valueChanged fires when typing is finished or an arrow is used,
    // not at every keystroke.
    length_->setRange(kCycleLengthMin, kCycleLengthMax);
    length_->setKeyboardTracking(false);
    save_ = DialogButton(model_.Text(kSave), "Command4", this);
    auto* settings = new QGridLayout;
    settings->addWidget(fixed(1), 0, 0);
    settings->addWidget(length_, 0, 1);
    settings->addWidget(save_, 0, 2);
    settings->addWidget(fixed(2), 1, 0);
    settings->addWidget(slider_, 1, 1);
    settings->addWidget(horizon_, 1, 2);

    direction_ = Label("", QStringLiteral("Label5_1"), this);
    error_ = Label("", QStringLiteral("Label5_2"), this);
    auto* results = new QHBoxLayout;
    results->addWidget(fixed(3));
    results->addWidget(direction_, 1);
    results->addWidget(error_, 1);

    picture_ = new AccuracyPicture(model_, this);

    choose_ = DialogButton(model_.Text(kChoose), "Command7", this);
    test_ = DialogButton(model_.Text(kTest), "Command1", this);
    stop_ = DialogButton(model_.Text(kStop), "Command3", this);
    back_ = DialogButton(model_.Text(kBack), "Command2", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choose_);
    buttons->addWidget(test_);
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
    layout->addWidget(frame);
    layout->addLayout(settings);
    layout->addWidget(fixed(0));
    layout->addLayout(results);
    layout->addWidget(fixed(4));
    layout->addWidget(picture_, 1);
    layout->addLayout(buttons);
    layout->addWidget(progress_);
    layout->addWidget(statusBar);

    connect(quick_, &QRadioButton::clicked, this,
            [this] { model_.SetMethod(AccuracyMethod::Quick); });
    connect(cycle_, &QRadioButton::clicked, this,
            [this] { model_.SetMethod(AccuracyMethod::Cycle); });
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
        // While Refresh sets the slider, its valueChanged signal is ignored, so the model's own
        // value is not fed back into SetHorizon.
        if (!refreshing_) model_.SetHorizon(v);
    });
    connect(length_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (!refreshing_) model_.SetCycleLength(v);
    });
    // The typed text goes to the model raw when editing ends, so text that is not a number or is
    // out of range is handled by the model, not by the spin box.
    connect(length_->findChild<QLineEdit*>(), &QLineEdit::editingFinished, this, [this] {
        model_.CommitCycleLengthText(length_->findChild<QLineEdit*>()->text().toStdString());
    });
    connect(save_, &QPushButton::clicked, this, [this] { model_.SaveCycleLength(); });
    // The callback is moved into the lambda. An empty function makes the button do nothing.
    connect(choose_, &QPushButton::clicked, this, [choose = std::move(choose)] {
        if (choose) choose();
    });
    connect(test_, &QPushButton::clicked, this, [this] { model_.Run(); });
    connect(stop_, &QPushButton::clicked, this, [this] { model_.Stop(); });
    connect(back_, &QPushButton::clicked, this, &QDialog::close);
    // The listener is set before the first Refresh, so any later change in the model, including
    // progress during a run, redraws the dialog.
    model_.SetChangeListener([this] { Refresh(); });
    Refresh();
    EnterMovesFocus(*this);
}

void AccuracyDialog::Refresh() {
    // The flag stays set for the whole refresh, because setValue on the slider and on the spin box
    // emits valueChanged.
    refreshing_ = true;
    const bool running = model_.running();
    const bool quick = model_.method() == AccuracyMethod::Quick;
    quick_->setChecked(quick);
    cycle_->setChecked(!quick);
    // The range is set before the value, so a horizon beyond the old maximum is not clamped when
    // the maximum grows.
    slider_->setRange(1, model_.horizonMax());
    slider_->setPageStep(model_.largeStep());
    slider_->setSingleStep(1);
    slider_->setValue(model_.horizon());
    horizon_->setText(Q(model_.horizonText()));
    length_->setValue(model_.cycleLength());
    // While a run is active these controls are disabled, and only Stop is enabled in their place.
    for (QWidget* w :
         std::initializer_list<QWidget*>{quick_, cycle_, slider_, test_, back_, choose_})
        w->setEnabled(!running);
    stop_->setEnabled(running);
    direction_->setText(Q(model_.directionText()));
    error_->setText(Q(model_.errorText()));
    status_->setText(Q(model_.status()));
    // The progress bar is driven by the model's done and total counts.
    ShowRunProgress(*progress_, model_.progressDone(), model_.progressTotal());
    picture_->update();
    refreshing_ = false;
}

void AccuracyDialog::done(int result) {
    // Every way out comes here (the close box through reject); refused while a run goes on.
    if (!model_.RequestClose(chart_)) return;
    QDialog::done(result);
}

}  // namespace wex
