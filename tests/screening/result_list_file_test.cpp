#include "screening/result_list_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/encoding.h"
#include "core/file_util.h"
#include "screening/lists_fixture.h"
#include "screening/result_lists.h"

namespace wex {
namespace {

using test::ListsTest;

std::string Le32(int32_t v) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFF));
    }
    return out;
}

StoredList Sample() {
    StoredList list;
    list.rows = {{"600000浦发银行", 1, 0}, {"000002万科Ａ", 3, 5}};
    list.key1[0] = 2.5F;
    list.key2[99] = -1e32F;
    list.tag[1] = 20010105;
    list.texts = {"01-05-2001", "自", "", ""};
    list.params = {2, 20, 120, -4, 7};
    return list;
}

TEST(ListFileCodingTest, LayoutCountsCharactersNotBytes) {
    const std::string bytes = EncodeListFile(Sample());
    // "600000浦发银行": 10 characters, 14 GBK bytes.
    EXPECT_EQ(bytes.substr(0, 4), Le32(10));
    EXPECT_EQ(bytes.substr(4, 14), Utf8ToGbk("600000浦发银行"));
    EXPECT_EQ(bytes.substr(18, 8), Le32(1) + Le32(0));
    // Two rows, the terminator, 1600 bytes of keys, four texts (10, 1, 0, 0 characters of 10, 2,
    // 0, 0 bytes) and five parameters.
    const size_t rowBytes = 4 + 14 + 8 + 4 + 12 + 8;  // "000002万科Ａ": 9 characters, 12 bytes
    EXPECT_EQ(bytes.size(), rowBytes + 4 + 1600 + 16 + 12 + 20);
    EXPECT_EQ(bytes.substr(rowBytes, 4), Le32(-1));
    EXPECT_EQ(bytes.substr(bytes.size() - 8), Le32(-4) + Le32(7));

    const auto back = DecodeListFile(bytes + "bytes after the parameters are ignored");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->rows.size(), 2U);
    EXPECT_EQ(back->rows[1].text, "000002万科Ａ");
    EXPECT_EQ(back->rows[1].market, 3);
    EXPECT_EQ(back->rows[1].securityIndex, 5);
    EXPECT_EQ(back->key1[0], 2.5F);
    EXPECT_EQ(back->key2[99], -1e32F);
    EXPECT_EQ(back->tag[1], 20010105);
    EXPECT_EQ(back->texts, Sample().texts);
    EXPECT_EQ(back->params, Sample().params);
}

TEST(ListFileCodingTest, ShortOrMalformedFilesAreRejected) {
    const std::string bytes = EncodeListFile(Sample());
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(DecodeListFile(bytes.substr(0, n))) << n << " bytes";
    }
    // A text length that is negative (other than the terminator) or runs past the end.
    EXPECT_FALSE(DecodeListFile(Le32(-5) + bytes));
    EXPECT_FALSE(DecodeListFile(Le32(0x7FFFFFFF) + bytes));
    // A double-byte character cut in half at the end of the file.
    EXPECT_FALSE(DecodeListFile(Le32(1) + "\xC6"));
}

TEST_F(ListsTest, RowsAreFoundAgainAfterTheSecurityListChanged) {
    // Entries 0..13 of market 1, then market 3.
    std::vector<std::string> shanghai;
    for (int i = 0; i < 14; ++i) shanghai.push_back("6000" + std::to_string(10 + i) + "N");
    SetSecurities(shanghai, {"000001A", "000002B"});
    StoredList stored;
    stored.rows = {
        {"600023N", 1, 13 + 10},  // stored 10 places further down: still found
        {"600012N", 1, 2 + 11},   // moved up 11 places: its search starts too late, dropped
        {"600011N", 1, 0},        // moved down: the search runs on to the market's end
        {"000002B", 3, 0},        // before its market: the search starts at the market's start
        {"000001A", 4, 14},       // market without securities: dropped
        {"", 1, 0},               // no code: dropped
    };
    stored.key1[5] = 6.0F;
    stored.texts[0] = "12-29-2000";
    ws.resultLists.lists[7].dateText = "old";
    ws.resultLists.lists[7].rows = {"stale"};
    ASSERT_TRUE(WriteFileAtomic(ListFilePath(ws.paths, 7), EncodeListFile(stored)));

    ASSERT_TRUE(ReadListFile(ws, 7));
    const ResultList& list = ws.resultLists.lists[7];
    EXPECT_EQ(list.rows, (std::vector<std::string>{"600023N", "600011N", "000002B"}));
    EXPECT_EQ(list.securityIndex[0], 13);
    EXPECT_EQ(list.securityIndex[1], 1);
    EXPECT_EQ(list.securityIndex[2], 15);
    EXPECT_EQ(list.securityIndex[3], -1);
    EXPECT_EQ(list.key1[5], 6.0F);  // keys keep the file's positions
    EXPECT_EQ(list.dateText, "12-29-2000");
}

TEST_F(ListsTest, BrokenListFileGivesAnEmptySlot) {
    FillSlot(9, {1, 2});
    ResultList& list = ws.resultLists.lists[9];
    list.dateText = "01-05-2001";
    list.params = {0, 7, 0, 0, 0};
    list.dirty = 1;
    ASSERT_TRUE(SaveDirtyResultLists(ws));
    const std::string path = ListFilePath(ws.paths, 9);
    const std::string whole = *ReadWholeFile(path);
    ASSERT_TRUE(WriteFileAtomic(path, whole.substr(0, whole.size() - 3)));

    EXPECT_FALSE(ReadListFile(ws, 9));
    EXPECT_TRUE(list.rows.empty());
    EXPECT_EQ(list.securityIndex[0], -1);
    EXPECT_EQ(list.key1[0], 0.0F);
    EXPECT_EQ(list.dateText, "");
    EXPECT_EQ(list.params[1], 0);

    // A missing file only empties the texts.
    FillSlot(10, {3});
    ws.resultLists.lists[10].dateText = "x";
    EXPECT_FALSE(ReadListFile(ws, 10));
    EXPECT_EQ(ws.resultLists.lists[10].rows.size(), 1U);
    EXPECT_EQ(ws.resultLists.lists[10].dateText, "");
}

TEST_F(ListsTest, TextExportIsGbkWithCrLf) {
    FillSlot(18, {1});
    ws.resultLists.titles[18] = "通用缓存区";
    ASSERT_TRUE(WriteListTextFile(ws, 18));
    EXPECT_EQ(ReadWholeFile(dir.path() + "txt/Txt18.txt"),
              Utf8ToGbk("通用缓存区\r\n600001邯郸钢铁\r\nNNNN\r\n"));
    EXPECT_EQ(ListFilePath(ws.paths, 3), dir.path() + "general/Genl03.dat");
}

}  // namespace
}  // namespace wex
