// The fundamentals viewer gform7 (menu item and F10) and the sector dialog gform11 opened from
// the menu, driven like a user on a copy of the shipped program directory.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/wexchart/qt_user_interface.h"
#include "app/wexchart/sector_dialog.h"
#include "app/wexchart/text_viewer_dialog.h"
#include "app_fixture.h"
#include "core/file_util.h"
#include "screening/result_lists.h"

namespace wex::test {

// Each test gets a fresh fixture from init, so state such as the current security or a built
// sector does not carry over between test functions.
class FundamentalsDialogsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;
    // init points the workspace's ui at this member once the window is shown; it belongs to the
    // test object, so it outlives each fixture that cleanup destroys.
    EventsUi ui_;

    // Runs `work` on the modal dialog named `name` that `open` brings up, then closes it.
    void WithDialog(const char* name, const std::function<void()>& open,
                    const std::function<void(QDialog&)>& work) {
        bool seen = false;
        // Queued before open() so it runs inside the modal dialog's own event loop once open()
        // blocks; posted after, it would only run when the dialog had already gone.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->objectName() == QLatin1String(name)) {
                seen = true;
                work(*dialog);
            }
            // Closes whatever modal is still active, named dialog or not, so open() always returns
            // instead of hanging the test on an unexpected window.
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        open();
        QVERIFY(seen);
    }
    // Prefix match through every entry: the last entry starting with the code becomes current, and
    // with no match the position stays as it was.
    void MakeCurrent(const std::string& code) {
        Workspace& ws = app_->ws;
        for (int i = 0; i < ws.securities.Count(); ++i)
            if (ws.securities.entries[static_cast<size_t>(i)].rfind(code, 0) == 0)
                ws.securities.position = i;
    }

  private slots:
    void initTestCase() { UseProgramLook(); }
    void init() {
        app_ = std::make_unique<AppFixture>();
        // The window must be up before ui_ is installed.
        QVERIFY(app_->StartShown());
        app_->ws.ui = &ui_;
    }
    void cleanup() { app_.reset(); }

    void fundamentalsFromTheMenuAndF10() {
        QVERIFY(app_->window->Action("jbzl")->isEnabled());
        MakeCurrent("600004");
        QString shown;
        // One check shared by the three openings; it copies the viewer's text into shown for the
        // caller to test afterwards.
        const auto read = [&](QDialog& d) {
            auto* box = d.findChild<QPlainTextEdit*>(QStringLiteral("RichTextBox1"));
            QVERIFY(box != nullptr);
            shown = box->toPlainText();
            // Typing changes nothing; only the fourth button acts.
            QTest::keyClicks(box, QStringLiteral("abc"));
            QCOMPARE(box->toPlainText(), shown);
            QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
            QVERIFY(d.findChild<QPushButton*>(QStringLiteral("Command4"))->isEnabled());
            QVERIFY(d.windowTitle().contains(QStringLiteral("F10")));
        };
        WithDialog("gform7", [&] { app_->window->Action("jbzl")->trigger(); }, read);
        QVERIFY(shown.startsWith(QStringLiteral("黄河矿业（600004）公司基本资料")));
        QVERIFY(shown.contains(QStringLiteral("总股本：")));
        shown.clear();
        // F10 goes to the chart widget, the same route a user's key takes, and must open the same
        // viewer.
        WithDialog("gform7", [&] { QTest::keyClick(app_->window->chart(), Qt::Key_F10); }, read);
        QVERIFY(shown.contains(QStringLiteral("600004")));
        // An index has no fundamentals: the viewer opens empty.
        MakeCurrent("000016");
        WithDialog("gform7", [&] { app_->window->Action("jbzl")->trigger(); }, read);
        QVERIFY(shown.isEmpty());
    }

    void sectorRunFromTheMenu() {
        QVERIFY(app_->window->Action("jbfenlei")->isEnabled());
        int found = 0;
        WithDialog("gform11", [&] { app_->window->Action("jbfenlei")->trigger(); },
                   [&](QDialog& d) {
                       auto* start = d.findChild<QPushButton*>(QStringLiteral("Command3"));
                       // The start button stays disabled until at least one box is checked.
                       QVERIFY(!start->isEnabled());
                       d.findChild<QCheckBox*>(QStringLiteral("Check1(0)"))->click();
                       QVERIFY(start->isEnabled());
                       auto* combo = d.findChild<QComboBox*>(QStringLiteral("Combo1"));
                       const int row = combo->findText(QStringLiteral("冶炼"));
                       QVERIFY(row >= 0);
                       // Emitting activated acts like a user's pick, which copies the chosen entry
                       // into Text1.
                       emit combo->activated(row);
                       QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(),
                                QStringLiteral("冶炼"));
                       auto* name = d.findChild<QLineEdit*>(QStringLiteral("Text3"));
                       // setText does not emit textEdited, so the signal is raised by hand to run
                       // the handler that typing would.
                       name->setText(QStringLiteral("钢铁 冶炼"));
                       emit name->textEdited(name->text());
                       start->click();
                       // The run is over once start is enabled again; it may take up to a minute.
                       QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 60000);
                       found = d.findChild<QListWidget*>(QStringLiteral("List1"))->count();
                       QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
                   });
        QVERIFY(found > 0);
        // The stored result list in the first sector slot holds exactly the rows the dialog
        // listed.
        const ResultList& list = app_->ws.resultLists.lists[kFirstSectorSlot];
        QCOMPARE(static_cast<int>(list.rows.size()), found);
        QVERIFY(FileExists(app_->ws.paths.massDir + "Mass01.dat"));
        QAction* item = app_->window->Action("bankuai(19)");
        QVERIFY(item->isEnabled());
        // The name was typed with a space, and the menu item shows it without one.
        QVERIFY(item->text().contains(QStringLiteral("钢铁冶炼")));
        // Reopened, the sector shows what it stored.
        WithDialog("gform11", [&] { app_->window->Action("jbfenlei")->trigger(); },
                   [&](QDialog& d) {
                       // The same row count and checked box after reopening show the dialog reads
                       // back what the run stored.
                       QCOMPARE(d.findChild<QListWidget*>(QStringLiteral("List1"))->count(), found);
                       QVERIFY(d.findChild<QCheckBox*>(QStringLiteral("Check1(0)"))->isChecked());
                   });
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::FundamentalsDialogsTest)
#include "fundamentals_dialogs_test.moc"
