// The system-parameters dialog's code-file editor and data sources, driven like a user on a copy
// of the shipped program directory whose market directories take the written code files.
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <bit>
#include <filesystem>

#include "app/wexchart/system_params_dialog.h"
#include "app_fixture.h"
#include "core/text_file.h"
#include "core/text_tables.h"
#include "session/config_mark.h"
#include "session/workspace_bars.h"
#include "session/workspace_texts.h"

namespace wex::test {

namespace {

// The copy links the shipped market directories; the code files are written next to the names,
// so each market directory becomes a directory of its own holding links to what it had.
void UnshareMarketDirs(const std::string& home) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(home) / "data";
    const fs::path shipped = fs::read_symlink(data);
    fs::remove(data);
    for (const auto& market : fs::directory_iterator(shipped)) {
        const fs::path to = data / market.path().filename();
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(market.path())) {
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), to / entry.path().filename());
            else
                fs::create_symlink(entry.path(), to / entry.path().filename());
        }
    }
}

}  // namespace

class SystemParamsDialogTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;
    std::unique_ptr<SystemParamsDialog> dialog_;

    Workspace& Ws() { return app_->ws; }
    std::string Home() const { return app_->dir.path(); }

    // The engine on a fresh copy; `prepare` changes the copy first.
    bool Start(const std::function<void()>& prepare = {}) {
        app_ = std::make_unique<AppFixture>();
        CopyProgramDir(Home());
        UnshareMarketDirs(Home());
        if (prepare) prepare();
        app_->ws.ui = &app_->ui;
        return InitialiseEngine(app_->ws, Home());
    }
    SystemParamsDialog& Open() {
        dialog_.reset();
        LoadTextSection(Ws(), 104);
        dialog_ = std::make_unique<SystemParamsDialog>(Ws(), std::function<void()>{}, nullptr);
        dialog_->show();
        return *dialog_;
    }
    template <typename T>
    T* Control(const char* name) {
        T* control = dialog_->findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr) qWarning("no control %s", name);
        return control;
    }
    void Click(const char* name) {
        auto* button = Control<QAbstractButton>(name);
        QVERIFY(button != nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    // Text2 as typed: the code on the keyboard, the name through the input method.
    void Type(const QString& code, const QString& name) {
        auto* line = Control<QLineEdit>("Text2");
        QVERIFY(line != nullptr);
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, code);
        QInputMethodEvent commit;
        commit.setCommitString(name);
        QCoreApplication::sendEvent(line, &commit);
        QCOMPARE(line->text(), code + name);
    }
    QStringList Rows() {
        QStringList rows;
        auto* list = Control<QListWidget>("List1");
        for (int i = 0; list != nullptr && i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }
    std::vector<std::string> FileLines(const std::string& relative) {
        const auto lines = ReadTextLines(Home() + relative);
        return lines ? *lines : std::vector<std::string>{"(missing)"};
    }

  private slots:
    void initTestCase() { UseProgramLook(); }

    void cleanup() {
        dialog_.reset();
        app_.reset();
    }

    // Command3 writes the code files from the list; with the option on, the list read back
    // from them is the list they were written from.
    void rebuiltCodeFilesGiveTheSameList() {
        QVERIFY(Start());
        const std::vector<std::string> entries = Ws().securities.entries;
        QVERIFY(entries.size() > 2);
        Open();
        app_->ui.answer = true;
        Click("Command3");
        const int market1 = Ws().markets[0].lastIndex - Ws().markets[0].firstIndex + 1;
        QCOMPARE(Rows().size(), market1);
        QCOMPARE(FileLines("data/shase/own.nam").size(), static_cast<size_t>(market1));
        Click("Check1");
        QVERIFY(Ws().view.ownCodeFile);
        Click("Command1");
        QVERIFY(app_->ui.messages.empty());
        QVERIFY(Ws().securities.entries == entries);
        QCOMPARE(Rows().size(), market1);
    }

    // With the option on and no code file the list is "<NONE>"; the editor still starts the
    // files, one line at a time.
    void missingCodeFilesAreStartedInTheEditor() {
        QVERIFY(Start([this] {
            std::vector<std::string> mark = *ReadTextLines(Home() + "mark.ini");
            mark[0] = " 1";
            QVERIFY(WriteTextLines(Home() + "mark.ini", mark));
        }));
        QVERIFY(Ws().securities.entries == std::vector<std::string>{"<NONE>"});
        Open();
        QVERIFY(Rows().isEmpty());
        QVERIFY(Control<QPushButton>("Command4")->isEnabled());
        QVERIFY(!Control<QPushButton>("Command5")->isEnabled());
        QVERIFY(!Control<QPushButton>("Command6")->isEnabled());
        QVERIFY(!Control<QPushButton>("Command3")->isEnabled());

        app_->ui.answer = true;
        Type(QStringLiteral("600000"), QStringLiteral("浦发银行"));
        Click("Command4");
        QCOMPARE(Rows(), QStringList{QStringLiteral("600000浦发银行")});
        Click("Option1(1)");
        QVERIFY(Rows().isEmpty());
        Type(QStringLiteral("000001"), QStringLiteral("平安银行"));
        Click("Command4");
        QVERIFY(Control<QPushButton>("Command6")->isEnabled());
        Click("Command1");
        QVERIFY((Ws().securities.entries ==
                 std::vector<std::string>{"600000浦发银行", "000001平安银行"}));
        QCOMPARE(Ws().markets[1].firstIndex, 1);
    }

    // The editor opens on the current security's market, then where the user left it, and
    // edits the source chosen among the market's joined code files.
    void editorFollowsTheChosenMarketAndSource() {
        QVERIFY(Start([this] {
            std::vector<std::string> twex = *ReadTextLines(Home() + "twex.ini");
            twex[0] = "@data\\shase\\own.nam+@data\\shase\\own2.nam";
            QVERIFY(WriteTextLines(Home() + "twex.ini", twex));
            app_->dir.WriteGbk("data/shase/own.nam", "600000浦发银行\n");
            app_->dir.WriteGbk("data/shase/own2.nam", "600004黄河矿业\n600005武钢股份\n");
            app_->dir.WriteGbk("data/sznse/own.nam", "000001平安银行\n");
        }));
        Ws().securities.position = Ws().markets[1].firstIndex;
        Open();
        QVERIFY(Control<QRadioButton>("Option1(1)")->isChecked());
        QCOMPARE(Rows(), QStringList{QStringLiteral("000001平安银行")});
        auto* sources = Control<QComboBox>("Combo1");
        QVERIFY(sources != nullptr);
        QVERIFY(!sources->isEnabled());  // one source only

        Click("Option1(0)");
        QCOMPARE(sources->count(), 2);
        QVERIFY(sources->isEnabled());
        QCOMPARE(Rows(), QStringList{QStringLiteral("600000浦发银行")});
        sources->setFocus();
        QTest::keyClick(sources, Qt::Key_Down);
        QCOMPARE(Rows(),
                 (QStringList{QStringLiteral("600004黄河矿业"), QStringLiteral("600005武钢股份")}));

        Open();  // again: where the user left it
        QVERIFY(Control<QRadioButton>("Option1(0)")->isChecked());
        sources = Control<QComboBox>("Combo1");
        QCOMPARE(sources->currentIndex(), 1);
        QCOMPARE(Rows().size(), 2);
        Control<QListWidget>("List1")->setCurrentRow(1);
        app_->ui.answer = true;
        Type(QStringLiteral("600006"), QStringLiteral("东风汽车"));
        Click("Command6");
        QVERIFY((FileLines("data/shase/own2.nam") ==
                 std::vector<std::string>{"600004黄河矿业", "600006东风汽车"}));
        QVERIFY(FileLines("data/shase/own.nam") == std::vector<std::string>{"600000浦发银行"});
    }

    // The last format chosen with a folder of 32-byte day files: the list holds the securities
    // of those files, which show their bars, and the choice is kept.
    void dayFileFolderBecomesTheDataSource() {
        QVERIFY(Start());
        // Date, prices in cents, amount in yuan (a float), volume in shares, 4 unused bytes.
        std::string record;
        const auto put = [&record](uint32_t v) {
            for (int shift = 0; shift < 32; shift += 8)
                record.push_back(static_cast<char>(v >> shift));
        };
        for (const uint32_t v : {20240102U, 1050U, 1100U, 1000U, 1075U}) put(v);
        put(std::bit_cast<uint32_t>(5250000.0F));
        put(64000);
        put(0);
        app_->dir.Write("days/sh/lday/sh000016.day", record);
        app_->dir.Write("days/sz/lday/SZ399001.DAY", record);

        Open();
        Click("Option34(11)");
        auto* folder = Control<QLineEdit>("Text38(11)");
        QVERIFY(folder != nullptr);
        folder->selectAll();
        QTest::keyClicks(folder, QString::fromStdString(Home() + "days"));
        Click("Command1");
        QVERIFY(app_->ui.messages.empty());
        const std::vector<std::string> mark = FileLines("mark.ini");
        QCOMPARE(QString::fromStdString(mark.at(1)), QStringLiteral(" 11"));
        QCOMPARE(QString::fromStdString(mark.at(12)), QString::fromStdString(Home() + "days"));
        const std::vector<std::string> listed = {"000016" + std::string(8, ' '),
                                                 "399001" + std::string(8, ' ')};
        QVERIFY(Ws().securities.entries == listed);
        const std::string entry = listed[0];

        std::string status;
        LoadBarSeries(Ws(), -1, 1, status, entry);
        QCOMPARE(Ws().view.lastBar, 1);
        QCOMPARE(Ws().bars.date[1], 20240102);
        QCOMPARE(Ws().bars.close[1], 10.75F);
        QCOMPARE(Ws().bars.amount[1], 5250.0F);
        QCOMPARE(Ws().bars.volume[1], 640.0F);
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::SystemParamsDialogTest)
#include "system_params_dialog_test.moc"
