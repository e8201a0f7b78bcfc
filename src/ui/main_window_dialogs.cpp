// The dialogs the main window opens: what asks for them, where they go, what their closing does.
#include "ui/main_window_model.h"

#include <utility>

#include "chart/panels.h"
#include "chart/reference_index.h"
#include "screening/result_lists.h"
#include "screening/shown_list.h"
#include "session/view_settings.h"
#include "session/workspace_texts.h"
#include "ui/calculator.h"
#include "ui/custom_size_model.h"
#include "ui/ma_dialog_model.h"
#include "ui/window_layout.h"

namespace wex {

DialogPosition PlaceDialog(int screenWidth, int screenHeight, int formWidth, int formHeight,
                           int sidePanelWidth, bool sidePanelVisible, int divisor) {
    // A zero divisor is treated as 1, so the divisions below never divide by zero.
    if (divisor == 0) divisor = 1;
    // The side panel's width is subtracted only when the panel is visible. For example, a 1024x768
    // screen, a 400x300 form, a visible 200-wide panel and divisor 2 give (212, 234).
    const int room = screenWidth - formWidth - (sidePanelVisible ? sidePanelWidth : 0);
    return {room / divisor, (screenHeight - formHeight) / divisor};
}

// The text section is loaded before the request is stored, so the dialog's texts are in place when
// the window collects the request.
void MainWindowModel::RequestDialog(DialogRequest dialog, int section) {
    LoadTextSection(ws_, section);
    dialog_ = dialog;
}

DialogRequest MainWindowModel::TakeDialogRequest() {
    // Hands over the pending request and clears it, so one request opens one dialog.
    return std::exchange(dialog_, DialogRequest::None);
}

std::string MainWindowModel::DialogCaption(DialogRequest dialog) const {
    std::string caption;
    switch (dialog) {
        case DialogRequest::SystemParameters:
            caption = MenuCaption("csshezhi");
            break;
        case DialogRequest::MovingAverages:
            caption = MenuCaption("tgao");
            break;
        case DialogRequest::About:
            caption = MenuCaption("help2");
            break;
        case DialogRequest::CustomSize:
            caption = ws_.texts.Caption(152);
            break;
        case DialogRequest::TemplateManager:
            caption = MenuCaption("look4");
            break;
        case DialogRequest::TemplateSearch:
            caption = MenuCaption("look3");
            break;
        case DialogRequest::ConditionEditor:
            caption = MenuCaption("look1");
            break;
        case DialogRequest::StockSelection:
            caption = ws_.texts.Caption(138);
            break;
        case DialogRequest::Analogue:
            caption = MenuCaption("tjqfx");
            break;
        case DialogRequest::InvestmentCalculator:
            caption = MenuCaption("ttzglq");
            break;
        case DialogRequest::Fundamentals:
            caption = MenuCaption("jbzl");
            break;
        case DialogRequest::Sectors:
            caption = MenuCaption("jbfenlei");
            break;
        case DialogRequest::FlowChart:
            caption = MenuCaption("tliushui");
            break;
        case DialogRequest::ForecastDatabase:
            caption = MenuCaption("TJchuanjian");
            break;
        case DialogRequest::AccuracyTest:
            caption = MenuCaption("tjjianyian");
            break;
        case DialogRequest::SelfSimilarity:
            caption = MenuCaption("look2");
            break;
        default:
            // Unlisted requests, None included, get the bare program title with no separator.
            return ws_.programTitle;
    }
    return ws_.programTitle + "  " + caption;
}

DialogPosition MainWindowModel::PlaceDialog(int formWidth, int formHeight) const {
    // Divisor 2 centres the form in the room left beside the side panel.
    return wex::PlaceDialog(screenWidth_, screenHeight_, formWidth, formHeight, side_.width,
                            side_.visible, 2);
}

void MainWindowModel::ReportNoCalculator() {
    // Without a UI there is nowhere to show the message. The program names are joined with ", "
    // and appended to message text 39.
    if (ws_.ui == nullptr) return;
    std::string names;
    for (const std::string& program : CalculatorPrograms())
        names += (names.empty() ? "" : ", ") + program;
    ws_.ui->ShowMessage(ws_.texts.Message(39) + names, ws_.texts.Message(2), MessageKind::Warning);
}

RedrawNeed MainWindowModel::MovingAveragesClosed(MaDialogModel& dialog) {
    // The date texts go back to the workspace only when Close reports a change. Whenever
    // redrawFlag is set, the cached reference index is dropped before the reload.
    if (dialog.Close()) {
        ws_.startDateText = dialog.StartText();
        ws_.endDateText = dialog.EndText();
    }
    if (ws_.view.redrawFlag) ForgetReferenceIndex(state_.reference);
    const RedrawNeed need = Reload();
    Finish();
    return need;
}

RedrawNeed MainWindowModel::SystemParametersClosed() {
    // The reference index, indicator tables and result lists are rebuilt before
    // RestoreViewAfterDialog puts back the view saved by the csshezhi command.
    ForgetReferenceIndex(state_.reference);
    RebuildIndicatorTables();
    LoadAllResultLists(ws_);
    // The security list may have been rebuilt: refill the side list whatever it holds.
    ws_.sideList.shownSlot = -1;
    RestoreViewAfterDialog(ws_, *this);
    Finish();
    return RedrawNeed::Full;
}

RedrawNeed MainWindowModel::CustomSizeClosed(const CustomSizeModel& dialog) {
    // Only bar charts reload after the size change; other chart types just sync the controls.
    ApplyCustomSize(ws_, state_.overlay, dialog);
    const RedrawNeed need = IsBarChart(ws_.view.chartType) ? Reload() : Sync(RedrawNeed::Nothing);
    Finish();
    return need;
}

RedrawNeed MainWindowModel::TemplateDialogClosed() {
    // The dialog redrew what it changed (a template shown, the view restored); the controls
    // follow the lists and the view it left.
    const RedrawNeed need = Sync(RedrawNeed::Full);
    Finish();
    return need;
}

void MainWindowModel::RebuildIndicatorTables() {
    ChartContext cx = Context();
    BuildPanelTables(cx);
}

}  // namespace wex
