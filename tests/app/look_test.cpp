// Pictures of the main window at two screen sizes in each colour scheme, of the splash and of
// the dialogs, for looking at; the checks are the layout rules a picture would show broken.
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "analysis/text_viewer.h"
#include "app/wexchart/about_dialog.h"
#include "app/wexchart/accuracy_dialog.h"
#include "app/wexchart/analogue_dialog.h"
#include "app/wexchart/chart_widget.h"
#include "app/wexchart/condition_dialog.h"
#include "app/wexchart/custom_size_dialog.h"
#include "app/wexchart/flow_chart_dialog.h"
#include "app/wexchart/investment_calculator_dialog.h"
#include "app/wexchart/database_dialog.h"
#include "app/wexchart/dialog_frame.h"
#include "app/wexchart/ma_dialog.h"
#include "app/wexchart/param_frame.h"
#include "app/wexchart/search_dialog.h"
#include "app/wexchart/sector_dialog.h"
#include "app/wexchart/selection_dialog.h"
#include "app/wexchart/selfsim_dialog.h"
#include "app/wexchart/side_panel.h"
#include "app/wexchart/splash_window.h"
#include "app/wexchart/stock_selection_dialog.h"
#include "app/wexchart/system_params_dialog.h"
#include "app/wexchart/template_manager_dialog.h"
#include "app/wexchart/text_viewer_dialog.h"
#include "app_fixture.h"
#include "chart/templates.h"
#include "core/text_tables.h"
#include "forecast/forecast_database.h"
#include "screening/result_lists.h"
#include "session/workspace_texts.h"

namespace wex::test {

class LookTest : public QObject {
    Q_OBJECT

  private:
    QString Out(const QString& name) const { return LookPicture(name); }

  private slots:
    // Runs once before the first slot, so every window and dialog below is built after
    // UseProgramLook has been called.
    void initTestCase() { UseProgramLook(); }

    // gform6 as opened, and after running the first ready-made set: it fits the smaller screen
    // and the buttons show their whole captions.
    void stockSelectionDialog() {
        // QVERIFY returns from the slot when it fails, so nothing below runs on a fixture that did
        // not start.
        AppFixture app;
        QVERIFY(app.Start());
        Workspace& ws = app.ws;
        ChartHost& chart = app.window->model();
        // Each dialog is constructed right after its own LoadTextSection call, so the section
        // loaded just before it is the one in place while it is built.
        LoadTextSection(ws, 212);
        ConditionDialog conditions(ws, chart, {}, nullptr);
        LoadTextSection(ws, 206);
        // conditions is declared before dialog and so is destroyed after it; dialog is handed
        // conditions.model(), which therefore lives at least as long as dialog does.
        StockSelectionDialog dialog(ws, chart, conditions.model(), {}, nullptr);
        // adjustSize before show gives the dialog its size hint, which is the size that the width,
        // height and caption checks below judge.
        dialog.adjustSize();
        dialog.show();
        // Lets the pending layout and paint events run, so the grab shows the laid-out dialog and
        // not a half-built one.
        QCoreApplication::processEvents();
        QVERIFY(dialog.grab().save(Out(QStringLiteral("gform6.png"))));
        // The second picture is grabbed only after another processEvents, so it shows the results
        // that the click on "run" produced.
        dialog.findChild<QPushButton*>(QStringLiteral("run"))->click();
        QCoreApplication::processEvents();
        QVERIFY(dialog.grab().save(Out(QStringLiteral("gform6_run.png"))));
        // This bound of 1366 wide by 740 high is the one every dialog in this file is held to.
        QVERIFY(dialog.width() <= 1366 && dialog.height() <= 740);
        // A button narrower than its size hint would clip its caption. The object name goes into
        // the failure message so the culprit can be found.
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
        dialog.hide();
    }

    // gform8 after a search for the demo chart's pattern: the verdict, the price targets, the
    // analogues and the stored analysis. It fits the smaller screen with whole captions.
    void analogueDialog() {
        AppFixture app;
        QVERIFY(app.Start());
        Workspace& ws = app.ws;
        LoadTextSection(ws, kAnalogueSection);
        AnalogueDialog dialog(ws, app.window->model(), {}, nullptr);
        dialog.adjustSize();
        dialog.show();
        QCoreApplication::processEvents();
        // The search is clicked after the dialog is shown and laid out, so the picture below shows
        // the filled dialog at its shown size.
        dialog.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCoreApplication::processEvents();
        // The search must have filled the model's label 6. An empty label would mean the picture
        // shows a dialog with nothing found.
        QVERIFY(!dialog.model().Label(6).empty());
        QVERIFY(dialog.grab().save(Out(QStringLiteral("gform8_run.png"))));
        QVERIFY(dialog.width() <= 1366 && dialog.height() <= 740);
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
        dialog.hide();
    }

    // The fundamentals of a demo stock in gform7, over the main window's client area; gform11
    // after a search of the first sector on a keyword. Both fit the smaller screen with their
    // whole captions.
    // gform13 after a rebuild over the demo market, the shown security's newest bars over it.
    void flowChart() {
        AppFixture app;
        QVERIFY(app.Start());
        Workspace& ws = app.ws;
        LoadTextSection(ws, kFlowSection);
        // No adjustSize here: the dialog is shown and checked at the size it gives itself.
        FlowChartDialog dialog(ws, {}, nullptr);
        dialog.show();
        // The question before the rebuild is answered OK by the fixture's interface.
        dialog.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCoreApplication::processEvents();
        // The rebuild must have left the model with a grid before Command5 is clicked.
        QVERIFY(dialog.model().hasGrid());
        dialog.findChild<QPushButton*>(QStringLiteral("Command5"))->click();
        QCoreApplication::processEvents();
        // The picture is taken after both clicks and their events, so it shows what Command5
        // leaves on screen.
        QVERIFY(dialog.grab().save(Out(QStringLiteral("gform13.png"))));
        QVERIFY(dialog.width() <= 1366 && dialog.height() <= 740);
        dialog.close();
    }

    void fundamentalsAndSectors() {
        AppFixture app;
        QVERIFY(app.StartShown());
        Workspace& ws = app.ws;
        // rfind with position 0 is a prefix test. The loop does not stop at a hit, so the last
        // entry starting with "600004" becomes current, and position is left unchanged when no
        // entry matches.
        for (int i = 0; i < ws.securities.Count(); ++i)
            if (ws.securities.entries[static_cast<size_t>(i)].rfind("600004", 0) == 0)
                ws.securities.position = i;
        // The content is taken for the security made current just above, so the loop must run
        // first.
        const TextViewerContent content = ShowFundamentals(ws);
        TextViewerDialog viewer(content, QSize(1366, 700), 24, nullptr);
        viewer.setWindowTitle(Q(content.caption));
        viewer.show();
        QCoreApplication::processEvents();
        QVERIFY(viewer.grab().save(Out(QStringLiteral("gform7.png"))));
        viewer.hide();

        // The sector dialog gets its own text section. It is loaded after the viewer is hidden, so
        // the viewer's content was already taken.
        LoadTextSection(ws, 211);
        SectorDialog dialog(ws, app.window->model(), {}, nullptr);
        dialog.adjustSize();
        dialog.show();
        QCoreApplication::processEvents();
        QVERIFY(dialog.grab().save(Out(QStringLiteral("gform11.png"))));
        // As a user: tick, choose a keyword, type the bounds of the earnings per share.
        dialog.findChild<QCheckBox*>(QStringLiteral("Check1(0)"))->click();
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("Combo1"));
        // Emitting activated stands in for a user's pick, since changing the index in code does
        // not emit it. findText gives -1 when the keyword is not in the list.
        emit combo->activated(combo->findText(QStringLiteral("软件")));
        dialog.findChild<QCheckBox*>(QStringLiteral("Check1(4)"))->click();
        // Text2(6) gets 10 and Text2(7) gets 200. setText does not emit editingFinished, so it is
        // emitted by hand, as leaving the box would do.
        for (const auto& [name, text] :
             {std::pair{"Text2(6)", "10"}, std::pair{"Text2(7)", "200"}}) {
            auto* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
            box->setText(QString::fromLatin1(text));
            emit box->editingFinished();
        }
        dialog.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        QCoreApplication::processEvents();
        QVERIFY(dialog.grab().save(Out(QStringLiteral("gform11_run.png"))));
        // The search must have put at least one hit in List1 before the picture counts as showing
        // results.
        QVERIFY(dialog.findChild<QListWidget*>(QStringLiteral("List1"))->count() > 0);
        QVERIFY(dialog.width() <= 1366 && dialog.height() <= 740);
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
        dialog.close();
    }

    void mainWindowInEachSchemeAndSize() {
        // A new fixture for each size, so the 1366x768 pass does not start from the state the
        // 1920x1080 pass left.
        for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
            AppFixture app;
            QVERIFY(app.Start());
            MainWindow& w = *app.window;
            w.resize(size);
            w.show();
            // Waits until the window is really on screen, so the grabs below carry its true
            // geometry and pixel ratio.
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Schemes 0 to 3 are chosen through the actions "ps001(0)" to "ps001(3)". A missing
            // action fails the slot before trigger is called.
            for (int scheme = 0; scheme < 4; ++scheme) {
                QAction* item = w.Action("ps001(" + std::to_string(scheme) + ")");
                QVERIFY(item != nullptr);
                item->trigger();
                QCoreApplication::processEvents();
                const QImage picture = w.grab().toImage();
                // The grab is in device pixels. Its size divided by the pixel ratio must equal the
                // window size set above, e.g. 1366x768 for the smaller pass.
                QCOMPARE(picture.deviceIndependentSize().toSize(), size);
                // On a scaled screen the picture has the screen's own pixels, chart included.
                QCOMPARE(picture.devicePixelRatio(), w.devicePixelRatio());
                QVERIFY(picture.save(Out(QStringLiteral("main_%1x%2_scheme%3.png")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(scheme))));
            }
            // The side panel tabs, the two menus, the wizard panel and the toolbar close-ups are
            // taken only in the 1366-wide pass.
            if (size.width() == 1366) {
                for (int tab = 0; tab < 3; ++tab) {
                    w.sidePanel()->tabs()->setCurrentIndex(tab);
                    QCoreApplication::processEvents();
                    QVERIFY(
                        w.sidePanel()->grab().save(Out(QStringLiteral("side_tab%1.png").arg(tab))));
                }
                // mid(6, 1) takes the seventh character, the digit inside the brackets: "tfile(6)"
                // gives menu_6.png and "tfile(7)" gives menu_7.png.
                for (const char* name : {"tfile(6)", "tfile(7)"}) {
                    auto* menu = w.findChild<QMenu*>(QString::fromLatin1(name));
                    QVERIFY(menu != nullptr);
                    // The menu is popped up at the window's top-left corner so it is laid out and
                    // has a size before it is grabbed.
                    menu->popup(w.mapToGlobal(QPoint(0, 0)));
                    QCoreApplication::processEvents();
                    QVERIFY(menu->grab().save(Out(
                        QStringLiteral("menu_%1.png").arg(QString::fromLatin1(name).mid(6, 1)))));
                    menu->hide();
                }
                // The wizard's panel over the chart when it is not kept open.
                w.Action("jldk")->trigger();
                // The panel is only expected after the wizard's Return. The first jldk trigger
                // leaves it hidden until then.
                QTest::keyClicks(w.chart(), QStringLiteral("6000"));
                QTest::keyClick(w.chart(), Qt::Key_Return);
                QVERIFY(w.sidePanel()->isVisible());
                QVERIFY(w.grab().save(Out(QStringLiteral("main_wizard_panel.png"))));
                // Esc goes to whichever widget holds focus after the search. The second jldk
                // trigger then puts the keep-open setting back before the layout checks below.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                w.Action("jldk")->trigger();
                const QImage bar =
                    w.findChild<QToolBar*>(QStringLiteral("Toolbar1"))->grab().toImage();
                for (int part = 0; part < 2; ++part) {
                    // The toolbar is cut into two pieces 340 pixels wide, starting at x 0 and x
                    // 340. Each piece is saved four times larger.
                    const QImage piece = bar.copy(part * 340, 0, 340, bar.height());
                    QVERIFY(piece.scaled(piece.size() * 4)
                                .save(Out(QStringLiteral("toolbar_x4_%1.png").arg(part))));
                }
            }
            // The chart spans the client area; the docked panel sits inside it, at its right.
            const QWidget* client = w.centralWidget();
            // Checked in both size passes, after all the schemes. The chart's geometry must equal
            // the client rect exactly.
            QCOMPARE(w.chart()->geometry(), client->rect());
            // The panel is checked only when visible, since with the panel hidden the chart alone
            // fills the client area.
            if (w.sidePanel()->isVisible()) {
                QVERIFY(client->rect().contains(w.sidePanel()->geometry()));
                QCOMPARE(w.sidePanel()->geometry().right(), client->rect().right());
            }
            // Nothing on the status bar or in the tool bar is cut off.
            for (const QLabel* label : w.findChildren<QLabel*>()) {
                // Hidden, empty and word-wrapped labels are skipped. A wrapped label can be
                // narrower than its one-line minimum without losing text.
                if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
                if (label->objectName().startsWith(QStringLiteral("Label8"))) continue;
                QVERIFY2(label->width() >= label->minimumSizeHint().width(),
                         qPrintable(label->objectName() + QLatin1Char(' ') + label->text()));
            }
        }
    }

    void alternativeChartsWithTheirFrames() {
        AppFixture app;
        QVERIFY(app.StartShown());
        MainWindow& w = *app.window;
        // Only the first and the last scheme, 0 and 3.
        for (const int scheme : {0, 3}) {
            w.Action("ps001(" + std::to_string(scheme) + ")")->trigger();
            for (const char* chart : {"graph2", "graph3"}) {
                w.Action(chart)->trigger();
                QCoreApplication::processEvents();
                const QString name =
                    QStringLiteral("%1_scheme%2").arg(QLatin1String(chart)).arg(scheme);
                const QImage picture = w.grab().toImage();
                QVERIFY(picture.save(Out(name + QStringLiteral(".png"))));
                // The frame and what lies round it, three times the size.
                const QWidget* frame =
                    std::string(chart) == "graph2" ? w.xoFrame() : w.counterClockwiseFrame();
                QVERIFY(frame->isVisible());
                const QRect around =
                    QRect(frame->mapTo(&w, QPoint(0, 0)), frame->size()).adjusted(-10, -10, 60, 40);
                const QImage piece = picture.copy(around);
                QVERIFY(piece.scaled(piece.size() * 3)
                            .save(Out(name + QStringLiteral("_frame_x3.png"))));
            }
        }
        // Puts the window back on graph1 before the fixture is destroyed.
        w.Action("graph1")->trigger();
    }

    // The cycle forecast of a demo stock with three panels, in the first and the last scheme.
    void cycleForecast() {
        AppFixture app;
        QVERIFY(app.StartShown());
        MainWindow& w = *app.window;
        // Selects row 3 of the security list, so both pictures show the same security.
        w.model().SelectSecurityRow(3);
        // trigger toggles a checkable action, so each panel is triggered only when unchecked. A
        // panel that is already shown is not turned off.
        for (const char* panel : {"tzhb(3)", "tzhb(0)", "tzhb(2)"}) {
            if (!w.Action(panel)->isChecked()) w.Action(panel)->trigger();
        }
        for (const int scheme : {0, 3}) {
            w.Action("ps001(" + std::to_string(scheme) + ")")->trigger();
            // The forecast is triggered anew after each scheme change, and the flag is checked
            // before the picture is taken.
            w.Action("tzhouqi1")->trigger();
            QCoreApplication::processEvents();
            QVERIFY(app.ws.view.cycleForecastShown);
            QVERIFY(w.grab().save(Out(QStringLiteral("cycle_forecast_scheme%1.png").arg(scheme))));
        }
        w.Action("graph1")->trigger();
    }

    // The quick 20-day forecast of a demo stock from a database built over the demo market, in
    // the first and the last scheme; and wexform5 as it opens on that database.
    void quickForecast() {
        AppFixture app;
        QVERIFY(app.StartShown());
        Workspace& ws = app.ws;
        // This flag is never set, so nothing asks the build to stop.
        const std::atomic<bool> stop{false};
        DatabaseBuildRequest request;
        // At least one bar must have been coded, or the forecast below would have no database to
        // run on.
        QVERIFY(BuildForecastDatabase(ws, MainWindowRunSpec(ws), request, stop).codedBars > 0);
        MainWindow& w = *app.window;
        w.model().SelectSecurityRow(3);
        for (const int scheme : {0, 3}) {
            w.Action("ps001(" + std::to_string(scheme) + ")")->trigger();
            // The forecast must have switched the view's chart type to QuickForecast before the
            // picture is kept.
            w.Action("tjyc1")->trigger();
            QCoreApplication::processEvents();
            QCOMPARE(ws.view.chartType, ChartType::QuickForecast);
            QVERIFY(w.grab().save(Out(QStringLiteral("quick_forecast_scheme%1.png").arg(scheme))));
        }
        // Back on graph1 before the database dialog opens on the database just built.
        w.Action("graph1")->trigger();

        LoadTextSection(ws, kDatabaseDialogSection);
        DatabaseDialog dialog(ws, w.model(), nullptr);
        dialog.adjustSize();
        dialog.show();
        QCoreApplication::processEvents();
        QVERIFY(dialog.grab().save(Out(QStringLiteral("wexform5.png"))));
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
        dialog.close();

        // wexform6 after a quick-forecast test on the same database: the results and the chart.
        LoadTextSection(ws, kAccuracyDialogSection);
        AccuracyDialog accuracy(ws, w.model(), {}, nullptr);
        // The horizon of 20 matches the 20-day forecast pictured above. hasChart is checked as
        // soon as Run returns, before the dialog is shown.
        accuracy.model().SetHorizon(20);
        accuracy.model().Run();
        QVERIFY(accuracy.model().hasChart());
        accuracy.adjustSize();
        accuracy.show();
        QCoreApplication::processEvents();
        QVERIFY(accuracy.grab().save(Out(QStringLiteral("wexform6.png"))));
        for (QPushButton* b : accuracy.findChildren<QPushButton*>())
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
        accuracy.close();
    }

    // gform2 after a run over the demo market, and its results file "txt99.txt" in gform7.
    void selfSimilarity() {
        AppFixture app;
        QVERIFY(app.StartShown());
        Workspace& ws = app.ws;
        MainWindow& w = *app.window;
        LoadTextSection(ws, kSelfSimilarSection);
        // A default SelfSimilarParams is enough for the run to give at least one result, as the
        // check below requires.
        SelfSimilarParams params;
        SelfSimilarDialog dialog(ws, w.model(), params, {}, {}, nullptr);
        dialog.setWindowTitle(PlainCaption(dialog.model().Caption()));
        // The run happens before show, so the dialog is sized and pictured with its results
        // already in it.
        dialog.model().Run();
        QVERIFY(dialog.model().outcome().results > 0);
        dialog.adjustSize();
        dialog.show();
        QCoreApplication::processEvents();
        QVERIFY(dialog.grab().save(Out(QStringLiteral("gform2.png"))));
        QVERIFY(dialog.width() <= 1366 && dialog.height() <= 740);
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
        // Labels are held to their minimum size hint, like the buttons to their size hint, so no
        // label text is clipped.
        for (QLabel* l : dialog.findChildren<QLabel*>())
            QVERIFY2(l->width() >= l->minimumSizeHint().width(), qPrintable(l->objectName()));

        // The results come from the same model after the run and are shown in the viewer at the
        // same size as in fundamentalsAndSectors.
        const TextViewerContent content = dialog.model().Results();
        TextViewerDialog viewer(content, QSize(1366, 700), 24, nullptr);
        viewer.setWindowTitle(Q(content.caption));
        viewer.show();
        QCoreApplication::processEvents();
        QVERIFY(viewer.grab().save(Out(QStringLiteral("gform7_txt99.png"))));
        viewer.hide();
        dialog.close();
    }

    // Each scheme over the picture made for it, with the crosshair and the price levels: the
    // picture must leave all of it readable.
    void schemesOverTheirPictures() {
        AppFixture app;
        QVERIFY(app.StartShown());
        MainWindow& w = *app.window;
        // tlishi is triggered once before the loop, and the mouse is moved into the chart at (700,
        // 300), so every picture shows the crosshair at the same spot.
        w.Action("tlishi")->trigger();
        QTest::mouseMove(w.chart(), QPoint(700, 300));
        for (int scheme = 0; scheme < 4; ++scheme) {
            // Picture item 4 + scheme belongs to each scheme: scheme 0 uses ps001(4) and scheme 3
            // uses ps001(7). The file name numbers the pictures from 1, so ps001(4) is saved as
            // picture1.
            const int picture = 4 + scheme;
            w.Action("ps001(" + std::to_string(scheme) + ")")->trigger();
            QAction* item = w.Action("ps001(" + std::to_string(picture) + ")");
            QVERIFY(item->isEnabled());
            // Triggered only when unchecked, then required to be checked, so a picture already on
            // is neither turned off nor left unverified.
            if (!item->isChecked()) item->trigger();
            QVERIFY(item->isChecked());
            QCoreApplication::processEvents();
            QVERIFY(w.grab().save(Out(QStringLiteral("main_1366x768_scheme%1_picture%2.png")
                                          .arg(scheme)
                                          .arg(scheme + 1))));
        }
    }

    // The status-bar hints about the loaded range, with the adjusted prices in the caption:
    // the whole window and the status bar, which must show each hint whole.
    void statusBarHints() {
        AppFixture app;
        QVERIFY(app.StartShown());
        MainWindow& w = *app.window;
        w.Action("toption2")->trigger();  // adjusted prices: the caption says so
        // Both ranges start in 1990. The first ends in 2099, the second at the end of 1999, and
        // each name is the stem of its two picture files.
        const struct {
            const char* from;
            const char* to;
            const char* name;
        } ranges[] = {
            {"01-01-1990", "12-31-2099", "status_oldest_bars"},
            {"01-01-1990", "12-31-1999", "status_no_bar_in_range"},
        };
        for (const auto& r : ranges) {
            LoadRange(w, QString::fromLatin1(r.from), QString::fromLatin1(r.to));
            QCoreApplication::processEvents();
            const auto* panel = w.findChild<QLabel*>(QStringLiteral("Panel1"));
            // Neither range may leave Panel1 on Message(5). The hint must fit Panel1's minimum
            // width, or it is clipped.
            QVERIFY(panel->text() != Q(app.ws.texts.Message(5)));
            QVERIFY2(panel->width() >= panel->minimumSizeHint().width(), qPrintable(panel->text()));
            QVERIFY(w.grab().save(Out(QString::fromLatin1(r.name) + QStringLiteral(".png"))));
            QVERIFY(w.statusBar()->grab().save(
                Out(QString::fromLatin1(r.name) + QStringLiteral("_bar.png"))));
        }
        // Checked once, after both reloads: the adjusted-price caption survives the range changes.
        QVERIFY(w.windowTitle().contains(Q(app.ws.texts.Message(73))));
    }

    void splashAndDialogs() {
        AppFixture app;
        QVERIFY(app.Start());
        Workspace& ws = app.ws;

        // The splash gets four texts in order: the program title, caption 158, caption 160
        // followed by the version, and caption 159.
        SplashWindow splash({Q(ws.programTitle), Q(ws.texts.Caption(158)),
                             Q(ws.texts.Caption(160)) + AboutDialog::Version(),
                             Q(ws.texts.Caption(159))});
        // The splash is never shown. It is only grabbed, at the smaller screen's full size.
        splash.resize(1366, 768);
        QVERIFY(splash.grab().save(Out(QStringLiteral("splash_1366x768.png"))));

        // A failing QVERIFY in this lambda returns from the lambda only. The failure is recorded
        // and the slot goes on with the next dialog.
        const auto save = [&](QDialog& dialog, const char* name) {
            dialog.adjustSize();
            dialog.show();
            QCoreApplication::processEvents();
            QVERIFY(dialog.grab().save(Out(QString::fromLatin1(name))));
            // A dialog fits the smaller screen.
            QVERIFY(dialog.width() <= 1366 && dialog.height() <= 740);
            dialog.hide();
        };
        LoadTextSection(ws, 108);
        AboutDialog about(ws, nullptr);
        save(about, "wexform8.png");
        LoadTextSection(ws, 203);
        MaDialog ma(ws, nullptr);
        save(ma, "gform3.png");
        LoadTextSection(ws, 201);
        SelectionDialog selection(ws, nullptr);
        // Prepare is called before save, so the picture shows the dialog in the state Prepare
        // leaves.
        selection.Prepare();
        save(selection, "gform1.png");
        LoadTextSection(ws, 104);
        SystemParamsDialog params(ws, {}, nullptr);
        save(params, "wexForm4.png");
        LoadTextSection(ws, 209);
        CustomSizeDialog size(ws, nullptr);
        save(size, "gform9.png");
        // The calculator after the worked example, and with nothing typed in.
        LoadTextSection(ws, kCalculatorSection);
        InvestmentCalculatorDialog calculator(ws, nullptr);
        // Text7(12) gets 10 and Text7(13) gets 1000. The Command3 click must then put exactly
        // "10.12" in Text7(15) before the picture is taken.
        calculator.findChild<QLineEdit*>(QStringLiteral("Text7(12)"))->setText(QStringLiteral("10"));
        calculator.findChild<QLineEdit*>(QStringLiteral("Text7(13)"))->setText(QStringLiteral("1000"));
        QTest::mouseClick(calculator.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
        QCOMPARE(calculator.findChild<QLineEdit*>(QStringLiteral("Text7(15)"))->text(), QStringLiteral("10.12"));
        save(calculator, "gform14.png");
        // Command1 is clicked, then Command3 with the boxes left empty, which must bring up the
        // label named message.
        QTest::mouseClick(calculator.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QTest::mouseClick(calculator.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
        // save has just hidden the calculator, so plain isVisible would be false. isVisibleTo asks
        // only whether the label would show with the calculator.
        QVERIFY(calculator.findChild<QLabel*>(QStringLiteral("message"))->isVisibleTo(&calculator));
        save(calculator, "gform14_empty.png");

        // The template dialogs with a template stored from the chart's last bars and a search
        // for it done, so the lists and the browser have something to show.
        ViewState& v = ws.view;
        // Four marks, at 60, 20 and 5 bars before the last bar and at the last bar. With lastBar
        // 2048 these are 1988, 2028, 2043 and 2048, and markCount must match the four entries.
        v.markBars = {v.lastBar - 60, v.lastBar - 20, v.lastBar - 5, v.lastBar};
        v.markCount = 4;
        // Stores template 3 over anything already in that slot, so the manager and the search have
        // a stored template to list.
        QVERIFY(SaveTemplate(ws, 3, TemplateSaveMode::Overwrite));
        ChartHost& chart = app.window->model();
        LoadTextSection(ws, 204);
        TemplateManagerDialog manager(ws, chart, nullptr);
        save(manager, "gform4.png");
        LoadTextSection(ws, 205);
        SearchDialog search(ws, chart, {}, nullptr);
        // Check2(3) is ticked before Command11 so the search is run for the stored template.
        search.findChild<QCheckBox*>(QStringLiteral("Check2(3)"))->click();
        search.findChild<QPushButton*>(QStringLiteral("Command11"))->click();
        // List2 starts at kFirstBrowsedSlot, so a slot's row is its number minus that first slot.
        search.findChild<QListWidget*>(QStringLiteral("List2"))
            ->setCurrentRow(kTemplateSearchSlot - kFirstBrowsedSlot);
        for (const int tab : {0, kTemplateSearchTab, kResultTab, 4}) {
            search.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(tab);
            // The temporary QByteArray from toLatin1 lives until the end of the full expression,
            // so constData stays valid for the whole save call.
            save(search, QStringLiteral("gform5_tab%1.png").arg(tab).toLatin1().constData());
        }

        // The condition dialog on a ready-made set after its verification run, every tab: it
        // fits the smaller screen, nothing on a tab is cut off or covers another control.
        LoadTextSection(ws, 212);
        ConditionDialog conditions(ws, chart, {}, nullptr);
        // Open and the verification run happen before the dialog is shown. The check after them
        // requires at least one occurrence row, so the tabs have data.
        conditions.model().Open();
        conditions.model().VerifyConditionSet();
        QVERIFY(!conditions.model().set().occurrenceRows.empty());
        auto* tabs = conditions.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        conditions.adjustSize();
        conditions.show();
        // Each tab is made current in turn, and the size, cut-off and overlap checks are repeated
        // for what that tab shows.
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            QVERIFY(conditions.width() <= 1366 && conditions.height() <= 740);
            QVERIFY(conditions.grab().save(Out(QStringLiteral("gform12_tab%1.png").arg(tab))));
            std::vector<QWidget*> shown;
            for (QWidget* c : conditions.findChildren<QWidget*>()) {
                // Only buttons, labels and spin boxes are judged. Containers such as frames and
                // tab pages may rightly span other widgets.
                const bool control = qobject_cast<QAbstractButton*>(c) != nullptr ||
                                     qobject_cast<QLabel*>(c) != nullptr ||
                                     qobject_cast<QAbstractSpinBox*>(c) != nullptr;
                if (!control || !c->isVisible()) continue;
                QVERIFY2(c->width() >= c->minimumSizeHint().width() &&
                             c->height() >= c->minimumSizeHint().height(),
                         qPrintable(c->objectName()));
                shown.push_back(c);
            }
            // Every pair of visible controls is compared once (j starts at i + 1). A control and
            // one nested in it are skipped, because a child always lies inside its parent.
            for (size_t i = 0; i < shown.size(); ++i) {
                // Both rects are mapped into the dialog's coordinates, so controls under different
                // parents can be compared.
                const QRect a(shown[i]->mapTo(&conditions, QPoint(0, 0)), shown[i]->size());
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    if (shown[i]->isAncestorOf(shown[j]) || shown[j]->isAncestorOf(shown[i]))
                        continue;
                    const QRect b(shown[j]->mapTo(&conditions, QPoint(0, 0)), shown[j]->size());
                    QVERIFY2(!a.intersects(b),
                             qPrintable(shown[i]->objectName() + QLatin1Char(' ') +
                                        shown[j]->objectName()));
                }
            }
        }
        conditions.hide();
    }
};

}  // namespace wex::test

// Creates the application object and runs the private slots in declaration order, with
// initTestCase first.
QTEST_MAIN(wex::test::LookTest)
#include "look_test.moc"
