/*
 * Shows the start-up splash over the whole screen and holds the caller in a local event loop until
 * a click, a key or hiding ends it. Finish and hideEvent both quit that loop. done_ records that
 * Finish already ran, so ShowAndWait never enters the loop after the user has answered.
 */
#include "app/wexchart/splash_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QScreen>

namespace wex {

SplashWindow::SplashWindow(SplashTexts texts) : texts_(std::move(texts)) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    setWindowTitle(texts_.title);
}

void SplashWindow::ShowAndWait() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) setGeometry(screen->geometry());
    showFullScreen();
    raise();
    activateWindow();
    setFocus();
    // A quit issued before exec does not stop a later exec, so the loop is entered only if no
    // click or key came first and the window really is on screen.
    if (!done_ && isVisible()) wait_.exec();
    done_ = true;
}

void SplashWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintSplash(painter, rect(), texts_);
}

void SplashWindow::mousePressEvent(QMouseEvent* /*event*/) {
    Finish();
}

void SplashWindow::keyPressEvent(QKeyEvent* /*event*/) {
    Finish();
}

void SplashWindow::hideEvent(QHideEvent* /*event*/) {
    // Not when the system only minimises it: it is still shown then.
    if (!isVisible()) wait_.quit();
}

void SplashWindow::Finish() {
    if (done_) return;
    done_ = true;
    // The hourglass stays set after Finish returns; restoring it is left to the caller.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    wait_.quit();
}

}  // namespace wex
