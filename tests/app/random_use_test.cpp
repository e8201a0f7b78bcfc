// The main window worked by a long, seeded random sequence of menu commands, keys, mouse steps
// and resizes, the way a restless user would: after every step the window must still hold
// together (one layout and one scheme checked, at most one picture, the chart image the size of
// its area, the chart inside the frame, the focus usable).
#include <QAction>
#include <QTest>
#include <random>
#include <string>
#include <vector>

#include "app/wexchart/chart_widget.h"
#include "app_fixture.h"
#include "ui/main_menu.h"

namespace wex::test {

namespace {

// Every command that draws or changes the view without opening a dialog or another program.
std::vector<std::string> ViewCommands() {
    std::vector<std::string> keys = {
        "graph1",   "graph4",   "graph5",    "graph2",   "graph3",      "txinjia3",      "txinjia4",
        "txinjia5", "tbaota",   "tcckx1",    "tcckx2",   "toption1",    "toption2",      "toption3",
        "toption4", "toption5", "toption6",  "tlishi",   "tleiji",      "tvolume",       "tbefor",
        "tnext",    "tzxuan",   "tmoban",    "tqiehuan", "tjiajunline", "tliangjunline", "tnoline",
        "jggs",     "jldk",     "allscreen", "hfscreen", "hfscreen1",   "zuoyi",         "zuoyi1",
        "tbig",     "tsmall",   "tmoveb",    "tmoven",   "kmoveb",      "kmoven",        "bhome",
        "bend"};
    // Twelve indexed keys under "tzhb", made by MenuKey from a prefix and an index.
    for (int i = 0; i <= 11; ++i) keys.push_back(MenuKey("tzhb", i));
    for (int i = 12; i <= 17; ++i) keys.push_back(MenuKey("tzhb0", i));
    for (int i = 0; i <= 7; ++i) keys.push_back(MenuKey("ps001", i));
    // The index runs 0, 1, 0, so the key for index 0 is added twice and is drawn twice as often as
    // index 1.
    for (int i = 0; i <= 2; ++i) keys.push_back(MenuKey("txz0", i < 2 ? i : 0));
    return keys;
}

}  // namespace

class RandomUseTest : public QObject {
    Q_OBJECT

  private:
    // Owns the application under test; init builds a fresh one and cleanup destroys it, so no
    // session leaks state into the next.
    std::unique_ptr<AppFixture> app_;

    MainWindow& Window() { return *app_->window; }

    // What must hold after any step.
    void CheckWindow(int step) {
        // Tags every failure with its step number, so a failing seed can be replayed and stopped
        // just before that step.
        const QByteArray where = QByteArray("step ") + QByteArray::number(step);
        int layouts = 0;
        // Exactly one of these four layout actions must be checked after any step.
        for (const char* key : {"allscreen", "hfscreen", "hfscreen1", "dx400"})
            layouts += Window().Action(key)->isChecked() ? 1 : 0;
        QVERIFY2(layouts == 1, where.constData());
        int schemes = 0;
        int pictures = 0;
        // Indices 0 to 3 count as schemes, of which exactly one must be checked; 4 to 7 count as
        // pictures, of which at most one may be.
        for (int i = 0; i <= 7; ++i) {
            const bool on = Window().Action(MenuKey("ps001", i))->isChecked();
            (i <= 3 ? schemes : pictures) += on ? 1 : 0;
        }
        QVERIFY2(schemes == 1 && pictures <= 1, where.constData());
        ChartWidget* chart = Window().chart();
        // The chart's image must match the widget's size after resizes and layout changes, e.g.
        // 800x500 for an 800x500 widget.
        QVERIFY2(chart->image().size() == chart->size(), where.constData());
        const ViewState& v = app_->ws.view;
        // The chart rectangle must lie inside the frame and have positive width and height.
        QVERIFY2(v.chartLeft >= v.frameLeft && v.chartRight <= v.frameRight &&
                     v.chartTop >= v.frameTop && v.chartBottom <= v.frameBottom &&
                     v.chartLeft < v.chartRight && v.chartTop < v.chartBottom,
                 where.constData());
        QVERIFY2(Window().isEnabled(), where.constData());
    }

  private slots:
    // Runs once before any test function, not per test.
    void initTestCase() { UseProgramLook(); }

    void init() {
        app_ = std::make_unique<AppFixture>();
        QVERIFY(app_->StartShown());
    }

    void cleanup() { app_.reset(); }

    void aLongRandomSessionKeepsTheWindowWhole() {
        const std::vector<std::string> commands = ViewCommands();
        const std::vector<Qt::Key> keys = {
            Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Home,
            Qt::Key_End,    Qt::Key_F2,    Qt::Key_F8,     Qt::Key_PageUp, Qt::Key_PageDown,
            Qt::Key_Escape, Qt::Key_6,     Qt::Key_Return, Qt::Key_Space};
        // WEX_RANDOM_SEED explores other sessions; the default one always runs.
        const QByteArray seed = qgetenv("WEX_RANDOM_SEED");
        // A set seed that fails to parse becomes 0 through toUInt, which is still a valid,
        // repeatable seed.
        std::mt19937 rng(seed.isEmpty() ? 20261216U : seed.toUInt());
        // Maps the next random number into 0..n-1 by remainder.
        const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        for (int step = 0; step < 600; ++step) {
            // Read afresh each step rather than once before the loop.
            ChartWidget* chart = Window().chart();
            // Out of ten, values 0–3 fire a menu command, 4–6 press a key, 7–8 use the mouse and 9
            // resizes.
            switch (pick(10)) {
                case 0:
                case 1:
                case 2:
                case 3: {
                    QAction* action = Window().Action(commands[pick(commands.size())]);
                    QVERIFY(action != nullptr);
                    // A disabled command is skipped, but the step is still checked.
                    if (action->isEnabled()) action->trigger();
                    break;
                }
                case 4:
                case 5:
                case 6: {
                    chart->setFocus();
                    const Qt::KeyboardModifiers mods =
                        pick(5) == 0 ? Qt::ControlModifier : Qt::NoModifier;
                    QTest::keyClick(chart, keys[pick(keys.size())], mods);
                    break;
                }
                case 7:
                case 8: {
                    const QPoint at(static_cast<int>(pick(static_cast<size_t>(chart->width()))),
                                    static_cast<int>(pick(static_cast<size_t>(chart->height()))));
                    // One mouse step in three is a double-click; the rest move to the point first,
                    // then click, with the right button one time in four.
                    if (pick(3) == 0) {
                        QTest::mouseDClick(chart, Qt::LeftButton, {}, at);
                    } else {
                        QTest::mouseMove(chart, at);
                        QTest::mouseClick(chart, pick(4) == 0 ? Qt::RightButton : Qt::LeftButton,
                                          {}, at);
                    }
                    break;
                }
                default:
                    // Widths fall in 640–2039 and heights in 420–1119.
                    Window().resize(640 + static_cast<int>(pick(1400)),
                                    420 + static_cast<int>(pick(700)));
                    break;
            }
            // Lets queued events run so the checks see the window after the step has taken effect.
            QCoreApplication::processEvents();
            CheckWindow(step);
            // QVERIFY2 inside CheckWindow only returns from that helper, so the loop must stop
            // here itself or keep going past a failure.
            if (QTest::currentTestFailed()) return;
        }
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::RandomUseTest)
#include "random_use_test.moc"
