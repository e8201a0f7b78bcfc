/*
 * Builds the program's main window around a MainWindowModel: menus and tool bar from the shared
 * menu tables, a chart widget filling the client area, a side panel and two parameter frames over
 * it, and a status bar. Commands, keys and resizes go to the model, which answers with a
 * RedrawNeed. Apply then repaints and resyncs the controls, fully or only the header depending on
 * that need and the model's UI revision. It also opens any dialog the model asked for and closes
 * the window on a quit request. Sizes go to the model in twips, kTwips per pixel.
 */
#include "app/wexchart/main_window.h"
#include "app/wexchart/qt_user_interface.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include "app/wexchart/about_dialog.h"
#include "app/wexchart/analogue_dialog.h"
#include "app/wexchart/artwork.h"
#include "app/wexchart/chart_widget.h"
#include "app/wexchart/condition_dialog.h"
#include "app/wexchart/custom_size_dialog.h"
#include "app/wexchart/flow_chart_dialog.h"
#include "app/wexchart/investment_calculator_dialog.h"
#include "app/wexchart/dialog_frame.h"
#include "app/wexchart/ma_dialog.h"
#include "app/wexchart/param_frame.h"
#include "app/wexchart/search_dialog.h"
#include "app/wexchart/sector_dialog.h"
#include "app/wexchart/selection_dialog.h"
#include "app/wexchart/side_panel.h"
#include "app/wexchart/accuracy_dialog.h"
#include "app/wexchart/selfsim_dialog.h"
#include "app/wexchart/database_dialog.h"
#include "app/wexchart/stock_selection_dialog.h"
#include "app/wexchart/system_params_dialog.h"
#include "app/wexchart/template_manager_dialog.h"
#include "app/wexchart/text_viewer_dialog.h"
#include "session/workspace.h"
#include "session/workspace_texts.h"
#include "ui/main_menu.h"

namespace wex {

namespace {

// Model coordinates are in twips; pixels are multiplied by this on the way in and divided on the
// way out.
constexpr int kTwips = ChartWidget::kTwipsPerPixel;
// The model receives this in twips, 236 · kTwips.
constexpr int kSidePanelWidth = 236;  // pixels

// The key codes the program was written for (virtual-key codes).
int ClassicKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // 65..90, the same numbers
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;  // 48..57
    // Function keys map in a row from 112: F1 gives 112, F12 gives 123.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Period:
            return 190;
        default:
            return 0;
    }
}

// Bit 1 for Shift, 2 for Control, 4 for Alt; Ctrl+Shift gives 3.
int ShiftState(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// The character of a key press, as the wizard reads it; 0 for none.
char KeyCharacter(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return '\r';
        case Qt::Key_Backspace:
            return '\b';
        case Qt::Key_Escape:
            return 27;
        default:
            break;
    }
    // Control and Alt chords type nothing, so they reach the model only as key codes.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
    const QString text = event.text();
    if (text.size() != 1) return 0;
    const char16_t c = text[0].unicode();
    return c >= 32 && c < 127 ? static_cast<char>(c) : 0;
}

// Groups of the tool bar, by the index of the first button of each group after the first.
bool StartsToolGroup(size_t button) {
    return button == 2 || button == 5 || button == 10 || button == 12 || button == 18;
}

}  // namespace

// model_ is created first because every control takes a reference to it. The parameter frames are
// children of the chart widget, so they move and hide with it.
MainWindow::MainWindow(Workspace& ws, QWidget* parent)
    : QMainWindow(parent), ws_(ws), model_(std::make_unique<MainWindowModel>(ws)) {
    setObjectName(QStringLiteral("wexForm3"));
    setWindowIcon(ProgramIcon());
    setWindowTitle(Q(ws_.programTitle));

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    // Every control reports its RedrawNeed through Apply, the same path as menu commands.
    const auto apply = [this](RedrawNeed need) { Apply(need); };
    chart_ = new ChartWidget(*model_, apply, nullptr, client_);
    side_ = new SidePanel(*model_, ws_, apply, client_);
    side_->hide();
    frame2_ = new ParamFrameWidget(*model_, ws_, ChartType::Xo, apply, chart_);
    frame1_ = new ParamFrameWidget(*model_, ws_, ChartType::CounterClockwise, apply, chart_);
    connect(side_, &SidePanel::chartFocusWanted, this, [this] { chart_->setFocus(); });
    setCentralWidget(client_);
    // The client area's resizes reach eventFilter, which lays out the chart and the side panel
    // again.
    client_->installEventFilter(this);

    BuildMenus();
    BuildToolBar();
    BuildStatusBar();

    // The window fills the screen; the chart frame follows from the client area.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    // Activating the layout now gives the client area its final size before LayoutClient reads it.
    layout()->activate();
    // The side panel width must be known before LayoutClient asks for the panel's geometry and
    // before Start.
    model_->SetSidePanelWidth(kSidePanelWidth * kTwips);
    LayoutClient();
    model_->Start();
    chart_->setFocus();
    // The first Full apply draws the chart and syncs every control from the started model.
    Apply(RedrawNeed::Full);

    // Keys reach the window before its controls (key preview).
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    // Removed first, so no key reaches the window while it is being taken apart.
    qApp->removeEventFilter(this);
    // Every control talks to the model: they go first, while it still exists.
    closing_ = true;
    hide();
    delete takeCentralWidget();
    // The tool bar's actions call RunCommand, so it goes too, before the model member is destroyed
    // after this body.
    delete toolBar_;
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The keyboard belongs to the chart (and through it to the wizard).
    chart_->setFocus(Qt::ActiveWindowFocusReason);
}

// Gives nullptr for a key that has no menu action.
QAction* MainWindow::Action(const std::string& key) const {
    const auto it = actions_.find(key);
    return it == actions_.end() ? nullptr : it->second;
}

// Keeps a stack of open submenus. SubMenu pushes and EndSubMenu pops. The top menu is never
// popped, so an extra EndSubMenu leaves items on it.
void MainWindow::BuildMenus() {
    for (const TopMenu& top : MainMenus()) {
        const std::string topKey = MenuKey("tfile", top.index);
        const QString title = Q(ws_.texts.Caption(top.captionEntry));
        if (top.entries.empty()) {
            // tfile(4) is a command of its own, right on the menu bar.
            QAction* action = menuBar()->addAction(title);
            action->setObjectName(Q(topKey));
            actions_[topKey] = action;
            // A copy of the key is captured so the lambda does not refer to the loop's local
            // string.
            connect(action, &QAction::triggered, this, [this, topKey] { RunCommand(topKey); });
            continue;
        }
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(Q(topKey));
        subMenus_[topKey] = menu;
        std::vector<QMenu*> stack = {menu};
        for (const MenuEntry& e : top.entries) {
            QMenu* current = stack.back();
            switch (e.kind) {
                case MenuEntryKind::Separator:
                    current->addSeparator();
                    break;
                case MenuEntryKind::SubMenu: {
                    QMenu* sub = current->addMenu(Q(MenuCaption(ws_.texts, e)));
                    sub->setObjectName(Q(e.Key()));
                    subMenus_[e.Key()] = sub;
                    stack.push_back(sub);
                    break;
                }
                case MenuEntryKind::EndSubMenu:
                    if (stack.size() > 1) stack.pop_back();
                    break;
                case MenuEntryKind::Item: {
                    const std::string key = e.Key();
                    QAction* action = current->addAction(Q(model_->MenuCaption(key)));
                    action->setObjectName(Q(key));
                    action->setCheckable(e.checkable);
                    if (!e.shortcut.empty()) {
                        // The shortcut works anywhere in this window, not only when the menu has
                        // focus.
                        action->setShortcut(QKeySequence(Q(e.shortcut)));
                        action->setShortcutContext(Qt::WindowShortcut);
                    }
                    actions_[key] = action;
                    connect(action, &QAction::triggered, this, [this, key] { RunCommand(key); });
                    break;
                }
            }
        }
    }
}

// Adds the buttons in the order of ToolBarItems, with separators between groups, then the two date
// boxes at the right end.
void MainWindow::BuildToolBar() {
    toolBar_ = addToolBar(QString());
    toolBar_->setObjectName(QStringLiteral("Toolbar1"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(20, 20));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    const std::vector<std::string>& items = ToolBarItems();
    for (size_t i = 0; i < items.size(); ++i) {
        if (StartsToolGroup(i)) toolBar_->addSeparator();
        const std::string key = items[i];
        QAction* button =
            toolBar_->addAction(ToolBarIcon(key), PlainCaption(model_->MenuCaption(key)));
        // Button names count from 1, so the first item is Button(1).
        button->setObjectName(QStringLiteral("Button(%1)").arg(i + 1));
        button->setToolTip(PlainCaption(model_->MenuCaption(key)));
        buttons_.emplace_back(key, button);
        connect(button, &QAction::triggered, this, [this, key] { RunCommand(key); });
    }

    // The expanding spacer pushes the date boxes to the far right of the tool bar.
    auto* spacer = new QWidget(toolBar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar_->addWidget(spacer);
    auto* dates = new QWidget(toolBar_);
    dates->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(dates);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    const auto dateBox = [&](const char* name, int caption) {
        auto* label = new QLabel(Q(ws_.texts.Caption(caption)), dates);
        auto* box = new QLineEdit(dates);
        box->setObjectName(QString::fromLatin1(name));
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(10);
        // Click focus keeps Tab from moving into the date boxes, so the keyboard stays with the
        // chart.
        box->setFocusPolicy(Qt::ClickFocus);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) +
                           14);
        box->setToolTip(PlainCaption(model_->MenuCaption("tgao")));
        label->setBuddy(box);
        row->addWidget(label);
        row->addWidget(box);
        return box;
    };
    startDate_ = dateBox("Text3", 153);
    row->addSpacing(6);
    endDate_ = dateBox("Text4", 154);
    toolBar_->addWidget(dates);
    // Leaving a box keeps a readable date for the next reload; Enter reloads with it. A date
    // that cannot be read puts the old text back.
    connect(startDate_, &QLineEdit::editingFinished, this, [this] {
        model_->SetStartDateText(startDate_->text().toStdString());
        startDate_->setText(Q(model_->StartDateText()));
    });
    connect(endDate_, &QLineEdit::editingFinished, this, [this] {
        model_->SetEndDateText(endDate_->text().toStdString());
        endDate_->setText(Q(model_->EndDateText()));
    });
    for (QLineEdit* box : {startDate_, endDate_}) {
        connect(box, &QLineEdit::returnPressed, this, [this, box] {
            // The box numbers 3 and 4 match Text3 and Text4, the start and end boxes.
            const int number = box == startDate_ ? 3 : 4;
            const RedrawNeed need = model_->EnterDateBox(number, box->text().toStdString());
            box->setText(Q(number == 3 ? model_->StartDateText() : model_->EndDateText()));
            // Focus goes back to the chart before Apply, so the next keys reach the wizard.
            chart_->setFocus();
            Apply(need);
        });
    }
}

void MainWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    statusText_ = new QLabel(bar);
    statusText_->setObjectName(QStringLiteral("Panel1"));
    // It shows what the user typed too.
    statusText_->setTextFormat(Qt::PlainText);
    statusText_->setText(Q(ws_.texts.Message(5)));
    statusText_->setContentsMargins(4, 0, 4, 0);
    wizardText_ = new QLabel(bar);
    wizardText_->setObjectName(QStringLiteral("Panel2"));
    wizardText_->setFrameShape(QFrame::StyledPanel);
    wizardText_->setFrameShadow(QFrame::Sunken);
    wizardText_->setContentsMargins(4, 0, 4, 0);
    // Ten letters wide, as the buffer holds six.
    wizardText_->setFixedWidth(std::max(60, 10 * ws_.screen.charWidth / kTwips));
    progress_ = new QProgressBar(bar);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setMaximumWidth(220);
    progress_->setTextVisible(false);
    progress_->hide();
    bar->addWidget(statusText_, 1);
    bar->addPermanentWidget(progress_);
    bar->addPermanentWidget(wizardText_);
}

void MainWindow::SetStatusText(const QString& text) {
    statusText_->setText(text);
}

// The bar shows only while a run is unfinished: (5, 10) shows it half full, while (10, 10) or a
// total of 0 hides it.
void MainWindow::SetProgress(int done, int total) {
    const bool running = total > 0 && done < total;
    progress_->setVisible(running);
    if (running) {
        progress_->setRange(0, total);
        progress_->setValue(done);
    }
}

void MainWindow::RunCommand(const std::string& key) {
    Apply(model_->RunCommand(key));
}

// Repaints first, then resyncs. A Header need takes the short path only when the model's UI
// revision has not moved since the last full sync; otherwise it becomes a full sync. Any requested
// dialog opens last.
void MainWindow::Apply(RedrawNeed need) {
    Paint();
    if (need == RedrawNeed::Header && model_->UiRevision() == syncedRevision_) {
        SyncHeader();
    } else {
        SyncUi();
    }
    if (model_->TakeSideListFocus()) side_->securityList()->setFocus(Qt::OtherFocusReason);
    OpenRequestedDialog();
    // closing_ stops a second close while a close or the destructor is already running.
    if (model_->QuitRequested() && !closing_) close();
}

// Tells the model the client size and the chart frame, then fits the chart widget and the side
// panel to them; the frame's right and bottom are the last pixel, so a client 1000 pixels wide
// gives a right edge of 999 · kTwips.
void MainWindow::LayoutClient() {
    const QSize size = client_->size();
    model_->SetScreenSize(size.width() * kTwips, size.height() * kTwips);
    model_->SetFrame(0, 0, (size.width() - 1) * kTwips, (size.height() - 1) * kTwips);
    chart_->setGeometry(client_->rect());
    chart_->PrepareCanvas(size);
    const SidePanelGeometry& g = model_->SidePanel();
    // A negative top means the panel has no place yet, so it stays hidden.
    if (g.visible && g.top >= 0) {
        side_->setGeometry(g.left / kTwips, g.top / kTwips, g.width / kTwips,
                           std::max(1, g.height / kTwips));
        side_->raise();
        side_->show();
    } else {
        side_->hide();
    }
}

void MainWindow::Paint() {
    // The model has drawn what the call changed on the chart image; Redraw adds only a draw
    // still pending (the first one, or one after a new frame). The widget then shows the image
    // with the overlay over it, which is all a Header need changes.
    model_->Redraw();
    chart_->update();
}

void MainWindow::SyncHeader() {
    side_->SyncValues();
    const QString caption = Q(model_->Caption());
    if (windowTitle() != caption) setWindowTitle(caption);
}

void MainWindow::SyncUi() {
    // Recorded before syncing, so a later Header need with the same revision can take the short
    // path.
    syncedRevision_ = model_->UiRevision();
    const MenuState& menu = model_->Menu();
    menuBar()->setEnabled(menu.windowEnabled);
    toolBar_->setEnabled(menu.windowEnabled);
    client_->setEnabled(menu.windowEnabled);

    // Every menu action is reset from the model's menu state, checkable ones for their check mark
    // too.
    for (const auto& [key, action] : actions_) {
        const ItemState state = menu.Get(key);
        action->setEnabled(state.enabled);
        if (action->isCheckable()) action->setChecked(state.checked);
        // List-slot items carry the list titles, which change when lists are stored.
        const QString caption = Q(model_->MenuCaption(key));
        if (action->text() != caption) action->setText(caption);
    }
    for (const auto& [key, sub] : subMenus_) sub->menuAction()->setEnabled(menu.Enabled(key));
    for (const auto& [key, button] : buttons_) button->setEnabled(menu.Enabled(key));

    // The chart draws in the scheme's colours; a new chart image starts in its background. The
    // controls over the chart (the parameter frames) keep the standard look.
    const Rgb back = ws_.colors[ColorScheme::backgroundColor];
    chart_->SetBackground(QColor(back.r, back.g, back.b));

    side_->Sync();
    if (side_->tabs()->currentIndex() != model_->SideTab())
        side_->tabs()->setCurrentIndex(model_->SideTab());
    const SidePanelGeometry& g = model_->SidePanel();
    const bool panelShown = g.visible && g.top >= 0;
    if (panelShown) {
        const QRect want(g.left / kTwips, g.top / kTwips, g.width / kTwips,
                         std::max(1, g.height / kTwips));
        if (side_->geometry() != want) side_->setGeometry(want);
        side_->raise();
    }
    if (side_->isVisible() != panelShown) {
        // Hiding the list that has the focus hands it to the chart.
        if (!panelShown && side_->isAncestorOf(QApplication::focusWidget())) chart_->setFocus();
        side_->setVisible(panelShown);
    }

    frame1_->Sync();
    frame2_->Sync();

    // A box the user is typing in keeps its text; it is synced after focus leaves.
    if (!startDate_->hasFocus()) startDate_->setText(Q(model_->StartDateText()));
    if (!endDate_->hasFocus()) endDate_->setText(Q(model_->EndDateText()));
    wizardText_->setText(Q(model_->StatusWizardText()));
    // A new hint about the loaded range replaces the status text; when it goes, "ready" comes
    // back. Other status texts stay until a hint comes.
    const QString hint = Q(model_->LoadHint());
    if (hint != shownHint_) {
        // An empty hint brings back the ready text, message 5.
        statusText_->setText(hint.isEmpty() ? Q(ws_.texts.Message(5)) : hint);
        shownHint_ = hint;
    }
    const QString caption = Q(model_->Caption());
    if (windowTitle() != caption) setWindowTitle(caption);
}

void MainWindow::ShowDialog(QDialog& dialog, const std::string& caption) {
    PrepareDialog(dialog, caption);
    // adjustSize first, so the size sent to the model is the dialog's final size.
    dialog.adjustSize();
    // The model centres the dialog in the client area, which fills the screen.
    const DialogPosition at =
        model_->PlaceDialog(dialog.width() * kTwips, dialog.height() * kTwips);
    // The model's position is in twips relative to the client area; it is turned into pixels and
    // then into screen coordinates.
    dialog.move(client_->mapToGlobal(QPoint(at.left / kTwips, at.top / kTwips)));
}

// Blocks in the dialog's own event loop until it closes, then gives the keyboard back to the
// chart.
void MainWindow::ExecDialog(QDialog& dialog, const std::string& caption) {
    ShowDialog(dialog, caption);
    dialog.exec();
    chart_->setFocus();
}

// Taking the request clears it, so each request opens once. The Apply after a modal dialog closes
// runs this again and opens any request left by the closing.
void MainWindow::OpenRequestedDialog() {
    const DialogRequest request = model_->TakeDialogRequest();
    switch (request) {
        case DialogRequest::None:
            return;
        case DialogRequest::About: {
            AboutDialog dialog(ws_, this);
            ExecDialog(dialog, model_->DialogCaption(request));
            return;
        }
        case DialogRequest::MovingAverages: {
            MaDialog dialog(ws_, this);
            ExecDialog(dialog, model_->DialogCaption(request));
            // The dialog's model carries the chosen averages and dates back to the main model.
            Apply(model_->MovingAveragesClosed(dialog.model()));
            return;
        }
        case DialogRequest::SystemParameters: {
            SystemParamsDialog dialog(
                ws_, [this] { model_->RebuildIndicatorTables(); }, this);
            ExecDialog(dialog, model_->DialogCaption(request));
            Apply(model_->SystemParametersClosed());
            return;
        }
        case DialogRequest::Selection:
            OpenSelectionDialog();
            chart_->setFocus();
            return;
        case DialogRequest::TemplateManager: {
            TemplateManagerDialog dialog(ws_, *model_, this);
            ExecDialog(dialog, model_->DialogCaption(request));
            Apply(model_->TemplateDialogClosed());
            return;
        }
        case DialogRequest::TemplateSearch: {
            SearchDialog dialog(
                ws_, *model_, [this] { OpenSelectionDialog(); }, this);
            ExecDialog(dialog, model_->DialogCaption(request));
            Apply(model_->TemplateDialogClosed());
            return;
        }
        case DialogRequest::ConditionEditor: {
            // Created once (InitConditionEditor); its values last while the program runs.
            if (conditions_ == nullptr) {
                conditions_ = std::make_unique<ConditionDialog>(
                    ws_, *model_, [this] { OpenSelectionDialog(); }, this);
            }
            // Unlike the modal dialogs, this one is shown through its own Open rather than
            // ExecDialog.
            ShowDialog(*conditions_, model_->DialogCaption(request));
            conditions_->Open();
            chart_->setFocus();
            Apply(model_->TemplateDialogClosed());
            return;
        }
        case DialogRequest::StockSelection: {
            // The sets load through the condition dialog, created here when it was never
            // opened; it needs its own texts, then this dialog its own again.
            if (conditions_ == nullptr) {
                LoadTextSection(ws_, kConditionTextSection);
                conditions_ = std::make_unique<ConditionDialog>(
                    ws_, *model_, [this] { OpenSelectionDialog(); }, this);
                LoadTextSection(ws_, kStockSelectionSection);
            }
            StockSelectionDialog dialog(
                ws_, *model_, conditions_->model(), [this] { OpenSelectionDialog(); }, this);
            ExecDialog(dialog, model_->DialogCaption(request));
            Apply(model_->TemplateDialogClosed());
            return;
        }
        case DialogRequest::AccuracyTest: {
            AccuracyDialog dialog(ws_, *model_, [this] { OpenSelectionDialog(); }, this);
            ExecDialog(dialog, model_->DialogCaption(request));
            Apply(model_->TemplateDialogClosed());
            return;
        }
        case DialogRequest::SelfSimilarity: {
            SelfSimilarDialog dialog(
                ws_, *model_, selfSimilar_, [this] { OpenSelectionDialog(); },
                [this](const TextViewerContent& content) {
                    // At least 1, so the division below never divides by zero.
                    const int py = std::max(1, ws_.screen.twipsPerPixelY);
                    TextViewerDialog viewer(content, client_->size(), ws_.view.chartTop / py,
                                            this);
                    ExecDialog(viewer, content.caption);
                },
                this);
            ExecDialog(dialog, model_->DialogCaption(request));
            Apply(model_->TemplateDialogClosed());
            return;
        }
        case DialogRequest::ForecastDatabase: {
            DatabaseDialog dialog(ws_, *model_, this);
            ExecDialog(dialog, model_->DialogCaption(request));
            Apply(model_->TemplateDialogClosed());
            return;
        }
        case DialogRequest::Fundamentals: {
            const TextViewerContent content = ShowFundamentals(ws_);
            const int py = std::max(1, ws_.screen.twipsPerPixelY);
            TextViewerDialog dialog(content, client_->size(), ws_.view.chartTop / py, this);
            ExecDialog(dialog, content.caption);
            return;
        }
        case DialogRequest::Analogue: {
            AnalogueDialog dialog(
                ws_, *model_, [this] { OpenSelectionDialog(); }, this);
            ExecDialog(dialog, model_->DialogCaption(request));
            Apply(model_->TemplateDialogClosed());
            return;
        }
        case DialogRequest::Sectors: {
            SectorDialog dialog(
                ws_, *model_, [this] { OpenSelectionDialog(); }, this);
            ExecDialog(dialog, model_->DialogCaption(request));
            Apply(model_->TemplateDialogClosed());
            return;
        }
        // Created once and kept; it is shown without exec, so this returns at once and the main
        // window stays usable.
        case DialogRequest::FlowChart: {
            if (flowChart_ == nullptr)
                flowChart_ = std::make_unique<FlowChartDialog>(
                    ws_, [this] { OpenSelectionDialog(); }, this);
            ShowDialog(*flowChart_, model_->DialogCaption(request));
            flowChart_->show();
            flowChart_->raise();
            return;
        }
        case DialogRequest::Calculator:
            StartCalculator();
            return;
        case DialogRequest::CustomSize: {
            CustomSizeDialog dialog(ws_, this);
            ExecDialog(dialog, model_->DialogCaption(request));
            Apply(model_->CustomSizeClosed(dialog.model()));
            return;
        }
        case DialogRequest::InvestmentCalculator: {
            InvestmentCalculatorDialog dialog(ws_, this);
            ExecDialog(dialog, model_->DialogCaption(request));
            return;
        }
    }
}

void MainWindow::OpenSelectionDialog() {
    // gform1 is created once; it opens over whichever dialog is modal, since exec makes it
    // modal to the whole program.
    // Its list label is read on every refresh: the section stays loaded while it is open.
    LoadTextSection(ws_, 201);
    if (selection_ == nullptr) selection_ = std::make_unique<SelectionDialog>(ws_, this);
    ShowDialog(*selection_, ws_.programTitle + "  " + selection_->Title());
    selection_->Open();
}

void MainWindow::StartCalculator() {
    // Its own process, no shell, not ended with this program.
    if (!QProcess::startDetached(Q(model_->CalculatorProgram()), {})) model_->ReportNoCalculator();
}

bool MainWindow::HandleKey(QKeyEvent* event) {
    const int code = ClassicKeyCode(*event);
    const char character = KeyCharacter(*event);
    // A key with neither a code nor a character is not handled and goes on to its widget.
    if (code == 0 && character == 0) return false;
    RedrawNeed need = RedrawNeed::Nothing;
    if (code != 0) need = model_->KeyDown(code, ShiftState(*event));
    // The larger of the two needs wins; letter A sends code 65 to KeyDown and the character to
    // KeyPress.
    if (character != 0) need = std::max(need, model_->KeyPress(character));
    Apply(need);
    // Returning true consumes the key, so the focused widget never sees it.
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        LayoutClient();
        Apply(RedrawNeed::Full);
        // false lets the client area still get its own resize.
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys in other windows, such as open dialogs, and in a disabled window pass through
    // untouched.
    if (widget == nullptr || widget->window() != this || !isEnabled()) return false;
    // The wizard list and the boxes the user types into (the number boxes of the chart frames
    // too) keep their keys; so does the menu bar while it is being worked with the keyboard.
    const QWidget* focus = QApplication::focusWidget();
    if (focus == side_->securityList() || qobject_cast<const QLineEdit*>(focus) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(focus) != nullptr ||
        qobject_cast<QMenuBar*>(widget) != nullptr) {
        return false;
    }
    // Everything else goes to the model first, like a key preview on the whole window.
    return HandleKey(static_cast<QKeyEvent*>(event));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Set before Close, so an Apply during the close does not call close again.
    closing_ = true;
    model_->Close();
    // A run still going was told to stop; its dialogs go with the window.
    if (auto* ui = dynamic_cast<QtUserInterface*>(ws_.ui)) ui->WaitForTasks();
    // The close is always accepted; the model is not asked whether it may close.
    event->accept();
}

}  // namespace wex
