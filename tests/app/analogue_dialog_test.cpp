// The short-term trend dialog gform8 opened from its menu item on the demo chart, driven like a
// user: run, shown again from the stored list, precision boxes, stop and close during a run.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/wexchart/analogue_dialog.h"
#include "app/wexchart/dialog_frame.h"
#include "app/wexchart/qt_user_interface.h"
#include "app_fixture.h"
#include "core/file_util.h"
#include "forecast/analysis_store.h"
#include "screening/result_lists.h"

namespace wex::test {


// Each slot starts from a fresh AppFixture, so the analysis store begins empty in every test.
class AnalogueDialogTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;
    EventsUi ui_;

    // Runs `work` on gform8 opened from the menu, then closes it.
    void WithDialog(std::function<void(AnalogueDialog&)> work) {
        // Opens gform8 through the tjqfx menu item; a failure is recorded, but only this helper
        // returns.
        QVERIFY(WithMenuDialog<AnalogueDialog>(this, *app_->window, "tjqfx", "gform8", work));
    }
    static QPushButton* Button(QWidget& dialog, const char* name) {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QString LabelText(QWidget& dialog, int n) {
        // Label n is looked up by its name, Label1, Label2 and so on.
        return dialog.findChild<QLabel*>(QStringLiteral("Label%1").arg(n))->text();
    }

  private slots:
    void initTestCase() { UseProgramLook(); }
    void init() {
        app_ = std::make_unique<AppFixture>();
        QVERIFY(app_->StartShown());
        app_->ws.ui = &ui_;
    }
    void cleanup() { app_.reset(); }

    void runStoresAndShowsAgain() {
        Workspace& ws = app_->ws;
        // The current security's entry, which Label1 must show.
        const std::string entry =
            ws.securities.entries[static_cast<size_t>(ws.securities.position)];
        WithDialog([&](AnalogueDialog& dialog) {
            QCOMPARE(dialog.windowTitle(),
                     PlainCaption(ws.programTitle + "  " + ws.texts.Caption(39)));
            auto* run = Button(dialog, "Command1");
            auto* stored = dialog.findChild<QListWidget*>(QStringLiteral("List1"));
            auto* analogues = dialog.findChild<QListWidget*>(QStringLiteral("List2"));
            auto* lower = dialog.findChild<QCheckBox*>(QStringLiteral("Check1(0)"));
            auto* lowest = dialog.findChild<QCheckBox*>(QStringLiteral("Check1(1)"));
            QVERIFY(run && stored && analogues && lower && lowest);
            // Before a run, only Command1 (run) is enabled and Command2 (stop) is not.
            QVERIFY(run->isEnabled() && !Button(dialog, "Command2")->isEnabled());
            QCOMPARE(LabelText(dialog, 1), Q(entry));
            // A fresh copy holds no stored analyses.
            QCOMPARE(stored->count(), 0);
            // The boxes exclude each other.
            lower->click();
            // Checking Check1(1) unchecks Check1(0).
            lowest->click();
            QVERIFY(lowest->isChecked() && !lower->isChecked());

            QTest::mouseClick(run, Qt::LeftButton);
            // Waits up to 120 seconds for the run's thread to finish.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.model().running(), 120000);
            const AnalogueModel& model = dialog.model();
            QVERIFY(OccurrenceCount(model.run().stats) > 0);
            QCOMPARE(model.conditions().params[118], 72);
            // The finished run is stored as the first analysis and selected at once.
            QCOMPARE(stored->count(), 1);
            QCOMPARE(stored->currentRow(), 0);
            QCOMPARE(analogues->count(), static_cast<int>(model.analogues().size()));
            // Seven lines, so exactly six line breaks.
            QVERIFY(LabelText(dialog, 6).count(QLatin1Char('\n')) == 6);
            // The stored analysis is written as file 1 in the analysis directory.
            QVERIFY(FileExists(AnalysisPath(ws.paths.analysisDir, 1)));
            QVERIFY(run->isEnabled() && !Button(dialog, "Command2")->isEnabled());
            QVERIFY(Button(dialog, "Command3")->isEnabled());

            // Command22: the analogues into the general buffer.
            QTest::mouseClick(Button(dialog, "Command22"), Qt::LeftButton);
            QCOMPARE(ws.resultLists.lists[kGeneralBufferSlot].rows.size(),
                     model.analogues().size());
        });
        // ui_.texts holds just the one message shown while the dialog was open.
        QCOMPARE(ui_.texts.size(), size_t{1});  // the note that they were stored

        // Opened again: the analysis is listed and shows when its row is clicked.
        WithDialog([&](AnalogueDialog& dialog) {
            auto* stored = dialog.findChild<QListWidget*>(QStringLiteral("List1"));
            QCOMPARE(stored->count(), 1);
            // Label4 stays empty until a stored row is clicked.
            QVERIFY(LabelText(dialog, 4).isEmpty());
            // Clicks the centre of the first row on the list's viewport, as a mouse would.
            QTest::mouseClick(stored->viewport(), Qt::LeftButton, {},
                              stored->visualItemRect(stored->item(0)).center());
            QVERIFY(!LabelText(dialog, 4).isEmpty());
            // Loading the stored analysis brings back its Check1(1) choice and its analogues.
            QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("Check1(1)"))->isChecked());
            QVERIFY(dialog.findChild<QListWidget*>(QStringLiteral("List2"))->count() > 0);
        });
    }

    void stopAndCloseEndTheRun() {
        Workspace& ws = app_->ws;
        WithDialog([&](AnalogueDialog& dialog) {
            auto* run = Button(dialog, "Command1");
            auto* stop = Button(dialog, "Command2");
            dialog.model().SetJobs(1);
            // The first pass uses the stop button and the second the close box; both must end the
            // run as stopped.
            for (const bool byClose : {false, true}) {
                bool acted = false;
                // Queued before the click, so it fires from the event loop once the run has
                // started.
                QTimer::singleShot(0, this, [&] {
                    acted = true;
                    QVERIFY(stop->isEnabled());
                    QVERIFY(!run->isEnabled() && !Button(dialog, "Command3")->isEnabled());
                    // Command7 is also disabled while the run goes on.
                    QVERIFY(!Button(dialog, "Command7")->isEnabled());
                    if (byClose) {
                        dialog.close();
                    } else {
                        QTest::mouseClick(stop, Qt::LeftButton);
                    }
                });
                QTest::mouseClick(run, Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(!dialog.model().running(), 120000);
                QVERIFY(acted);
                // The dialog is still visible, so the close was refused.
                QVERIFY(dialog.isVisible());  // closing was refused while running
                QVERIFY(dialog.model().stopped());
                // After the run, run is enabled again and stop is disabled.
                QVERIFY(run->isEnabled() && !stop->isEnabled());
            }
        });
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::AnalogueDialogTest)
#include "analogue_dialog_test.moc"
