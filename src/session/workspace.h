#pragma once
// The main window's records. The part every run reads is its market catalog; the rest belongs to
// the window (its chart, lists and settings) and is never written by a run.
#include <atomic>
#include <memory>
#include <string>

#include "core/app_paths.h"
#include "core/list_records.h"
#include "core/settings.h"
#include "core/text_tables.h"
#include "core/user_interface.h"
#include "core/view_state.h"
#include "data/bar_series.h"
#include "data/loader_cache.h"
#include "data/market.h"
#include "data/security_list.h"
#include "data/template_file.h"
#include "session/indicator_state.h"
#include "session/market_catalog.h"

namespace wex {

struct Workspace : MarketCatalog {
    ViewState view;
    ViewSettings viewSettings;
    BarSeries bars;
    float lastClose = 100.0F;
    LoaderCache loaderCache;  // directory listings and read buffer kept between loads
    IndicatorParams indicatorParams;
    IndicatorLines indicatorLines;      // the last indicator calculation
    IndicatorScratch indicatorScratch;  // working series of the calculators
    SystemParameterTexts parameterTexts;
    ColorScheme colors;
    DisplaySettings display;
    ScreenMetrics screen;
    MenuChecks menu;
    ResultListTable resultLists;
    SelectionSet selection;
    SideList sideList;
    SavedView savedView;
    TemplateInfo templateInfo;        // the template record read last
    CurrentTemplate currentTemplate;  // the template loaded last
    // Whether the condition dialog may offer the current chart's pattern (template 999).
    bool currentPatternUsable = false;
    // The main window's date boxes Text3 and Text4 ("mm-dd-yyyy"): the range the next reload
    // reads.
    std::string startDateText;
    std::string endDateText;
    // The tab the template search dialog (gform5) opens on; the cycle chart sets its result
    // browser (3).
    int templateDialogTab = 0;
    // The search dialog's span boxes Text2 and Text3 ("mm-dd-yyyy"), kept between openings;
    // empty until its first opening.
    std::string searchFromText;
    std::string searchToText;
    // The market (1..4, 0 before the first opening) and the own code source (0-based among the
    // market's joined sources) the code-file editor of the system-parameters dialog reopens on.
    int codeEditorMarket = 0;
    int codeEditorSource = 0;
    // The stop flag of the run going on, which the main window's stop key and closing set.
    std::weak_ptr<std::atomic<bool>> runStop;
    UserInterface* ui = nullptr;  // not owned; may be null (messages are then dropped)

    std::string programTitle = "Wexchart";
};

// Stops the run going on, if any.
inline void StopRun(Workspace& ws) {
    if (const auto stop = ws.runStop.lock()) *stop = true;
}

}  // namespace wex
