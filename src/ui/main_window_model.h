#pragma once
// Everything the main window does, without Qt: start-up after the engine is initialised, the
// menu commands, keys, mouse, the side lists, and what the window must repaint. The Qt window
// only forwards events here and paints the chart image and the overlay.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "screening/chart_host.h"
#include "ui/keyboard_wizard.h"
#include "ui/menu_state.h"

namespace wex {

// Dialogs and programs the window opens; the model names them, the window shows them.
enum class DialogRequest {
    None,
    SystemParameters,  // wexForm4 (section 104)
    MovingAverages,    // gform3 (section 203)
    Selection,         // gform1 (section 201)
    About,             // wexform8 (section 108)
    CustomSize,        // gform9
    Calculator,        // the system calculator
};

class MainWindowModel : public ChartHost {
public:
    explicit MainWindowModel(Workspace& ws);

    // The canvas the chart draws on (the window's image); set again after every resize.
    void SetCanvas(Canvas* canvas) { canvas_ = canvas; }
    // The chart frame in twips: the window's client area between tool bar and status bar, the
    // side panel excluded.
    void SetFrame(int left, int top, int right, int bottom);

    // The rest of the start-up once the window exists: panels, lists, check marks, date boxes.
    void Start();
    // Closing: stops a running job and saves the view settings.
    void Close();

    // A menu item or tool-bar button by its key ("graph1", "tzhb(3)"); tfile(4) is "tfile(4)".
    RedrawNeed RunCommand(const std::string& key);
    // Key down (code as the classic key codes: 33 PageUp .. 40 Down, 113 F2, 119 F8, 121 F10) and
    // key press (a character).
    RedrawNeed KeyDown(int keyCode, int shift);
    RedrawNeed KeyPress(char key);
    // Mouse on the chart area, in twips; button 1 left, 2 right.
    RedrawNeed MouseDown(int button, int x, int y);
    RedrawNeed MouseMove(int buttons, int x, int y);
    RedrawNeed MouseUp(int button, int x, int y);
    RedrawNeed Click(int x, int y);
    RedrawNeed DoubleClick();
    // The side panel: a row of the list chooser List1, a row of the security list List8
    // (Enter or double click runs fff).
    RedrawNeed ChooseList(int slot);
    RedrawNeed SelectSecurityRow(int row);
    // Labels of the side panel: Label9(0..3) and Label3(0..17).
    RedrawNeed ClickOption(int index);
    RedrawNeed ClickIndicator(int index);

    // Runs the pending reload and redraw (after a command returned Full).
    void Redraw();

    // What the window shows.
    const MenuState& Menu() const { return menu_; }
    const Overlay& Overlays() const { return state_.overlay; }
    const ChartState& Chart() const { return state_; }
    ChartState& Chart() { return state_; }
    const std::string& StatusWizardText() const { return wizard_.Buffer(); }
    // Text3 and Text4 are ws.startDateText and ws.endDateText.
    std::string MenuCaption(const std::string& key) const;
    std::string OptionLabel(int index) const;     // Label9(0..3)
    std::string IndicatorLabel(int index) const;  // Label3(0..17)
    bool SidePanelVisible() const { return sidePanelVisible_; }
    int SideTab() const { return sideTab_; }
    DialogRequest TakeDialogRequest();  // the dialog a command asked for, once

    // ChartHost
    void ReloadAndRedraw(Workspace& ws) override;

private:
    ChartContext Context();
    RedrawNeed Sync(RedrawNeed need);

    Workspace& ws_;
    Canvas* canvas_ = nullptr;
    ChartState state_;
    MenuState menu_;
    KeyboardWizard wizard_;
    bool sidePanelVisible_ = true;
    int sideTab_ = 0;
    DialogRequest dialog_ = DialogRequest::None;
};

}  // namespace wex
