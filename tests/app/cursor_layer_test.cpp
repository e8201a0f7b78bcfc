// The mouse over the main chart: whatever the panels and the chart type, a hundred moves leave
// the chart image's bytes as they were while the header and the crosshair follow the mouse, and
// the window then shows what a full draw with the cursor on that bar shows.
#include <QAction>
#include <QTest>
#include <array>
#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "app/wexchart/chart_widget.h"
#include "app_fixture.h"
#include "chart/chart_mapping.h"
#include "forecast/forecast_database.h"

namespace wex::test {

class CursorLayerTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;

    MainWindow& Window() { return *app_->window; }
    ChartWidget* Chart() { return Window().chart(); }

    // The window at a common screen size over these three panels (as index.dat keeps them), the
    // cumulative-volume column and the volume pane shown, on a demo stock.
    bool Start(std::array<int32_t, 3> panels) {
        app_ = std::make_unique<AppFixture>();
        CopyProgramDir(app_->dir.path());
        app_->ws.ui = &app_->ui;
        if (!InitialiseEngine(app_->ws, app_->dir.path())) return false;
        app_->ws.viewSettings.panelIndicators = panels;
        app_->window = std::make_unique<MainWindow>(app_->ws);
        app_->window->resize(1366, 768);
        app_->window->show();
        if (!QTest::qWaitForWindowExposed(app_->window.get())) return false;
        Window().model().SelectSecurityRow(3);
        for (const char* item : {"tleiji", "tvolume"})
            if (!Window().Action(item)->isChecked()) Window().Action(item)->trigger();
        QCoreApplication::processEvents();
        return app_->ws.view.lastBar > 100;
    }

    std::string Header() {
        std::string text;
        for (const std::string& value : Window().model().Overlays().label8) text += value + '|';
        return text;
    }

    struct Sweep {
        bool imageKept = false;
        size_t headers = 0;     // distinct header values seen
        size_t points = 0;      // distinct mouse positions
        size_t crosshairs = 0;  // distinct crosshair positions
        size_t layers = 0;      // moves after which the cursor layer showed
    };

    // A hundred moves from left to right over the crosshair's area, up and down over every pane,
    // the window painting after each.
    Sweep MoveAround() {
        ChartWidget* chart = Chart();
        const QImage before = chart->image().copy();
        const PaneRecord& area = Window().model().Overlays().paneRecords[0];
        const int px = ChartWidget::kTwipsPerPixel;
        std::set<std::string> headers;
        std::set<std::pair<int, int>> points;
        std::set<std::pair<int, int>> crosshairs;
        Sweep sweep;
        for (int k = 0; k < 100; ++k) {
            const QPoint at((area.left + (area.right - area.left) * k / 99) / px,
                            (area.top + (area.bottom - area.top) * (k * 37 % 100) / 99) / px);
            QTest::mouseMove(chart, at);
            points.insert({at.x(), at.y()});
            chart->repaint();
            const Overlay& overlay = Window().model().Overlays();
            headers.insert(Header());
            crosshairs.insert({overlay.crossX, overlay.crossY});
            sweep.layers += Window().model().Chart().cursorLayer.shown ? 1 : 0;
        }
        const QImage& after = chart->image();
        sweep.imageKept = after.size() == before.size() && after.format() == before.format() &&
                          std::memcmp(after.constBits(), before.constBits(),
                                      static_cast<size_t>(before.sizeInBytes())) == 0;
        sweep.headers = headers.size();
        sweep.points = points.size();
        sweep.crosshairs = crosshairs.size();
        return sweep;
    }

  private slots:
    void initTestCase() { UseProgramLook(); }
    void cleanup() { app_.reset(); }

    void panelsKeepTheImage_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("third");
        QTest::newRow("Zwo Zwn Zwx") << 18 << 14 << 16;
        QTest::newRow("Zwc Zwr Zws") << 13 << 15 << 17;
        QTest::newRow("RSI OBV KDJ") << 1 << 2 << 3;
        QTest::newRow("MACD W%R BIAS") << 4 << 5 << 6;
        QTest::newRow("DMI MTM SAR") << 7 << 8 << 9;
        QTest::newRow("VR ARBR BOLL") << 10 << 11 << 12;
    }

    void panelsKeepTheImage() {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, third);
        QVERIFY(Start({first, second, third}));
        QCOMPARE(app_->ws.view.panelCount, 3);
        const Sweep sweep = MoveAround();
        QVERIFY(sweep.imageKept);
        QVERIFY2(sweep.headers > 10, std::to_string(sweep.headers).c_str());
        QVERIFY(sweep.points > 10);
        QCOMPARE(sweep.crosshairs, sweep.points);
        QCOMPARE(sweep.layers, size_t{100});  // the cumulative column at least

        // On a bar's centre, then the chart drawn anew with the cursor there (F2 thrice comes
        // back to the same averages): not a pixel differs.
        const ViewState& v = app_->ws.view;
        const int bar = (v.firstVisible + v.lastVisible) / 2;
        const int x = MapBars(v, ChartWidget::kTwipsPerPixel).CursorX(bar);
        QCOMPARE(x % ChartWidget::kTwipsPerPixel, 0);
        QTest::mouseMove(Chart(), QPoint(x / ChartWidget::kTwipsPerPixel, 300));
        QCOMPARE(v.cursorBar, bar);
        const QImage moved = Chart()->grab().toImage();
        for (int k = 0; k < 3; ++k) QTest::keyClick(Chart(), Qt::Key_F2);
        QCOMPARE(v.cursorBar, bar);
        QVERIFY(!Window().model().Chart().cursorLayer.shown);
        QCOMPARE(Chart()->grab().toImage(), moved);
    }

    void chartTypesKeepTheImage_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("header");  // the chart has a cursor bar the header follows
        for (const char* item :
             {"graph4", "graph5", "txinjia3", "tbaota", "tcckx1", "tcckx2", "tzhouqi1"})
            QTest::newRow(item) << QString::fromLatin1(item) << true;
        for (const char* item : {"graph3", "graph2", "tjyc1"})
            QTest::newRow(item) << QString::fromLatin1(item) << false;
    }

    void chartTypesKeepTheImage() {
        QFETCH(QString, item);
        QFETCH(bool, header);
        QVERIFY(Start({18, 4, 13}));
        if (item == QLatin1String("tjyc1")) {
            const std::atomic<bool> stop{false};
            QVERIFY(BuildForecastDatabase(app_->ws, MainWindowRunSpec(app_->ws),
                                          DatabaseBuildRequest{}, stop)
                        .codedBars > 0);
        }
        QAction* action = Window().Action(item.toStdString());
        QVERIFY(action->isEnabled());
        action->trigger();
        QCoreApplication::processEvents();
        const Sweep sweep = MoveAround();
        QVERIFY(sweep.imageKept);
        QVERIFY(sweep.points > 10);
        QCOMPARE(sweep.crosshairs, sweep.points);
        if (header) {
            QVERIFY2(sweep.headers > 1, std::to_string(sweep.headers).c_str());
            QCOMPARE(sweep.layers, size_t{100});
        } else {
            QCOMPARE(sweep.layers, size_t{0});
        }
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::CursorLayerTest)
#include "cursor_layer_test.moc"
