// mark.ini, the colour files, wextj.ini, index.dat, and the files shipped with the program.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/app_paths.h"
#include "core/file_util.h"
#include "core/number_token.h"
#include "core/text_file.h"
#include "session/config_colors.h"
#include "session/config_mark.h"
#include "session/config_stat.h"
#include "session/config_system.h"
#include "session/view_settings.h"
#include "session/workspace.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// Fixture for every config-file test: the temporary directory serves as the program directory, and
// a recording user interface is attached to the workspace, so the warnings a reader raises can be
// checked in ui.messages.
class ConfigFilesTest : public ::testing::Test {
  protected:
    // Paths and the UI pointer must be set before any reader runs. Each test gets a fresh
    // directory, so no file carries over between tests.
    void SetUp() override {
        ws.paths = MakeAppPaths(dir.path());
        ws.ui = &ui;
    }
    // Returns "<missing>" as the single line for an absent file, so comparing a missing file
    // against expected lines fails visibly instead of matching an empty vector.
    std::vector<std::string> Lines(const std::string& name) {
        return ReadTextLines(dir.path() + name).value_or(std::vector<std::string>{"<missing>"});
    }
    // Drops the last character of dir.path(), the trailing separator the tests rely on when
    // appending file names. This is the form the mark.ini reader gives entry 0 and the current
    // data directory.
    std::string ProgramDirNoSlash() const { return dir.path().substr(0, dir.path().size() - 1); }

    test::TempDir dir;
    RecordingUserInterface ui;
    Workspace ws;
};

// --- mark.ini ---

TEST_F(ConfigFilesTest, MissingMarkFileGivesDefaultsSilently) {
    // Non-default values are set first, so the test shows a missing mark.ini resetting them rather
    // than leaving them alone.
    ws.view.dataFormat = 4;
    ws.view.ownCodeFile = true;
    ReadMarkFile(ws);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(ws.view.ownCodeFile);
    EXPECT_EQ(ws.view.dataFormat, 0);
    EXPECT_EQ(ws.sources.foreignDirs[0], ProgramDirNoSlash());
    EXPECT_EQ(ws.sources.currentDataDir, ProgramDirNoSlash());
    for (int code = 1; code < kDataFormatCount; ++code)
        EXPECT_EQ(ws.sources.foreignDirs[static_cast<size_t>(code)], DataFormatDefaultDir(code));
    EXPECT_EQ(ws.sources.foreignDirs[3], "c:\\superstk");
}

TEST_F(ConfigFilesTest, MarkFileValuesMaySitOnOneLineSeparatedByCommas) {
    // " 1, 3" gives both the own-code flag and format 3. The quoted "e:\s,l" keeps its comma, and
    // "f:\fx, g:\hy" fills two entries. The entries are therefore d:\ml=1, e:\s,l=2, f:\fx=3,
    // g:\hy=4 and h..m=5..10.
    dir.WriteGbk("mark.ini",
                 " 1, 3\nd:\\ml\n\"e:\\s,l\"\nf:\\fx, g:\\hy\nh\ni\nj\nk\nl\nm\nNNNN\n");
    ReadMarkFile(ws);
    EXPECT_TRUE(ws.view.ownCodeFile);
    EXPECT_EQ(ws.view.dataFormat, 3);
    EXPECT_EQ(ws.sources.foreignDirs[1], "d:\\ml");
    EXPECT_EQ(ws.sources.foreignDirs[2], "e:\\s,l");
    EXPECT_EQ(ws.sources.foreignDirs[3], "f:\\fx");
    EXPECT_EQ(ws.sources.foreignDirs[4], "g:\\hy");
    EXPECT_EQ(ws.sources.foreignDirs[10], "m");
    // The current data directory is the entry of the chosen format: format 3 gives f:\fx.
    EXPECT_EQ(ws.sources.currentDataDir, "f:\\fx");
    EXPECT_EQ(ws.sources.foreignDirs[0], ProgramDirNoSlash());
}

TEST_F(ConfigFilesTest, MarkFileWithUnknownFormatFallsBackToOwnFormat) {
    // Format 42 is unknown, so format 0 and the program directory apply. No directory lines
    // follow, so every directory keeps its default.
    dir.WriteGbk("mark.ini", " 0\n 42\n");
    ReadMarkFile(ws);
    EXPECT_EQ(ws.view.dataFormat, 0);
    EXPECT_EQ(ws.sources.currentDataDir, ProgramDirNoSlash());
    EXPECT_EQ(ws.sources.foreignDirs[5], "c:\\huijin");  // missing values keep the defaults
}

TEST_F(ConfigFilesTest, MarkFileRoundTrip) {
    ReadMarkFile(ws);
    ws.view.ownCodeFile = true;
    ws.view.dataFormat = 9;
    ws.sources.foreignDirs[9] = "x:\\hr,dyn";
    ASSERT_TRUE(WriteMarkFile(ws));
    // Writing also points the current data directory at the chosen format's entry, including a
    // directory name that contains a comma.
    EXPECT_EQ(ws.sources.currentDataDir, "x:\\hr,dyn");
    const auto lines = Lines("mark.ini");
    ASSERT_EQ(lines.size(), 14U);
    EXPECT_EQ(lines[0], " 1");
    EXPECT_EQ(lines[1], " 9");
    EXPECT_EQ(lines[2], "c:\\ml30");
    EXPECT_EQ(lines[12], DataFormatDefaultDir(11));
    EXPECT_EQ(lines[13], "NNNN");

    // A fresh workspace sharing only the paths must read back the same flag, format and every
    // directory.
    Workspace back;
    back.paths = ws.paths;
    ReadMarkFile(back);
    EXPECT_TRUE(back.view.ownCodeFile);
    EXPECT_EQ(back.view.dataFormat, 9);
    EXPECT_EQ(back.sources.foreignDirs, ws.sources.foreignDirs);
}

// Each variant names format 11 but lists at most ten directories. Format 11 must still get its
// default directory, and since it is the chosen format, that directory becomes the current one.
TEST_F(ConfigFilesTest, MarkFileWithTenDirectoriesKeepsThemAndGainsTheLastFormat) {
    // Written before the last format existed: ten directories, then the end line.
    const std::string old = " 0\n 11\nd:\\ml\ne\nf\ng\nh\ni\nj\nk\nl\nm\nNNNN\n";
    for (const std::string& contents : {old, old + "\n\n", std::string(" 0, 11, a, b\nNNNN")}) {
        SCOPED_TRACE(contents);
        dir.WriteGbk("mark.ini", contents);
        ReadMarkFile(ws);
        EXPECT_EQ(ws.view.dataFormat, 11);
        EXPECT_EQ(ws.sources.foreignDirs[11], DataFormatDefaultDir(11));
        EXPECT_EQ(ws.sources.currentDataDir, DataFormatDefaultDir(11));
    }
    dir.WriteGbk("mark.ini", old);
    ReadMarkFile(ws);
    EXPECT_EQ(ws.sources.foreignDirs[1], "d:\\ml");
    EXPECT_EQ(ws.sources.foreignDirs[10], "m");
    // A directory literally named like the end marker must survive the round trip and must not end
    // the list early.
    ws.sources.foreignDirs[11] = "NNNN";  // a directory of that name is no end line
    ASSERT_TRUE(WriteMarkFile(ws));
    Workspace back;
    back.paths = ws.paths;
    ReadMarkFile(back);
    EXPECT_EQ(back.sources.foreignDirs, ws.sources.foreignDirs);
}

// --- colours ---

TEST_F(ConfigFilesTest, ColorIniChoosesSchemeAndPicture) {
    // color.ini picks scheme 2 and picture 5, and beijing.ini lists two pictures. The scheme
    // number is 0-based and the file number 1-based, so scheme 2 reads color3.ini. Picture 5
    // resolves to the second listed file, which exists on disk only as Pic/Two.bmp.
    dir.WriteGbk("color.ini", "2\n5\nNNNN\n");
    dir.WriteGbk("beijing.ini", "pic\\one.bmp\npic\\two.bmp\n");
    dir.Write("Pic/Two.bmp", "BM");
    std::string scheme;
    for (int i = 0; i < 40; ++i) scheme += std::to_string(i) + " 7 300\n";
    dir.WriteGbk("color3.ini", scheme);
    dir.WriteGbk("color1.ini", "9 9 9\n");

    ReadBackgroundList(ws);
    EXPECT_EQ(ws.display.backgroundCount, 2);
    // kAskColorFile takes the choice from color.ini and leaves that file unchanged, unlike an
    // explicit menu choice.
    LoadColourScheme(ws, kAskColorFile, 0);
    EXPECT_EQ(ws.display.scheme, 2);
    EXPECT_EQ(ws.display.picture, 5);
    EXPECT_EQ(ws.display.backgroundPicture, dir.path() + "Pic/Two.bmp");  // as on disk
    EXPECT_EQ(ws.colors[ColorScheme::backgroundColor], (Rgb{0, 7, 255}));
    EXPECT_EQ(ws.colors[ColorScheme::windowMarkColor], (Rgb{39, 7, 255}));
    EXPECT_EQ(Lines("color.ini"), (std::vector<std::string>{"2", "5", "NNNN"}));  // untouched
}

TEST_F(ConfigFilesTest, SchemeFileLines) {
    // Line by line: an extra fourth number is ignored; an empty line gives zeros; -5 clamps to 0
    // and "x" reads as 0; 256 and 1234567 clamp to 255; a missing third number is 0. Colours past
    // the file's five lines keep their earlier value.
    dir.WriteGbk("color2.ini", "1 2 3 4\n\n-5 7 x\n256 255 1234567\n 10  20\n");
    for (auto& c : ws.colors.colors) c = Rgb{1, 1, 1};
    LoadColourScheme(ws, 1, 0);
    EXPECT_EQ(ws.colors.colors[0], (Rgb{1, 2, 3}));
    EXPECT_EQ(ws.colors.colors[1], (Rgb{0, 0, 0}));  // missing numbers are 0
    EXPECT_EQ(ws.colors.colors[2], (Rgb{0, 7, 0}));
    EXPECT_EQ(ws.colors.colors[3], (Rgb{255, 255, 255}));
    EXPECT_EQ(ws.colors.colors[4], (Rgb{10, 20, 0}));
    EXPECT_EQ(ws.colors.colors[5], (Rgb{1, 1, 1}));  // past the end of a short file
    // A menu choice is saved before the scheme is read.
    EXPECT_EQ(Lines("color.ini"), (std::vector<std::string>{" 1", " 0", "NNNN"}));
}

// Neither color.ini nor a background list exists. The scheme stays at kAskColorFile and no picture
// path is set.
TEST_F(ConfigFilesTest, MissingColourFilesLeaveTheColours) {
    dir.WriteGbk("color1.ini", "4 5 6\n");
    LoadColourScheme(ws, kAskColorFile, 0);
    EXPECT_EQ(ws.display.scheme, kAskColorFile);
    EXPECT_EQ(ws.display.backgroundPicture, "");
    for (auto& c : ws.colors.colors) c = Rgb{4, 5, 6};
    // The colours are set to a known value first, so the test can show that a missing color4.ini
    // leaves them as they were.
    LoadColourScheme(ws, 3, 6);  // color4.ini is missing too; picture 3 is not listed
    EXPECT_EQ(ws.display.scheme, 3);
    EXPECT_EQ(ws.display.backgroundPicture, "");
    for (const auto& c : ws.colors.colors) EXPECT_EQ(c, (Rgb{4, 5, 6}));
}

// Each case starts from a fresh workspace with all colours black. Line i of color1.ini gives (i+1,
// 2, 3), so the background is {1,2,3} and the 40th colour is {40,2,3}.
TEST_F(ConfigFilesTest, WithoutChoiceOrSchemeFileTheFirstSchemesColoursApply) {
    std::string first;
    for (int i = 0; i < 40; ++i) first += std::to_string(i + 1) + " 2 3\n";
    struct Case {
        const char* what;
        const char* choice;  // color.ini, or nullptr when missing
        bool firstSchemeFile;
        Rgb background;
        int scheme;
    };
    const Case cases[] = {
        {"no color.ini: color1.ini's colours", nullptr, true, {1, 2, 3}, kAskColorFile},
        {"no color.ini, no color1.ini: the built-in ones", nullptr, false,
         DefaultColourScheme()[ColorScheme::backgroundColor], kAskColorFile},
        {"the chosen scheme's file is missing", "2\n0\nNNNN\n", true, {1, 2, 3}, 2},
        {"color.ini is a directory", "<dir>", true, {1, 2, 3}, kAskColorFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all is needed because the previous case may have left color.ini as a directory.
        std::filesystem::remove_all(dir.path() + "color.ini");
        std::filesystem::remove(dir.path() + "color1.ini");
        // A directory in place of color.ini must behave like a missing file: color1.ini is read
        // and the scheme stays kAskColorFile.
        if (c.choice != nullptr && std::string(c.choice) == "<dir>")
            std::filesystem::create_directory(dir.path() + "color.ini");
        else if (c.choice != nullptr)
            dir.WriteGbk("color.ini", c.choice);
        if (c.firstSchemeFile) dir.WriteGbk("color1.ini", first);
        Workspace fresh;  // every colour black, as at start-up
        fresh.paths = ws.paths;
        LoadColourScheme(fresh, kAskColorFile, 0);
        EXPECT_EQ(fresh.display.scheme, c.scheme);
        EXPECT_EQ(fresh.colors[ColorScheme::backgroundColor], c.background);
        if (c.firstSchemeFile)
            EXPECT_EQ(fresh.colors[ColorScheme::windowMarkColor], (Rgb{40, 2, 3}));
        else
            EXPECT_EQ(fresh.colors.colors, DefaultColourScheme().colors);
    }
    // The built-in colours draw a visible chart: text and candles differ from the background.
    const ColorScheme builtIn = DefaultColourScheme();
    // A guard on the built-in table itself: each listed role must differ from the background, so
    // the chart is not blank.
    for (const auto role : {ColorScheme::textColor, ColorScheme::upColor, ColorScheme::downColor})
        EXPECT_NE(builtIn[role], builtIn[ColorScheme::backgroundColor]) << role;
}

// Four pictures are listed, but only d.bmp exists, so only picture 7 (the fourth entry) yields a
// path. Schemes run 0..3 and pictures up to 7. Oversized values go to the last scheme and picture.
// Negative values, and picture values 1..3, end as 0.
TEST_F(ConfigFilesTest, ColorIniValuesAreClampedToTheirRanges) {
    dir.WriteGbk("beijing.ini", "a.bmp\nb.bmp\nc.bmp\nd.bmp\n");
    dir.Write("d.bmp", "BM");
    ReadBackgroundList(ws);
    struct Case {
        const char* file;
        int scheme;
        int picture;
    };
    const Case cases[] = {
        {"2147483647\n2147483647\n", 3, 7},  // the largest int: last scheme, last picture
        {"-2147483648\n-2147483648\n", 0, 0},
        {"9999999999\n1e300\n", 3, 7},  // beyond int: saturated by the reader
        {"-1\n3\n", 0, 0},              // pictures 1..3 are no picture
        {"1\n", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dir.WriteGbk("color.ini", c.file);
        LoadColourScheme(ws, kAskColorFile, 0);
        EXPECT_EQ(ws.display.scheme, c.scheme);
        EXPECT_EQ(ws.display.picture, c.picture);
        EXPECT_EQ(ws.display.backgroundPicture, c.picture == 7 ? dir.path() + "d.bmp" : "");
    }
    // Whatever a caller passes, the names are made without overflow.
    EXPECT_EQ(ColorSchemeFileName(2147483647), "color2147483648.ini");
    EXPECT_EQ(BackgroundPictureFile(ws, -2147483647 - 1), "");
}

// Only the first four names are kept, each prefixed with the program directory whether or not the
// file exists. Without beijing.ini the count drops to 0 and the first slot is cleared.
TEST_F(ConfigFilesTest, BackgroundListHoldsAtMostFourFiles) {
    dir.WriteGbk("beijing.ini", "a.bmp\nb.bmp\nc.bmp\nd.bmp\ne.bmp\n");
    ReadBackgroundList(ws);
    EXPECT_EQ(ws.display.backgroundCount, 4);
    EXPECT_EQ(ws.display.backgroundFiles[3], dir.path() + "d.bmp");
    std::filesystem::remove(dir.path() + "beijing.ini");
    ReadBackgroundList(ws);
    EXPECT_EQ(ws.display.backgroundCount, 0);
    EXPECT_EQ(ws.display.backgroundFiles[0], "");
}

// --- wextj.ini ---

std::string StatFile(const std::array<int32_t, 15>& v) {
    // Builds fifteen lines "p0=v0" to "p14=v14", so each value carries a label.
    std::string text;
    for (size_t i = 0; i < v.size(); ++i)
        text += "p" + std::to_string(i) + "=" + std::to_string(v[i]) + "\n";
    return text;
}

// Expected value [3] is always recomputed as max([1], [2]): for the good file, max(12, 20) = 20,
// although the file holds 0. The defaults give max(10, 10) = 10.
TEST_F(ConfigFilesTest, StatParamsChecks) {
    const std::array<int32_t, 15> good{100, 12, 20, 0, 50, 6, 40, 120, 250, 1, 2, 3, 4, 7, 3};
    const std::array<int32_t, 15> defaults{60, 10, 10, 10, 10, 5, 30, 90, 250, 1, 2, 3, 4, 0, 1};
    // Copies the good values and overrides index i, and also index j when j is in range. The
    // default j = 99 overrides nothing.
    auto with = [&](size_t i, int32_t v, size_t j = 99, int32_t w = 0) {
        auto a = good;
        a[i] = v;
        if (j < a.size()) a[j] = w;
        return a;
    };
    // The checks the cases exercise: [0] must lie in 20..250, [4] must not exceed [0], [7] must be
    // nonzero, and [14] must not exceed 100. A negative [13] waives all of them except [14]. Any
    // failure replaces every value with the defaults and raises one warning naming the file.
    const struct {
        std::array<int32_t, 15> file;
        bool reset;
        const char* why;
    } cases[] = {
        {good, false, "all in range"},
        {with(0, 19), true, "first value 19"},
        {with(0, 251), true, "first value above 250"},
        {with(4, 101), true, "[4] above [0]"},
        {with(7, 0), true, "[7] zero"},
        {with(14, 101), true, "[14] above 100"},
        {with(0, 19, 13, -1), false, "a negative [13] waives the earlier checks"},
        {with(14, 0, 13, -1), true, "but not the check of [14]"},
    };
    for (const auto& c : cases) {
        dir.WriteGbk("wextj.ini", StatFile(c.file));
        // Messages and values are reset per case, so each case's single warning and its values are
        // checked on their own.
        ui.messages.clear();
        ws.stat = StatParams{};
        ReadStatParams(ws);
        auto expected = c.reset ? defaults : c.file;
        expected[3] = std::max(expected[1], expected[2]);
        EXPECT_EQ(ws.stat.values, expected) << c.why;
        ASSERT_EQ(ui.messages.size(), c.reset ? 1U : 0U) << c.why;
        if (c.reset) {
            EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
            EXPECT_NE(ui.messages[0].text.find(dir.path() + "wextj.ini"), std::string::npos);
        }
    }
}

TEST_F(ConfigFilesTest, StatParamsLabelsAndBareValues) {
    // Labels run up to the first "=": "a=b= 5" keeps "a=" and reads "b= 5" as no number, so the
    // value is 0. A bare "12" has no label. "长度=2.5" is value [8], which cycleDataLength turns
    // into 2.
    dir.WriteGbk("wextj.ini", "窗口= 80\n12\na=b= 5\n" + std::string("x=1\n") +
                                  "x=10\nx=5\nx=30\nx=90\n" +
                                  "长度=2.5\nx=0\nx=0\nx=0\nx=0\nx=-2\nx=1\n");
    ReadStatParams(ws);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ws.stat.labels[0], "窗口=");
    EXPECT_EQ(ws.stat.values[0], 80);
    EXPECT_EQ(ws.stat.labels[1], "");
    EXPECT_EQ(ws.stat.values[1], 12);
    EXPECT_EQ(ws.stat.labels[2], "a=");  // up to the first "="
    EXPECT_EQ(ws.stat.values[2], 0);     // "b= 5" is no number; the negative [13] lets it pass
    // [3] is max(12, 0) = 12, derived here exactly as in the checks test.
    EXPECT_EQ(ws.stat.values[3], 12);
    EXPECT_EQ(ws.stat.cycleDataLength(), 2);  // halves go to the even neighbour

    // Writing keeps each label and puts a space in front of non-negative numbers: "窗口= 80" and "
    // 12". A negative number such as -2 is written as "x=-2", with no space.
    ASSERT_TRUE(WriteStatParams(ws));
    const auto lines = Lines("wextj.ini");
    ASSERT_EQ(lines.size(), 15U);
    EXPECT_EQ(lines[0], "窗口= 80");
    EXPECT_EQ(lines[1], " 12");
    EXPECT_EQ(lines[13], "x=-2");
}

TEST_F(ConfigFilesTest, MissingStatFileWarnsAndUsesDefaults) {
    // A non-default value is set first, so the test shows the defaults replacing it when wextj.ini
    // is absent.
    ws.stat.values[0] = 7;
    ReadStatParams(ws);
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(ws.stat.values[0], 60);
    EXPECT_EQ(ws.stat.values[14], 1);
}

// --- index.dat ---

std::string Le32s(std::initializer_list<int32_t> values) {
    // Encodes each int as four little-endian bytes, least significant first. The unsigned cast
    // makes -1 come out as four 0xFF bytes.
    std::string out;
    for (const int32_t v : values)
        for (int s = 0; s < 32; s += 8)
            out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> s) & 0xFF));
    return out;
}

// The view state expected whenever index.dat is missing or rejected.
void ExpectDefaultView(const Workspace& ws) {
    EXPECT_EQ(ws.viewSettings.panelIndicators, (std::array<int32_t, 3>{15, 17, 0}));
    EXPECT_EQ(ws.view.panelCount, 2);
    EXPECT_EQ(ws.view.maMode, MaMode::Price);
    EXPECT_TRUE(ws.viewSettings.wizardStaysOpen);
    EXPECT_TRUE(ws.viewSettings.crosshairOn);
}

// index.dat holds seven ints: three panel indicators, the panel count, the MA mode (PriceAndVolume
// is 2), wizardStaysOpen (false is 0) and crosshairOn (true is -1).
TEST_F(ConfigFilesTest, ViewSettingsRoundTrip) {
    ws.viewSettings.panelIndicators = {4, 0, 18};
    ws.view.panelCount = 3;
    ws.view.maMode = MaMode::PriceAndVolume;
    ws.viewSettings.wizardStaysOpen = false;
    ws.viewSettings.crosshairOn = true;
    ASSERT_TRUE(SaveViewSettings(ws));
    EXPECT_EQ(ReadWholeFile(dir.path() + "index.dat"), Le32s({4, 0, 18, 3, 2, 0, -1}));

    Workspace back;
    back.paths = ws.paths;
    // Preset to true so that reading the file's 0 visibly turns it off.
    back.viewSettings.wizardStaysOpen = true;
    LoadViewSettings(back);
    EXPECT_EQ(back.viewSettings.panelIndicators, ws.viewSettings.panelIndicators);
    EXPECT_EQ(back.view.panelCount, 3);
    EXPECT_EQ(back.view.maMode, MaMode::PriceAndVolume);
    EXPECT_FALSE(back.viewSettings.wizardStaysOpen);
    EXPECT_TRUE(back.viewSettings.crosshairOn);
}

// A file that is short or has any value out of range is rejected as a whole. Indicator 19, panel
// count 4 and mode -1 each fail, while 18 and 3 pass in the round trip. Every field then takes its
// default, not just the bad one.
TEST_F(ConfigFilesTest, ViewSettingsDefaults) {
    const struct {
        const char* why;
        std::optional<std::string> file;
    } cases[] = {
        {"missing", std::nullopt},
        {"short", Le32s({1, 2, 0, 2, 1, 1})},
        {"indicator out of range", Le32s({19, 2, 0, 2, 1, 1, 1})},
        {"panel count out of range", Le32s({1, 2, 0, 4, 1, 1, 1})},
        {"mode out of range", Le32s({1, 2, 0, 2, -1, 1, 1})},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir.path() + "index.dat");
        if (c.file) dir.Write("index.dat", *c.file);
        // Non-default state is set before each load, so the defaults must actually be written
        // back.
        ws.viewSettings = {{1, 2, 3}, false, false};
        ws.view.panelCount = 0;
        ws.view.maMode = MaMode::None;
        LoadViewSettings(ws);
        SCOPED_TRACE(c.why);
        ExpectDefaultView(ws);
    }
}

// --- the files shipped with the program ---

double Luminance(const Rgb& c) {
    // sRGB relative luminance: each channel is linearised, then weighted 0.2126, 0.7152 and
    // 0.0722. The result runs from 0 for black to 1 for white.
    auto channel = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// Contrast ratio (L1 + 0.05) / (L2 + 0.05), with the lighter colour on top. Equal colours give 1,
// and black on white gives 21.
double Contrast(const Rgb& a, const Rgb& b) {
    const double x = Luminance(a);
    const double y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Copies every file in WEX_DIST_FILES into the program directory through WriteGbk. Requiring at
// least 20 files makes a wrong or empty source directory fail early, before any test uses it.
class ShippedFilesTest : public ConfigFilesTest {
  protected:
    void SetUp() override {
        ConfigFilesTest::SetUp();
        const auto source = std::filesystem::path(WEX_DIST_FILES);
        for (const auto& entry : std::filesystem::directory_iterator(source)) {
            const auto text = ReadWholeFile(entry.path().string());
            ASSERT_TRUE(text);
            dir.WriteGbk(entry.path().filename().string(), *text);
            shipped.push_back(entry.path().filename().string());
        }
        ASSERT_GE(shipped.size(), 20U) << source;
    }
    std::vector<std::string> shipped;
};

// For each data format, the format's directory from mark.ini becomes the current one and the
// configuration is read. Both exchanges must load with the same prefixes, markets 2 and 3 must
// stay disabled, and every path must start under the program directory (own format) or that data
// directory.
TEST_F(ShippedFilesTest, EveryDataFormatLoadsTwoMarkets) {
    ReadMarkFile(ws);
    EXPECT_EQ(ws.view.dataFormat, 0);
    for (int code = 0; code < kDataFormatCount; ++code) {
        SCOPED_TRACE(MarketDefinitionFileName(code));
        ws.view.dataFormat = code;
        ws.sources.currentDataDir = ws.sources.foreignDirs[static_cast<size_t>(code)];
        ws.markets = {};
        EXPECT_TRUE(ReadConfiguration(ws));
        EXPECT_TRUE(ui.messages.empty());
        const auto& m = ws.markets;
        EXPECT_EQ(m[0].title, "上海证券交易所");
        EXPECT_EQ(m[1].title, "深圳证券交易所");
        EXPECT_EQ((std::array{m[0].enabled, m[1].enabled, m[2].enabled, m[3].enabled}),
                  (std::array<int32_t, 4>{1, 1, 0, 0}));
        EXPECT_EQ(m[0].stockPrefixes, "600601603");
        EXPECT_EQ(m[1].stockPrefixes, "000002300");
        const std::string root =
            code == 0 ? dir.path() : NativeSeparators(ws.sources.currentDataDir);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(m[k].nameSources.rfind(root, 0), 0U) << m[k].nameSources;
            EXPECT_EQ(m[k].dayDir.rfind(root, 0), 0U) << m[k].dayDir;
            EXPECT_EQ(m[k].prefixLength, 3);
            EXPECT_EQ(m[k].codeLength, 6);
            // The name field, from nameStart over nameLength bytes, must end within the record.
            EXPECT_LE(m[k].nameStart + m[k].nameLength - 1, m[k].recordLength);
        }
    }
    ws.view.dataFormat = 0;
    ws.sources.currentDataDir = ws.sources.foreignDirs[0];
    ASSERT_TRUE(ReadConfiguration(ws));
    EXPECT_EQ(ws.markets[0].nameSources, dir.path() + "data/shase/names.dat");
    EXPECT_EQ(ws.markets[1].dayDir, dir.path() + "data/sznse/day/");
    EXPECT_EQ(ws.markets[0].ownCodeSource, dir.path() + "data/shase/own.nam");
    EXPECT_EQ(ws.markets[0].recordLength, 24);
}

// Reading the shipped parameter files and writing them back must reproduce them line for line, so
// the shipped copies are already in the exact form the writers produce.
TEST_F(ShippedFilesTest, ParameterFilesAreInTheFormTheProgramWrites) {
    const auto markFile = Lines("mark.ini");
    const auto parameterFile = Lines("WEXxx.INI");
    const auto statFile = Lines("wextj.ini");

    ReadMarkFile(ws);
    ASSERT_TRUE(ReadConfiguration(ws));
    ReadStatParams(ws);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ws.stat.cycleDataLength(), 250);
    EXPECT_EQ(ws.indicatorParams.p[3], (std::array<int32_t, 3>{12, 26, 9}));

    ASSERT_TRUE(WriteMarkFile(ws));
    ASSERT_TRUE(WriteSystemParameters(ws));
    ASSERT_TRUE(WriteStatParams(ws));
    EXPECT_EQ(Lines("mark.ini"), markFile);
    EXPECT_EQ(Lines("WEXxx.INI"), parameterFile);
    EXPECT_EQ(Lines("wextj.ini"), statFile);
}

// The built-in table must equal color1.ini, scheme 0, as shipped.
TEST_F(ShippedFilesTest, BuiltInColoursAreThoseOfTheFirstScheme) {
    Workspace shipped;
    shipped.paths = ws.paths;
    ASSERT_TRUE(ReadColourSchemeFile(shipped, 0));
    EXPECT_EQ(DefaultColourScheme().colors, shipped.colors.colors);
}

// The shipped color.ini selects scheme 0 with no picture, and that scheme's background is black.
TEST_F(ShippedFilesTest, ColourSchemesAreCompleteAndReadable) {
    LoadColourScheme(ws, kAskColorFile, 0);
    EXPECT_EQ(ws.display.scheme, 0);
    EXPECT_EQ(ws.display.picture, 0);
    EXPECT_EQ(ws.colors[ColorScheme::backgroundColor], (Rgb{0, 0, 0}));

    using R = ColorScheme::Role;
    for (int scheme = 0; scheme < 4; ++scheme) {
        SCOPED_TRACE(ColorSchemeFileName(scheme));
        const auto lines = Lines(ColorSchemeFileName(scheme));
        ASSERT_EQ(lines.size(), 40U);
        for (const auto& line : lines) {
            // Exactly three numbers 0..255 per line.
            std::string text = line;
            int count = 0;
            // NextNumberToken consumes the token from text, which is what ends the loop. v starts
            // at -1, so a token that reads as 0 passes only if it literally begins with '0'.
            while (text.find_first_not_of(' ') != std::string::npos) {
                int32_t v = -1;
                std::string token = text.substr(text.find_first_not_of(' '));
                NextNumberToken(text, v);
                EXPECT_TRUE(v <= 255 && (v >= 1 || token[0] == '0')) << line;
                ++count;
            }
            EXPECT_EQ(count, 3) << line;
        }
        LoadColourScheme(ws, scheme, 0);
        const Rgb& bg = ws.colors[R::backgroundColor];
        for (const R role :
             {R::textColor, R::priceTitleColor, R::volumeTitleColor, R::panelTitleColor})
            EXPECT_GE(Contrast(ws.colors[role], bg), 4.5) << role;
        EXPECT_GE(Contrast(ws.colors[R::labelColor], ws.colors[R::labelBackColor]), 4.5);
        EXPECT_GE(Contrast(ws.colors[R::textColor], ws.colors[R::levelColumnColor]), 4.5);
        for (const R role :
             {R::upColor, R::downColor, R::maColor1, R::maColor2, R::maColor3, R::lineColor1,
              R::lineColor2, R::lineColor3, R::closeLineColor, R::overlayColor})
            EXPECT_GE(Contrast(ws.colors[role], bg), 3.0) << role;
        EXPECT_GE(Contrast(ws.colors[R::gridColor], bg), 2.0);
        EXPECT_NE(ws.colors[R::upColor], ws.colors[R::downColor]);
    }
    // The loop ends on scheme 3, whose background is white.
    EXPECT_EQ(ws.colors[R::backgroundColor], (Rgb{255, 255, 255}));  // the conventional scheme
}

}  // namespace
}  // namespace wex
