#include "app/wexchart/param_frame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionSpinBox>

#include "app/wexchart/dialog_frame.h"
#include "chart/param_frames.h"
#include "session/workspace.h"
#include "ui/main_window_model.h"

namespace wex {

SpinNumberBox::SpinNumberBox(MainWindowModel& model, int item,
                             std::function<void(RedrawNeed)> apply, QWidget* parent)
    : QAbstractSpinBox(parent), model_(model), item_(item), apply_(std::move(apply)) {
    setObjectName(QStringLiteral("UpDown2(%1)").arg(item));
    lineEdit()->setObjectName(QStringLiteral("Text18(%1)").arg(item));
    setAccelerated(true);
    ShowValue();
}

int SpinNumberBox::Value() const {
    return SpinValue(model_.AltCharts(), item_);
}

void SpinNumberBox::ShowValue() {
    const QString text = QString::number(Value());
    // setText also clears the modified flag: the box shows the model again.
    lineEdit()->setText(text);
}

void SpinNumberBox::Sync() {
    if (!lineEdit()->isModified() && lineEdit()->text() != QString::number(Value())) ShowValue();
}

RedrawNeed SpinNumberBox::TakeText(bool enter) {
    if (!enter && !lineEdit()->isModified()) return RedrawNeed::Nothing;
    const RedrawNeed need = model_.SpinTextEntered(item_, lineEdit()->text().toStdString(), enter);
    ShowValue();
    return need;
}

void SpinNumberBox::stepBy(int steps) {
    // The arrows start from what the box shows, typed or not.
    TakeText(false);
    model_.SpinChanged(item_, Value() + steps);
    ShowValue();
    lineEdit()->selectAll();
    apply_(RedrawNeed::Nothing);
}

QValidator::State SpinNumberBox::validate(QString& /*input*/, int& /*pos*/) const {
    // Like a plain text box: anything may be typed; the model reads the leading number.
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled SpinNumberBox::stepEnabled() const {
    const SpinControl* spin = FindSpin(model_.AltCharts(), item_);
    if (spin == nullptr || !isEnabled()) return StepNone;
    StepEnabled enabled = StepNone;
    if (spin->value > spin->min) enabled |= StepDownEnabled;
    if (spin->value < spin->max) enabled |= StepUpEnabled;
    return enabled;
}

QSize SpinNumberBox::sizeHint() const {
    ensurePolished();
    // Room for five digits, the largest values the spins hold.
    const QFontMetrics metrics(font());
    const QSize text(metrics.horizontalAdvance(QStringLiteral("00000")) + 8,
                     lineEdit()->sizeHint().height());
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}

QSize SpinNumberBox::minimumSizeHint() const {
    return sizeHint();
}

void SpinNumberBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            apply_(TakeText(true));
            lineEdit()->selectAll();
            return;
        case Qt::Key_Escape:
            // Esc leaves the chart: what was typed is dropped, not taken.
            event->accept();
            ShowValue();
            apply_(model_.Wex3_key27());
            return;
        default:
            QAbstractSpinBox::keyPressEvent(event);
    }
}

void SpinNumberBox::focusOutEvent(QFocusEvent* event) {
    // Leaving the box keeps the clamped value; the chart waits for Command24.
    TakeText(false);
    QAbstractSpinBox::focusOutEvent(event);
}

ParamFrameWidget::ParamFrameWidget(MainWindowModel& model, const Workspace& ws, ChartType chartType,
                                   std::function<void(RedrawNeed)> apply, QWidget* parent)
    : QFrame(parent), model_(model), ws_(ws), chartType_(chartType) {
    const bool xo = chartType == ChartType::Xo;
    setObjectName(xo ? QStringLiteral("Frame2") : QStringLiteral("Frame1"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // Clicks on the frame are not clicks on the chart below.
    setAttribute(Qt::WA_NoMousePropagation);

    struct Part {
        int label;    // Label1 item
        int caption;  // CaptionTexts entry
        int item;     // UpDown2 / Text18 item
    };
    const std::array<Part, 2> parts =
        xo ? std::array<Part, 2>{{{0, 181, kSpinBoxPercent}, {2, 182, kSpinXoBars}}}
           : std::array<Part, 2>{{{1, 184, kSpinCcwPeriod}, {3, 182, kSpinCcwBars}}};

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 1, 4, 1);
    row->setSpacing(4);
    for (size_t k = 0; k < parts.size(); ++k) {
        auto* label = new QLabel(Q(ws.texts.Caption(parts[k].caption)), this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(parts[k].label));
        auto* spin = new SpinNumberBox(model, parts[k].item, apply, this);
        label->setBuddy(spin);
        if (k > 0) row->addSpacing(6);
        row->addWidget(label);
        row->addWidget(spin);
        spins_[k] = spin;
    }
    redraw_ = new QPushButton(Q(ws.texts.Caption(183)), this);
    redraw_->setObjectName(QStringLiteral("Command24"));
    redraw_->setAutoDefault(false);
    row->addSpacing(6);
    row->addWidget(redraw_);
    connect(redraw_, &QPushButton::clicked, this,
            [this, apply = std::move(apply)] { apply(model_.Command24()); });
    hide();
}

void ParamFrameWidget::Sync() {
    const AltChartState& alt = model_.AltCharts();
    const ParamFrame& frame = chartType_ == ChartType::Xo ? alt.frame2 : alt.frame1;
    if (!frame.visible) {
        if (isVisible()) {
            // Going away with the focus in a box: the keyboard goes back to the chart below.
            if (isAncestorOf(QApplication::focusWidget())) parentWidget()->setFocus();
            hide();
        }
        return;
    }
    for (SpinNumberBox* spin : spins_) spin->Sync();
    setEnabled(frame.enabled);

    // The frame fills the strip above the plot and ends a pixel above it.
    const int tx = std::max(1, ws_.screen.twipsPerPixelX);
    const int ty = std::max(1, ws_.screen.twipsPerPixelY);
    const int height = std::max(8, ParamFrameHeight(ws_) / ty - 2);
    const int controls = height - 2 * frameWidth() - 2;
    for (QWidget* control : {static_cast<QWidget*>(spins_[0]), static_cast<QWidget*>(spins_[1]),
                             static_cast<QWidget*>(redraw_)}) {
        if (control->maximumHeight() != controls) control->setFixedHeight(controls);
    }
    const QRect want(frame.left / tx, frame.top / ty, sizeHint().width(), height);
    if (geometry() != want) setGeometry(want);
    if (!isVisible()) {
        show();
        raise();
    }
}

}  // namespace wex
