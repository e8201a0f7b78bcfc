#pragma once
// One object owns the program's shared records; every operation gets it by reference.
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

namespace wex {

struct Workspace {
    AppPaths paths;
    TextTables texts;
    ViewState view;
    ViewSettings viewSettings;
    DataSources sources;
    MarketTable markets;
    SecurityList securities;
    BarSeries bars;
    float lastClose = 100.0F;
    LoaderCache loaderCache;  // directory listings and read buffer kept between loads
    IndicatorParams indicatorParams;
    IndicatorLines indicatorLines;      // the last indicator calculation
    IndicatorScratch indicatorScratch;  // working series of the calculators
    SystemParameterTexts parameterTexts;
    ColorScheme colors;
    DisplaySettings display;
    StatParams stat;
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
    UserInterface* ui = nullptr;  // not owned; may be null (messages are then dropped)

    std::string programTitle = "Wexchart";
};

}  // namespace wex
