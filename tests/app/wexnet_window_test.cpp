// WexNet's window on the offscreen platform: choose the demo ".STK" files and a text file,
// press the install button, read the status. A long install leaves the window alive.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/install_lock.h"
#include "installer/stk_builder.h"
#include "installer/wexnet_model.h"
#include "wexnet/wexnet_window.h"

namespace wex::app {

// Qt runs init before each private slot, so every test gets its own temporary directory. The
// window is built on an install home, tmp/home, which is not created in advance, and on a folder
// whose files it lists.
class WexNetWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // The temporary directory is replaced before each test, so files installed by one test never
    // reach the next.
    void init() {
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
        QVERIFY(QDir(tmp_->path()).mkpath("stk"));
        for (const char* name : {"demo1.STK", "demo2.STK"}) {
            // The macro is joined to "/" at compile time, so it must expand to a string literal.
            QVERIFY2(QFile::copy(QStringLiteral(WEX_DEMO_STK_DIR "/") + name, Path("stk/") + name),
                     "the demo market's .STK files are missing");
        }
        // This text file is listed next to the two .STK files, giving three entries, but it is
        // never counted as installed.
        QFile text(Path("stk/readme.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not data\n");
    }

    void startsWithTheCaptionsAndTheInstallDirectory() {
        WexNet1 window(Home(), Path("stk"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("《Zowei证券分析系统》盘后数据安装"));
        QCOMPARE(Button(window, "Command1")->text(), QString("&B:开始安装数据"));
        QCOMPARE(Button(window, "Command3")->text(), QString("&E:退出"));
        QCOMPARE(Status(window), "数据将被安装至: " + QString::fromStdString(Home()));
        // Nothing is selected yet, so the install button starts off.
        QVERIFY(!Button(window, "Command1")->isEnabled());
        auto* files = window.findChild<QListWidget*>("File1");
        QCOMPARE(files->count(), 3);
        QCOMPARE(files->item(0)->text(), QString("demo1.STK"));

        // Command3 is the exit button; clicking it hides the window.
        QTest::mouseClick(Button(window, "Command3"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    void installsTwoOfThreeChosenFiles() {
        WexNet1 window(Home(), Path("stk"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* files = window.findChild<QListWidget*>("File1");
        QCOMPARE(files->count(), 3);
        // Clicks go to the viewport, which takes the list's mouse input. The first click selects
        // row 0 alone, and the Control-clicks add rows 1 and 2.
        for (int row = 0; row < 3; ++row) {
            const QRect rect = files->visualItemRect(files->item(row));
            QTest::mouseClick(files->viewport(), Qt::LeftButton,
                              row == 0 ? Qt::NoModifier : Qt::ControlModifier, rect.center());
        }
        QCOMPARE(files->selectedItems().size(), 3);
        QPushButton* install = Button(window, "Command1");
        QVERIFY(install->isEnabled());

        QTest::mouseClick(install, Qt::LeftButton);
        // The whole window is disabled once the install starts. QTRY_VERIFY keeps the event loop
        // running while it polls, so the install can finish.
        QVERIFY(!window.isEnabled());
        QTRY_VERIFY(!window.model().installing());
        // Two of three, because the text file is not data.
        QCOMPARE(Status(window), QString("运行结束，实际安装了: 2个数据文件。"));
        QVERIFY(window.isEnabled());
        auto* progress = window.findChild<QProgressBar*>("ProgressBar1");
        QCOMPARE(progress->value(), progress->maximum());
        QVERIFY(QFile::exists(Path("home/data/shase/day/600004.day")));
        QVERIFY(QFile::exists(Path("home/data/sznse/day/000001.day")));
        QVERIFY(QDir(Path("home/data/sznse/base")).exists());

        // Another directory: its files, nothing chosen, the button off again.
        auto* tree = window.findChild<QTreeView*>("Dir1");
        // Setting the tree's current directory relists File1 for that directory and drops the old
        // selection.
        auto* directories = qobject_cast<QFileSystemModel*>(tree->model());
        QVERIFY(directories != nullptr);
        tree->setCurrentIndex(directories->index(Path("home")));
        QCOMPARE(files->count(), 0);
        QVERIFY(!install->isEnabled());
    }

    // The install runs beside the window's event loop: timers keep firing and the window keeps
    // painting and moving, through a wait for another install and through the files. What it
    // installs is what the engine installs on its own.
    void staysAliveDuringALongInstall() {
        // The window lists "big", which holds only the two large files that ChooseAll expects.
        const QStringList stks = WriteLargeStkFiles();
        WexNet1 window(Home(), Path("big"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ChooseAll(window);
        QVERIFY(QDir().mkpath(Path("home")));
        // Holding the lock on the same home before the click makes the install wait. The 300 ms
        // timer below releases it, and other == nullptr afterwards shows that the timer fired
        // inside the loop.
        auto other = std::make_unique<installer::InstallLock>(Home());
        QVERIFY(other->TryLock());

        // Paints of the progress bar and the timer's ticks while the install runs.
        auto* bar = window.findChild<QProgressBar*>("ProgressBar1");
        // Paints count only while installing() holds, so the full repaint that re-enabling the
        // window causes is not counted.
        PaintCounter paints([&] { return window.model().installing(); });
        bar->installEventFilter(&paints);
        QEventLoop loop;
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longestGap = 0;
        int ticks = 0;
        QPoint target;
        bool movedDuring = false;
        QTimer ticker;
        // With a 10 ms tick, a gap of 100 ms or more means the event loop was blocked for about
        // ten ticks.
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, &loop, [&] {
            // Only the gaps that end while the install runs: enabling the window afterwards
            // repaints all of it, as it did before any install.
            if (!window.model().installing()) {
                loop.quit();
                return;
            }
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - lastTick);
            lastTick = now;
            // The move is made on the fifth tick. A later tick that finds the window at the target
            // shows that the move was handled while the install ran.
            if (++ticks == 5) {
                target = window.pos() + QPoint(40, 30);
                window.move(target);
            }
            movedDuring = movedDuring || (ticks > 5 && window.pos() == target);
        });
        // A safety stop; otherwise the loop ends at the first tick after the install has ended.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        QTimer::singleShot(300, &loop, [&] { other.reset(); });

        QTest::mouseClick(Button(window, "Command1"), Qt::LeftButton);
        // The click returns with the install already running; the work goes on while the loop
        // below runs.
        QVERIFY(window.model().installing());
        QVERIFY(!window.isEnabled());
        // The clock starts only now, so the first gap is measured from the start of the loop and
        // not from the window's creation.
        clock.start();
        ticker.start();
        loop.exec();
        QVERIFY2(!window.model().installing(), "the install did not end");
        QVERIFY(other == nullptr);
        // Thirty ticks is at least 300 ms of install, as long as the wait for the other lock.
        QVERIFY2(ticks >= 30, qPrintable(QString("over too soon: %1 ticks").arg(ticks)));
        QVERIFY2(longestGap < 100, qPrintable(QString("no event for %1 ms").arg(longestGap)));
        QVERIFY2(paints.during() >= 3, qPrintable(QString("%1 paints").arg(paints.during())));
        QVERIFY(movedDuring);
        QVERIFY(window.isEnabled());
        auto* progress = window.findChild<QProgressBar*>("ProgressBar1");
        QCOMPARE(progress->value(), progress->maximum());

        // The same files installed by the engine alone, on this thread.
        std::vector<std::string> paths;
        for (const QString& stk : stks) paths.push_back(stk.toStdString());
        // The same paths installed into a separate "alone" home without the window. The status
        // text and every day file must match byte for byte.
        const installer::InstallSummary alone =
            installer::InstallStkFiles(Path("alone").toStdString(), paths);
        QCOMPARE(Status(window), QString::fromStdString(alone.status));
        QCOMPARE(alone.counted, kStkFiles);
        for (const char* day : {"data/shase/day", "data/sznse/day"}) {
            const QStringList names = Files(Path("home/") + day);
            QCOMPARE(names, Files(Path("alone/") + day));
            for (const QString& name : names) {
                QVERIFY2(Contents(Path("home/") + day + "/" + name) ==
                             Contents(Path("alone/") + day + "/" + name),
                         qPrintable(name));
            }
        }
        // Each of the 800 codes, 600000 to 600799, ends with one day file under shase.
        QCOMPARE(Files(Path("home/data/shase/day")).size(), kSecurities);
    }

    // Closing during an install stops it; the window closes once it has ended, leaving whole
    // day files and the data unlocked.
    void closeStopsTheInstallAndClosesAfterIt() {
        WriteLargeStkFiles();
        WexNet1 window(Home(), Path("big"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ChooseAll(window);
        QTest::mouseClick(Button(window, "Command1"), Qt::LeftButton);
        QVERIFY(window.model().installing());
        // close() returns false while the install runs and the window stays up. It hides on its
        // own once the stopped install has ended, within 60 s.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
        QVERIFY(!window.model().installing());

        const QStringList names = Files(Path("home/data/shase/day"));
        // Fewer than 800 files shows the install was stopped partway.
        QVERIFY2(names.size() < kSecurities, "the install went through all files");
        for (const QString& name : names) {
            QVERIFY(!name.startsWith('.'));  // no temporary file left
            // Every file left must be a whole number of 40-byte records.
            QCOMPARE(QFileInfo(Path("home/data/shase/day/") + name).size() % 40, 0);
        }
        // A new lock on the same home succeeds, so the stopped install has released its lock.
        installer::InstallLock lock(Home());
        QVERIFY(lock.TryLock());
    }

  private:
    static constexpr int kStkFiles = 2;
    // 800 securities in each of two files make the install long enough for the timing checks
    // above.
    static constexpr int kSecurities = 800;

    // Counts the paints of a widget while `when` holds.
    class PaintCounter : public QObject {
      public:
        explicit PaintCounter(std::function<bool()> when) : when_(std::move(when)) {}
        int during() const { return during_; }
        // The base eventFilter returns false, so the paint still reaches the bar; the filter only
        // counts.
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && when_()) ++during_;
            return QObject::eventFilter(watched, event);
        }

      private:
        std::function<bool()> when_;
        int during_ = 0;
    };

    // Files of many securities in "big": the first makes a day file for each, every later one
    // holds an earlier day, so each file reads, merges and replaces all of them.
    QStringList WriteLargeStkFiles() const {
        QDir().mkpath(Path("big"));
        QStringList written;
        // File f holds one day per security dated 20010110 − f. File 0 creates the day files and
        // file 1 adds an earlier day to each. If a file cannot be opened, the list returned is
        // empty.
        for (int f = 0; f < kStkFiles; ++f) {
            std::vector<test::StkRow> rows;
            for (int k = 0; k < kSecurities; ++k) {
                rows.push_back({std::to_string(600000 + k), test::DayOf(20010110 - f, k)});
            }
            const std::string bytes = test::StkFileOf(rows);
            const QString name = Path(QString("big/day%1.STK").arg(f));
            QFile file(name);
            if (!file.open(QIODevice::WriteOnly)) return {};
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
            written << name;
        }
        return written;
    }
    // selectAll chooses both files without mouse clicks, which enables the install button.
    static void ChooseAll(WexNet1& window) {
        auto* files = window.findChild<QListWidget*>("File1");
        QCOMPARE(files->count(), kStkFiles);
        files->selectAll();
        QVERIFY(Button(window, "Command1")->isEnabled());
    }
    // Hidden files are included so that leftover temporary names starting with '.' show up.
    // Sorting by name makes lists from two directories comparable.
    static QStringList Files(const QString& dir) {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // An unreadable file gives an empty array, which still compares equal to another empty array.
    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Paths are relative to the current test's temporary directory, so this is valid only after
    // init.
    QString Path(const QString& relative) const { return tmp_->filePath(relative); }
    std::string Home() const { return Path("home").toStdString(); }
    static QPushButton* Button(QWidget& window, const char* name) {
        return window.findChild<QPushButton*>(name);
    }
    static QString Status(QWidget& window) { return window.findChild<QLabel*>("Label2")->text(); }

    // Replacing it in init destroys the old QTemporaryDir, which by default removes its directory.
    std::unique_ptr<QTemporaryDir> tmp_;  // a fresh one per test
};

}  // namespace wex::app

// QTEST_MAIN creates the application and runs each private slot in order, with init before each.
QTEST_MAIN(wex::app::WexNetWindowTest)
#include "wexnet_window_test.moc"
