#pragma once
// The chart area of the main window: paints the chart image the model draws on, with the
// overlay controls over it, and passes the mouse on in twips.
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <memory>

#include "chart/chart_state.h"
#include "qtcanvas/qt_canvas.h"

namespace wex {

class MainWindowModel;

class ChartWidget : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kTwipsPerPixel = 15;  // a 96-dpi screen

    // apply runs after every model call the widget makes; resized after the canvas was made
    // for a new size.
    ChartWidget(MainWindowModel& model, std::function<void(RedrawNeed)> apply,
                std::function<void()> resized, QWidget* parent);
    ~ChartWidget() override;

    // A fresh image and canvas of this size, handed to the model.
    void PrepareCanvas(const QSize& size);
    bool CanvasFits(const QSize& size) const;
    const QImage& image() const { return image_; }
    // The scheme's background, which a new image shows until the chart is drawn on it.
    void SetBackground(const QColor& color) { background_ = color; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    MainWindowModel& model_;
    std::function<void(RedrawNeed)> apply_;
    std::function<void()> resized_;
    QImage image_;
    QColor background_ = Qt::black;
    // The canvas draws whenever the model asks, so its painter stays open on the image.
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QtCanvas> canvas_;
    bool afterDoubleClick_ = false;
};

}  // namespace wex
