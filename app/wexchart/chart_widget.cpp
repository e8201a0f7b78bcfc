/*
 * Keeps an off-screen RGB32 image with a QPainter and a QtCanvas held open on it, hands that
 * canvas to the model, and copies the image to the screen in paintEvent, with the cursor layer and
 * the overlays drawn on top. Mouse events are turned into twips (pixel × 15) and button codes
 * 1/2/4, passed to the model, and the RedrawNeed it returns goes to apply_. A resize that no
 * longer fits rebuilds the canvas and then calls resized_. The destructor takes the canvas away
 * from the model before the members holding it are destroyed.
 */
#include "app/wexchart/chart_widget.h"

#include <QMouseEvent>

#include "chart/crosshair.h"
#include "qtcanvas/overlay_painter.h"
#include "ui/main_window_model.h"

namespace wex {

namespace {

// Codes for one button as MouseDown and MouseUp take them: left 1, right 2, middle 4, any other
// button 0.
int ButtonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

// ORs the held buttons into one mask for MouseMove; left and middle held together give 1 | 4 = 5.
int ButtonsCode(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

}  // namespace

ChartWidget::ChartWidget(MainWindowModel& model, std::function<void(RedrawNeed)> apply,
                         std::function<void()> resized, QWidget* parent)
    : QWidget(parent), model_(model), apply_(std::move(apply)), resized_(std::move(resized)) {
    setObjectName(QStringLiteral("ChartArea"));
    // The image is rebuilt at the widget's size, so paintEvent covers every pixel and Qt need not
    // clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking makes moves with no button held reach MouseMove too, with a button mask of 0.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

ChartWidget::~ChartWidget() {
    // The model keeps a raw pointer to canvas_, so it is cleared before that member is destroyed.
    model_.SetCanvas(nullptr);
}

bool ChartWidget::CanvasFits(const QSize& size) const {
    // Fits only when a painter exists, the screen scale is unchanged and the logical size equals
    // the requested one raised to at least 1×1, so a 0×0 widget is compared as 1×1.
    return painter_ != nullptr && image_.devicePixelRatio() == devicePixelRatio() &&
           image_.deviceIndependentSize().toSize() == size.expandedTo(QSize(1, 1));
}

void ChartWidget::PrepareCanvas(const QSize& size) {
    if (CanvasFits(size)) return;
    // Teardown order: first the model stops using the canvas, then the canvas goes, which draws
    // through *painter_, then the painter, which is open on the image about to be replaced.
    model_.SetCanvas(nullptr);
    canvas_.reset();
    painter_.reset();
    // The chart is laid out in logical pixels and drawn at the screen's own resolution.
    const qreal dpr = devicePixelRatio();
    const QSize logical = size.expandedTo(QSize(1, 1));
    // The device size is the logical size times the ratio: 800×600 at a ratio of 1.5 gives a
    // 1200×900 image.
    image_ = QImage((QSizeF(logical) * dpr).toSize(), QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr);
    image_.fill(background_);
    painter_ = std::make_unique<QPainter>(&image_);
    canvas_ = std::make_unique<QtCanvas>(*painter_, kTwipsPerPixel, kTwipsPerPixel);
    // A chart copied beside the next one keeps its titles and lines.
    canvas_->SetCopyOverlay(&model_.Overlays(), &model_.Chart().cursorLayer);
    // The model gets the canvas only once it is complete.
    model_.SetCanvas(canvas_.get());
}

void ChartWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, image_);
    // What follows the cursor bar lies over the image: a cursor move never draws into it.
    if (canvas_ != nullptr) PaintCursorLayer(painter, model_.Chart().cursorLayer, *canvas_);
    PaintOverlay(painter, model_.Overlays(), kTwipsPerPixel, kTwipsPerPixel);
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize that keeps the same size and ratio neither rebuilds the canvas nor calls resized_.
    if (CanvasFits(size())) return;
    PrepareCanvas(size());
    // Runs after the model holds the new canvas, so a redraw started here lands on the fresh
    // image.
    if (resized_) resized_();
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint();
    // A press at pixel (10, 20) reaches the model as (150, 300) twips.
    apply_(model_.MouseDown(ButtonCode(event->button()), p.x() * kTwipsPerPixel,
                            p.y() * kTwipsPerPixel));
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    apply_(model_.MouseMove(ButtonsCode(event->buttons()), p.x() * kTwipsPerPixel,
                            p.y() * kTwipsPerPixel));
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const int x = p.x() * kTwipsPerPixel;
    const int y = p.y() * kTwipsPerPixel;
    RedrawNeed need = model_.MouseUp(ButtonCode(event->button()), x, y);
    // A release ends a click, except the one that ends a double click.
    if (!afterDoubleClick_) {
        const RedrawNeed click = model_.Click(x, y);
        // The greater of the two redraw needs is kept, so the click cannot lower what the release
        // asked for.
        if (click > need) need = click;
    }
    // Cleared on every release, so only the release that directly follows a double click skips
    // Click.
    afterDoubleClick_ = false;
    apply_(need);
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // In a double click, Qt sends this event in place of the second press, so the model still gets
    // its MouseDown here.
    RedrawNeed need = model_.MouseDown(ButtonCode(event->button()), p.x() * kTwipsPerPixel,
                                       p.y() * kTwipsPerPixel);
    const RedrawNeed dbl = model_.DoubleClick();
    if (dbl > need) need = dbl;
    afterDoubleClick_ = true;
    apply_(need);
}

}  // namespace wex
