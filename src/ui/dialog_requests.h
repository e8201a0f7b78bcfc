#pragma once
// The dialogs and programs the main window opens, and where a dialog goes on the screen.
namespace wex {

// Dialogs and programs the window opens; the model names them, the window shows them.
enum class DialogRequest {
    None,
    SystemParameters,  // wexForm4 (section 104)
    MovingAverages,    // gform3 (section 203)
    Selection,         // gform1 (section 201)
    About,             // wexform8 (section 108)
    CustomSize,        // gform9 (section 209)
    Calculator,        // the system calculator
    TemplateManager,   // gform4 (section 204)
    TemplateSearch,    // gform5 (section 205)
    ConditionEditor,   // gform12 (section 212)
    StockSelection,    // gform6 (section 206)
    Analogue,          // gform8 (section 208)
    InvestmentCalculator,  // gform14 (section 214)
    Fundamentals,      // the text viewer gform7 (section 207)
    Sectors,           // gform11 (section 211)
    FlowChart,         // gform13 (section 213), not modal
    ForecastDatabase,  // wexform5 (section 105)
    AccuracyTest,      // wexform6 (section 106)
    SelfSimilarity,    // gform2 (section 202)
};

// Top-left corner of a dialog placed on the screen (twips).
struct DialogPosition {
    int left = 0;
    int top = 0;
};

// A dialog centred on the screen, the docked side panel's width left out when it is visible.
// Every dialog uses divisor 2.
DialogPosition PlaceDialog(int screenWidth, int screenHeight, int formWidth, int formHeight,
                           int sidePanelWidth, bool sidePanelVisible, int divisor = 2);

}  // namespace wex
