#pragma once
// The full-screen splash shown at start-up until the user clicks it or presses a key.
#include <QEventLoop>
#include <QWidget>

#include "app/wexchart/artwork.h"

namespace wex {

class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SplashWindow(SplashTexts texts);

    // Shows the splash over the whole screen and waits, letting events run, until a click, a key
    // or the splash is hidden; after a click or a key the pointer is the hourglass (the caller
    // restores it).
    void ShowAndWait();
    bool done() const { return done_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Finish();

    SplashTexts texts_;
    bool done_ = false;
    QEventLoop wait_;  // runs in ShowAndWait until a click, a key or the splash is hidden
};

}  // namespace wex
