/*
 * Tests configuration reading, parameter parsing and parameter writing, using files written into a
 * temporary program directory. SetUp points the workspace paths at that directory and sends
 * messages to a recording UI. Each test writes a definition file, an optional twex.ini and the
 * parameter file WEXxx.INI, calls ReadConfiguration, ParseSystemParameters or
 * WriteSystemParameters, and then checks the markets, indicator slots, view settings and
 * normalised parameter boxes. The failure tests expect exactly one error message that names the
 * failing file's full path, and they check that values read before the error are kept.
 */
#include "session/config_system.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/app_paths.h"
#include "core/text_file.h"
#include "session/workspace.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// Each block has a title, five path lines using the @ and ? markers, a line of eight record-layout
// numbers, a prefix line and a blank reserved line. Tests append the lines for markets 3 and 4
// themselves.
constexpr const char* kTwoMarkets =
    "Shanghai\n@sh\\names.dat\n@sh\\base\\\n@sh\\day\\\n@sh\\week\\\n@sh\\month\\\n"
    " 1 24 1 6 7 8 1 3\n600 601\n\n"
    "Shenzhen\n?\\sz\\names.dat\n?\\sz\\base\\\n?\\sz\\day\\\n?\\sz\\week\\\n?\\sz\\month\\\n"
    " 1 32 1 6 9 8 1 3\n000002\n\n";

class ConfigSystemTest : public ::testing::Test {
  protected:
    // MakeAppPaths roots every configuration file in the temp dir, so reads and writes never touch
    // real files. The ui pointer is what lets ReadConfiguration report into ui.messages.
    void SetUp() override {
        ws.paths = MakeAppPaths(dir.path());
        ws.ui = &ui;
    }
    // Does a linear search by box name. An unknown name records a test failure and falls back to
    // box 0 so that the test can go on.
    int BoxIndex(std::string_view name) const {
        for (size_t i = 0; i < kSystemParameterBoxNames.size(); ++i)
            if (kSystemParameterBoxNames[i] == name) return static_cast<int>(i);
        ADD_FAILURE() << name;
        return 0;
    }
    // Returns a reference, so a test can seed a box before parsing and read its normalised text
    // afterwards.
    std::string& Box(std::string_view name) {
        return ws.parameterTexts.boxes[static_cast<size_t>(BoxIndex(name))];
    }
    // Needs exactly one message. The expected path is dir.path() plus the file name with nothing
    // between them, so dir.path() ends in a separator.
    void ExpectFileMessage(const std::string& file, MessageKind kind) {
        ASSERT_EQ(ui.messages.size(), 1U);
        EXPECT_NE(ui.messages[0].text.find(dir.path() + file), std::string::npos)
            << ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].kind, kind);
    }

    test::TempDir dir;
    RecordingUserInterface ui;
    // ws keeps a raw pointer to ui, which SetUp sets, and ui is declared before ws.
    Workspace ws;
};

// Checks several expansions. @ expands to the program dir (the temp dir) and ? to currentDataDir,
// with backslashes turned into slashes. Titles are upper-cased, "600 601" joins to "600601", and
// each twex.ini group of path, numbers and prefixes supplies a market's own-code source. nameFile
// is programDir + "name" + market number, whatever the block says.
TEST_F(ConfigSystemTest, ReadsBlocksTwexAndParameters) {
    // The extra lines "  <None> spare" and "x<nOnE>" leave markets 3 and 4 disabled.
    dir.WriteGbk("ZwjWEX.INI", std::string(kTwoMarkets) + "  <None> spare\nx<nOnE>\n");
    dir.WriteGbk("twex.ini", "@sh\\own.nam\n 1 14\n600\n@sz\\own.nam\n 1 14\n000\n\n\n\n\n\n\n");
    dir.WriteGbk("WEXxx.INI", std::string(26, '\n') + "3 1\nNNNN\n");
    ws.sources.currentDataDir = "/data";

    EXPECT_TRUE(ReadConfiguration(ws));
    EXPECT_TRUE(ui.messages.empty());
    const auto& m = ws.markets;
    EXPECT_EQ(m[0].title, "SHANGHAI");
    EXPECT_EQ(m[0].nameSources, dir.path() + "sh/names.dat");
    EXPECT_EQ(m[0].ownCodeSource, dir.path() + "sh/own.nam");
    EXPECT_EQ(m[0].stockPrefixes, "600601");
    EXPECT_EQ(m[1].dayDir, "/data/sz/day/");
    EXPECT_EQ(m[1].recordLength, 32);
    EXPECT_EQ(m[1].nameStart, 9);
    EXPECT_EQ((std::array{m[0].enabled, m[1].enabled, m[2].enabled, m[3].enabled}),
              (std::array<int32_t, 4>{1, 1, 0, 0}));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(m[i].nameFile, dir.path() + "name" + std::to_string(i + 1));
    // Text33 "3 1": markets 1 and 2 get 3 and 1, the others 0.
    EXPECT_EQ((std::array{m[0].indexOffset, m[1].indexOffset, m[2].indexOffset, m[3].indexOffset}),
              (std::array<int32_t, 4>{3, 1, 0, 0}));
    // A normalised box puts one blank before each value, and missing market offsets are filled
    // with 0.
    EXPECT_EQ(Box("Text33"), " 3 1 0 0");
    EXPECT_EQ(Box("Text11"), " 9 3 3");
}

// dataFormat 1 makes ReadConfiguration use QlWEX.INI instead of ZwjWEX.INI. The ? marker takes
// "c:\ml30" with its backslash turned into a slash.
TEST_F(ConfigSystemTest, DataFormatChoosesItsDefinitionFile) {
    dir.WriteGbk("QlWEX.INI", std::string(kTwoMarkets) + "<NONE>\n<NONE>\n");
    dir.WriteGbk("WEXxx.INI", std::string(27, '\n'));
    ws.view.dataFormat = 1;
    ws.sources.currentDataDir = "c:\\ml30";
    EXPECT_TRUE(ReadConfiguration(ws));
    EXPECT_EQ(ws.markets[1].nameSources, "c:/ml30/sz/names.dat");
}

TEST_F(ConfigSystemTest, MissingDefinitionFileShowsItsPathAndStillGivesDefaults) {
    // "7 8" would set slot 0 if WEXxx.INI were read, so p[0][0] staying 5 shows that reading
    // stopped at the definition file.
    dir.WriteGbk("WEXxx.INI", "7 8\n" + std::string(26, '\n'));
    EXPECT_FALSE(ReadConfiguration(ws));
    ExpectFileMessage("ZwjWEX.INI", MessageKind::Error);
    // The parameter file was not read; the parameters are the defaults.
    EXPECT_EQ(ws.indicatorParams.p[0][0], 5);
    EXPECT_EQ(ws.indicatorParams.p[3], (std::array<int32_t, 3>{12, 26, 9}));
}

TEST_F(ConfigSystemTest, ShortDefinitionFileKeepsTheBlocksReadBeforeTheError) {
    // The second block breaks off after its first path line. The complete first block stays loaded
    // and market 2 stays disabled.
    dir.WriteGbk("ZwjWEX.INI", "Shanghai\n@a\n@b\n@c\n@d\n@e\n 1 24\n600\n\nShenzhen\n@x\n");
    dir.WriteGbk("WEXxx.INI", std::string(27, '\n'));
    EXPECT_FALSE(ReadConfiguration(ws));
    ExpectFileMessage("ZwjWEX.INI", MessageKind::Error);
    EXPECT_EQ(ws.markets[0].title, "SHANGHAI");
    EXPECT_EQ(ws.markets[0].enabled, 1);
    EXPECT_EQ(ws.markets[1].enabled, 0);
}

TEST_F(ConfigSystemTest, ShortTwexFileIsAReadError) {
    dir.WriteGbk("ZwjWEX.INI", std::string(kTwoMarkets) + "<NONE>\n<NONE>\n");
    // The second own-code group has only its path line. The first group's source was already
    // stored when the error came.
    dir.WriteGbk("twex.ini", "@own\n 1 14\n600\n@own2\n");
    dir.WriteGbk("WEXxx.INI", std::string(27, '\n'));
    EXPECT_FALSE(ReadConfiguration(ws));
    ExpectFileMessage("twex.ini", MessageKind::Error);
    EXPECT_EQ(ws.markets[0].ownCodeSource, dir.path() + "own");
}

TEST_F(ConfigSystemTest, TruncatedParameterFileKeepsTheValuesReadBeforeTheError) {
    dir.WriteGbk("ZwjWEX.INI", std::string(kTwoMarkets) + "<NONE>\n<NONE>\n");
    dir.WriteGbk("WEXxx.INI", "7 8\n6\n11 4 2\n");
    EXPECT_FALSE(ReadConfiguration(ws));
    ExpectFileMessage("WEXxx.INI", MessageKind::Error);
    EXPECT_EQ(ws.indicatorParams.p[0][0], 7);
    EXPECT_EQ(ws.indicatorParams.p[0][1], 8);
    EXPECT_EQ(ws.indicatorParams.p[1][0], 6);
    EXPECT_EQ(ws.indicatorParams.p[2], (std::array<int32_t, 3>{11, 4, 2}));
    EXPECT_EQ(ws.indicatorParams.p[3], (std::array<int32_t, 3>{12, 26, 9}));
    EXPECT_EQ(ws.markets[1].title, "SHENZHEN");
}

TEST_F(ConfigSystemTest, MissingParameterFileShowsItsPath) {
    dir.WriteGbk("ZwjWEX.INI", std::string(kTwoMarkets) + "<NONE>\n<NONE>\n");
    EXPECT_FALSE(ReadConfiguration(ws));
    ExpectFileMessage("WEXxx.INI", MessageKind::Error);
}

TEST_F(ConfigSystemTest, EmptyBoxesGiveTheDefaults) {
    // A fresh workspace has every box empty, so every value comes from its default.
    ParseSystemParameters(ws);
    const auto& p = ws.indicatorParams.p;
    // These are the 17 indicator slots of three values each. Unused positions are 0.
    const std::array<std::array<int32_t, 3>, 17> expected{{{5, 10, 0},
                                                           {5, 0, 0},
                                                           {9, 3, 3},
                                                           {12, 26, 9},
                                                           {5, 0, 0},
                                                           {5, 10, 0},
                                                           {5, 0, 0},
                                                           {5, 5, 0},
                                                           {4, 1, 1},
                                                           {26, 0, 0},
                                                           {26, 0, 0},
                                                           {10, 2, 3},
                                                           {10, 60, 120},
                                                           {5, 40, 60},
                                                           {9, 3, 3},
                                                           {21, 0, 0},
                                                           {90, 60, 30}}};
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(p[k], expected[k]) << "slot " << k;
    EXPECT_EQ(ws.view.maChoices, (std::array<int32_t, 6>{5, 10, 30, 40, 60, 120}));
    EXPECT_EQ(ws.view.panelHeightPercent, 15);
    EXPECT_EQ(ws.view.xoLength, 120);
    EXPECT_EQ(ws.view.ccwLength, 180);
    EXPECT_TRUE(ws.view.autoPeriods);
    EXPECT_EQ(ws.view.limitPercent, 0);
    EXPECT_EQ(ws.view.scrollStepPercent, 60);
    // Text5 has no values, so it normalises to a single blank.
    EXPECT_EQ(Box("Text5"), " ");
    EXPECT_EQ(Box("Text28"), " Yes");
    EXPECT_EQ(Box("Text33"), " 0 0 0 0");
}

// Covers one box at a time. A missing value takes its default and extra tokens are dropped. Seven
// digits keep the last six, and 0 or negatives fall back to the default. Text19 gives 25→20, 0→15
// and 3→10, Text20 raises 5 to 10, and Text21 lowers 30000 to 20000. Text28 reads "y es" and blank
// as Yes and "no" as No. In Text18, "x" falls back to 10.
TEST_F(ConfigSystemTest, BoxEdgeCases) {
    using Get = std::function<std::vector<int32_t>(const Workspace&)>;
    const Get kdj = [](const Workspace& w) {
        const auto& s = w.indicatorParams.p[2];
        return std::vector<int32_t>(s.begin(), s.end());
    };
    const Get panel = [](const Workspace& w) { return std::vector{w.view.panelHeightPercent}; };
    const Get xo = [](const Workspace& w) { return std::vector{w.view.xoLength}; };
    const Get ccw = [](const Workspace& w) { return std::vector{w.view.ccwLength}; };
    const Get autoP = [](const Workspace& w) {
        return std::vector<int32_t>{w.view.autoPeriods ? 1 : 0};
    };
    const Get limit = [](const Workspace& w) { return std::vector{w.view.limitPercent}; };
    const Get macd = [](const Workspace& w) {
        const auto& s = w.indicatorParams.p[3];
        return std::vector<int32_t>(s.begin(), s.end());
    };
    const Get ma = [](const Workspace& w) {
        return std::vector<int32_t>(w.view.maChoices.begin(), w.view.maChoices.begin() + 3);
    };
    // Each case gives the box to seed, its raw text, the expected normalised text, and an accessor
    // with the values it should produce.
    const struct {
        const char* box;
        const char* text;
        const char* normal;
        Get get;
        std::vector<int32_t> values;
    } cases[] = {
        {"Text11", "9 3", " 9 3 3", kdj, {9, 3, 3}},
        {"Text11", " 14  5  1 99", " 14 5 1", kdj, {14, 5, 1}},
        {"Text12", "1234567 0 -4", " 234567 26 9", macd, {234567, 26, 9}},
        {"Text19", "25", " 20", panel, {20}},
        {"Text19", "0", " 15", panel, {15}},
        {"Text19", "3", " 10", panel, {10}},
        {"Text20", "5", " 10", xo, {10}},
        {"Text21", "30000", " 20000", ccw, {20000}},
        {"Text28", "y es", " Yes", autoP, {1}},
        {"Text28", "  ", " Yes", autoP, {1}},
        {"Text28", "no", " No", autoP, {0}},
        {"Text29", "10", " 10", limit, {10}},
        {"Text18", "8 x 13", " 8 10 13", ma, {8, 10, 13}},
    };
    for (const auto& c : cases) {
        // The workspace is reset for every case so that earlier boxes cannot leak in. The paths
        // are reset too, which is harmless because only parsing runs here.
        ws = Workspace{};
        Box(c.box) = c.text;
        ParseSystemParameters(ws);
        EXPECT_EQ(Box(c.box), c.normal) << c.box << " '" << c.text << "'";
        EXPECT_EQ(c.get(ws), c.values) << c.box << " '" << c.text << "'";
    }
}

// maPeriod1 to 3 take the Text18 choices only when unset. Here maPeriod2 was preset to 17, so it
// keeps 17 while the others become 6 and 24.
TEST_F(ConfigSystemTest, MovingAveragePeriodsTakeTheChoicesOnlyWhenUnset) {
    ws.view.maPeriod2 = 17;
    Box("Text18") = "6 12 24";
    ParseSystemParameters(ws);
    EXPECT_EQ(ws.view.maPeriod1, 6);
    EXPECT_EQ(ws.view.maPeriod2, 17);
    EXPECT_EQ(ws.view.maPeriod3, 24);
}

// Text9 is the first file line: "7" gains the default second value 10. Text28 "n" becomes " No" on
// the 24th line, and an empty box is written as " ". The file has 28 lines, ending with NNNN.
TEST_F(ConfigSystemTest, WriteSavesTheNormalisedBoxes) {
    Box("Text9") = "7";
    Box("Text28") = "n";
    ASSERT_TRUE(WriteSystemParameters(ws));
    const auto lines = ReadTextLines(dir.path() + "WEXxx.INI");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 28U);
    EXPECT_EQ((*lines)[0], " 7 10");
    EXPECT_EQ((*lines)[23], " No");
    EXPECT_EQ((*lines)[17], " ");
    EXPECT_EQ((*lines)[27], "NNNN");

    // Reading it back changes nothing.
    dir.WriteGbk("ZwjWEX.INI", std::string(kTwoMarkets) + "<NONE>\n<NONE>\n");
    // The boxes are copied before the texts are cleared, so the re-read can be compared with what
    // was written.
    const auto boxes = ws.parameterTexts.boxes;
    ws.parameterTexts = {};
    EXPECT_TRUE(ReadConfiguration(ws));
    EXPECT_EQ(ws.parameterTexts.boxes, boxes);
    EXPECT_FALSE(ws.view.autoPeriods);
}

}  // namespace
}  // namespace wex
