/*
 * Exercises SystemParamsModel, the model behind the parameters dialog, which edits each market's
 * own code files and a block of parameter boxes. It runs against configuration files written in
 * GBK into a temporary directory. Tests that call ReadConfiguration and BuildSecurityList first
 * work on a loaded security list; the others rely on the model reading the files itself. AddLine
 * and DeleteLine write the code file straight away, after any confirmation through the recording
 * UI. SaveAndApply clamps the boxes, writes them and applies them. ShippedFilesTest repeats the
 * round trip against the program directory the build lays out.
 */
#include "ui/system_params_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/encoding.h"
#include "core/file_util.h"
#include "core/text_file.h"
#include "data/security_list.h"
#include "indicators/indicators.h"
#include "session/config_system.h"
#include "session/securities.h"
#include "session/startup.h"
#include "session/workspace_texts.h"
#include "support/temp_dir.h"
#include "ui/main_menu.h"

namespace wex {
namespace {

// Each test gets a fresh directory with one configured market, the others '<NONE>', whose names
// file lists two securities and whose own code file lists one.
class SystemParamsModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.WriteGbk("ZwjWEX.INI",
                     "沪市\n@sh\\names.dat\n@sh\\base\\\n@sh\\day\\\n@sh\\week\\\n@sh\\month\\\n"
                     " 1 14 1 6 7 8 1 3\n600\n\n<NONE>\n<NONE>\n<NONE>\n");
        // The code-file list names sh\own.txt for the first market; the trailing empty lines fill
        // the records of the markets not configured.
        dir.WriteGbk("twex.ini", "@sh\\own.txt\n 1 16 1 6 7 8 1 3\n600\n" + std::string(9, '\n'));
        std::string params;
        for (int i = 0; i < 27; ++i) params += " 5\n";
        dir.WriteGbk("WEXxx.INI", params + "NNNN");
        dir.Write("sh/names.dat", Utf8ToGbk("600000浦发银行600004黄河矿业"));
        dir.WriteGbk("sh/own.txt", "600000浦发银行");
        dir.Write("py.dat", std::string(10000, 'X'));
        ws.paths = MakeAppPaths(dir.path());
        ws.sources.foreignDirs[0] = dir.path();
        ws.ui = &ui;
        // Dialog text 62 is the message AddLine shows when a line has the wrong byte length.
        ws.texts.dialogTexts[62] = "length";
        for (int m = 1; m <= 4; ++m)
            ws.markets[m - 1].nameFile = dir.path() + "name" + std::to_string(m);
    }
    test::TempDir dir;
    Workspace ws;
    RecordingUserInterface ui;
};

TEST_F(SystemParamsModelTest, CodeFileEditorChecksLengthAndSaves) {
    SystemParamsModel model(ws);
    // Without ReadConfiguration the model still opens on market 1 and loads the single line
    // written to own.txt.
    ASSERT_EQ(model.Lines(), std::vector<std::string>{"600000浦发银行"});
    EXPECT_EQ(model.MarketCaption(1), "沪市");
    EXPECT_FALSE(model.MarketEnabled(2));

    model.text2 = "600004黄河";  // 10 bytes, the market wants 14
    EXPECT_FALSE(model.AddLine());
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "length");

    // With the length right, AddLine asks the UI to confirm: a false answer returns false and
    // leaves own.txt as it was. A true answer writes the file with the new line after the first.
    // The right length is six digits plus four two-byte GBK characters, 14 bytes.
    model.selectedLine = 0;
    model.text2 = "600004黄河矿业";
    ui.answer = false;  // Cancel keeps the file
    EXPECT_FALSE(model.AddLine());
    ui.answer = true;
    ASSERT_TRUE(model.AddLine());
    EXPECT_EQ(*ReadTextLines(dir.path() + "sh/own.txt"),
              (std::vector<std::string>{"600000浦发银行", "600004黄河矿业"}));

    // DeleteLine removes the selected line, here the first, and rewrites the file at once.
    model.selectedLine = 0;
    ASSERT_TRUE(model.DeleteLine());
    EXPECT_EQ(*ReadTextLines(dir.path() + "sh/own.txt"),
              std::vector<std::string>{"600004黄河矿业"});
}

TEST_F(SystemParamsModelTest, RebuildAndSaveApply) {
    ReadConfiguration(ws);
    BuildSecurityList(ws);
    SystemParamsModel model(ws);
    ASSERT_TRUE(model.RebuildEnabled());
    // RebuildCodeFiles refills the own code file from the loaded list, so both securities in
    // names.dat now appear.
    ASSERT_TRUE(model.RebuildCodeFiles());
    EXPECT_EQ(model.Lines(), (std::vector<std::string>{"600000浦发银行", "600004黄河矿业"}));

    model.boxes[20] = "25";  // panel height, clamped on save
    bool applied = false;
    ASSERT_TRUE(model.SaveAndApply([&] { applied = true; }));
    EXPECT_TRUE(applied);
    EXPECT_EQ(model.boxes[20], " 20");
    EXPECT_EQ(ws.view.panelHeightPercent, 20);
    EXPECT_EQ((*ReadTextLines(dir.path() + "WEXxx.INI"))[20], " 20");
    EXPECT_EQ(ws.securities.Count(), 2);
}

TEST_F(SystemParamsModelTest, EditorReopensOnTheChosenMarketAndSource) {
    dir.WriteGbk("ZwjWEX.INI",
                 "沪市\n@sh\\names.dat\n@sh\\base\\\n@sh\\day\\\n@sh\\week\\\n@sh\\month\\\n"
                 " 1 14 1 6 7 8 1 3\n600\n\n"
                 "深市\n@sz\\names.dat\n@sz\\base\\\n@sz\\day\\\n@sz\\week\\\n@sz\\month\\\n"
                 " 1 14 1 6 7 8 1 3\n000\n\n<NONE>\n<NONE>\n");
    dir.WriteGbk("twex.ini",
                 "@sh\\own.txt+@sh\\own2.txt\n 1 16 1 6 7 8 1 3\n600\n"
                 "@sz\\own.txt\n 1 16 1 6 7 8 1 3\n000\n" +
                     std::string(6, '\n'));
    dir.Write("sz/names.dat", Utf8ToGbk("000001平安银行000002万科企业"));
    dir.WriteGbk("sh/own2.txt", "600004黄河矿业");
    dir.WriteGbk("sz/own.txt", "000002万科企业");
    ReadConfiguration(ws);
    BuildSecurityList(ws);
    ws.securities.position = 3;  // a Shenzhen security

    {
        SystemParamsModel model(ws);  // first opening: the current security's market
        EXPECT_EQ(model.Market(), 2);
        EXPECT_EQ(model.Lines(), std::vector<std::string>{"000002万科企业"});
        // Market 1's list joins two own files with '+', giving two sources; ChooseSource(1) picks
        // the second, counted from zero.
        model.ChooseMarket(1);
        ASSERT_EQ(model.Sources().size(), 2U);
        EXPECT_EQ(model.Lines(), std::vector<std::string>{"600000浦发银行"});
        model.ChooseSource(1);
        EXPECT_EQ(model.Lines(), std::vector<std::string>{"600004黄河矿业"});
    }
    SystemParamsModel model(ws);  // reopens where the user left it
    EXPECT_EQ(model.Market(), 1);
    EXPECT_EQ(model.Source(), 1);
    // AddLine writes only to the chosen source: own2.txt gains the line while own.txt keeps its
    // one entry.
    model.text2 = "600005武钢股份";
    ASSERT_TRUE(model.AddLine());
    EXPECT_EQ(*ReadTextLines(dir.path() + "sh/own2.txt"),
              (std::vector<std::string>{"600004黄河矿业", "600005武钢股份"}));
    EXPECT_EQ(*ReadTextLines(dir.path() + "sh/own.txt"),
              std::vector<std::string>{"600000浦发银行"});
    // Saving the parameters keeps the editor where it is.
    ASSERT_TRUE(model.SaveAndApply());
    EXPECT_EQ(model.Source(), 1);
    EXPECT_EQ(model.Lines().size(), 2U);
}

TEST_F(SystemParamsModelTest, ZwnForcedWindowIsWhatTheDialogShowsAndSaves) {
    ReadConfiguration(ws);
    EXPECT_EQ(SystemParamsModel(ws).boxes[13], " 5 40 60");  // the file's value until Zwn runs

    // Sixty flat bars give ComputeIndicator data over bars 1 to 60. Afterwards the first value of
    // parameter row 13 is 40, and a newly opened model shows it.
    for (int i = 1; i <= 60; ++i) {
        ws.bars.open[i] = ws.bars.close[i] = ws.bars.high[i] = ws.bars.low[i] = 10.0F;
        ws.bars.volume[i] = 1000.0F;
    }
    ASSERT_TRUE(ComputeIndicator(ws, 14, 1, 60));
    SystemParamsModel model(ws);  // opening reads the parameter file again
    EXPECT_EQ(ws.indicatorParams.p[13][0], 40);
    EXPECT_EQ(model.boxes[13], " 40 40 60");
    model.boxes[13] = " 10 5 5";  // what the user types does not change the window used
    ASSERT_TRUE(model.SaveAndApply());
    // Only the first value keeps the computed 40; the other two take what was typed.
    EXPECT_EQ(model.boxes[13], " 40 5 5");
    EXPECT_EQ((*ReadTextLines(dir.path() + "WEXxx.INI"))[13], " 40 5 5");
}

// The program directory the build lays out: its configuration files, texts and demo names.
class ShippedFilesTest : public ::testing::Test {
  protected:
    // Copies only the regular files without the owner's execute bit from the shipped home, then
    // copies each market's names.dat into the same relative place, asserting first that it exists.
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path shipped = WEX_SHIPPED_HOME;
        for (const auto& entry : fs::directory_iterator(shipped)) {
            if (entry.is_regular_file() &&
                (entry.status().permissions() & fs::perms::owner_exec) == fs::perms::none)
                fs::copy_file(entry.path(), fs::path(dir.path()) / entry.path().filename());
        }
        for (const char* market : {"shase", "sznse"}) {
            const fs::path names = shipped / "data" / market / "names.dat";
            ASSERT_TRUE(fs::is_regular_file(names)) << names;
            fs::create_directories(fs::path(dir.path()) / "data" / market);
            fs::copy_file(names, fs::path(dir.path()) / "data" / market / "names.dat");
        }
        ws.ui = &ui;
    }
    test::TempDir dir;
    Workspace ws;
    RecordingUserInterface ui;
};

TEST_F(ShippedFilesTest, OwnCodeFilesWrittenByTheDialogGiveTheSameList) {
    // Startup from the shipped files runs without an own code file. Rebuilding the own files and
    // switching to them must give the same list and market start index, with no messages.
    ASSERT_TRUE(InitialiseEngine(ws, dir.path()));
    ASSERT_FALSE(ws.view.ownCodeFile);
    const std::vector<std::string> entries = ws.securities.entries;
    ASSERT_GT(entries.size(), 2U);
    const auto firstOf2 = ws.markets[1].firstIndex;

    SystemParamsModel model(ws);
    ASSERT_TRUE(model.RebuildCodeFiles());
    model.SetOwnCodeFile(true);
    ASSERT_TRUE(model.SaveAndApply());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ws.securities.entries, entries);
    EXPECT_EQ(ws.markets[1].firstIndex, firstOf2);
}

TEST_F(ShippedFilesTest, MissingOwnCodeFileCanBeStartedFromTheEditor) {
    // With mark.ini's first line set to ' 1', startup finds no own code file, and its list holds
    // only '<NONE>'.
    std::vector<std::string> mark = *ReadTextLines(dir.path() + "mark.ini");
    mark[0] = " 1";
    ASSERT_TRUE(WriteTextLines(dir.path() + "mark.ini", mark));
    ASSERT_TRUE(InitialiseEngine(ws, dir.path()));
    ASSERT_EQ(ws.securities.entries, std::vector<std::string>{"<NONE>"});

    SystemParamsModel model(ws);
    ASSERT_EQ(model.Market(), 1);
    EXPECT_TRUE(model.Lines().empty());
    EXPECT_FALSE(model.EditingEnabled());  // nothing to change or delete
    ASSERT_TRUE(model.AddEnabled());
    model.text2 = "600000浦发银行";
    ASSERT_TRUE(model.AddLine());
    // The line added to market 1 survives the switch to market 2. After saving, market 1's one
    // entry comes first, so market 2 starts at index 1.
    model.ChooseMarket(2);
    ASSERT_TRUE(model.AddEnabled());
    model.text2 = "000001平安银行";
    ASSERT_TRUE(model.AddLine());
    model.text2 = "000002万科企业";
    ASSERT_TRUE(model.AddLine());

    ASSERT_TRUE(model.SaveAndApply());
    EXPECT_EQ(ws.securities.entries,
              (std::vector<std::string>{"600000浦发银行", "000001平安银行", "000002万科企业"}));
    EXPECT_EQ(ws.markets[1].firstIndex, 1);
}

TEST_F(ShippedFilesTest, EveryIndicatorHasANameInBothLanguages) {
    ws.paths = MakeAppPaths(dir.path());
    for (const int column : {1, 2}) {
        ws.texts.languageColumn = column;
        // Section 3000 is loaded once for each language column, and every tzhb and tzhb0 entry is
        // checked in both.
        ASSERT_TRUE(LoadTextSection(ws, 3000));
        for (const TopMenu& menu : MainMenus()) {
            for (const MenuEntry& entry : menu.entries) {
                if (entry.name != "tzhb" && entry.name != "tzhb0") continue;
                // The name before the short code, as the menu, side labels and parameter rows
                // show it.
                EXPECT_FALSE(RemoveBlanks(ws.texts.Caption(entry.captionEntries.front())).empty())
                    << entry.Key() << " in column " << column;
            }
        }
    }
}

}  // namespace
}  // namespace wex
