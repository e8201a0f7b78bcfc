#pragma once
// Everything the main window does, without Qt: start-up after the engine is initialised, the
// menu commands, keys, mouse, the side lists, and what the window must repaint. The Qt window
// only forwards events here and paints the chart image and the overlay.
//
// Drawing: commands draw at once on the canvas set with SetCanvas. Redraw() runs only what is
// still pending: the first draw after Start, a draw after SetFrame or SetCanvas, and anything
// asked for while no canvas was set. A window may call it after every Full; it costs nothing
// when the command has drawn already.
//
// The class is written in parts: main_window_model.cpp (start-up, frame, reload, menu states),
// main_window_commands.cpp (menu commands), main_window_keys.cpp (keys, wizard, mouse),
// main_window_side_list.cpp (side panel) and main_window_dialogs.cpp (dialogs). A new dialog
// adds its request to dialog_requests.h and its own part.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "screening/chart_host.h"
#include "ui/dialog_requests.h"
#include "ui/keyboard_wizard.h"
#include "ui/menu_state.h"

namespace wex {

class CustomSizeModel;
class MaDialogModel;
enum class LayoutMode;

// The side panel Frame4 (twips). Hidden means moved above the window (top negative).
struct SidePanelGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
};

// Menu items present but disabled until the issue that brings their dialog or chart; every
// command for them is refused. Later issues remove their keys.
const std::vector<std::string>& NotYetAvailableItems();

class MainWindowModel : public ChartHost {
  public:
    explicit MainWindowModel(Workspace& ws);
    ~MainWindowModel() override;

    // The canvas the chart draws on (the window's image); set again after every resize.
    void SetCanvas(Canvas* canvas);
    // The screen (the window's client area, which fills the screen) in twips: dialogs are
    // placed on it and the docked side panel sits at its right edge.
    void SetScreenSize(int widthTwips, int heightTwips);
    // The width of the side panel Frame4 in twips (its designed width).
    void SetSidePanelWidth(int widthTwips);
    // The chart frame in twips: top = bottom of the tool bar, bottom = top of the status bar
    // + 5 pixels, right = the client area's right edge. The docked side panel then takes its
    // part of the right (DockSidePanel sets frameRight). Called at start and on every resize.
    void SetFrame(int left, int top, int right, int bottom);

    // The rest of the start-up once the window exists: panels, lists, check marks, date boxes.
    void Start();
    // Closing: stops a running job and saves the view settings (once).
    void Close();
    // True once tfile10 ("退出") asked the window to close.
    bool QuitRequested() const { return quitRequested_; }

    // A menu item or tool-bar button by its key ("graph1", "tzhb(3)"); tfile(4) is "tfile(4)".
    // A disabled item does nothing.
    RedrawNeed RunCommand(const std::string& key);
    // Key down (code as the classic key codes: 33 PageUp .. 40 Down, 113 F2, 119 F8, 121 F10) and
    // key press (a character: '\r' Enter, '\b' Backspace, 27 Esc).
    RedrawNeed KeyDown(int keyCode, int shift);
    RedrawNeed KeyPress(char key);
    // Mouse on the chart area, in twips; button 1 left, 2 right (MouseMove: 0 none, 1 left).
    RedrawNeed MouseDown(int button, int x, int y);
    RedrawNeed MouseMove(int buttons, int x, int y);
    RedrawNeed MouseUp(int button, int x, int y);
    RedrawNeed Click(int x, int y);
    RedrawNeed DoubleClick();
    // The side panel: a row of the list chooser List1, a row of the security list List8
    // (Enter or double click runs fff).
    RedrawNeed ChooseList(int slot);
    RedrawNeed SelectSecurityRow(int row);
    // A single click or arrow key in List8: only moves its selection.
    void HighlightSecurityRow(int row);
    // A key press while List8 has the focus: Esc, Enter with an empty wizard buffer (fff on the
    // selected row), anything else as KeyPress.
    RedrawNeed SideListKeyPress(char key);
    // List8 lost the focus: the side panel hides unless jldk is checked.
    void SideListFocusLost();
    // Labels of the side panel: Label9(0..3) and Label3(0..17).
    RedrawNeed ClickOption(int index);
    RedrawNeed ClickIndicator(int index);
    // Mouse over Label9(i) / Label3(i): that label red, the others of its group black (only for
    // the candlestick family). Over SSTab1 while tab 1 is selected: all black again.
    void HoverOption(int index);
    void HoverIndicator(int index);
    void HoverTabs();
    // The user chose a tab of SSTab1.
    void SetSideTab(int tab) { sideTab_ = tab; }
    // Text3 and Text4 left by the user: a date that can be read is kept as "mm-dd-yyyy" for the
    // next reload; one that cannot leaves the old text and the status bar says why (false).
    bool SetStartDateText(const std::string& text);
    bool SetEndDateText(const std::string& text);
    // Enter in Text3 (box 3) or Text4 (box 4): the date as above, then the chart reloads with
    // the range of both boxes.
    RedrawNeed EnterDateBox(int box, const std::string& text);

    // The parameter frames of the X/O chart (Frame2: UpDown2(10), (11)) and the
    // counter-clockwise chart (Frame1: UpDown2(12), (13)): whether and where they are shown,
    // the spin values and ranges. Esc in a Text18 box runs Wex3_key27.
    const AltChartState& AltCharts() const { return state_.alt; }
    // UpDown2(item) moved by its arrows: the value clamped into its range, returned; the chart
    // waits for Command24.
    int SpinChanged(int item, int value);
    // Text18(item) left (enter false) or Enter pressed in it: the typed integer clamped into
    // UpDown2(item)'s range; Enter then presses Command24.
    RedrawNeed SpinTextEntered(int item, const std::string& text, bool enter);
    // Command24 "&R:重绘": redraws the chart with the frame's values.
    RedrawNeed Command24();

    // Runs the pending reload and redraw (after a command returned Full).
    void Redraw();

    // Dialogs closing. gform3: copies changed dates to the date boxes and reloads. wexForm4:
    // forgets the reference index, reloads the lists and restores the view.
    RedrawNeed MovingAveragesClosed(MaDialogModel& dialog);
    RedrawNeed SystemParametersClosed();
    // gform9: the chart takes the chosen size (the full size is the full layout) and redraws.
    RedrawNeed CustomSizeClosed(const CustomSizeModel& dialog);
    // gform4, gform5 and gform12 closed: they redraw through ReloadAndRedraw themselves (a
    // template shown, the view restored); menus and lists follow.
    RedrawNeed TemplateDialogClosed();
    // For SystemParamsModel::SaveAndApply: the indicator titles follow the new parameters.
    void RebuildIndicatorTables();

    // What the window shows.
    const MenuState& Menu() const { return menu_; }
    const Overlay& Overlays() const { return state_.overlay; }
    const ChartState& Chart() const { return state_; }
    ChartState& Chart() { return state_; }
    const std::string& StatusWizardText() const { return wizard_.Buffer(); }
    // Text3 and Text4 are ws.startDateText and ws.endDateText.
    const std::string& StartDateText() const;
    const std::string& EndDateText() const;
    // The window caption.
    std::string Caption() const;
    // What the status bar says about the loaded range: only its oldest maxBars bars are
    // loaded, or it holds no bar and the last one is named; empty when there is nothing to say.
    std::string LoadHint() const;
    std::string MenuCaption(const std::string& key) const;
    // "programTitle" + two blanks + the caption of the item that opens the dialog.
    std::string DialogCaption(DialogRequest dialog) const;
    std::string OptionLabel(int index) const;     // Label9(0..3)
    std::string IndicatorLabel(int index) const;  // Label3(0..17)
    Rgb OptionLabelColor(int index) const;
    Rgb IndicatorLabelColor(int index) const;
    // Label5(0..3): the group headings of the side panel.
    std::string GroupLabel(int index) const;
    bool SidePanelVisible() const { return side_.visible; }
    const SidePanelGeometry& SidePanel() const { return side_; }
    int SideTab() const { return sideTab_; }
    DialogRequest TakeDialogRequest();  // the dialog a command asked for, once
    // The program DialogRequest::Calculator names: the installed desktop calculator.
    const std::string& CalculatorProgram() const { return calculator_; }
    // No calculator is installed, or it would not start: a message box says so.
    void ReportNoCalculator();
    // Where a dialog of this size goes on the screen.
    DialogPosition PlaceDialog(int formWidth, int formHeight) const;
    // True once after a command moved the focus to List8 (the wizard found several entries).
    bool TakeSideListFocus();

    // The list chooser List1: one row per slot 0..34 with its title; rows of empty slots are
    // disabled. The chosen row is the shown list.
    int ListSlotCount() const;
    const std::string& ListTitle(int slot) const;
    bool ListEnabled(int slot) const;
    int ChosenList() const;
    // The security list List8 and its selected row; the revision changes whenever its rows do.
    const std::vector<std::string>& SideRows() const;
    int SideRow() const;
    uint64_t SideListRevision() const { return sideRevision_; }
    // Changes whenever a step may have changed what the window's controls show: the menus, the
    // side panel, the parameter frames, the date boxes and the status bar. A cursor move
    // leaves it alone unless a menu state follows the cursor: it shows only in the chart's
    // overlay, the information values and the caption, which a Header need covers.
    uint64_t UiRevision() const { return uiRevision_; }

    // ChartHost
    void ReloadAndRedraw(Workspace& ws) override;

    // The view commands of the main window.
    RedrawNeed fff(int row);  // load the side list's row
    void ticu27();            // room for a forecast right of the last bar
    RedrawNeed Wex3_key27();  // Esc
    RedrawNeed Text1text();   // run the keyboard wizard on its buffer
    // tzhouqi1: the cycle trend prediction of the chart.
    RedrawNeed CycleForecast();

    // allscreen, hfscreen, hfscreen1: nothing when that layout is in use; otherwise the chart
    // moves into it and redraws. The custom size comes through its dialog.
    RedrawNeed SetLayoutMode(LayoutMode mode);
    // zuoyi, zuoyi1: the drawn chart copied beside or below itself, marking lines with it.
    RedrawNeed CopyChartRight();
    RedrawNeed CopyChartDown();

  private:
    // A menu command: the item's name and its index in an item array (-1 for none).
    using CommandHandler = RedrawNeed (*)(MainWindowModel&, const std::string& name, int index);
    static const std::map<std::string, CommandHandler>& Commands();

    ChartContext Context();
    RedrawNeed Sync(RedrawNeed need);
    RedrawNeed Reload();
    RedrawNeed Navigate(int key, int shift);
    RedrawNeed MoveSideRow(int step);
    RedrawNeed Favourite();
    RedrawNeed ToggleOption(int index);
    RedrawNeed ToggleIndicator(int index);
    RedrawNeed ChooseScheme(int item);
    void DockSidePanel();
    void ShowSidePanel(bool show);
    void Finish();
    void RequestDialog(DialogRequest dialog, int section);
    bool SetDateText(std::string& box, const std::string& text);

    Workspace& ws_;
    Canvas* canvas_ = nullptr;
    std::unique_ptr<Canvas> nullCanvas_;
    ChartState state_;
    MenuState menu_;
    KeyboardWizard wizard_;
    SidePanelGeometry side_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    int sideTab_ = 0;
    int optionHover_ = -1;
    int indicatorHover_ = -1;
    int lastButton_ = 0;
    bool started_ = false;
    bool closed_ = false;
    bool quitRequested_ = false;
    bool drawPending_ = false;
    bool sideListFocus_ = false;
    bool dateErrorShown_ = false;
    DialogRequest dialog_ = DialogRequest::None;
    std::string calculator_;
    std::vector<std::string> sideSnapshot_;
    uint64_t sideRevision_ = 0;
    MenuState syncedMenu_;  // the menu states at the last change of uiRevision_
    uint64_t uiRevision_ = 0;
};

}  // namespace wex
