// The main window driven like a user: keys on the chart, menu items, tool-bar buttons, the mouse,
// and the dialogs, on a copy of the shipped program directory.
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/wexchart/chart_widget.h"
#include "app/wexchart/condition_dialog.h"
#include "app/wexchart/dialog_frame.h"
#include "app/wexchart/qt_user_interface.h"
#include "app/wexchart/side_panel.h"
#include "app_fixture.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "core/text_file.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "data/security_list.h"
#include "screening/condition_set.h"
#include "screening/result_lists.h"
#include "screening/screening_engine.h"
#include "screening/search_dialog_model.h"
#include "session/securities.h"

namespace wex::test {

// The program's own message boxes, recorded instead of shown, with the pointer they came under.
class PointerRecordingUi : public QtUserInterface {
  public:
    std::vector<std::string> texts;
    std::vector<Qt::CursorShape> pointers;  // Qt::ArrowCursor when none was set
    // Records the text and the pointer shape in step, so texts[i] and pointers[i] belong to the
    // same box. Title and kind are dropped.
    void ShowMessage(const std::string& text, const std::string& /*title*/,
                     MessageKind /*kind*/) override {
        texts.push_back(text);
        // The top of the override cursor stack, or nullptr when no override is set.
        const QCursor* cursor = QApplication::overrideCursor();
        pointers.push_back(cursor == nullptr ? Qt::ArrowCursor : cursor->shape());
    }
};

// init builds a new started and shown fixture before each slot, and cleanup destroys it after, so
// no slot sees the window another slot left behind.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<AppFixture> app_;

    MainWindow& Window() { return *app_->window; }
    QWidget* Chart() { return Window().chart(); }
    bool Checked(const char* key) { return Window().Action(key)->isChecked(); }
    // A missing label gives a visible "<missing ...>" text instead of a null dereference, so the
    // QCOMPARE that follows fails with the name shown.
    QString Text(const char* name) {
        const auto* label = Window().findChild<QLabel*>(QString::fromLatin1(name));
        return label == nullptr ? QStringLiteral("<missing %1>").arg(name) : label->text();
    }
    // Looks up the tool-bar buttons as QActions named "Button(n)".
    QAction* Button(int n) {
        return Window().findChild<QAction*>(QStringLiteral("Button(%1)").arg(n));
    }
    // Runs `work` on the modal dialog a menu item opens, then lets the item return.
    void WithDialog(const char* item, const char* dialog, std::function<void(QWidget&)> work) {
        WithDialogOf(Window(), item, dialog, std::move(work));
    }
    // trigger does not return while the modal dialog is open. The zero-delay timer therefore fires
    // inside the dialog's own event loop, runs work only when the name matches, and closes any
    // modal it finds so the test cannot hang.
    void WithDialogOf(MainWindow& window, const char* item, const char* dialog,
                      std::function<void(QWidget&)> work) {
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal->objectName() == QLatin1String(dialog)) {
                seen = true;
                work(*modal);
            }
            if (modal != nullptr) modal->close();
        });
        window.Action(item)->trigger();
        // seen stays false when another modal came up or none did. The dialog's name is the
        // failure message.
        QVERIFY2(seen, dialog);
    }

  private slots:
    void initTestCase() { UseProgramLook(); }

    void init() {
        app_ = std::make_unique<AppFixture>();
        QVERIFY(app_->StartShown());
    }

    void cleanup() { app_.reset(); }

    void wizardSpaceSelectsTheIndicator() {
        // The indicator starts unchecked, so the check after Space shows that Space turned it on.
        QVERIFY(!Checked("tzhb(0)"));
        QTest::keyClicks(Chart(), QStringLiteral("RSI"));
        // Typed letters on the chart collect in Panel2. Space takes them as the indicator's name
        // and then clears Panel2.
        QCOMPARE(Text("Panel2"), QStringLiteral("RSI"));
        QTest::keyClick(Chart(), Qt::Key_Space);
        QVERIFY(Checked("tzhb(0)"));
        QVERIFY(Text("Label3(0)").startsWith(Q(app_->ws.texts.Caption(199))));
        QCOMPARE(Text("Panel2"), QString());
    }

    void wizardEnterSearchesTheSecurities() {
        auto* list = Window().findChild<QListWidget*>(QStringLiteral("List8"));
        // Seven characters keep six; a single hit loads at once.
        QTest::keyClicks(Chart(), QStringLiteral("6000041"));
        QCOMPARE(Text("Panel2"), QStringLiteral("600004"));
        QTest::keyClick(Chart(), Qt::Key_Return);
        QVERIFY(Window().windowTitle().contains(QStringLiteral("黄河矿业")));
        // The indicator's short name with Enter is a search, which finds nothing here.
        QTest::keyClicks(Chart(), QStringLiteral("RSI"));
        QTest::keyClick(Chart(), Qt::Key_Return);
        QVERIFY(!Checked("tzhb(0)"));
        // A search with no hit still fills List8 with one row, "<NONE>", and the loaded security
        // stays in the title.
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("<NONE>"));
        QVERIFY(Window().windowTitle().contains(QStringLiteral("黄河矿业")));
        // Several hits: the list takes the keyboard, Enter there loads the chosen one.
        QTest::keyClicks(Chart(), QStringLiteral("6000"));
        QTest::keyClick(Chart(), Qt::Key_Return);
        QVERIFY(list->count() > 1);
        // Focus moves to the list later than the key press, so QTRY_VERIFY polls until it arrives.
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Down);
        const QString chosen = list->currentItem()->text();
        QTest::keyClick(list, Qt::Key_Return);
        // mid(6) drops the first six characters, the length of the code kept in Panel2 above, and
        // looks for the rest of the row in the new title.
        QVERIFY(Window().windowTitle().contains(chosen.mid(6)));
    }

    void wizardPanelComesAndGoesWhenNotKeptOpen() {
        QWidget* panel = Window().sidePanel();
        Window().Action("jldk")->trigger();
        QVERIFY(!Checked("jldk"));
        QVERIFY(!panel->isVisible());
        // With the panel gone the frame runs to the client area's last pixel column times 15. A
        // client 1366 wide gives 1365 * 15 = 20475.
        QCOMPARE(app_->ws.view.frameRight, (Window().centralWidget()->width() - 1) * 15);
        QTest::keyClicks(Chart(), QStringLiteral("6000"));
        QTest::keyClick(Chart(), Qt::Key_Return);
        QVERIFY(panel->isVisible());
        auto* list = Window().findChild<QListWidget*>(QStringLiteral("List8"));
        QTRY_VERIFY(list->hasFocus());
        // Esc in the list goes back to the chart, and the panel goes away.
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!panel->isVisible());
        // Esc hands focus back to the chart as well as hiding the panel.
        QVERIFY(Chart()->hasFocus());
    }

    void statusBarHintsAboutTheLoadedRange() {
        const Workspace& ws = app_->ws;
        const TextTables& texts = ws.texts;
        // The demo market's first security: about 2400 bars, the newest one shortly before the
        // build day.
        const int market = FindMarketOfSelection(ws);
        // markets is indexed with market - 1, so FindMarketOfSelection counts markets from 1. The
        // day file path is the market's dayDir, the file code and ".day".
        const std::string file = ws.markets[static_cast<size_t>(market - 1)].dayDir +
                                 FileCodeOf(ws, ws.securities.Current(), market) + ".day";
        const auto contents = ReadWholeFile(file);
        QVERIFY2(contents.has_value(), file.c_str());
        const std::vector<DayRecord> records = DecodeDayFile(*contents);
        // More than 2048 records, so the first range is sure to reach the 2048-bar cap checked
        // next.
        QVERIFY(records.size() > 2048);

        LoadRange(Window(), QStringLiteral("01-01-1990"), QStringLiteral("12-31-2099"));
        // The widest range is capped at 2048 bars even though the file holds more, and Panel1
        // brackets "2048" between messages 70 and 71.
        QCOMPARE(ws.view.lastBar, 2048);
        QCOMPARE(Text("Panel1"), Q(texts.Message(70) + "2048" + texts.Message(71)));
        LoadRange(Window(), QStringLiteral("01-01-1990"), QStringLiteral("12-31-1999"));
        // A range that ends before the file's first bar loads nothing. lastBar is 0 and Panel1
        // shows message 72 followed by the newest record's date.
        QCOMPARE(ws.view.lastBar, 0);
        QCOMPARE(Text("Panel1"), Q(texts.Message(72) + std::to_string(records.back().date)));
        // Record 1000 lies well inside the file, so the range loads without the cap or an empty
        // result, and Panel1 shows Message(5).
        const std::string from = FormatDateText(records[1000].date, 0);
        LoadRange(Window(), Q(from), QStringLiteral("12-31-2099"));
        QCOMPARE(Text("Panel1"), Q(texts.Message(5)));

        // Message(73) marks adjusted prices in the title. toption2 adds it and toption1 takes it
        // away, with the empty case ruled out first.
        const QString adjusted = Q(texts.Message(73));
        QVERIFY(!adjusted.isEmpty());
        QVERIFY(!Window().windowTitle().contains(adjusted));
        Window().Action("toption2")->trigger();
        QVERIFY(Window().windowTitle().contains(adjusted));
        Window().Action("toption1")->trigger();
        QVERIFY(!Window().windowTitle().contains(adjusted));
    }

    void f2StepsTheMovingAverages() {
        QVERIFY(Checked("tjiajunline"));
        // F2 steps from tjiajunline to tliangjunline, then to tnoline, and the third press comes
        // back to tjiajunline.
        for (const char* expected : {"tliangjunline", "tnoline", "tjiajunline"}) {
            QTest::keyClick(Chart(), Qt::Key_F2);
            QVERIFY2(Checked(expected), expected);
        }
    }

    void menusAndToolBarFollowTheView() {
        Window().Action("graph4")->trigger();
        // graph4 and graph1 exclude each other: checking one unchecks the other.
        QVERIFY(Checked("graph4"));
        QVERIFY(!Checked("graph1"));
        // At the first bar the backward items and their buttons go grey.
        QTest::keyClick(Chart(), Qt::Key_Home, Qt::ControlModifier);
        for (const char* key : {"tmoveb", "kmoveb", "bhome"})
            QVERIFY2(!Window().Action(key)->isEnabled(), key);
        // At the first bar, buttons 13, 15 and 17 are grey while 14 stays enabled. Button 18 then
        // moves to the last bar, which turns 13 back on and 18 off.
        QVERIFY(!Button(13)->isEnabled() && !Button(15)->isEnabled() && !Button(17)->isEnabled());
        QVERIFY(Button(14)->isEnabled());
        Button(18)->trigger();  // to the last bar
        QVERIFY(Button(13)->isEnabled());
        QVERIFY(!Button(18)->isEnabled());
    }

    // The cycle forecast from the menu and from its tool-bar button: the line in the forecast
    // colour right of the last bar, and gone again with the next reload.
    void cycleForecastDrawsItsLine() {
        const QRgb forecast = [&] {
            // The colour is read from the running scheme, so the count matches whatever scheme the
            // fixture starts with.
            const Rgb c = app_->ws.colors[ColorScheme::forecastColor];
            return qRgb(c.r, c.g, c.b);
        }();
        const auto forecastPixelsRightOfTheCursor = [&] {
            const QImage picture = Chart()->grab().toImage();
            const ViewState& v = app_->ws.view;
            const int slot = app_->window->model().Chart().draw.slotWidth;
            // The pixel column just past the last bar's slot: with plotLeft 600, lastBar -
            // firstVisible 99 and slot 90 it is (600 + 100 * 90) / 15 = 640. std::max keeps a
            // negative result from indexing the image.
            const int right = (v.layout.plotLeft + (v.lastBar - v.firstVisible + 1) * slot) /
                              app_->ws.screen.twipsPerPixelX;
            int count = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = std::max(right, 0); x < picture.width(); ++x)
                    count += picture.pixel(x, y) == forecast ? 1 : 0;
            return count;
        };
        // The same checks run for the menu item and for tool-bar button 2. graph1 reloads between
        // the two, so the second pass starts with no forecast.
        for (QAction* item : {Window().Action("tzhouqi1"), Button(2)}) {
            QVERIFY(item->isEnabled());
            item->trigger();
            QCoreApplication::processEvents();
            QVERIFY(Checked("tzhouqi1"));
            QVERIFY(app_->ws.view.cycleForecastShown);
            // The forecast widens the view past the last bar, which gives the line room on the
            // right.
            QVERIFY(app_->ws.view.lastVisible > app_->ws.view.lastBar);
            QVERIFY(forecastPixelsRightOfTheCursor() > 100);
            Window().Action("graph1")->trigger();
            QCoreApplication::processEvents();
            QVERIFY(!Checked("tzhouqi1"));
            // After the graph1 reload the forecast is unchecked, and no pixel of its colour is
            // left right of the last bar.
            QCOMPARE(forecastPixelsRightOfTheCursor(), 0);
        }
    }

    void favouriteStarAddsAndRemoves() {
        QVERIFY(!Checked("tzxuan"));
        // Button 21 toggles tzxuan. Adding the security also enables txz0(1), and a second press
        // removes it again.
        Button(21)->trigger();
        QVERIFY(Checked("tzxuan"));
        QVERIFY(Window().Action("txz0(1)")->isEnabled());
        Button(21)->trigger();
        QVERIFY(!Checked("tzxuan"));
    }

    void sideLabelsRunTheirItems() {
        auto* tabs = Window().findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        // The label is clicked only after its tab is made current, since a label on a hidden tab
        // would not receive the click.
        tabs->setCurrentIndex(1);
        QTest::mouseClick(Window().findChild<QLabel*>(QStringLiteral("Label3(1)")), Qt::LeftButton);
        QVERIFY(Checked("tzhb(1)"));
        tabs->setCurrentIndex(2);
        QTest::mouseClick(Window().findChild<QLabel*>(QStringLiteral("Label9(0)")), Qt::LeftButton);
        QVERIFY(Checked("toption6"));
        // Label9(0)'s text starts with caption 199 once toption6 is on, as Label3(0) does for a
        // chosen indicator.
        QVERIFY(Text("Label9(0)").startsWith(Q(app_->ws.texts.Caption(199))));
    }

    void rightClickPicksTheSideTab() {
        const ViewState& v = app_->ws.view;
        auto* tabs = Window().findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        // x is the middle of the plot in pixels. The price and volume y values are the middles of
        // their panes, turned from the layout's units into pixels by dividing by 15.
        const int x = (v.layout.plotLeft + v.layout.plotRight) / 2 / ChartWidget::kTwipsPerPixel;
        const int price = (v.layout.priceTop + v.layout.priceBottom) / 2 / 15;
        const int volume = (v.layout.volumeTop + v.layout.volumeBottom) / 2 / 15;
        QTest::mouseClick(Chart(), Qt::RightButton, {}, QPoint(x, price));
        // A right click in the price pane brings up tab 2 and one in the volume pane tab 0.
        QCOMPARE(tabs->currentIndex(), 2);
        QTest::mouseClick(Chart(), Qt::RightButton, {}, QPoint(x, volume));
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void resizingKeepsTheFrame() {
        Window().resize(1000, 640);
        // The resize reaches the layout through events, so the width is polled until the client
        // area is 1000 wide.
        QTRY_COMPARE(Window().centralWidget()->width(), 1000);
        const QWidget* client = Window().centralWidget();
        const ViewState& v = app_->ws.view;
        // frameBottom is the client area's last pixel row times 15. The chart's image is rebuilt
        // at the new client size.
        QCOMPARE(v.frameBottom, (client->height() - 1) * 15);
        QCOMPARE(Window().chart()->image().size(), client->size());
        // The docked panel ends the chart.
        QVERIFY(Window().sidePanel()->isVisible());
        // With the panel docked, the frame ends one pixel left of the panel: a panel at x 800
        // gives 799 * 15 = 11985.
        QCOMPARE(v.frameRight, (Window().sidePanel()->x() - 1) * 15);
    }

    void movingAverageDialogSetsThePeriods() {
        WithDialog("tgao", "gform3", [](QWidget& dialog) {
            // Four checked: the first three count; then 5 off: 10, 30, 40.
            QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("Check1(3)")),
                              Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("Check1(0)")),
                              Qt::LeftButton);
        });
        const ViewState& v = app_->ws.view;
        // The dialog's two clicks must leave the three periods at 10, 30 and 40.
        QCOMPARE(std::vector<int>({v.maPeriod1, v.maPeriod2, v.maPeriod3}),
                 std::vector<int>({10, 30, 40}));
    }

    // Types into a date box as a user does: click, replace the text, Enter.
    void TypeDate(const char* box, const QString& text) {
        // The click gives the box focus, selectAll makes the typing replace the old text, and
        // Return commits it as a user's Enter would.
        auto* edit = Window().findChild<QLineEdit*>(QString::fromLatin1(box));
        QTest::mouseClick(edit, Qt::LeftButton);
        // A QVERIFY failure here returns from TypeDate only. The calling slot still records the
        // failure.
        QVERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    void dateBoxesReloadOnEnter() {
        Workspace& ws = app_->ws;
        auto* start = Window().findChild<QLineEdit*>(QStringLiteral("Text3"));
        // Dates are held as yyyymmdd numbers; from is the date 30 bars before the old last bar.
        const int32_t from = ws.bars.date[ws.view.lastBar - 30];
        const int32_t last = ws.bars.date[ws.view.lastBar];
        // Typed without leading zeros; shown and used in full.
        const QString typed =
            QStringLiteral("%1-%2-%3").arg(from / 100 % 100).arg(from % 100).arg(from / 10000);
        TypeDate("Text3", typed);
        QCOMPARE(start->text(), Q(DateText(from)));
        QCOMPARE(ws.bars.date[ws.view.firstBar], from);
        // The new range starts at the typed date and ends at the old last date, 31 bars, and
        // lastBar reads 31.
        QCOMPARE(ws.view.lastBar, 31);
        QCOMPARE(ws.bars.date[ws.view.lastBar], last);
        QVERIFY(Chart()->hasFocus());
        QVERIFY(Window().windowTitle().contains(QString::number(from)));

        // A date that cannot be read: the old text stays, the status bar says why.
        TypeDate("Text4", QStringLiteral("13-45-2024"));
        auto* end = Window().findChild<QLineEdit*>(QStringLiteral("Text4"));
        QCOMPARE(end->text(), Q(ws.endDateText));
        QVERIFY(!app_->ui.statuses.empty());
        // The unreadable text goes to the status bar after message 43. The end box keeps
        // ws.endDateText, the view is unchanged, and no message box is raised.
        QCOMPARE(Q(app_->ui.statuses.back()),
                 Q(ws.texts.Message(43)) + QStringLiteral("13-45-2024"));
        QCOMPARE(ws.view.lastBar, 31);
        QVERIFY(app_->ui.messages.empty());
    }

    void hourglassDuringReloads() {
        PointerRecordingUi ui;
        // ws.ui is pointed at the local recorder and set back to the fixture's ui at the end,
        // before the recorder goes out of scope.
        app_->ws.ui = &ui;
        // A start after the end: the loader's error box comes up during the reload.
        TypeDate("Text3", QStringLiteral("01-01-2999"));
        QCOMPARE(ui.texts.size(), size_t{1});
        // The loader's text arrives upper-cased. The wait cursor is on while the box is raised and
        // gone once the reload returns.
        QCOMPARE(Q(ui.texts[0]), Q(app_->ws.texts.Message(37)).toUpper());
        QCOMPARE(ui.pointers[0], Qt::WaitCursor);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // Every other reload too, and the pointer always comes back.
        Window().Action("toption4")->trigger();
        QVERIFY(QApplication::overrideCursor() == nullptr);
        app_->ws.ui = &app_->ui;
    }

    void calculatorItemSaysWhenNoneIsInstalled() {
        const QByteArray oldPath = qgetenv("PATH");
        TempDir bin;
        // PATH names only an empty temporary directory, so no calculator can be found. The one
        // message starts with message 39 and names xcalc.
        qputenv("PATH", QByteArray::fromStdString(bin.path()));
        Window().Action("tjsq")->trigger();
        QCOMPARE(app_->ui.messages.size(), size_t{1});
        QVERIFY(QString::fromStdString(app_->ui.messages[0].text)
                    .startsWith(Q(app_->ws.texts.Message(39))));
        QVERIFY(app_->ui.messages[0].text.find("xcalc") != std::string::npos);

        // One installed: it runs on its own, and nothing is said.
        const std::string program = bin.Write("xcalc", "#!/bin/sh\n: > \"$0.ran\"\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        Window().Action("tjsq")->trigger();
        // PATH is restored before the wait, because the program is started on its own and its
        // marker file can appear later. QTRY_VERIFY polls for it.
        qputenv("PATH", oldPath);
        QTRY_VERIFY(std::filesystem::exists(program + ".ran"));
        // Still one message: the successful start adds none.
        QCOMPARE(app_->ui.messages.size(), size_t{1});
    }

    // Line5(4): the date a result row names, on the chart of its security.
    void resultRowMarksItsDate() {
        Workspace& ws = app_->ws;
        const std::string current = ws.securities.Current();
        const int bar = ws.view.lastBar - 12;
        const int32_t date = ws.bars.date[bar];
        const int32_t older = ws.bars.date[ws.view.firstBar];  // far left of the view
        // A row names the current security and a date joined by "..", with the selection's market.
        const auto row = [&](int32_t d) {
            return RunResultRow{current + ".." + std::to_string(d), FindMarketOfSelection(ws)};
        };
        // Two rows: the marked bar's date, 12 bars before the last, and the date at the view's
        // left edge.
        QVERIFY(StoreRunResults(ws, kScreeningSlot, {row(date), row(older)}, ws.endDateText));
        // Apply with RedrawNeed::Nothing lets the window pick up the stored results before the
        // chooser is clicked.
        Window().Apply(RedrawNeed::Nothing);

        auto* chooser = Window().findChild<QListWidget*>(QStringLiteral("List1"));
        QTest::mouseClick(chooser->viewport(), Qt::LeftButton, {},
                          chooser->visualItemRect(chooser->item(kScreeningSlot)).center());
        QCOMPARE(ws.view.shownList, kScreeningSlot);
        const OverlayLine& line = Window().model().Overlays().line5[4];
        QVERIFY(line.visible);
        const ViewState& v = ws.view;
        // barWidths is indexed with zoomLevel - 1, so zoom levels count from 1.
        const int w = v.barWidths[static_cast<size_t>(v.zoomLevel - 1)];
        // With plotLeft 600, bar - firstVisible 50 and w 6, x = 600 + 4500 + 45 - 15 = 5130.
        const int x = v.layout.plotLeft + 15 * (bar - v.firstVisible) * w + 15 * w / 2 - 15;
        QCOMPARE(line.x1, x);

        // Drawn in its colour across the price pane.
        QCoreApplication::processEvents();
        const QImage picture = Window().grab().toImage();
        QVERIFY(picture.save(LookPicture(QStringLiteral("main_result_row_mark.png"))));
        // x / 15 and the price pane's middle, (priceTop + priceBottom) / 30, give the point in
        // chart pixels. It is mapped into the window to match the window grab.
        const QPoint at = Chart()->mapTo(
            &Window(), QPoint(x / 15, (v.layout.priceTop + v.layout.priceBottom) / 30));
        const Rgb mark = ws.colors[ColorScheme::rowMarkColor];
        QCOMPARE(picture.pixelColor(at), QColor(mark.r, mark.g, mark.b));

        // The second row's date lies outside the view: no line.
        auto* list = Window().findChild<QListWidget*>(QStringLiteral("List8"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(list->currentRow(), 1);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(ws.sideList.selectedRow, 1);
        // line is a reference into the overlays, so it reads their state after the Return.
        QVERIFY(!line.visible);
    }

    // A pattern marked on the chart, stored as template 3 in gform4 and shown from there; the
    // market searched for it in gform5, the results browsed; the switch key shows the template
    // a result row matched.
    void templateStoredSearchedAndBrowsed() {
        Workspace& ws = app_->ws;
        QVERIFY(ws.view.lastBar > 80);
        // Four marking lines, placed with the cursor keys and the marking item.
        for (const int back : {60, 20, 10, 5}) {
            QTest::keyClick(Chart(), Qt::Key_End);
            for (int i = 0; i < back; ++i) QTest::keyClick(Chart(), Qt::Key_Left);
            Window().Action("tmoban")->trigger();
        }
        QCOMPARE(ws.view.markCount, 4);
        const std::string security = ws.securities.Current();

        WithDialog("look4", "gform4", [&](QWidget& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("List11"));
            auto* store = dialog.findChild<QPushButton*>(QStringLiteral("Command19(0)"));
            auto* show = dialog.findChild<QPushButton*>(QStringLiteral("Command21(0)"));
            QVERIFY(list != nullptr && store != nullptr && show != nullptr);
            // Row 3 is template 3. Store is enabled and show is not until something is stored
            // there.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(3)).center());
            QVERIFY(store->isEnabled());
            QVERIFY(!show->isEnabled());
            QTest::mouseClick(store, Qt::LeftButton);
            QVERIFY(show->isEnabled());
            // The stored row names the security with its blanks removed, and store for the next
            // row stays disabled.
            QVERIFY(list->item(3)->text().contains(Q(RemoveBlanks(security))));
            QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("Command19(1)"))->isEnabled());
            QTest::mouseClick(show, Qt::LeftButton);
            // Show closes the dialog, and the main window then shows template 3.
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(ws.view.selectedScore, 3);
        QCOMPARE(ws.currentTemplate.number, 3);

        WithDialog("look3", "gform5", [&](QWidget& dialog) {
            auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
            auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("Check2(3)"));
            auto* search = dialog.findChild<QPushButton*>(QStringLiteral("Command11"));
            QVERIFY(tabs != nullptr && box != nullptr && search != nullptr);
            QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("Check3(8)"))->isEnabled());
            tabs->setCurrentIndex(kTemplateSearchTab);
            // On the template tab the box is enabled but search stays off until the box is ticked.
            QVERIFY(box->isEnabled() && !search->isEnabled());
            // Clicked at x 6, mid-height, to hit the check indicator rather than the caption.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            QVERIFY(search->isEnabled());
            QTest::mouseClick(search, Qt::LeftButton);
            const ResultList& found = ws.resultLists.lists[kTemplateSearchSlot];
            QVERIFY(!found.rows.empty());
            // key3 of the first found row carries the template's number, 3.
            QCOMPARE(found.key3[0], 3.0F);
            QVERIFY(search->isEnabled());
            QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("Command3"))->isEnabled());

            tabs->setCurrentIndex(kResultTab);
            auto* next = dialog.findChild<QPushButton*>(QStringLiteral("Command13"));
            QVERIFY(next->isVisible());
            auto* lists = dialog.findChild<QListWidget*>(QStringLiteral("List2"));
            // Item 14 of List2 is clicked to show the results that the template search just
            // stored.
            QTest::mouseClick(lists->viewport(), Qt::LeftButton, {},
                              lists->visualItemRect(lists->item(14)).center());
            auto* first = dialog.findChild<QLabel*>(QStringLiteral("Label7"));
            QVERIFY(first->text().startsWith(QStringLiteral("1    ") + Q(found.rows[0])));
            // Eight rows make a page: Label7 starts at row "1", and Next is enabled only with more
            // than 8 rows and starts the next page at "9".
            QCOMPARE(next->isEnabled(), found.rows.size() > 8);
            if (next->isEnabled()) {
                QTest::mouseClick(next, Qt::LeftButton);
                QVERIFY(first->text().startsWith(QStringLiteral("9    ")));
            }
            QVERIFY(dialog.grab().save(LookPicture(QStringLiteral("gform5_results.png"))));

            // A classification search: the longest rising runs of the market.
            tabs->setCurrentIndex(0);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));  // untick
            auto* rising = dialog.findChild<QCheckBox*>(QStringLiteral("Check3(6)"));
            QTest::mouseClick(rising, Qt::LeftButton, {}, QPoint(6, rising->height() / 2));
            QVERIFY(search->isEnabled());
            QTest::mouseClick(search, Qt::LeftButton);
            // Slot 6 holds the rising runs, sorted so the first key1 is at least the last one.
            const ResultList& runs = ws.resultLists.lists[6];
            QVERIFY(!runs.rows.empty());
            QVERIFY(runs.key1[0] >= runs.key1[static_cast<size_t>(runs.rows.size() - 1)]);
            QCOMPARE(tabs->currentIndex(), 0);
            QVERIFY(dialog.grab().save(LookPicture(QStringLiteral("gform5_classified.png"))));
        });
        // Closing gave the main window back: all securities, day data, the security again.
        QCOMPARE(ws.view.selectedScore, -1);
        QCOMPARE(ws.view.shownList, 0);
        QCOMPARE(ws.securities.Current(), security);

        // The result list in the main window; the switch key shows the matched template.
        auto* chooser = Window().findChild<QListWidget*>(QStringLiteral("List1"));
        QTest::mouseClick(chooser->viewport(), Qt::LeftButton, {},
                          chooser->visualItemRect(chooser->item(kTemplateSearchSlot)).center());
        QCOMPARE(ws.view.shownList, kTemplateSearchSlot);
        QVERIFY(Window().grab().save(LookPicture(QStringLiteral("main_template_match.png"))));
        // tqiehuan brings up template 3, the one the result rows matched, without any message box.
        Window().Action("tqiehuan")->trigger();
        QCOMPARE(ws.view.selectedScore, 3);
        QVERIFY(app_->ui.messages.empty());
        QVERIFY(Window().grab().save(LookPicture(QStringLiteral("main_template_view.png"))));
    }

    // Types into a field of the condition dialog and leaves it, as a user does.
    static void TypeAndLeave(QWidget& dialog, const QString& field, const QString& text) {
        auto* edit = dialog.findChild<QLineEdit*>(field);
        QVERIFY2(edit != nullptr, qPrintable(field));
        edit->selectAll();
        // Key clicks are Latin only; a Chinese name comes as an input method would put it.
        if (text.toLatin1() == text.toUtf8()) {
            QTest::keyClicks(edit, text);
        } else {
            edit->insert(text);
        }
        // Leaving a spinner's field is the spinner's editing finished.
        if (auto* spinner = qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) {
            emit spinner->editingFinished();
        } else {
            emit edit->editingFinished();
        }
    }
    static void ClickRow(QWidget& dialog, int row) {
        // The row is clicked at its centre in the viewport, and the current row must follow.
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("List7"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        QCOMPARE(list->currentRow(), row);
    }
    static QString Field(QWidget& dialog, int param) {
        return dialog.findChild<QLineEdit*>(QStringLiteral("Text8(%1)").arg(param))->text();
    }
    static ConditionEditorModel& ParentModel(QWidget& dialog) {
        return qobject_cast<ConditionDialog*>(&dialog)->model();
    }
    static QCheckBox* Box(QWidget& dialog, int id) {
        return dialog.findChild<QCheckBox*>(QStringLiteral("Check5(%1)").arg(id));
    }

    void conditionSetSavedInSlot9AndFoundAfterRestart() {
        Workspace& ws = app_->ws;
        const QString name = QStringLiteral("放量突破 MA30");
        WithDialog("look1", "gform12", [&](QWidget& dialog) {
            auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
            // The dialog opens on tab 0 with tabs 10 and 11 enabled. Every run button except stop
            // is enabled, and List7 lists 40 sets.
            QCOMPARE(tabs->count(), kConditionTabCount);
            QCOMPARE(tabs->currentIndex(), 0);
            for (const int t : {10, 11}) QVERIFY(tabs->isTabEnabled(t));
            for (const char* run : {"verify", "stop", "store", "overlay"}) {
                QCOMPARE(dialog.findChild<QPushButton*>(QString::fromLatin1(run))->isEnabled(),
                         std::string_view(run) != "stop");
            }
            auto* save = dialog.findChild<QPushButton*>(QStringLiteral("save"));
            QCOMPARE(dialog.findChild<QListWidget*>(QStringLiteral("List7"))->count(), 40);
            QVERIFY(!save->isEnabled());  // set 1 is read-only

            // "&W" opens gform1 over this dialog.
            bool chosen = false;
            // A second timer inside work catches gform1, opened from this dialog, and closes it so
            // the click returns.
            QTimer::singleShot(0, this, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                chosen = modal != nullptr && modal->objectName() == QLatin1String("gform1");
                if (modal != nullptr) modal->close();
            });
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("chooseData")),
                              Qt::LeftButton);
            QVERIFY(chosen);
            QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("period0"))->text().isEmpty());

            // Row 8 is slot 9, the set this slot saves.
            ClickRow(dialog, 8);
            QVERIFY(save->isEnabled());
            tabs->setCurrentIndex(static_cast<int>(ConditionTab::Price));
            QTest::mouseClick(Box(dialog, 21), Qt::LeftButton, {}, QPoint(6, 8));
            QVERIFY(Box(dialog, 21)->isChecked());
            QTest::mouseClick(Box(dialog, 22), Qt::LeftButton, {}, QPoint(6, 8));
            QVERIFY(!Box(dialog, 21)->isChecked());  // its opposite
            QTest::mouseClick(Box(dialog, 21), Qt::LeftButton, {}, QPoint(6, 8));
            // Six digits: the first five count, then the range (1..2288) and the ascending MAs.
            TypeAndLeave(dialog, QStringLiteral("Text8(4)"), QStringLiteral("123456"));
            // "123456" keeps "12345", which is more than 2288, so the field reads 2288. Field 6 is
            // moved to 2288 along with it, and so is box 21's caption.
            QCOMPARE(Field(dialog, 4), QStringLiteral("2288"));
            QCOMPARE(Field(dialog, 6), QStringLiteral("2288"));
            QVERIFY(Box(dialog, 21)->text().endsWith(QStringLiteral("2288")));
            // " 7x" keeps only the digit 7. One step up from the spinner then makes it 8.
            TypeAndLeave(dialog, QStringLiteral("Text8(18)"), QStringLiteral(" 7x"));
            QCOMPARE(Field(dialog, 18), QStringLiteral("7"));
            auto* spinner = dialog.findChild<QAbstractSpinBox*>(QStringLiteral("UpDown1(18)"));
            spinner->stepUp();
            QCOMPARE(Field(dialog, 18), QStringLiteral("8"));
            tabs->setCurrentIndex(0);
            TypeAndLeave(dialog, QStringLiteral("Text9"), name);
            QTest::mouseClick(save, Qt::LeftButton);
            QCOMPARE(dialog.findChild<QListWidget*>(QStringLiteral("List7"))->item(8)->text(),
                     name);
        });
        // The first save into an empty slot asks no question. The set's file for slot 9 exists in
        // builderDir afterwards.
        QVERIFY(app_->ui.questions.empty());
        QVERIFY(FileExists(ConditionSetPath(ws.paths.builderDir, 9)));

        // Reopened: set 1 first; slot 9 shows what was saved; saving again asks first.
        const auto showsSlot9 = [&](QWidget& dialog) {
            ClickRow(dialog, 8);
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("Text9"))->text(), name);
            QVERIFY(Box(dialog, 21)->isChecked() && !Box(dialog, 22)->isChecked());
            QCOMPARE(Field(dialog, 4), QStringLiteral("2288"));
            QCOMPARE(Field(dialog, 18), QStringLiteral("8"));
        };
        WithDialog("look1", "gform12", [&](QWidget& dialog) {
            QCOMPARE(dialog.findChild<QListWidget*>(QStringLiteral("List7"))->currentRow(), 0);
            showsSlot9(dialog);
            // With the answer set to no, the save into the filled slot asks one question.
            app_->ui.answer = false;
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("save")),
                              Qt::LeftButton);
        });
        QCOMPARE(app_->ui.questions.size(), size_t{1});

        // A ready-made set shows its stored values: every switch and every field.
        const auto ready = ReadConditionSetFile(ws.paths.builderDir, 1);
        QVERIFY(ready.has_value());
        WithDialog("look1", "gform12", [&](QWidget& dialog) {
            // Row 3 first, so the click on row 0 is a change of row and loads set 1 again.
            ClickRow(dialog, 3);
            ClickRow(dialog, 0);
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("Text9"))->text(),
                     Q(ready->name).trimmed());
            // An id without a Check5 box gives nullptr and is skipped. Every box that exists must
            // match the stored enabled flag.
            for (int id = 0; id < kConditionCount; ++id) {
                if (QCheckBox* box = Box(dialog, id))
                    QVERIFY2(box->isChecked() == (ready->enabled[static_cast<size_t>(id)] != 0),
                             qPrintable(box->objectName()));
            }
            for (int p = 0; p < kParamCount; ++p) {
                if (p == kTrendLengthParam || p == kShortLengthParam) continue;  // the pattern's
                QCOMPARE(Field(dialog, p), QString::number(ready->params[static_cast<size_t>(p)]));
            }
        });

        // The program started again on the same directory.
        Workspace again;
        again.ui = &app_->ui;
        QVERIFY(InitialiseEngine(again, app_->dir.path()));
        MainWindow restarted(again);
        restarted.resize(1366, 768);
        restarted.show();
        QVERIFY(QTest::qWaitForWindowExposed(&restarted));
        WithDialogOf(restarted, "look1", "gform12", showsSlot9);
        QVERIFY(app_->ui.messages.empty());
    }

    void verificationRunsFromTheConditionDialog() {
        // The run goes on its own thread, as in the program: the stop button acts meanwhile.
        EventsUi ui;
        Workspace& ws = app_->ws;
        ws.ui = &ui;
        WithDialog("look1", "gform12", [&](QWidget& dialog) {
            auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
            auto* verify = dialog.findChild<QPushButton*>(QStringLiteral("verify"));
            auto* stop = dialog.findChild<QPushButton*>(QStringLiteral("stop"));
            auto* summary = dialog.findChild<QLabel*>(QStringLiteral("summary"));
            auto* occurrences = dialog.findChild<QListWidget*>(QStringLiteral("List5"));
            QVERIFY(tabs && verify && stop && summary && occurrences);
            ClickRow(dialog, 8);  // a cleared set: every bar occurs, up to the limit

            // While it runs only the stop button and the close box act.
            QTest::mouseClick(verify, Qt::LeftButton);
            QVERIFY(stop->isEnabled() && !verify->isEnabled() && !tabs->isEnabled() &&
                    dialog.findChild<QProgressBar*>(QStringLiteral("progress"))->isVisible());
            // Up to two minutes for the run to finish. Only one text comes up, since the results
            // are not saved yet.
            QTRY_VERIFY_WITH_TIMEOUT(verify->isEnabled(), 120000);
            QCOMPARE(ui.texts.size(), size_t{1});  // the results are not saved yet
            const int32_t found = OccurrenceCount(ParentModel(dialog).set().stats);
            // The cleared set reaches kVerifyOccurrenceLimit. Tab 10 then opens on a summary, and
            // List5 holds 100 rows.
            QCOMPARE(found, kVerifyOccurrenceLimit);
            QVERIFY(tabs->isEnabled() && tabs->isTabEnabled(10) && !stop->isEnabled());
            tabs->setCurrentIndex(10);
            QVERIFY(summary->text().startsWith(QStringLiteral("共 出 现:10240次\n")));
            QVERIFY(dialog.grab().save(LookPicture(QStringLiteral("gform12_verified.png"))));
            QCOMPARE(occurrences->count(), 100);

            // Stopped at once (the run may reach its limit first, so fast is this set): the
            // stop reached the run, the dialog is ready again.
            QTest::mouseClick(verify, Qt::LeftButton);
            QTest::mouseClick(stop, Qt::LeftButton);
            // stopping is set as soon as stop is clicked. The run may finish first, so only "no
            // more than found" is required.
            QVERIFY(ParentModel(dialog).stopping());
            QTRY_VERIFY_WITH_TIMEOUT(verify->isEnabled(), 120000);
            QVERIFY(OccurrenceCount(ParentModel(dialog).set().stats) <= found);
            QVERIFY(!stop->isEnabled() && tabs->isEnabled());

            // Closing during a run is refused; the run stops instead.
            QTest::mouseClick(verify, Qt::LeftButton);
            // close is refused during a run: the dialog stays visible and the run is stopped
            // instead.
            dialog.close();
            QVERIFY(dialog.isVisible());
            QVERIFY(ParentModel(dialog).stopping());
            QTRY_VERIFY_WITH_TIMEOUT(verify->isEnabled(), 120000);
        });
        ws.ui = &app_->ui;
    }

    void systemParametersSaveAndReread() {
        WithDialog("csshezhi", "wexForm4", [](QWidget& dialog) {
            auto* kdj = dialog.findChild<QLineEdit*>(QStringLiteral("Text11"));
            kdj->selectAll();
            // "7 2" is typed, and Command1 completes it to "7 2 3".
            QTest::keyClicks(kdj, QStringLiteral("7 2"));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Command1")),
                              Qt::LeftButton);
            // The box shows the completed, normalised text.
            QCOMPARE(kdj->text().simplified(), QStringLiteral("7 2 3"));
        });
        // The third line of WEXxx.INI holds the saved text, and indicatorParams.p[2] holds 7, 2
        // and 3, so both the file and the workspace are checked.
        const auto lines = ReadTextLines(app_->ws.paths.programDir + "WEXxx.INI");
        QVERIFY(lines.has_value() && lines->size() > 2);
        QCOMPARE(QString::fromStdString((*lines)[2]).simplified(), QStringLiteral("7 2 3"));
        const auto& kdj = app_->ws.indicatorParams.p[2];
        QCOMPARE(std::vector<int>(kdj.begin(), kdj.end()), std::vector<int>({7, 2, 3}));
        QVERIFY(app_->ui.messages.empty());
    }
};

}  // namespace wex::test

// Creates the application and runs this class's private slots, with init and cleanup around each
// one.
QTEST_MAIN(wex::test::MainWindowTest)
#include "main_window_test.moc"
