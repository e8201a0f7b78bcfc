// The accuracy dialog wexform6 opened from its menu item, driven like a user on a copy of the
// shipped program directory: the method's horizon range, a cycle run with closing refused while
// it goes on, the results and the hit-rate chart, and the window length dropped unless saved.
#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/wexchart/accuracy_dialog.h"
#include "app/wexchart/dialog_frame.h"
#include "app/wexchart/qt_user_interface.h"
#include "app_fixture.h"
#include "core/file_util.h"
#include "session/config_stat.h"

namespace wex::test {


// Each slot gets a fresh AppFixture from init, with its own copied program directory, and cleanup
// destroys it, so no test sees another test's saved settings.
class AccuracyDialogTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;
    EventsUi ui_;

    // QVERIFY here only returns from the helper, and the failure is recorded for the slot; the
    // menu item is tjjianyian and the dialog wexform6.
    void WithDialog(std::function<void(AccuracyDialog&)> work) {
        QVERIFY(WithMenuDialog<AccuracyDialog>(this, *app_->window, "tjjianyian", "wexform6", work));
    }
    template <typename T>
    static T* Child(QWidget& dialog, const char* name) {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }

  private slots:
    void initTestCase() { UseProgramLook(); }
    void init() {
        app_ = std::make_unique<AppFixture>();
        QVERIFY(app_->StartShown());
        // Puts EventsUi in place of the fixture's recorder, so run reports are paced and questions
        // are answered from ui_.answer.
        app_->ws.ui = &ui_;
    }
    void cleanup() { app_.reset(); }

    void cycleRunAndChart() {
        Workspace& ws = app_->ws;
        // The stored window length, compared again once the dialog has closed without saving.
        const int32_t length = ws.stat.values[8];
        WithDialog([&](AccuracyDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), Q(ws.programTitle + "  " + ws.texts.Caption(105)));
            auto* slider = Child<QSlider>(dialog, "Slider1");
            auto* label2 = Child<QLabel>(dialog, "Label2");
            auto* cycle = Child<QRadioButton>(dialog, "Option1_4");
            auto* test = Child<QPushButton>(dialog, "Command1");
            auto* stop = Child<QPushButton>(dialog, "Command3");
            auto* back = Child<QPushButton>(dialog, "Command2");
            auto* direction = Child<QLabel>(dialog, "Label5_1");
            QVERIFY(slider && label2 && cycle && test && stop && back && direction);
            // The quick forecast first: 1..20, value 5.
            QCOMPARE(slider->maximum(), 20);
            QCOMPARE(slider->value(), 5);
            QCOMPARE(label2->text(), QStringLiteral("5"));
            QVERIFY(!stop->isEnabled());
            // Choosing the cycle method widens the slider to 1..200 and resets it to 10.
            cycle->click();
            QCOMPARE(slider->maximum(), 200);
            QCOMPARE(slider->value(), 10);
            QCOMPARE(slider->pageStep(), 10);
            slider->setValue(8);
            QCOMPARE(label2->text(), QStringLiteral("8"));

            // Once a few securities are in: the controls, then the close box refused.
            bool acted = false;
            // With a zero interval the timer fires on every turn of the event loop, so the checks
            // happen while the run goes on.
            QTimer poll;
            connect(&poll, &QTimer::timeout, this, [&] {
                // acted makes the checks run once, and only after at least 12 securities are done.
                if (acted || dialog.model().progressDone() < 12) return;
                acted = true;
                QVERIFY(stop->isEnabled());
                QVERIFY(!test->isEnabled() && !back->isEnabled() && !slider->isEnabled());
                QVERIFY(Child<QProgressBar>(dialog, "ProgressBar1")->maximum() > 1);
                // The close is refused, so the dialog stays visible; this refused close is also
                // what ends the run.
                dialog.close();
                QVERIFY(dialog.isVisible());
            });
            poll.start(0);
            QTest::mouseClick(test, Qt::LeftButton);
            // Waits up to 120 seconds for the run's thread to finish.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.model().running(), 120000);
            poll.stop();
            QVERIFY(acted);
            // The refused close stopped the run; the chart shows what was tested.
            QVERIFY(dialog.model().stats().securities < static_cast<float>(ws.securities.Count()));
            QVERIFY(!stop->isEnabled() && test->isEnabled());
            const AccuracyStats& s = dialog.model().stats();
            QVERIFY(s.securities >= 1.0F);
            // With the slider at 8, each tested security adds 8 pairs.
            QCOMPARE(s.pairs, 8.0F * s.securities);
            QVERIFY(
                direction->text().startsWith(Q(dialog.model().Text(accuracy_text::kDirection))));

            // Run to the end.
            QTest::mouseClick(test, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.model().running(), 120000);
            // The full run must test more than half as many securities as the stopped run.
            QVERIFY(dialog.model().stats().securities > s.securities / 2);
            QVERIFY(direction->text().endsWith(QStringLiteral("%")));
            QVERIFY(Child<QLabel>(dialog, "Label5_2")->text().endsWith(QStringLiteral("%")));
            QVERIFY(dialog.model().hasChart());
            // Leaves a picture of the finished dialog in the look folder for people to check.
            QVERIFY(dialog.grab().save(LookPicture(QStringLiteral("wexform6_cycle.png"))));

            // A window length changed and not saved is dropped on closing.
            Child<QSpinBox>(dialog, "UpDown1")->setValue(50);
            QCOMPARE(ws.stat.values[8], 50);
        });
        // Closing without saving has put the stored length back.
        QCOMPARE(ws.stat.values[8], length);
        // No question was asked, so the close did not prompt.
        QVERIFY(ui_.questions.empty());
    }

    void savedLengthStays() {
        Workspace& ws = app_->ws;
        const std::string file = ws.paths.programDir + std::string(kStatFile);
        WithDialog([&](AccuracyDialog& dialog) {
            // The first Command4 click is answered No and the second Yes; each asks once, giving
            // the two questions counted below.
            Child<QSpinBox>(dialog, "UpDown1")->setValue(77);
            ui_.answer = false;
            QTest::mouseClick(Child<QPushButton>(dialog, "Command4"), Qt::LeftButton);
            ui_.answer = true;
            QTest::mouseClick(Child<QPushButton>(dialog, "Command4"), Qt::LeftButton);
            QCOMPARE(ui_.questions.size(), size_t{2});
        });
        QCOMPARE(ws.stat.values[8], 77);
        // Re-reading the stat file from disk still gives 77, so the Yes answer wrote it to the
        // file.
        ReadStatParams(ws);
        QCOMPARE(ws.stat.values[8], 77);
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::AccuracyDialogTest)
#include "accuracy_dialog_test.moc"
