// The stock-selection dialog gform6 opened from the menu bar, driven like a user: sets chosen,
// run, stopped, closed while running, cleared, on a copy of the shipped program directory.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/wexchart/dialog_frame.h"
#include "app/wexchart/qt_user_interface.h"
#include "app/wexchart/stock_selection_dialog.h"
#include "app_fixture.h"
#include "core/file_util.h"
#include "screening/condition_set.h"
#include "screening/result_lists.h"

namespace wex::test {


// Each test stores its own condition sets in the builder directory, then opens gform6 through
// "tfile(4)" on a fresh fixture, reporting through ui_.
class StockSelectionDialogTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;
    EventsUi ui_;

    // Runs `work` on gform6 opened from the menu bar, then closes it.
    void WithDialog(std::function<void(StockSelectionDialog&)> work) {
        QVERIFY(WithMenuDialog<StockSelectionDialog>(this, *app_->window, "tfile(4)", "gform6", work));
    }
    // Clicks the centre of the row's rectangle on the viewport, so selection goes through the
    // list's own mouse handling and toggling, as it would for a user.
    static void ClickRow(QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    static QPushButton* Button(QWidget& dialog, const char* name) {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Starts from the design set cleared under `name`. A negative `low` leaves every criterion
    // off. Otherwise criterion 54 is enabled, with its bounds in params 59 and 60. The set is
    // written as file `number`.
    void StoreCloseRangeSet(int number, const std::string& name, int32_t low, int32_t high) {
        ConditionSet set = ClearedConditionSet(DesignConditionSet(), name);
        if (low >= 0) {
            set.enabled[54] = 1;  // close in [p59, p60] yuan
            set.params[59] = low;
            set.params[60] = high;
        }
        QVERIFY(WriteConditionSetFile(app_->ws.paths.builderDir, number, set));
    }

  private slots:
    void initTestCase() { UseProgramLook(); }
    void init() {
        app_ = std::make_unique<AppFixture>();
        QVERIFY(app_->StartShown());
        app_->ws.ui = &ui_;
    }
    void cleanup() { app_.reset(); }

    void twoSetsRunFromTheMenuBar() {
        Workspace& ws = app_->ws;
        // About half of the demo market's stocks close below 5 yuan.
        StoreCloseRangeSet(9, "低价股", 0, 5);
        // Set 10 takes the rest: closes from 5 up to 20000 yuan.
        StoreCloseRangeSet(10, "高价股", 5, 20000);
        WithDialog([&](StockSelectionDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), Q(ws.programTitle + "  " + ws.texts.Caption(138)));
            auto* sets = dialog.findChild<QListWidget*>(QStringLiteral("List10"));
            auto* results = dialog.findChild<QListWidget*>(QStringLiteral("List4"));
            auto* run = Button(dialog, "run");
            QVERIFY(sets != nullptr && results != nullptr && run != nullptr);
            // One row per condition slot, with only the first set selected when the dialog opens.
            QCOMPARE(sets->count(), kConditionSlotCount);
            QCOMPARE(sets->selectedItems().size(), 1);
            QVERIFY(sets->item(0)->isSelected());
            QVERIFY(run->isEnabled() && !Button(dialog, "stop")->isEnabled());
            // Set 1 comes with its description file.
            auto* description = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
            QVERIFY(!description->text().isEmpty());

            // Clicking the selected row 0 deselects it, leaving nothing chosen, so Run is
            // disabled. Rows 8 and 9 then select sets 9 and 10.
            ClickRow(sets, 0);
            QVERIFY(!run->isEnabled());
            ClickRow(sets, 8);
            ClickRow(sets, 9);
            QCOMPARE(sets->selectedItems().size(), 2);
            // Set 10 has no description file: the one made from it starts with the period.
            QVERIFY(description->text().startsWith(Q(ws.selection.periodStatusText[0])));
            QTest::mouseClick(run, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), 120000);

            // Each find's text ends with ".." and its set's name. The loop counts the leading rows
            // of the low-price set; every row after them must belong to the high-price set.
            const auto& rows = dialog.model().rows();
            QVERIFY(!rows.empty());
            QCOMPARE(results->count(), static_cast<int>(rows.size()));
            QCOMPARE(results->item(0)->text(), Q(rows[0].text));
            // The first set's finds, then the second's.
            size_t low = 0;
            while (low < rows.size() && rows[low].text.ends_with("..低价股")) ++low;
            QVERIFY(low > 0 && low < rows.size());
            for (size_t r = low; r < rows.size(); ++r) QVERIFY(rows[r].text.ends_with("..高价股"));
            QVERIFY(run->isEnabled() && !Button(dialog, "stop")->isEnabled());
            QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("status"))->text(),
                     Q(ws.texts.Message(5)));
            QVERIFY(FileExists(ws.paths.generalDir + "HMend.dat"));
            // The shared screening list keeps the finds up to kListRowCount rows.
            QCOMPARE(ws.resultLists.lists[kScreeningSlot].rows.size(),
                     std::min(rows.size(), size_t{kListRowCount}));
            QVERIFY(dialog.grab().save(LookPicture(QStringLiteral("gform6_results.png"))));
        });
        QVERIFY(ui_.texts.empty());

        // Opened again: the stored finds are listed.
        WithDialog([&](StockSelectionDialog& dialog) {
            QVERIFY(dialog.findChild<QListWidget*>(QStringLiteral("List4"))->count() > 0);
        });
    }

    void stopAndCloseEndTheRun() {
        Workspace& ws = app_->ws;
        StoreCloseRangeSet(9, "全部", -1, 0);  // nothing enabled: every stock
        WithDialog([&](StockSelectionDialog& dialog) {
            auto* sets = dialog.findChild<QListWidget*>(QStringLiteral("List10"));
            auto* results = dialog.findChild<QListWidget*>(QStringLiteral("List4"));
            auto* run = Button(dialog, "run");
            auto* stop = Button(dialog, "stop");
            auto* clear = Button(dialog, "clear");
            // Deselects set 1 and selects set 9, so the full run covers every stock.
            ClickRow(sets, 0);
            ClickRow(sets, 8);
            QTest::mouseClick(run, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), 120000);
            // The row count of a complete run, used below to show that each interrupted run ended
            // early.
            const int full = results->count();
            QVERIFY(full > 2);

            // First pass ends the run with Stop, second pass by closing the dialog.
            for (const bool byClose : {false, true}) {
                QTest::mouseClick(clear, Qt::LeftButton);
                QCOMPARE(results->count(), 0);
                QCOMPARE(ws.resultLists.lists[kScreeningSlot].rows.size(), size_t{0});
                bool acted = false;
                // The zero-delay timer fires once the click has started the run and the event loop
                // turns. Only then are the run-time control states valid.
                QTimer::singleShot(0, this, [&] {
                    acted = true;
                    QVERIFY(stop->isEnabled());
                    QVERIFY(!run->isEnabled() && !clear->isEnabled() && !sets->isEnabled());
                    QVERIFY(!Button(dialog, "back")->isEnabled());
                    if (byClose) {
                        dialog.close();
                    } else {
                        QTest::mouseClick(stop, Qt::LeftButton);
                    }
                });
                QTest::mouseClick(run, Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), 120000);
                QVERIFY(acted);
                QVERIFY(dialog.isVisible());  // closing was refused while running
                // Fewer rows than the complete run shows that the run ended early rather than
                // finishing.
                QVERIFY(results->count() < full);
                QVERIFY(run->isEnabled() && !stop->isEnabled());
            }
        });
        QVERIFY(ui_.texts.empty());
    }
};

}  // namespace wex::test

QTEST_MAIN(wex::test::StockSelectionDialogTest)
#include "stock_selection_dialog_test.moc"
