// The parameter frames of the X/O and counter-clockwise charts on the main window, driven like a
// user: the menu items that show them, the number boxes with their arrows, Enter, Esc and the
// redraw button.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/wexchart/chart_widget.h"
#include "app/wexchart/dialog_frame.h"
#include "app/wexchart/param_frame.h"
#include "app_fixture.h"
#include "chart/param_frames.h"

namespace wex::test {

// Each slot starts a fresh AppFixture with the main window shown and the keyboard on the chart.
class AltChartFramesTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;

    MainWindow& Window() { return *app_->window; }
    // A copy, so that later painting cannot change the image kept for a later comparison.
    QImage ChartImage() { return Window().chart()->image().copy(); }
    // Reads the value held by the model, not the text in the box, so the tests can tell what was
    // actually taken.
    int Value(int item) { return SpinValue(Window().model().AltCharts(), item); }
    const SpinControl& Range(int item) { return *FindSpin(Window().model().AltCharts(), item); }
    // The Text18 box of an item, emptied and given the keyboard.
    QLineEdit* StartTyping(ParamFrameWidget* frame, int k) {
        // Focusing and selecting all makes the next typed keys replace the box's old text.
        SpinNumberBox* spin = frame->spin(k);
        spin->setFocus(Qt::MouseFocusReason);
        spin->edit()->selectAll();
        return spin->edit();
    }

  private slots:
    void initTestCase() { UseProgramLook(); }

    void init() {
        app_ = std::make_unique<AppFixture>();
        QVERIFY(app_->StartShown());
    }

    void cleanup() { app_.reset(); }

    void eachChartShowsItsOwnFrameAboveThePlot() {
        // The captions are caption-text indexes; an empty pair skips the caption check.
        struct Case {
            const char* item;
            ParamFrameWidget* shown;
            ParamFrameWidget* hidden;
            std::array<int, 2> captions;
        };
        ParamFrameWidget* xo = Window().xoFrame();
        ParamFrameWidget* ccw = Window().counterClockwiseFrame();
        QCOMPARE(xo->objectName(), QStringLiteral("Frame2"));
        QCOMPARE(ccw->objectName(), QStringLiteral("Frame1"));
        const Workspace& ws = app_->ws;
        for (const Case& c :
             {Case{"graph2", xo, ccw, {181, 182}}, Case{"graph3", ccw, xo, {184, 182}},
              Case{"graph2", xo, ccw, {}} /* back: Frame1 goes */}) {
            // The menu item switches the chart type, which shows one frame and hides the other.
            Window().Action(c.item)->trigger();
            QVERIFY2(c.shown->isVisible(), c.item);
            QVERIFY2(!c.hidden->isVisible(), c.item);
            QVERIFY(c.shown->isEnabled());
            // At the chart's top-left corner, one pixel down, ending above the plot.
            const QRect at = c.shown->geometry();
            // Frame pixels are the view's chart coordinates divided by 15.
            QCOMPARE(at.topLeft(), QPoint(ws.view.chartLeft / 15, ws.view.chartTop / 15 + 1));
            QVERIFY(at.bottom() < (ws.view.chartTop + ParamFrameHeight(ws)) / 15);
            QVERIFY(at.right() < ws.view.chartRight / 15);
            // Every control inside the frame, none over another, no caption cut.
            QRect previous;
            // Each control is compared only with the one found just before it.
            for (QWidget* control : c.shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QRect r = control->geometry();
                QVERIFY2(c.shown->contentsRect().contains(r), qPrintable(control->objectName()));
                QVERIFY2(!r.intersects(previous), qPrintable(control->objectName()));
                // A control narrower than its minimum size hint would cut off its text.
                QVERIFY2(r.width() >= control->minimumSizeHint().width(),
                         qPrintable(control->objectName()));
                previous = r;
            }
            const QList<QLabel*> labels = c.shown->findChildren<QLabel*>();
            QCOMPARE(labels.size(), 2);
            // Skipped for the third case, whose captions are zero.
            for (size_t k = 0; k < 2 && c.captions[0] != 0; ++k)
                QCOMPARE(labels[static_cast<qsizetype>(k)]->text(),
                         Q(ws.texts.Caption(c.captions[k])));
            QCOMPARE(c.shown->redrawButton()->text(), Q(ws.texts.Caption(183)));
        }
        // The chart area takes each scheme's colours; the frame's controls keep theirs.
        const QPalette standard = QApplication::palette();
        for (int scheme = 0; scheme < 4; ++scheme) {
            // Chooses colour schemes 0 to 3 in turn through the ps001(n) items.
            Window().Action("ps001(" + std::to_string(scheme) + ")")->trigger();
            for (const QPalette::ColorRole role :
                 {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText,
                  QPalette::Base, QPalette::Text}) {
                // The spin box keeps the application's palette in every role, whatever the scheme.
                QCOMPARE(xo->spin(0)->palette().color(role), standard.color(role));
            }
        }
        // The bar chart item hides both frames.
        Window().Action("graph1")->trigger();
        QVERIFY(!xo->isVisible() && !ccw->isVisible());
    }

    void enterClampsTheTypedValueAndRedraws() {
        struct Case {
            const char* item;
            bool xo;
            int k;
            int spinItem;
            QString typed;
            bool high;  // the value typed lies above the range, else below it
        };
        // The typed values fall outside the ranges on both sides; the non-number "x7" must end at
        // the range minimum.
        for (const Case& c : {Case{"graph2", true, 0, kSpinBoxPercent, "500", true},
                              Case{"graph2", true, 1, kSpinXoBars, "5", false},
                              Case{"graph3", false, 0, kSpinCcwPeriod, "x7", false},
                              Case{"graph3", false, 1, kSpinCcwBars, "99999", true}}) {
            Window().Action(c.item)->trigger();
            ParamFrameWidget* frame = c.xo ? Window().xoFrame() : Window().counterClockwiseFrame();
            const QImage before = ChartImage();
            QLineEdit* box = StartTyping(frame, c.k);
            // The box's name carries the spin item, e.g. Text18(kSpinXoBars).
            QCOMPARE(box->objectName(), QStringLiteral("Text18(%1)").arg(c.spinItem));
            // The box keeps its keys: nothing reaches the window's keyboard wizard.
            QTest::keyClicks(box, c.typed);
            QCOMPARE(box->text(), c.typed);
            QCOMPARE(Window().findChild<QLabel*>(QStringLiteral("Panel2"))->text(), QString());
            // Typing alone does not redraw the chart.
            QCOMPARE(ChartImage(), before);
            // Return clamps the value to the range end, writes it back into the box and redraws,
            // and the box keeps focus.
            QTest::keyClick(box, Qt::Key_Return);
            const SpinControl& range = Range(c.spinItem);
            const int want = c.high ? range.max : range.min;
            QCOMPARE(Value(c.spinItem), want);
            QCOMPARE(box->text(), QString::number(want));
            QVERIFY2(ChartImage() != before, qPrintable(c.typed));
            QVERIFY(box->hasFocus());
        }
    }

    void arrowsWaitForTheRedrawButton() {
        Window().Action("graph3")->trigger();
        ParamFrameWidget* frame = Window().counterClockwiseFrame();
        SpinNumberBox* spin = frame->spin(0);
        // The start value and the chart image are kept, so the steps and the lack of redraws can
        // be checked.
        const int start = Value(kSpinCcwPeriod);
        const QImage before = ChartImage();
        // The arrows sit at the right of the box, up over down.
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() - 5, spin->height() / 4));
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() - 5, spin->height() / 4));
        // Two clicks on the upper half step twice; one on the lower half then steps back once.
        QCOMPARE(Value(kSpinCcwPeriod), start + 2);
        QCOMPARE(spin->edit()->text(), QString::number(start + 2));
        QTest::mouseClick(spin, Qt::LeftButton, {},
                          QPoint(spin->width() - 5, spin->height() * 3 / 4));
        QCOMPARE(Value(kSpinCcwPeriod), start + 1);
        // Arrow steps change the value without redrawing.
        QCOMPARE(ChartImage(), before);

        // A typed value left by moving away is kept (clamped), still without a redraw.
        QLineEdit* box = StartTyping(frame, 1);
        QTest::keyClicks(box, QStringLiteral("0"));
        // Moving focus to the chart commits the typed 0, clamped to the minimum.
        Window().chart()->setFocus();
        QCOMPARE(Value(kSpinCcwBars), Range(kSpinCcwBars).min);
        QCOMPARE(box->text(), QString::number(Range(kSpinCcwBars).min));
        QCOMPARE(ChartImage(), before);

        // Only the redraw button draws the changes, and the value stepped by the arrows is still
        // start + 1.
        QTest::mouseClick(frame->redrawButton(), Qt::LeftButton);
        QVERIFY(ChartImage() != before);
        QCOMPARE(Value(kSpinCcwPeriod), start + 1);
    }

    void arrowsStopAtTheEndsOfTheRange() {
        Window().Action("graph2")->trigger();
        const SpinControl& range = Range(kSpinBoxPercent);
        QLineEdit* box = StartTyping(Window().xoFrame(), 0);
        // Typing the maximum, then pressing Up, commits it and leaves it at the maximum; Down then
        // steps one below.
        QTest::keyClicks(box, QString::number(range.max));
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(Value(kSpinBoxPercent), range.max);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(Value(kSpinBoxPercent), range.max - 1);
    }

    void escapeInTheBoxLeavesForTheBarChart() {
        Window().Action("graph2")->trigger();
        const int start = Value(kSpinXoBars);
        QLineEdit* box = StartTyping(Window().xoFrame(), 1);
        QTest::keyClicks(box, QStringLiteral("9"));
        // Escape switches to candles: graph1 becomes checked, the frame is hidden and the keyboard
        // returns to the chart.
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(app_->ws.view.chartType, ChartType::Candles);
        QVERIFY(Window().Action("graph1")->isChecked());
        QVERIFY(!Window().xoFrame()->isVisible());
        QVERIFY(Window().chart()->hasFocus());
        // What was typed is dropped.
        QCOMPARE(Value(kSpinXoBars), start);
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::AltChartFramesTest)
#include "alt_chart_frames_test.moc"
