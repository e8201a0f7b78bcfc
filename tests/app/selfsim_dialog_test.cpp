// The self-similarity dialog gform2 opened from its menu item, driven like a user on a copy of the
// shipped program directory: the start values, the boxes' losing-focus rule and an empty viewer
// before any run, a run with closing refused while it goes on, the results file in the text
// viewer, and the values kept for the next opening.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/wexchart/dialog_frame.h"
#include "app/wexchart/qt_user_interface.h"
#include "app/wexchart/selfsim_dialog.h"
#include "app/wexchart/text_viewer_dialog.h"
#include "app_fixture.h"
#include "core/file_util.h"
#include "core/text_file.h"

namespace wex::test {

// Each test opens gform2 through the menu item "look2" on a fresh fixture. The workspace reports
// through ui_, whose collected texts let a test check that no message reached the user.
class SelfSimilarDialogTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;
    EventsUi ui_;

    void WithDialog(std::function<void(SelfSimilarDialog&)> work) {
        QVERIFY(WithMenuDialog<SelfSimilarDialog>(this, *app_->window, "look2", "gform2", work));
    }
    template <typename T>
    static T* Child(QWidget& dialog, const QString& name) {
        return dialog.findChild<T*>(name);
    }
    // Spinner i and text box Text18(i) belong together; the tests use boxes 5 to 9.
    static QSpinBox* Spinner(QWidget& dialog, int i) {
        return Child<QSpinBox>(dialog, QStringLiteral("UpDown2(%1)").arg(i));
    }

  private slots:
    void initTestCase() { UseProgramLook(); }
    void init() {
        app_ = std::make_unique<AppFixture>();
        QVERIFY(app_->StartShown());
        // The events interface is set after StartShown, so messages from start-up are not
        // recorded.
        app_->ws.ui = &ui_;
    }
    void cleanup() { app_.reset(); }

    void startValuesAndBoxes() {
        Workspace& ws = app_->ws;
        WithDialog([&](SelfSimilarDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), PlainCaption(dialog.model().Caption()));
            QVERIFY(Child<QCheckBox>(dialog, QStringLiteral("Check8(0)"))->isChecked());
            QVERIFY(!Child<QCheckBox>(dialog, QStringLiteral("Check8(1)"))->isChecked());
            // The arrays are indexed by box number minus 5. Example: box 8 starts at 5 with a
            // lowest value of 1.
            const int start[] = {95, 40, 0, 5, 4};
            const int lowest[] = {0, 0, 0, 1, 1};
            for (int i = 5; i <= 9; ++i) {
                QCOMPARE(Spinner(dialog, i)->value(), start[i - 5]);
                QCOMPARE(Spinner(dialog, i)->minimum(), lowest[i - 5]);
            }
            QVERIFY(Child<QLabel>(dialog, QStringLiteral("Label1(1)"))
                        ->text()
                        .endsWith(Q(ws.paths.txtDir + "txt99.txt")));
            QCOMPARE(Child<QLabel>(dialog, QStringLiteral("Label2"))->text(),
                     Q(ws.selection.periodStatusText[0]));

            // A box giving up its focus: blanks out, five characters, rounded, kept in range.
            const struct {
                int box;
                const char* typed;
                int value;
            } typed[] = {
                {8, " 1 2 3 4 5 6", 1000}, {8, "2.5", 2}, {8, "3.5", 4},    {7, "-7", 0},
                {5, "101", 100},           {9, "0", 1},   {6, "12abc", 12},
            };
            for (const auto& t : typed) {
                auto* text = Child<QLineEdit>(dialog, QStringLiteral("Text18(%1)").arg(t.box));
                QVERIFY(text != nullptr);
                text->setText(QString::fromLatin1(t.typed));
                // Emitting editingFinished by hand stands in for the box losing focus, without
                // moving focus anywhere.
                emit text->editingFinished();
                // The model and the spinner must agree after each box update.
                QCOMPARE(dialog.model().Value(static_cast<SelfSimSpinner>(t.box)), t.value);
                QCOMPARE(Spinner(dialog, t.box)->value(), t.value);
            }
            // No results file yet: an empty viewer.
            QVERIFY(!FileExists(ws.paths.txtDir + "txt99.txt"));
            // The click opens a modal viewer and does not return until it closes. The zero-delay
            // timer runs inside that modal loop, checks the viewer's text and then closes the
            // viewer.
            bool empty = false;
            QTimer::singleShot(0, this, [&] {
                auto* viewer = qobject_cast<TextViewerDialog*>(QApplication::activeModalWidget());
                empty = viewer != nullptr && viewer->textBox()->toPlainText().isEmpty();
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            });
            QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("Command4")),
                              Qt::LeftButton);
            QVERIFY(empty);

            // These changes are checked in the second opening below to show that values persist.
            Spinner(dialog, 8)->setValue(7);
            Child<QCheckBox>(dialog, QStringLiteral("Check8(1)"))->click();
        });
        // The values stay for the next opening while the program runs.
        WithDialog([&](SelfSimilarDialog& dialog) {
            QCOMPARE(Spinner(dialog, 8)->value(), 7);
            QCOMPARE(Spinner(dialog, 5)->value(), 100);
            QVERIFY(Child<QCheckBox>(dialog, QStringLiteral("Check8(1)"))->isChecked());
        });
    }

    void runStopAndResults() {
        Workspace& ws = app_->ws;
        const std::string path = ws.paths.txtDir + "txt99.txt";
        WithDialog([&](SelfSimilarDialog& dialog) {
            auto* run = Child<QPushButton>(dialog, QStringLiteral("Command2"));
            auto* stop = Child<QPushButton>(dialog, QStringLiteral("Command3"));
            auto* results = Child<QPushButton>(dialog, QStringLiteral("Command4"));
            auto* back = Child<QPushButton>(dialog, QStringLiteral("Command1"));
            QVERIFY(run && stop && results && back);
            QVERIFY(!stop->isEnabled());
            // Two worker jobs for this run.
            dialog.model().SetJobs(2);

            // Once a few securities are in: the controls, then the close box refused.
            bool acted = false;
            // An interval of 0 makes the timer fire on every pass of the event loop while the run
            // goes on. `acted` makes the checks happen once, after at least five securities are
            // done.
            QTimer poll;
            connect(&poll, &QTimer::timeout, this, [&] {
                if (acted || dialog.model().progressDone() < 5) return;
                acted = true;
                QVERIFY(stop->isEnabled());
                QVERIFY(!run->isEnabled() && !back->isEnabled() && !results->isEnabled());
                QVERIFY(!Spinner(dialog, 7)->isEnabled());
                QVERIFY(Child<QProgressBar>(dialog, QStringLiteral("ProgressBar1"))->maximum() > 1);
                // The close request both stops the run, as `stopped` confirms below, and is
                // refused, so the dialog stays visible.
                dialog.close();
                QVERIFY(dialog.isVisible());
            });
            poll.start(0);
            QTest::mouseClick(run, Qt::LeftButton);
            // The run button is enabled again only when the run has ended. The timeout allows up
            // to two minutes.
            QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), 120000);
            poll.stop();
            QVERIFY(acted);
            QVERIFY(dialog.model().outcome().stopped);
            QVERIFY(!stop->isEnabled() && run->isEnabled());
            const auto stopped = ReadTextLines(path);
            QVERIFY(stopped.has_value());
            // A stopped run still writes the results file, and its last line is "NNNN".
            QCOMPARE(stopped->back(), std::string("NNNN"));

            // Run to the end: one line per security of the list.
            QTest::mouseClick(run, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), 120000);
            QVERIFY(!dialog.model().outcome().stopped);
            const auto lines = ReadTextLines(path);
            QVERIFY(lines.has_value());
            // Expected line count: 11 lines before the results, one per result line, and one
            // closing line. Example: 30 result lines give 42 lines in the file.
            QCOMPARE(static_cast<int>(lines->size()), 11 + dialog.model().outcome().lines + 1);
            QVERIFY(dialog.model().outcome().results > 0);
            QVERIFY(lines->size() > stopped->size());

            // The results in gform7, captioned as this dialog.
            bool shown = false;
            // As before, the timer runs inside the viewer's modal loop. The viewer must carry this
            // dialog's title and show the file starting with its first line.
            QTimer::singleShot(0, this, [&] {
                auto* viewer = qobject_cast<TextViewerDialog*>(QApplication::activeModalWidget());
                if (viewer != nullptr) {
                    shown = true;
                    QCOMPARE(viewer->windowTitle(), dialog.windowTitle());
                    const QString text = viewer->textBox()->toPlainText();
                    QVERIFY(text.startsWith(Q(lines->front())));
                    QVERIFY(text.contains(QStringLiteral("NNNN")));
                }
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            });
            QTest::mouseClick(results, Qt::LeftButton);
            QVERIFY(shown);
        });
        // No message reached the user during either run.
        QVERIFY(ui_.texts.empty());
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::SelfSimilarDialogTest)
#include "selfsim_dialog_test.moc"
