/*
 * Draws the verification histogram off screen and then copies the finished image onto the widget
 * in a single draw. SetBins stores the bins and the cumulative flag and asks for a repaint only
 * when one of them differs from what is already shown. paintEvent lays the picture out and draws
 * it in twips through a QtCanvas on the image.
 */
#include "app/wexchart/statistics_widget.h"

#include <QImage>
#include <QPainter>

#include "app/wexchart/chart_widget.h"
#include "qtcanvas/qt_canvas.h"

namespace wex {

StatisticsWidget::StatisticsWidget(const StatisticsColors& colors, std::string axisTitle,
                                   QWidget* parent)
    : QWidget(parent), colors_(colors), axisTitle_(std::move(axisTitle)) {
    setObjectName(QStringLiteral("Picture1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(360, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void StatisticsWidget::SetBins(const StatisticsBins& bins, bool cumulative) {
    if (bins == bins_ && cumulative == cumulative_) return;
    bins_ = bins;
    cumulative_ = cumulative;
    update();
}

void StatisticsWidget::paintEvent(QPaintEvent* /*event*/) {
    // Layout works in twips, so the widget's pixel size is multiplied by kTwips before it is
    // passed to LayoutStatisticsPicture.
    constexpr int kTwips = ChartWidget::kTwipsPerPixel;
    // At least 1×1, so the image is never empty when the widget is collapsed.
    const QSize logical = size().expandedTo(QSize(1, 1));
    const qreal dpr = devicePixelRatio();
    // Sized in device pixels and tagged with dpr: on a 2× screen a 400×220 widget gets an 800×440
    // image, which still draws at 400×220 logical.
    QImage image((QSizeF(logical) * dpr).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter, kTwips, kTwips);
        const StatisticsRenderData data =
            LayoutStatisticsPicture(bins_, cumulative_, logical.width() * kTwips,
                                    logical.height() * kTwips, axisTitle_, colors_, canvas);
        DrawStatisticsPicture(canvas, data);
    }
    QPainter(this).drawImage(0, 0, image);
}

}  // namespace wex
