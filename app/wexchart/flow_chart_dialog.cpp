/*
 * Shows a non-modal window that draws a FlowChartModel's grid as a 400-by-400 image, with the
 * newest bars' marks over it, beside spin boxes for the period and stretch and buttons that drive
 * the model. Button clicks and spin box changes call the model directly. The model's change
 * listener repaints the stored image while a rebuild runs, and once more when it ends. Refresh
 * copies that image, draws the marks on the copy and brings every control back in line with the
 * model. Closing goes through the model's RequestClose, which can keep the window open.
 */
#include "app/wexchart/flow_chart_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/wexchart/dialog_frame.h"
#include "session/workspace.h"

namespace wex {

namespace {

// Both sides of the square image and of the canvas label; PaintGrid clamps cell points to
// kPictureSize - 1 so they stay on the image.
constexpr int kPictureSize = 400;  // pixels: one per level
// Each mark is a filled square of this side centred on its cell point, so up to half of it can
// fall past the image edge, where QPainter clips it.
constexpr int kMarkSize = 20;      // the newest bars' points

}  // namespace

// Builds every control from the model's current values and texts, wires each one to the model,
// installs the change listener and ends with a Refresh, so the first view already matches the
// model; an empty openSelection makes the Choose button do nothing.
FlowChartDialog::FlowChartDialog(Workspace& ws, std::function<void()> openSelection,
                                 QWidget* parent)
    : QDialog(parent), model_(ws), openSelection_(std::move(openSelection)) {
    setObjectName(QStringLiteral("gform13"));
    setModal(false);
    picture_ = QImage(kPictureSize, kPictureSize, QImage::Format_RGB32);
    picture_.fill(Qt::white);
    canvas_ = new QLabel(this);
    canvas_->setObjectName(QStringLiteral("Picture1"));
    canvas_->setFixedSize(kPictureSize, kPictureSize);
    canvas_->setFrameShape(QFrame::Box);

    // The range is set before the value so the model's value is not clamped into QSpinBox's
    // default range of 0..99.
    const auto spin = [this](int min, int max, int value, const char* name) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(min, max);
        box->setValue(value);
        return box;
    };
    period_ = spin(kFlowPeriodMin, kFlowPeriodMax, model_.period(), "UpDown1");
    stretch_ = spin(kFlowStretchMin, kFlowStretchMax, model_.stretch(), "UpDown2");
    // Each user change goes straight to the model; Refresh writes the model's value back under a
    // signal blocker, so that write-back does not call SetPeriod or SetStretch a second time.
    connect(period_, &QSpinBox::valueChanged, this, [this](int n) { model_.SetPeriod(n); });
    connect(stretch_, &QSpinBox::valueChanged, this, [this](int d) { model_.SetStretch(d); });
    auto* params = new QGridLayout;
    params->addWidget(new QLabel(Q(model_.Text(flow_text::kPeriod)), this), 0, 0);
    params->addWidget(period_, 0, 1);
    params->addWidget(new QLabel(Q(model_.Text(flow_text::kStretch)), this), 1, 0);
    params->addWidget(stretch_, 1, 1);

    const auto button = [this](int entry, const char* name) {
        auto* b = new QPushButton(Q(model_.Text(entry)), this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off no button becomes the default, so Enter typed in a spin box
        // presses none of them.
        b->setAutoDefault(false);
        return b;
    };
    rebuild_ = button(flow_text::kRebuild, "Command1");
    stop_ = button(flow_text::kStop, "Command2");
    exit_ = button(flow_text::kExit, "Command3");
    read_ = button(flow_text::kRead, "Command4");
    current_ = button(flow_text::kCurrent, "Command5");
    choose_ = button(flow_text::kChoose, "Command7");
    connect(rebuild_, &QPushButton::clicked, this, [this] {
        model_.Rebuild();
    });
    connect(stop_, &QPushButton::clicked, this, [this] { model_.Stop(); });
    connect(exit_, &QPushButton::clicked, this, &QDialog::close);
    connect(read_, &QPushButton::clicked, this, [this] {
        // The stored image is repainted only when Read reports success; Refresh runs either way so
        // the status and the marks show.
        if (model_.Read()) PaintGrid();
        Refresh();
    });
    connect(current_, &QPushButton::clicked, this, [this] {
        // Marks are drawn by Refresh on a copy of the picture, so no PaintGrid is needed here.
        model_.MarkCurrentSecurity();
        Refresh();
    });
    connect(choose_, &QPushButton::clicked, this, [this] {
        if (openSelection_) openSelection_();
    });

    auto* side = new QVBoxLayout;
    side->addLayout(params);
    side->addSpacing(12);
    // Exit goes below the stretch, at the bottom of the side column, apart from the other buttons.
    for (QPushButton* b : {choose_, rebuild_, stop_, read_, current_}) side->addWidget(b);
    side->addStretch(1);
    side->addWidget(exit_);
    auto* top = new QHBoxLayout;
    top->addWidget(canvas_);
    top->addLayout(side);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusBar1"));
    progress_ = MakeRunProgress(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(status_);
    layout->addWidget(progress_);

    model_.SetChangeListener([this] {
        // During a rebuild the chart fills as the securities are counted, and shows the whole
        // grid once the run is done.
        if (model_.running() || rebuilding_) PaintGrid();
        // Remembering whether a run was going lets the first change after it ends paint once more,
        // so the finished grid shows even though running() is already false by then.
        rebuilding_ = model_.running();
        Refresh();
    });
    Refresh();
}

// The stored image: every cell of the grid as one point.
void FlowChartDialog::PaintGrid() {
    // Starting from white each time removes points whose cells have dropped to a count of 1 or
    // less.
    picture_.fill(Qt::white);
    if (model_.hasGrid()) {
        const FlowGrid& grid = model_.grid();
        // Grid cells are addressed 1..kFlowLevels on both axes, not from 0.
        for (int x = 1; x <= kFlowLevels; ++x) {
            for (int y = 1; y <= kFlowLevels; ++y) {
                const int32_t count = grid.At(x, y);
                if (count <= 1) continue;  // white like the background
                const FlowPoint p = FlowCellPoint(x, y, kPictureSize, kPictureSize);
                const Rgb c = FlowCellColour(count);
                // Clamped to the last column and row so a point computed on the far edge still
                // lands on the image.
                picture_.setPixel(std::min(p.x, kPictureSize - 1), std::min(p.y, kPictureSize - 1),
                                  qRgb(c.r, c.g, c.b));
            }
        }
    }
    // PaintGrid only changes the stored image; Refresh puts it on the canvas.
    Refresh();
}

// Keeps the stored picture free of marks. While a run is going, Choose, Rebuild, Exit and both
// spin boxes are disabled and Stop is enabled. Read and Current are never disabled here.
void FlowChartDialog::Refresh() {
    // The newest bars go over a copy: repainting the stored image takes them away again.
    QImage shown = picture_;
    if (!model_.marks().empty()) {
        QPainter p(&shown);
        for (const FlowMark& mark : model_.marks()) {
            const FlowPoint at = FlowCellPoint(mark.cell.x, mark.cell.y, kPictureSize, kPictureSize);
            // Only the green channel comes from the mark; red and blue stay 0.
            p.fillRect(at.x - kMarkSize / 2, at.y - kMarkSize / 2, kMarkSize, kMarkSize,
                       QColor(0, mark.green, 0));
        }
    }
    canvas_->setPixmap(QPixmap::fromImage(shown));
    const bool idle = !model_.running();
    for (QWidget* w : std::initializer_list<QWidget*>{choose_, rebuild_, exit_, period_, stretch_})
        w->setEnabled(idle);
    stop_->setEnabled(!idle);
    {
        // Blocking both boxes keeps the write-back from reaching SetPeriod or SetStretch through
        // valueChanged.
        const QSignalBlocker a(period_);
        const QSignalBlocker b(stretch_);
        period_->setValue(model_.period());
        stretch_->setValue(model_.stretch());
    }
    status_->setText(Q(model_.status()));
    ShowRunProgress(*progress_, model_.progressDone(), model_.progressTotal());
    // A total of 0 means no run to show, so the bar is hidden.
    progress_->setVisible(model_.progressTotal() > 0);
}

// Exit, the close box and Esc all end here; when the model refuses, ignoring the event keeps the
// window open.
void FlowChartDialog::closeEvent(QCloseEvent* event) {
    if (!model_.RequestClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FlowChartDialog::keyPressEvent(QKeyEvent* event) {
    // Esc closes through the same rule as the close box.
    if (event->key() == Qt::Key_Escape) {
        // Handled before QDialog::keyPressEvent, whose Esc calls reject and hides the dialog
        // without a close event, which would skip RequestClose.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace wex
