// The database dialog wexform5 opened from its menu item, driven like a user: recreated and
// stopped during the build, closing refused while it runs, continued to the end; then the quick
// forecast chart from its menu item, on a copy of the shipped program directory.
#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/wexchart/chart_widget.h"
#include "app/wexchart/database_dialog.h"
#include "app/wexchart/dialog_frame.h"
#include "app/wexchart/qt_user_interface.h"
#include "app_fixture.h"
#include "core/file_util.h"
#include "forecast/pattern_database.h"

namespace wex::test {


class DatabaseDialogTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;
    EventsUi ui_;

    // Runs `work` on wexform5 opened from the menu, then closes it.
    void WithDialog(std::function<void(DatabaseDialog&)> work) {
        QVERIFY(WithMenuDialog<DatabaseDialog>(this, *app_->window, "TJchuanjian", "wexform5", work));
    }
    static QPushButton* Button(QWidget& dialog, const char* name) {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    BuildMarker Marker() const { return ReadBuildMarker(app_->ws.paths.programDir); }

  private slots:
    void initTestCase() { UseProgramLook(); }
    void init() {
        app_ = std::make_unique<AppFixture>();
        QVERIFY(app_->StartShown());
        app_->ws.ui = &ui_;
    }
    void cleanup() { app_.reset(); }

    void recreateStopContinue() {
        Workspace& ws = app_->ws;
        WithDialog([&](DatabaseDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), Q(ws.programTitle + "  " + ws.texts.Caption(104)));
            auto* recreate = Button(dialog, "Command2");
            auto* resume = Button(dialog, "Command3");
            auto* stop = Button(dialog, "Command1");
            auto* back = Button(dialog, "Command5");
            auto* status = dialog.findChild<QLabel*>(QStringLiteral("status"));
            QVERIFY(recreate && resume && stop && back && status);
            QVERIFY(recreate->isEnabled() && !resume->isEnabled() && !stop->isEnabled());
            QCOMPARE(status->text(), Q(ws.texts.Message(5)));

            // Stopped during the build, once a few securities are in, after the close box was
            // refused.
            bool acted = false;
            QTimer poll;
            connect(&poll, &QTimer::timeout, this, [&] {
                if (acted || dialog.model().progressDone() < 3) return;
                acted = true;
                QVERIFY(stop->isEnabled());
                QVERIFY(!recreate->isEnabled() && !resume->isEnabled() && !back->isEnabled());
                QVERIFY(dialog.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->maximum() >
                        1);
                QVERIFY(dialog.grab().save(LookPicture(QStringLiteral("wexform5_building.png"))));
                dialog.close();
                QVERIFY(dialog.isVisible());
                QTest::mouseClick(stop, Qt::LeftButton);
            });
            poll.start(0);
            QTest::mouseClick(recreate, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!stop->isEnabled(), 300000);
            poll.stop();
            QVERIFY(acted);
            QCOMPARE(ui_.questions.size(), size_t{1});
            const BuildMarker stopped = Marker();
            QVERIFY(stopped.next > 0 && stopped.next < ws.securities.Count());
            QVERIFY(resume->isEnabled() && recreate->isEnabled() && !stop->isEnabled());
            QCOMPARE(status->text(), Q(dialog.model().Text(database_text::kInterrupted)));
            QVERIFY(dialog.grab().save(LookPicture(QStringLiteral("wexform5_stopped.png"))));

            // Continued to the end: no question, nothing left to continue.
            QTest::mouseClick(resume, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!stop->isEnabled(), 300000);
            QCOMPARE(ui_.questions.size(), size_t{1});
            QCOMPARE(Marker().next, 0);
            QVERIFY(Marker().created > stopped.created);
            QVERIFY(!resume->isEnabled() && recreate->isEnabled());
            QCOMPARE(status->text(), Q(ws.texts.Message(5)));
            QVERIFY(!ListDirectory(ws.paths.dat0Dir, "*.DAT").empty());
        });
        QVERIFY(ui_.texts.empty());

        // The quick forecast of a stock from the menu, drawn from the database just built.
        MainWindow& w = *app_->window;
        w.model().SelectSecurityRow(3);
        QVERIFY(w.Action("tjyc1")->isEnabled());
        w.Action("tjyc1")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(ws.view.chartType, ChartType::QuickForecast);
        QVERIFY(w.Action("tjyc1")->isChecked());
        QVERIFY(w.grab().save(LookPicture(QStringLiteral("quick_forecast_window.png"))));
        w.Action("graph1")->trigger();
        QCOMPARE(ws.view.chartType, ChartType::Candles);
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::DatabaseDialogTest)
#include "database_dialog_test.moc"
