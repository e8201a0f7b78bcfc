#include "ui/system_params_model.h"

#include <gtest/gtest.h>

#include "core/config_system.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "core/text_file.h"
#include "data/security_list.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

class SystemParamsModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.WriteGbk("ZwjWEX.INI",
                     "沪市\n@sh\\names.dat\n@sh\\base\\\n@sh\\day\\\n@sh\\week\\\n@sh\\month\\\n"
                     " 1 14 1 6 7 8 1 3\n600\n\n<NONE>\n<NONE>\n<NONE>\n");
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
    ASSERT_EQ(model.Lines(), std::vector<std::string>{"600000浦发银行"});
    EXPECT_EQ(model.MarketCaption(1), "沪市");
    EXPECT_FALSE(model.MarketEnabled(2));

    model.text2 = "600004黄河";  // 10 bytes, the market wants 14
    EXPECT_FALSE(model.AddLine());
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_EQ(ui.messages[0].text, "length");

    model.selectedLine = 0;
    model.text2 = "600004黄河矿业";
    ui.answer = false;  // Cancel keeps the file
    EXPECT_FALSE(model.AddLine());
    ui.answer = true;
    ASSERT_TRUE(model.AddLine());
    EXPECT_EQ(*ReadTextLines(dir.path() + "sh/own.txt"),
              (std::vector<std::string>{"600000浦发银行", "600004黄河矿业"}));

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

}  // namespace
}  // namespace wex
