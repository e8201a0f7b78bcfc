// The start-up splash waits in an event loop of its own until a key, a click or its hiding,
// and the program's events (timers, paints) run meanwhile.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/wexchart/splash_window.h"

namespace wex::test {

class SplashWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void waitsForAKeyAClickOrItsHiding() {
        struct Case {
            const char* what;
            std::function<void(SplashWindow&)> end;
            bool hourglass;  // a key or a click asks for the hourglass while the program loads
        };
        const Case cases[] = {
            {"key", [](SplashWindow& s) { QTest::keyClick(&s, Qt::Key_Space); }, true},
            {"click", [](SplashWindow& s) { QTest::mouseClick(&s, Qt::LeftButton); }, true},
            {"hidden", [](SplashWindow& s) { s.hide(); }, false},
        };
        for (const Case& c : cases) {
            SplashWindow splash({"title", "subtitle", "version", "hint"});
            int ticks = 0;
            QTimer ticker;
            ticker.setInterval(10);
            connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
            ticker.start();
            QTimer::singleShot(150, &splash, [&] { c.end(splash); });
            QElapsedTimer waited;
            waited.start();
            splash.ShowAndWait();
            QVERIFY2(waited.elapsed() >= 140, c.what);
            QVERIFY2(ticks >= 5, c.what);
            QVERIFY2(splash.done(), c.what);
            QCOMPARE(QApplication::overrideCursor() != nullptr, c.hourglass);
            if (c.hourglass) QApplication::restoreOverrideCursor();
        }
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::SplashWindowTest)
#include "splash_window_test.moc"
