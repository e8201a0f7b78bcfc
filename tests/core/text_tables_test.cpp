/*
 * Tests the text tables read from Echines.txt. ParseTextLine picks one column of a line shaped
 * entry#col1#col2#, and LoadTextSection reads one section, from its <number> header to <NNNN>,
 * into the workspace texts. Section 1000 sets the language column that later sections use; 2000
 * fills the message texts, 104 the dialog texts, and 3000 supplies the price format. The fixture
 * writes the file in GBK into the program directory made by MakeAppPaths, and messages go to a
 * RecordingUserInterface.
 */
#include "core/text_tables.h"

#include <gtest/gtest.h>

#include "session/workspace.h"
#include "session/workspace_texts.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

TEST(TextTablesTest, LineColumns) {
    struct Case {
        const char* line;
        int column;
        bool stored;
        int entry;
        const char* text;
    };
    // A line without the requested column stores nothing, a section header is not an entry, and an
    // empty column is stored as an empty text.
    const Case cases[] = {
        {"007#Open#打开#", 1, true, 7, "Open"},
        {"007#Open#打开#", 2, true, 7, "打开"},
        {"008#Only one#", 2, false, 0, ""},
        {"008#Only one#", 1, true, 8, "Only one"},
        {"<1000>", 1, false, 0, ""},
        {"012##空英文#", 1, true, 12, ""},
    };
    for (const auto& c : cases) {
        int entry = 0;
        std::string text;
        EXPECT_EQ(ParseTextLine(c.line, c.column, entry, text), c.stored) << c.line;
        if (c.stored) {
            EXPECT_EQ(entry, c.entry);
            EXPECT_EQ(text, c.text);
        }
    }
}

class TextSectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.paths = MakeAppPaths(dir.path());
        ws.ui = &ui;
    }
    void WriteTexts(const std::string& language) {
        dir.WriteGbk("Echines.txt",
                     "header line\n"
                     "<1000>\n001#" +
                         language +
                         "#\n<NNNN>\n"
                         "<2000>\n001#Error#错误#\n003#File#文件#\n004#is missing.#不存在。#\n"
                         "005#English only#\n999#far#远#\n1234#beyond#超出#\n<NNNN>\n"
                         "<3000>\n201#2#2#\n<NNNN>\n"
                         "<104>\n004#Own#自有#\n<NNNN>\n");
    }
    test::TempDir dir;
    Workspace ws;
    RecordingUserInterface ui;
};

TEST_F(TextSectionTest, LanguageColumnSelectsTheTexts) {
    WriteTexts("2");
    // A preset text survives when its line has no column 2, so a load overwrites only the entries
    // it finds.
    ws.texts.messageTexts[5] = "kept";
    ASSERT_TRUE(LoadTextSection(ws, 1000));
    EXPECT_EQ(ws.texts.languageColumn, 2);
    ASSERT_TRUE(LoadTextSection(ws, 2000));
    EXPECT_EQ(ws.texts.Message(1), "错误");
    EXPECT_EQ(ws.texts.Message(5), "kept");  // no column 2 on that line
    EXPECT_EQ(ws.texts.Message(999), "远");
    ASSERT_TRUE(LoadTextSection(ws, 104));
    EXPECT_EQ(ws.texts.Dialog(4), "自有");
    // Dialog entry 0 holds the path of the file the texts came from.
    EXPECT_EQ(ws.texts.Dialog(0), ws.paths.programDir + "Echines.txt");

    WriteTexts("1");
    LoadTextSection(ws, 1000);
    LoadTextSection(ws, 2000);
    EXPECT_EQ(ws.texts.Message(1), "Error");
    EXPECT_EQ(ws.texts.Message(5), "English only");
}

TEST_F(TextSectionTest, PriceFormatAndFileMessage) {
    WriteTexts("2");
    for (const int s : {1000, 2000, 3000}) LoadTextSection(ws, s);
    EXPECT_EQ(PriceFormat(ws.texts), "#.##");
    ShowFileMessage(ws, "/x/py.dat", 1);
    ShowFileMessage(ws, "/x/other", 2);
    // Kind 1 shows an error and kind 2 a warning; kind 3 shows nothing, so two messages are
    // recorded.
    ShowFileMessage(ws, "/x/ignored", 3);
    ASSERT_EQ(ui.messages.size(), 2U);
    // The text joins messages 3 and 4 around the path, and the title is message 1.
    EXPECT_EQ(ui.messages[0].text, "文件 /x/py.dat 不存在。");
    EXPECT_EQ(ui.messages[0].title, "错误");
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.messages[1].kind, MessageKind::Warning);
}

TEST_F(TextSectionTest, MissingFileIsReported) {
    EXPECT_FALSE(LoadTextSection(ws, 1000));
}

}  // namespace
}  // namespace wex
