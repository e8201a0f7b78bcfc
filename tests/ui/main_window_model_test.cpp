#include "ui/main_window_model.h"
#include "chart/crosshair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/navigation.h"
#include "chart/recording_canvas.h"
#include "core/app_paths.h"
#include "core/file_util.h"
#include "core/numeric.h"
#include "core/text_file.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "screening/result_list_file.h"
#include "screening/result_lists.h"
#include "session/config_colors.h"
#include "session/view_settings.h"
#include "support/day_series.h"
#include "support/temp_dir.h"
#include "ui/ma_dialog_model.h"

namespace wex {
namespace {

constexpr int kPx = 15;
constexpr int kScreenWidth = 1000 * kPx;
constexpr int kPanelWidth = 200 * kPx;
constexpr int kBars = 300;

// A program directory with one market of five securities, 300 day bars each, and the main
// window started on a 1000 x 700 pixel screen with the side panel docked.
class MainWindowModelTest : public ::testing::Test {
  protected:
    MainWindowModelTest() {
        ws.paths = MakeAppPaths(dir.path());
        EnsureWorkingDirectories(ws.paths);
        ws.ui = &ui;
        for (int n = 0; n <= 300; ++n) ws.texts.captionTexts[n] = "C" + std::to_string(n);
        for (int n = 0; n < 100; ++n) ws.texts.messageTexts[n] = "M" + std::to_string(n);
        ws.texts.captionTexts[140] = "..";
        ws.texts.captionTexts[199] = "*";
        const std::vector<std::string> shortNames = {"RSI", "OBV", "KDJ", "MACD", "W%R",  "BIAS",
                                                     "DMI", "MTM", "SAR", "VR",   "ARBR", "BOLL"};
        for (int k = 1; k <= 12; ++k) ws.texts.captionTexts[210 + k] = shortNames[k - 1];
        for (int k = 13; k <= 18; ++k) ws.texts.captionTexts[213 + k] = "Zw" + std::to_string(k);

        Market& m = ws.markets[0];
        m.enabled = 1;
        m.codeLength = 6;
        m.dayDir = dir.path() + "day\\";
        m.firstIndex = 0;
        m.lastIndex = 4;
        ws.securities.entries = {"000001上证指数", "600000浦发银行", "600004白云机场",
                                 "600005武钢股份", "600007RSI科技"};
        ws.securities.initials = {"SZZS", "PFYH", "BYJC", "WGGF", "KJ"};
        ws.securities.position = 1;
        for (int i = 0; i < 5; ++i) {
            const std::string code = ws.securities.entries[static_cast<size_t>(i)].substr(0, 6);
            dir.Write("day/" + code + ".DAY", test::RisingDayFile(kBars, 10000 * (i + 1)));
        }
        ws.startDateText = "01-01-2019";
        ws.endDateText = "12-31-2021";
        ws.indicatorParams.p[0] = {6, 12, 24};
        ws.view.maPeriod1 = 5;
        ws.view.maPeriod2 = 10;
        ws.view.maPeriod3 = 30;

        model = std::make_unique<MainWindowModel>(ws);
        model->SetCanvas(&canvas);
        model->SetScreenSize(kScreenWidth, 700 * kPx);
        model->SetSidePanelWidth(kPanelWidth);
        model->SetFrame(0, 0, kScreenWidth - kPx, 650 * kPx);
        model->Start();
    }

    void Type(const std::string& keys) {
        for (const char c : keys) model->KeyPress(c);
    }
    bool PanelShows(int id) const {
        const auto& list = model->Chart().panels.list;
        return std::find(list.begin() + 1, list.end(), id) != list.end();
    }

    test::TempDir dir;
    std::unique_ptr<Workspace> wsOwner = std::make_unique<Workspace>();
    Workspace& ws = *wsOwner;
    RecordingUserInterface ui;
    RecordingCanvas canvas;
    std::unique_ptr<MainWindowModel> model;
};

TEST_F(MainWindowModelTest, StartLoadsTheCurrentSecurityWithAllSecuritiesListed) {
    EXPECT_EQ(ws.view.lastBar, kBars);
    EXPECT_EQ(ws.view.lastVisible, kBars);
    EXPECT_EQ(model->SideRows(), ws.securities.entries);
    EXPECT_EQ(model->SideRow(), 1);
    EXPECT_EQ(model->ListSlotCount(), 35);
    EXPECT_TRUE(model->ListEnabled(0));
    EXPECT_FALSE(model->ListEnabled(1));  // no favourites yet
    EXPECT_TRUE(model->Menu().Checked("graph1"));
    EXPECT_TRUE(model->Menu().Checked("jggs"));
    EXPECT_NE(model->Caption().find("600000"), std::string::npos);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainWindowModelTest, KeyboardWizard) {
    // R S I Space: the indicator RSI joins the panels; the side list stays as it was.
    Type("rsi ");
    EXPECT_TRUE(PanelShows(1));
    EXPECT_TRUE(model->Menu().Checked("tzhb(0)"));
    EXPECT_EQ(model->IndicatorLabel(0).substr(0, 1), "*");
    EXPECT_EQ(model->SideRows().size(), 5U);

    // R S I Enter searches the securities instead; its one hit is loaded at once.
    Type("RSI\r");
    EXPECT_TRUE(PanelShows(1));
    EXPECT_EQ(ws.securities.position, 4);
    EXPECT_EQ(model->SideRows(), std::vector<std::string>{"600007RSI科技"});

    // Seven characters keep six; Backspace takes the last.
    Type("6000041");
    EXPECT_EQ(model->StatusWizardText(), "600004");
    const uint64_t revision = model->SideListRevision();
    Type("\b\r");
    EXPECT_TRUE(model->StatusWizardText().empty());
    // Several hits replace the side list and stay there; nothing is loaded yet.
    const std::vector<std::string> hits = {"600000浦发银行", "600004白云机场", "600005武钢股份",
                                           "600007RSI科技"};
    EXPECT_EQ(model->SideRows(), hits);
    EXPECT_NE(model->SideListRevision(), revision);
    EXPECT_EQ(model->ChosenList(), 0);
    EXPECT_EQ(ws.securities.position, 4);
    EXPECT_TRUE(model->TakeSideListFocus());
    // PageDown walks the hits.
    EXPECT_EQ(model->KeyDown(34, 0), RedrawNeed::Full);
    EXPECT_EQ(ws.securities.position, 2);
    EXPECT_EQ(model->SideRows(), hits);
    model->SelectSecurityRow(2);
    EXPECT_EQ(ws.securities.position, 3);

    // Nothing found: "<NONE>", and nothing is loaded from it.
    Type("XYZ\r");
    EXPECT_EQ(model->SideRows(), std::vector<std::string>{"<NONE>"});
    EXPECT_EQ(model->SelectSecurityRow(0), RedrawNeed::Nothing);
    EXPECT_EQ(ws.securities.position, 3);
}

TEST_F(MainWindowModelTest, MovingAverageItemsAndF2) {
    const struct {
        const char* key;
        int maMode;
        const char* checked;
    } cases[] = {{"tnoline", 0, "tnoline"},
                 {"tjiajunline", 1, "tjiajunline"},
                 {"tliangjunline", 2, "tliangjunline"}};
    for (const auto& c : cases) {
        model->RunCommand(c.key);
        EXPECT_EQ(static_cast<int>(ws.view.maMode), c.maMode) << c.key;
        EXPECT_TRUE(model->Menu().Checked(c.checked)) << c.key;
    }
    for (const int expected : {0, 1, 2, 0}) {
        EXPECT_EQ(model->KeyDown(113, 0), RedrawNeed::Full);
        EXPECT_EQ(static_cast<int>(ws.view.maMode), expected);
    }
}

TEST_F(MainWindowModelTest, ScrollItemsFollowTheVisibleRange) {
    EXPECT_FALSE(model->Menu().Enabled("bend"));
    model->RunCommand("bhome");
    EXPECT_EQ(ws.view.firstVisible, ws.view.firstBar);
    for (const char* key : {"tmoveb", "kmoveb", "bhome"}) {
        EXPECT_FALSE(model->Menu().Enabled(key)) << key;
        EXPECT_EQ(model->RunCommand(key), RedrawNeed::Nothing) << key;
    }
    for (const char* key : {"tmoven", "kmoven", "bend"}) EXPECT_TRUE(model->Menu().Enabled(key));
    model->RunCommand("bend");
    EXPECT_EQ(ws.view.lastVisible, kBars);
    EXPECT_TRUE(model->Menu().Enabled("tmoveb"));
}

TEST_F(MainWindowModelTest, Ticu27MakesRoomForAForecast) {
    ViewState& v = ws.view;
    v.firstBar = 1;
    v.lastBar = 500;
    v.zoomLevel = 6;
    v.visibleBars[5] = 100;
    v.scrollStepPercent = 60;
    v.chartType = ChartType::CounterClockwise;
    model->ticu27();
    EXPECT_EQ(v.lastVisible, 560);
    EXPECT_EQ(v.firstVisible, 461);
    EXPECT_EQ(v.lastDisplayBar, 740);
    EXPECT_EQ(v.cursorBar, 500);
    EXPECT_EQ(v.chartType, ChartType::Candles);
}

TEST_F(MainWindowModelTest, FavouritesAddAndRemove) {
    model->RunCommand("tzxuan");
    const ResultList& favourites = ws.resultLists.lists[1];
    EXPECT_EQ(favourites.rows, std::vector<std::string>{"600000浦发银行"});
    EXPECT_TRUE(model->Menu().Checked("tzxuan"));
    EXPECT_TRUE(FileExists(ListFilePath(ws.paths, 1)));
    EXPECT_TRUE(model->Menu().Enabled("txz0(1)"));

    // Shown in the side list, the favourites follow the command.
    EXPECT_EQ(model->RunCommand("txz0(1)"), RedrawNeed::Full);
    EXPECT_EQ(model->ChosenList(), 1);
    EXPECT_TRUE(model->Menu().Checked("txz0(1)"));
    EXPECT_EQ(model->SideRows(), favourites.rows);
    model->RunCommand("tzxuan");
    EXPECT_TRUE(favourites.rows.empty());
    EXPECT_TRUE(model->SideRows().empty());
    EXPECT_FALSE(model->Menu().Checked("tzxuan"));

    // An empty slot cannot be chosen.
    ui.messages.clear();
    EXPECT_EQ(model->ChooseList(2), RedrawNeed::Nothing);
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "M42");
    EXPECT_EQ(model->ChosenList(), 1);
}

TEST_F(MainWindowModelTest, SystemParametersDialogRestoresTheView) {
    model->RunCommand("csshezhi");
    EXPECT_EQ(model->TakeDialogRequest(), DialogRequest::SystemParameters);
    EXPECT_EQ(model->TakeDialogRequest(), DialogRequest::None);
    EXPECT_EQ(model->DialogCaption(DialogRequest::SystemParameters), ws.programTitle + "  C150");

    // What a run inside a dialog leaves behind.
    Type("6000\r");
    ws.securities.position = 3;
    ws.view.dataPeriod = DataPeriod::Week;
    model->SystemParametersClosed();
    EXPECT_EQ(ws.securities.position, 1);
    EXPECT_EQ(ws.view.dataPeriod, DataPeriod::Day);
    EXPECT_EQ(ws.view.shownList, 0);
    EXPECT_EQ(model->SideRows(), ws.securities.entries);
    EXPECT_EQ(model->SideRow(), 1);
    EXPECT_EQ(ws.view.lastBar, kBars);
    EXPECT_FLOAT_EQ(ws.bars.close[1], 20.0F);
}

TEST_F(MainWindowModelTest, MovingAveragesDialogCopiesAChangedRangeAndReloads) {
    model->RunCommand("tgao");
    EXPECT_EQ(model->TakeDialogRequest(), DialogRequest::MovingAverages);
    EXPECT_EQ(model->DialogCaption(DialogRequest::MovingAverages), ws.programTitle + "  C149");
    MaDialogModel dialog(ws, model->StartDateText(), model->EndDateText());
    dialog.SetEndText("06-30-2020");
    EXPECT_EQ(model->MovingAveragesClosed(dialog), RedrawNeed::Full);
    EXPECT_EQ(model->EndDateText(), "06-30-2020");
    EXPECT_EQ(ws.view.lastBar, 181);  // 2 January .. 30 June 2020
}

TEST_F(MainWindowModelTest, LabToolsOpenTheirDialogs) {
    const struct {
        const char* item;
        DialogRequest dialog;
        const char* caption;  // the menu item's caption
    } cases[] = {{"look4", DialogRequest::TemplateManager, "  C148"},
                 {"look3", DialogRequest::TemplateSearch, "  C146"},
                 {"look1", DialogRequest::ConditionEditor, "  C147"},
                 {"tfile(4)", DialogRequest::StockSelection, "  C138"},
                 {"tjqfx", DialogRequest::Analogue, "  C39"},
                 {"ttzglq", DialogRequest::InvestmentCalculator, "  C82"},
                 {"tliushui", DialogRequest::FlowChart, "  C106"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(model->Menu().Enabled(c.item)) << c.item;
        EXPECT_EQ(model->RunCommand(c.item), RedrawNeed::Nothing) << c.item;
        EXPECT_EQ(model->TakeDialogRequest(), c.dialog) << c.item;
        EXPECT_EQ(model->DialogCaption(c.dialog), ws.programTitle + c.caption) << c.item;
    }
}

TEST_F(MainWindowModelTest, SchemeChoiceWritesColorIni) {
    for (int scheme = 0; scheme < 4; ++scheme) {
        const std::string c = std::to_string(scheme + 1);
        dir.Write("color" + c + ".ini", c + " " + c + " " + c + "\r\n");
    }
    EXPECT_EQ(model->RunCommand("ps001(2)"), RedrawNeed::Full);
    const auto lines = ReadTextLines(dir.path() + "color.ini");
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 3U);
    EXPECT_EQ(ValInt((*lines)[0]), 2);
    EXPECT_EQ(ValInt((*lines)[1]), 0);
    EXPECT_EQ(ws.colors.colors[0], (Rgb{3, 3, 3}));
    EXPECT_TRUE(model->Menu().Checked("ps001(2)"));
    EXPECT_FALSE(model->Menu().Checked("ps001(0)"));
    // No background list: the pictures cannot be chosen.
    EXPECT_FALSE(model->Menu().Enabled("ps001(4)"));
    model->RunCommand("ps001(4)");
    EXPECT_EQ(ws.display.picture, 0);
}

// Each step is a click on ps001(item): what is chosen and shown afterwards. Schemes 0..2 have
// files (colours seeded 1..3), scheme 3 has none; pictures 1 and 2 are listed, only 1 exists.
TEST_F(MainWindowModelTest, SchemesStayPicturesToggleAndTheControlsFollow) {
    for (int scheme = 0; scheme < 3; ++scheme) {
        std::string lines;
        for (int role = 0; role < ColorScheme::kCount; ++role)
            lines += std::to_string(scheme + 1) + " " + std::to_string(role) + " 0\n";
        dir.WriteGbk(ColorSchemeFileName(scheme), lines);
    }
    const std::string picture = dir.Write("pics/one.jpg", "not really a picture");
    dir.WriteGbk("beijing.ini", "pics\\one.jpg\npics\\two.jpg\n");
    ReadBackgroundList(ws);
    model->RunCommand("ps001(0)");  // the menu now knows the list
    ASSERT_TRUE(model->Menu().Enabled("ps001(5)"));
    ASSERT_FALSE(model->Menu().Enabled("ps001(6)"));

    struct Step {
        int item;
        int scheme;
        int picture;       // 0 none, 4..7
        std::string file;  // the picture shown; empty for none
        int colours;       // seed of the scheme file the colours came from
    };
    const std::vector<Step> steps = {
        {1, 1, 0, "", 2},      {1, 1, 0, "", 2},       // the checked scheme stays checked
        {4, 1, 4, picture, 2},                         // a picture leaves the scheme
        {5, 1, 5, "", 2},                              // listed but missing: a plain background
        {5, 1, 0, "", 2},                              // the checked picture goes away
        {4, 1, 4, picture, 2}, {2, 2, 4, picture, 3},  // a scheme keeps the picture
        {4, 2, 0, "", 3},      {3, 3, 0, "", 3},       // no scheme file: the colours stay
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("ps001(" + std::to_string(s.item) + ") to scheme " + std::to_string(s.scheme));
        EXPECT_EQ(model->RunCommand("ps001(" + std::to_string(s.item) + ")"), RedrawNeed::Full);
        for (int i = 0; i <= 7; ++i) {
            EXPECT_EQ(model->Menu().Checked("ps001(" + std::to_string(i) + ")"),
                      i == s.scheme || (i >= 4 && i == s.picture))
                << i;
        }
        const auto saved = ReadTextLines(dir.path() + "color.ini");
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(ValInt((*saved)[0]), s.scheme);
        EXPECT_EQ(ValInt((*saved)[1]), s.picture);
        EXPECT_EQ(ws.display.backgroundPicture, s.file);
        EXPECT_EQ(canvas.backgroundPicture, s.file);
        const Rgb title{static_cast<uint8_t>(s.colours), ColorScheme::priceTitleColor, 0};
        EXPECT_EQ(ws.colors[ColorScheme::priceTitleColor], title);
        // The controls over the chart took the colours as they are now.
        EXPECT_EQ(model->Overlays().label6[0].color, title);
        EXPECT_EQ(model->Overlays().line4[1].color,
                  (Rgb{static_cast<uint8_t>(s.colours), ColorScheme::overlayColor, 0}));
    }
}

TEST_F(MainWindowModelTest, ItemsOfLaterDialogsStayDisabled) {
    for (const std::string& key : NotYetAvailableItems()) {
        EXPECT_FALSE(model->Menu().Enabled(key)) << key;
        EXPECT_EQ(model->RunCommand(key), RedrawNeed::Nothing) << key;
    }
    EXPECT_EQ(ws.view.chartType, ChartType::Candles);
    EXPECT_EQ(model->TakeDialogRequest(), DialogRequest::None);
    EXPECT_FALSE(model->Menu().Enabled("tzhb0(14)"));
}

TEST_F(MainWindowModelTest, PanoramaOpensTheSelfSimilarityDialog) {
    EXPECT_TRUE(model->Menu().Enabled("look2"));
    EXPECT_EQ(model->RunCommand("look2"), RedrawNeed::Nothing);
    EXPECT_EQ(model->TakeDialogRequest(), DialogRequest::SelfSimilarity);
    EXPECT_EQ(model->DialogCaption(DialogRequest::SelfSimilarity),
              ws.programTitle + "  " + ws.texts.Caption(102));
}

TEST_F(MainWindowModelTest, FundamentalsAndSectorsOpenTheirDialogs) {
    EXPECT_TRUE(model->Menu().Enabled("jbzl"));
    EXPECT_TRUE(model->Menu().Enabled("jbfenlei"));
    model->RunCommand("jbfenlei");
    EXPECT_EQ(model->TakeDialogRequest(), DialogRequest::Sectors);
    model->RunCommand("jbzl");
    EXPECT_EQ(model->TakeDialogRequest(), DialogRequest::Fundamentals);
    // F10 runs the item's command.
    EXPECT_EQ(model->KeyDown(121, 0), RedrawNeed::Nothing);
    EXPECT_EQ(model->TakeDialogRequest(), DialogRequest::Fundamentals);
    EXPECT_NE(model->DialogCaption(DialogRequest::Fundamentals).find(ws.texts.Caption(107)),
              std::string::npos);
}

// Each chart item from the bar chart (barStyle 2): its chart type, break count, bar style and
// frame; every one redraws, and the derived bars of one are never the input of the next.
TEST_F(MainWindowModelTest, AlternativeChartItems) {
    const struct {
        const char* key;
        int chartType, breakCount, barStyle;
        bool frame1, frame2;
    } cases[] = {
        {"graph2", 2, 3, 2, false, true},     {"graph3", 1, 3, 2, true, false},
        {"txinjia3", 11, 3, 1, false, false}, {"txinjia4", 11, 4, 1, false, false},
        {"txinjia5", 11, 5, 1, false, false}, {"tbaota", 12, 3, 1, false, false},
        {"tcckx1", 13, 3, 2, false, false},   {"tcckx2", 14, 3, 1, false, false},
    };
    for (const auto& c : cases) {
        model->RunCommand("graph4");
        ws.view.breakCount = 3;
        EXPECT_EQ(model->RunCommand(c.key), RedrawNeed::Full) << c.key;
        const ViewState& v = ws.view;
        EXPECT_EQ(static_cast<int>(v.chartType), c.chartType) << c.key;
        EXPECT_EQ(v.breakCount, c.breakCount) << c.key;
        EXPECT_EQ(static_cast<int>(v.barStyle), c.barStyle) << c.key;
        EXPECT_EQ(model->AltCharts().frame1.visible, c.frame1) << c.key;
        EXPECT_EQ(model->AltCharts().frame2.visible, c.frame2) << c.key;
        EXPECT_TRUE(model->Menu().Checked(c.key)) << c.key;
        EXPECT_EQ(v.redrawFlag, c.chartType >= 11) << c.key;
    }
    model->RunCommand("graph1");
    EXPECT_EQ(ws.view.lastBar, kBars);
    EXPECT_FALSE(ws.view.redrawFlag);
    EXPECT_FALSE(model->AltCharts().frame1.visible);
    EXPECT_TRUE(ui.messages.empty());
}

// The X/O frame: at the chart's corner one pixel down; a typed value is clamped and Enter
// redraws; the spin arrows only change the value.
TEST_F(MainWindowModelTest, ParameterFrameOfTheXoChart) {
    EXPECT_EQ(model->AltCharts().spin[1].value, ws.view.xoLength);
    model->RunCommand("graph2");
    const ParamFrame& frame = model->AltCharts().frame2;
    EXPECT_EQ(frame.left, ws.view.chartLeft);
    EXPECT_EQ(frame.top, ws.view.chartTop + kPx);
    EXPECT_TRUE(frame.enabled);

    EXPECT_EQ(model->SpinChanged(10, 4), 4);
    EXPECT_EQ(model->SpinTextEntered(10, "250", false), RedrawNeed::Nothing);
    EXPECT_EQ(model->AltCharts().spin[0].value, 100);
    EXPECT_EQ(model->SpinTextEntered(11, "60", true), RedrawNeed::Full);
    EXPECT_EQ(model->AltCharts().spin[1].value, 60);
    EXPECT_EQ(ws.view.winFirst, kBars - 59);  // the redraw used the last 60 bars
    EXPECT_EQ(model->SpinTextEntered(9, "5", true), RedrawNeed::Nothing);

    model->KeyPress(27);  // Esc: back to the candlesticks, the frame hidden
    EXPECT_EQ(ws.view.chartType, ChartType::Candles);
    EXPECT_FALSE(model->AltCharts().frame2.visible);
}

TEST_F(MainWindowModelTest, ChartOptionsDataItemsAndEsc) {
    model->ClickOption(0);  // Label9(0) = toption6
    EXPECT_TRUE(ws.view.gapsOn);
    EXPECT_TRUE(model->Menu().Checked("toption6"));
    EXPECT_EQ(model->OptionLabel(0), "* C142");
    model->RunCommand("tvolume");
    EXPECT_FALSE(ws.view.volumePane);
    EXPECT_EQ(model->OptionLabel(3), "  C145");

    model->RunCommand("toption4");  // week data, built from the day file
    EXPECT_EQ(ws.view.dataPeriod, DataPeriod::Week);
    EXPECT_TRUE(model->Menu().Checked("toption4"));
    EXPECT_LT(ws.view.lastBar, kBars / 4);
    model->RunCommand("toption2");
    EXPECT_TRUE(ws.view.adjustMode);

    model->RunCommand("graph4");
    EXPECT_EQ(ws.view.barStyle, BarStyle::Bar);
    EXPECT_TRUE(model->Menu().Checked("graph4"));
    // Esc also stops a run going on.
    const auto run = std::make_shared<std::atomic<bool>>(false);
    ws.runStop = run;
    model->KeyPress(27);  // Esc
    EXPECT_EQ(ws.view.barStyle, BarStyle::Candle);
    EXPECT_TRUE(run->load());
    EXPECT_TRUE(model->Menu().Checked("graph1"));
}

TEST_F(MainWindowModelTest, SidePanelDockingAndRightClickTabs) {
    EXPECT_TRUE(model->SidePanelVisible());
    EXPECT_EQ(model->SidePanel().left, kScreenWidth - kPanelWidth);
    EXPECT_EQ(ws.view.frameRight, kScreenWidth - kPanelWidth - kPx);

    // Right clicks choose the tab of the pane they hit.
    const ChartLayout& l = ws.view.layout;
    ASSERT_LT(l.priceBottom, l.panelsBottom);
    const struct {
        int y;
        int tab;
    } clicks[] = {{l.priceTop + kPx, 2}, {l.panelsBottom - kPx, 1}, {l.paneBottom - kPx, 0}};
    for (const auto& c : clicks) {
        model->MouseDown(2, 3000, c.y);
        model->MouseUp(2, 3000, c.y);
        model->Click(3000, c.y);
        EXPECT_EQ(model->SideTab(), c.tab) << c.y;
    }

    // Undocked: the chart takes the whole width and the panel shows only for the wizard.
    model->RunCommand("jldk");
    EXPECT_FALSE(model->SidePanelVisible());
    EXPECT_EQ(ws.view.frameRight, kScreenWidth - kPx);
    EXPECT_LT(model->SidePanel().top, 0);
    Type("6000\r");
    EXPECT_TRUE(model->SidePanelVisible());
    model->SelectSecurityRow(1);
    EXPECT_FALSE(model->SidePanelVisible());
}

TEST_F(MainWindowModelTest, DoubleClickTogglesAMarkingLineUnlessRightButton) {
    const int y = ws.view.layout.priceTop + 10 * kPx;
    model->MouseDown(1, 5000, y);
    model->MouseUp(1, 5000, y);
    EXPECT_EQ(model->DoubleClick(), RedrawNeed::Header);
    EXPECT_EQ(ws.view.markCount, 1);
    model->MouseDown(2, 5000, y);
    model->MouseUp(2, 5000, y);
    EXPECT_EQ(model->DoubleClick(), RedrawNeed::Nothing);
    EXPECT_EQ(ws.view.markCount, 1);
}

// The window brings its controls in line only when this revision moves: a cursor move must
// leave it alone unless a menu state follows the cursor; any other step moves it.
// The cycle forecast draws its line right of the last bar and stays until the chart is drawn
// again for another reason; a series too short for the window gets the warning instead.
TEST_F(MainWindowModelTest, CycleForecastShowsItsLineUntilTheNextRedraw) {
    const Rgb forecast{1, 2, 3};
    ws.colors.colors[ColorScheme::forecastColor] = forecast;
    const auto forecastLines = [&] {
        return std::count_if(canvas.calls.begin(), canvas.calls.end(), [&](const auto& c) {
            return c.op == RecordingCanvas::Op::Line && c.color == forecast;
        });
    };
    ws.stat.values[8] = 100;
    ASSERT_TRUE(model->Menu().Enabled("tzhouqi1"));
    canvas.calls.clear();
    EXPECT_EQ(model->RunCommand("tzhouqi1"), RedrawNeed::Full);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ws.view.cycleForecastShown);
    EXPECT_TRUE(model->Menu().Checked("tzhouqi1"));
    EXPECT_EQ(ws.view.lastDisplayBar, kBars + 240);
    EXPECT_GT(ws.view.lastVisible, kBars);
    EXPECT_GT(ws.bars.date[kBars + 1], ws.bars.date[kBars]);
    EXPECT_GT(forecastLines(), ws.view.lastVisible - kBars);

    // Scrolling keeps the line; a reload takes it away and shows the newest bars again.
    canvas.calls.clear();
    model->KeyDown(kKeyLeft, kShiftCtrl);
    EXPECT_GT(forecastLines(), 0);
    EXPECT_TRUE(model->Menu().Checked("tzhouqi1"));
    canvas.calls.clear();
    model->RunCommand("graph1");
    EXPECT_EQ(forecastLines(), 0);
    EXPECT_FALSE(model->Menu().Checked("tzhouqi1"));
    EXPECT_EQ(ws.view.lastVisible, kBars);
    EXPECT_EQ(ws.view.lastDisplayBar, kBars);

    ws.stat.values[8] = kBars + 1;
    canvas.calls.clear();
    EXPECT_EQ(model->RunCommand("tzhouqi1"), RedrawNeed::Nothing);
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "M61");
    EXPECT_EQ(ui.messages[0].title, "M2");
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
    EXPECT_FALSE(ws.view.cycleForecastShown);
    EXPECT_FALSE(model->Menu().Checked("tzhouqi1"));
    EXPECT_TRUE(canvas.calls.empty());
}

// Another chart type's derived bars are no series to forecast: the security comes back first.
TEST_F(MainWindowModelTest, CycleForecastOfAnotherChartProjectsTheSecurity) {
    ws.stat.values[8] = 100;
    model->RunCommand("txinjia3");
    ASSERT_EQ(ws.view.chartType, ChartType::LineBreak);
    ASSERT_LT(ws.view.lastBar, kBars);
    model->RunCommand("tzhouqi1");
    EXPECT_EQ(ws.view.chartType, ChartType::Candles);
    EXPECT_EQ(ws.view.lastBar, kBars);
    EXPECT_TRUE(ws.view.cycleForecastShown);
    EXPECT_TRUE(model->Menu().Checked("graph1"));
}

TEST_F(MainWindowModelTest, ControlRevisionMovesOnlyWhenTheControlsMayChange) {
    const int y = ws.view.layout.priceTop + 10 * kPx;
    const int x = ws.view.layout.plotLeft + 40 * kPx;
    ASSERT_TRUE(model->Menu().Enabled("tmoban"));
    uint64_t revision = model->UiRevision();
    EXPECT_EQ(model->KeyDown(kKeyLeft, kShiftNone), RedrawNeed::Header);
    EXPECT_EQ(model->MouseMove(0, x, y), RedrawNeed::Header);
    EXPECT_EQ(model->MouseMove(0, x + 30 * kPx, y), RedrawNeed::Header);
    EXPECT_EQ(model->UiRevision(), revision);

    // With room right of the last bar, the cursor there takes the marking-line item away.
    model->ticu27();
    EXPECT_EQ(model->KeyDown(kKeyEnd, kShiftNone), RedrawNeed::Header);
    EXPECT_FALSE(model->Menu().Enabled("tmoban"));
    EXPECT_NE(model->UiRevision(), revision);
    revision = model->UiRevision();
    EXPECT_EQ(model->KeyDown(kKeyHome, kShiftNone), RedrawNeed::Header);
    EXPECT_TRUE(model->Menu().Enabled("tmoban"));
    EXPECT_NE(model->UiRevision(), revision);

    // Commands, typing, reloads and clicks may change any control.
    for (const auto& step : std::vector<std::function<void()>>{
             [&] { model->RunCommand("jggs"); }, [&] { model->KeyPress('6'); },
             [&] { model->KeyDown(kKeyPageDown, kShiftNone); },
             [&] {
                 model->MouseDown(2, x, y);
                 model->MouseUp(2, x, y);
                 model->Click(x, y);
             },
             [&] { model->DoubleClick(); }}) {
        revision = model->UiRevision();
        step();
        EXPECT_NE(model->UiRevision(), revision);
    }
}

TEST_F(MainWindowModelTest, StatusHintsAboutTheLoadedRangeAndTheAdjustedCaption) {
    // Each security has 300 bars from 2 January 2020; the start range holds all of them.
    EXPECT_EQ(model->LoadHint(), "");
    ws.view.maxBars = 100;
    model->fff(2);
    EXPECT_EQ(ws.view.lastBar, 100);  // the hint changes nothing of what is loaded
    EXPECT_EQ(model->LoadHint(), "M70100M71");
    ws.view.maxBars = 2048;
    ws.startDateText = "01-01-2019";
    ws.endDateText = "12-31-2019";  // before the first bar
    model->fff(3);
    EXPECT_EQ(ws.view.lastBar, 0);
    EXPECT_EQ(model->LoadHint(), "M72" + std::to_string(AddDays(20200102, kBars - 1)));
    ws.endDateText = "12-31-2021";
    model->fff(1);
    EXPECT_EQ(model->LoadHint(), "");
    EXPECT_TRUE(ui.messages.empty());

    EXPECT_EQ(model->Caption().find("M73"), std::string::npos);
    model->RunCommand("toption2");  // approximately ex-rights-adjusted prices
    EXPECT_NE(model->Caption().find("M73"), std::string::npos);
    model->RunCommand("toption1");
    EXPECT_EQ(model->Caption().find("M73"), std::string::npos);
}

TEST_F(MainWindowModelTest, ExitSavesTheViewSettings) {
    model->RunCommand("tzhb(3)");  // MACD joins the panels
    model->RunCommand("jggs");
    EXPECT_FALSE(model->Menu().Checked("jggs"));
    model->RunCommand("tfile10");
    EXPECT_TRUE(model->QuitRequested());
    const auto again = std::make_unique<Workspace>();
    again->paths = ws.paths;
    LoadViewSettings(*again);
    EXPECT_EQ(again->viewSettings.panelIndicators, (std::array<int32_t, 3>{15, 17, 4}));
    EXPECT_FALSE(again->viewSettings.crosshairOn);
    EXPECT_TRUE(again->viewSettings.wizardStaysOpen);
}

TEST_F(MainWindowModelTest, DateBoxesReloadOnEnterAndRefuseWhatTheyCannotRead) {
    // Enter reloads with the typed range, normalised; the days are 2 January 2020 onwards.
    EXPECT_EQ(model->EnterDateBox(3, "3-1-2020"), RedrawNeed::Full);
    EXPECT_EQ(model->StartDateText(), "03-01-2020");
    EXPECT_EQ(ws.bars.date[ws.view.firstBar], 20200301);
    EXPECT_EQ(ws.bars.date[ws.view.lastBar], AddDays(20200102, kBars - 1));
    EXPECT_TRUE(ui.statuses.empty());

    const int lastBar = ws.view.lastBar;
    for (const std::string bad : {"", "2020-06-30", "13-01-2020", "02-30-2021", "6/30/2020", "x"}) {
        ui.statuses.clear();
        EXPECT_EQ(model->EnterDateBox(4, bad), RedrawNeed::Nothing) << bad;
        EXPECT_FALSE(model->SetEndDateText(bad)) << bad;
        EXPECT_EQ(model->EndDateText(), "12-31-2021") << bad;
        EXPECT_EQ(ws.view.lastBar, lastBar) << bad;
        EXPECT_EQ(ui.statuses, std::vector<std::string>(2, "M43" + bad)) << bad;
    }

    // Leaving the box keeps a readable date for the next reload and clears the complaint.
    ui.statuses.clear();
    EXPECT_TRUE(model->SetEndDateText("6-30-20"));
    EXPECT_EQ(model->EndDateText(), "06-30-2020");
    EXPECT_EQ(ui.statuses, std::vector<std::string>{"M5"});
    EXPECT_EQ(ws.view.lastBar, lastBar);
    model->EnterDateBox(4, model->EndDateText());
    EXPECT_EQ(ws.bars.date[ws.view.lastBar], 20200630);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainWindowModelTest, CalculatorItemSaysWhenNoneIsInstalled) {
    const char* saved = std::getenv("PATH");
    const std::string oldPath = saved == nullptr ? "" : saved;
    test::TempDir bin;
    setenv("PATH", bin.path().c_str(), 1);
    model->RunCommand("tjsq");
    EXPECT_EQ(model->TakeDialogRequest(), DialogRequest::None);
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text,
              "M39gnome-calculator, kcalc, galculator, qalculate-gtk, mate-calc, xcalc");
    EXPECT_EQ(ui.messages[0].title, "M2");

    bin.Write("xcalc", "");
    std::filesystem::permissions(bin.path() + "xcalc", std::filesystem::perms::owner_all);
    model->RunCommand("tjsq");
    EXPECT_EQ(model->TakeDialogRequest(), DialogRequest::Calculator);
    EXPECT_EQ(model->CalculatorProgram(), bin.path() + "xcalc");
    EXPECT_EQ(ui.messages.size(), 1U);
    setenv("PATH", oldPath.c_str(), 1);
}

// A row of a result list marks its occurrence date on its security's chart (Line5(4)).
TEST_F(MainWindowModelTest, ResultRowMarksItsDate) {
    ASSERT_TRUE(StoreRunResults(ws, 2,
                                {{"600004白云机场..20200801", 1},
                                 {"600005武钢股份..20200901", 1},
                                 {"600004白云机场..20200301", 1}},
                                ws.endDateText));
    const OverlayLine& line = model->Overlays().line5[4];
    EXPECT_FALSE(line.visible);
    const auto xOf = [&](int bar) {
        const ViewState& v = ws.view;
        const int w = v.barWidths[static_cast<size_t>(v.zoomLevel - 1)];
        return v.layout.plotLeft + kPx * (bar - v.firstVisible) * w + kPx * w / 2 - kPx;
    };

    EXPECT_EQ(model->ChooseList(2), RedrawNeed::Full);
    EXPECT_EQ(ws.securities.Current(), "600004白云机场");
    // The newest bars are in view: 1 August (bar 213) among them, 1 March (bar 60) not.
    ASSERT_GT(ws.view.firstVisible, 60);
    ASSERT_LT(ws.view.firstVisible, 213);
    ASSERT_TRUE(line.visible);
    EXPECT_EQ(ws.bars.date[213], 20200801);
    EXPECT_EQ(line.x1, xOf(213));
    model->SelectSecurityRow(1);
    ASSERT_TRUE(line.visible);
    EXPECT_EQ(line.x1, xOf(244));  // 1 September
    // Only highlighted: the chart still shows 600005, not the row's security.
    model->HighlightSecurityRow(0);
    model->MouseMove(0, xOf(250), ws.view.layout.priceTop + 300);
    EXPECT_FALSE(line.visible);
    model->SelectSecurityRow(2);  // 1 March lies left of the visible bars
    EXPECT_FALSE(line.visible);
    model->KeyDown(36, 2);  // Ctrl+Home: now it is in view
    EXPECT_TRUE(line.visible);
    EXPECT_EQ(line.x1, xOf(60));
    // All securities again: no row names a date.
    model->ChooseList(0);
    EXPECT_FALSE(line.visible);
}

TEST(PlaceDialogTest, CentresLeavingTheDockedPanelOut) {
    const struct {
        bool panel;
        int left, top;
    } cases[] = {{false, 4000, 3000}, {true, 2500, 3000}};
    for (const auto& c : cases) {
        const DialogPosition p = PlaceDialog(15000, 10000, 7000, 4000, 3000, c.panel, 2);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
    }
}

}  // namespace
}  // namespace wex
