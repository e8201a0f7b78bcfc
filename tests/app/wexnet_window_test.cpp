// WexNet's window on the offscreen platform: choose the demo ".STK" files and a text file,
// press the install button, read the status.
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <memory>

#include "wexnet/wexnet_window.h"

namespace wex::app {

class WexNetWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
        QVERIFY(QDir(tmp_->path()).mkpath("stk"));
        for (const char* name : {"demo1.STK", "demo2.STK"}) {
            QVERIFY2(QFile::copy(QStringLiteral(WEX_DEMO_STK_DIR "/") + name, Path("stk/") + name),
                     "the demo market's .STK files are missing");
        }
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
        QVERIFY(!Button(window, "Command1")->isEnabled());
        auto* files = window.findChild<QListWidget*>("File1");
        QCOMPARE(files->count(), 3);
        QCOMPARE(files->item(0)->text(), QString("demo1.STK"));

        QTest::mouseClick(Button(window, "Command3"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    void installsTwoOfThreeChosenFiles() {
        WexNet1 window(Home(), Path("stk"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* files = window.findChild<QListWidget*>("File1");
        QCOMPARE(files->count(), 3);
        for (int row = 0; row < 3; ++row) {
            const QRect rect = files->visualItemRect(files->item(row));
            QTest::mouseClick(files->viewport(), Qt::LeftButton,
                              row == 0 ? Qt::NoModifier : Qt::ControlModifier, rect.center());
        }
        QCOMPARE(files->selectedItems().size(), 3);
        QPushButton* install = Button(window, "Command1");
        QVERIFY(install->isEnabled());

        QTest::mouseClick(install, Qt::LeftButton);
        QCOMPARE(Status(window), QString("运行结束，实际安装了: 2个数据文件。"));
        QVERIFY(window.isEnabled());
        auto* progress = window.findChild<QProgressBar*>("ProgressBar1");
        QCOMPARE(progress->value(), progress->maximum());
        QVERIFY(QFile::exists(Path("home/data/shase/day/600004.day")));
        QVERIFY(QFile::exists(Path("home/data/sznse/day/000001.day")));
        QVERIFY(QDir(Path("home/data/sznse/base")).exists());

        // Another directory: its files, nothing chosen, the button off again.
        auto* tree = window.findChild<QTreeView*>("Dir1");
        auto* directories = qobject_cast<QFileSystemModel*>(tree->model());
        QVERIFY(directories != nullptr);
        tree->setCurrentIndex(directories->index(Path("home")));
        QCOMPARE(files->count(), 0);
        QVERIFY(!install->isEnabled());
    }

  private:
    QString Path(const QString& relative) const { return tmp_->filePath(relative); }
    std::string Home() const { return Path("home").toStdString(); }
    static QPushButton* Button(QWidget& window, const char* name) {
        return window.findChild<QPushButton*>(name);
    }
    static QString Status(QWidget& window) { return window.findChild<QLabel*>("Label2")->text(); }

    std::unique_ptr<QTemporaryDir> tmp_;  // a fresh one per test
};

}  // namespace wex::app

QTEST_MAIN(wex::app::WexNetWindowTest)
#include "wexnet_window_test.moc"
