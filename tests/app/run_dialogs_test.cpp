// Every dialog that runs over the market, opened from its menu item on a chart the user has set
// up (week bars, ex-rights adjusted, a date span, a security other than the first, two marks),
// run and closed: the chart comes back exactly as the user left it. And a run on its own thread:
// the main window paints while it goes on, and Stop ends it.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <array>
#include <functional>

#include "app/wexchart/accuracy_dialog.h"
#include "app/wexchart/chart_widget.h"
#include "app_fixture.h"

namespace wex::test {

namespace {

// What the user sees of the chart and would notice if a run changed it.
struct ChartFacts {
    DataPeriod period = DataPeriod::Day;
    bool adjust = false;
    std::string from;
    std::string to;
    int32_t startDate = 0;
    int32_t endDate = 0;
    int32_t security = 0;
    std::array<int32_t, 4> marks{};
    int32_t markCount = 0;
    int32_t lastBar = 0;
    float lastClose = 0.0F;
    bool operator==(const ChartFacts&) const = default;
};

ChartFacts FactsOf(const Workspace& ws) {
    const ViewState& v = ws.view;
    return {v.dataPeriod,     v.adjustMode,  ws.startDateText, ws.endDateText, v.startDate,
            v.endDate,        ws.securities.position, v.markBars, v.markCount, v.lastBar,
            v.lastBar > 0 ? ws.bars.close[v.lastBar] : 0.0F};
}

// The menu item, the dialog's name, its run button and the box to tick (if any) before it runs.
struct RunDialog {
    const char* item;
    const char* name;
    const char* run;
    const char* tick;
};

constexpr std::array<RunDialog, 9> kRunDialogs{{
    {"look3", "gform5", "Command11", "Check3(6)"},     // classification: the longest rises
    {"look1", "gform12", "verify", nullptr},           // condition sets: verification
    {"tfile(4)", "gform6", "run", nullptr},            // stock selection
    {"tjqfx", "gform8", "Command1", nullptr},          // short-term trend from analogues
    {"jbfenlei", "gform11", "Command3", "Check1(0)"},  // sectors: one criterion
    {"TJchuanjian", "wexform5", "Command2", nullptr},  // the pattern database
    {"tjjianyian", "wexform6", "Command1", nullptr},   // accuracy test
    {"look2", "gform2", "Command2", nullptr},          // self-similarity
    {"tliushui", "gform13", "Command1", nullptr},      // flow chart (not modal)
}};

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
  public:
    int count = 0;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

}  // namespace

class RunDialogsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;

    // Week bars, adjusted, a span, the third security, two marks five bars apart.
    void SetUpChart() {
        MainWindow& window = *app_->window;
        LoadRange(window, QStringLiteral("01-01-2010"), QStringLiteral("12-31-2030"));
        window.Action("toption2")->trigger();
        window.Action("toption4")->trigger();
        QWidget* chart = window.chart();
        chart->setFocus();
        QTest::keyClick(chart, Qt::Key_PageDown);
        QTest::keyClick(chart, Qt::Key_PageDown);
        for (int i = 0; i < 3; ++i) QTest::keyClick(chart, Qt::Key_Left);
        QTest::keyClick(chart, Qt::Key_F7);
        for (int i = 0; i < 5; ++i) QTest::keyClick(chart, Qt::Key_Left);
        QTest::keyClick(chart, Qt::Key_F7);
    }

  private slots:
    void initTestCase() { UseProgramLook(); }
    void init() {
        app_ = std::make_unique<AppFixture>();
        QVERIFY(app_->StartShown());
    }
    void cleanup() { app_.reset(); }

    void chartLeftAlone_data() {
        QTest::addColumn<int>("dialog");
        for (size_t d = 0; d < kRunDialogs.size(); ++d)
            QTest::newRow(kRunDialogs[d].name) << static_cast<int>(d);
    }
    void chartLeftAlone() {
        QFETCH(int, dialog);
        const RunDialog& which = kRunDialogs[static_cast<size_t>(dialog)];
        Workspace& ws = app_->ws;
        SetUpChart();
        const ChartFacts before = FactsOf(ws);
        QCOMPARE(before.period, DataPeriod::Week);
        QVERIFY(before.adjust);
        QCOMPARE(before.markCount, 2);
        QVERIFY(before.security > 0);

        bool ran = false;
        const auto work = [&](QDialog& d) {
            if (which.tick != nullptr) {
                auto* box = d.findChild<QCheckBox*>(QString::fromLatin1(which.tick));
                QVERIFY(box != nullptr);
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            }
            auto* run = d.findChild<QPushButton*>(QString::fromLatin1(which.run));
            QVERIFY(run != nullptr);
            if (!run->isEnabled()) return;
            QTest::mouseClick(run, Qt::LeftButton);
            ran = true;
            // Questions are answered by the recording interface; the run ends before closing.
            QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), 120000);
        };
        if (std::string(which.name) == "gform13") {
            // The flow chart stays open beside the window.
            app_->window->Action(which.item)->trigger();
            auto* flow = app_->window->findChild<QDialog*>(QStringLiteral("gform13"));
            QVERIFY(flow != nullptr);
            work(*flow);
            flow->close();
        } else {
            QVERIFY(WithMenuDialog<QDialog>(this, *app_->window, which.item, which.name, work));
        }
        QVERIFY(ran);
        const ChartFacts after = FactsOf(ws);
        QCOMPARE(after.period, before.period);
        QCOMPARE(after.adjust, before.adjust);
        QCOMPARE(after.from, before.from);
        QCOMPARE(after.to, before.to);
        QCOMPARE(after.security, before.security);
        QCOMPARE(after.marks, before.marks);
        QCOMPARE(after.markCount, before.markCount);
        QCOMPARE(after.lastBar, before.lastBar);
        QCOMPARE(after.lastClose, before.lastClose);
        QVERIFY(app_->window->grab().save(
            LookPicture(QStringLiteral("main_after_%1.png").arg(QLatin1String(which.name)))));
    }

    // A run on its own thread: the window keeps painting, and Stop ends the run.
    void windowPaintsDuringRun() {
        EventsUi ui;
        app_->ws.ui = &ui;
        MainWindow& window = *app_->window;
        PaintCounter paints;
        window.chart()->installEventFilter(&paints);
        bool checked = false;
        const auto work = [&](AccuracyDialog& dialog) {
            auto* cycle = dialog.findChild<QRadioButton*>(QStringLiteral("Option1_4"));
            auto* slider = dialog.findChild<QSlider*>(QStringLiteral("Slider1"));
            auto* test = dialog.findChild<QPushButton*>(QStringLiteral("Command1"));
            auto* stop = dialog.findChild<QPushButton*>(QStringLiteral("Command3"));
            QVERIFY(cycle && slider && test && stop);
            cycle->click();
            slider->setValue(slider->maximum());
            // One worker: the window's thread keeps a core of its own on a two-core machine
            // that also runs other tests.
            dialog.model().SetJobs(1);
            QTest::mouseClick(test, Qt::LeftButton);
            QVERIFY(dialog.model().running());
            // Each repaint asked of the chart is done within 100 ms while the run goes on.
            for (int k = 0; k < 5; ++k) {
                const int seen = paints.count;
                QElapsedTimer clock;
                clock.start();
                window.chart()->update();
                QTRY_VERIFY_WITH_TIMEOUT(paints.count > seen, 1000);
                QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
                QVERIFY(dialog.model().running());
            }
            QVERIFY(stop->isEnabled());
            QTest::mouseClick(stop, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.model().running(), 5000);
            QVERIFY(test->isEnabled());
            checked = true;
        };
        QVERIFY(WithMenuDialog<AccuracyDialog>(this, window, "tjjianyian", "wexform6", work));
        QVERIFY(checked);
        window.chart()->removeEventFilter(&paints);
        app_->ws.ui = &app_->ui;
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::RunDialogsTest)
#include "run_dialogs_test.moc"
