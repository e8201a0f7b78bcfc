#include "analysis/fundamentals.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/text_viewer.h"
#include "analysis_fixture.h"
#include "core/encoding.h"
#include "data/loader_cache.h"

namespace wex {
namespace {

using test::AnalysisTest;

TEST_F(AnalysisTest, FindsTheFileCaseInsensitively) {
    SetSecurities(3);
    WriteF10(0, "甲\n");
    WriteF10Bytes(1, "B");
    DirectoryListingCache listings;
    EXPECT_EQ(FundamentalsDirectory(" C:\\F10 \\base"), "C:\\F10\\base\\");
    EXPECT_EQ(FundamentalsDirectory("base/"), "base/");
    const auto a = FundamentalsFileOf(ws, listings, 1, 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, dir.path() + "data/base/600000.txt");
    EXPECT_TRUE(FundamentalsFileOf(ws, listings, 2, 1));
    EXPECT_FALSE(FundamentalsFileOf(ws, listings, 3, 1)) << "no file";
    EXPECT_FALSE(FundamentalsFileOf(ws, listings, 0, 2)) << "no such market";
    EXPECT_FALSE(FindFundamentalsFile(listings, dir.path() + "data/base", "../x"));
    EXPECT_FALSE(FindFundamentalsFile(listings, dir.path() + "data/base", "6*"));
    ws.securities.entries[1] = "<NONE>";
    EXPECT_FALSE(FundamentalsFileOf(ws, listings, 1, 1));
}

TEST_F(AnalysisTest, ReadsInPiecesOfSixtyFourKiB) {
    SetSecurities(2);
    // 10 MB of GBK text: the viewer shows three pieces, a search sees only the first.
    std::string big;
    const std::string line = Utf8ToGbk("总股本：12345万股\r\n");
    while (big.size() < 10'000'000) big += line;
    WriteF10Bytes(0, big);
    ws.securities.position = 1;
    std::string text;
    const std::string shown = ReadFundamentalsText(ws, 1, FundamentalsMode::Show, text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(Utf8ToGbk(shown).size(), 3 * kFundamentalsChunk);
    const std::string first = ReadFundamentalsText(ws, 1, FundamentalsMode::FirstPart, text);
    EXPECT_EQ(first, text);
    EXPECT_EQ(Utf8ToGbk(text).size(), kFundamentalsChunk);

    // Mode 2 names the file and shows one piece.
    std::string path = dir.path() + "data/base/600000.TXT";
    EXPECT_EQ(Utf8ToGbk(ReadFundamentalsText(ws, 0, FundamentalsMode::ShowPath, path)).size(),
              kFundamentalsChunk);

    // No file: nothing shown, the text stays as it was.
    ws.securities.position = 2;
    text = "kept";
    EXPECT_EQ(ReadFundamentalsText(ws, 1, FundamentalsMode::FirstPart, text), "");
    EXPECT_EQ(text, "kept");
    path = dir.path() + "missing.txt";
    EXPECT_EQ(ReadFundamentalsText(ws, 0, FundamentalsMode::ShowPath, path), "");
}

TEST_F(AnalysisTest, PieceBoundaryAndJunk) {
    SetSecurities(1);
    // A double-byte character split by the piece boundary: each piece converted on its own.
    std::string bytes(kFundamentalsChunk - 1, 'a');
    bytes += Utf8ToGbk("股");
    bytes += "\r\nb";
    WriteF10Bytes(0, bytes);
    const auto chunks = ReadFundamentalsChunks(dir.path() + "data/base/600000.TXT", 3);
    ASSERT_EQ(chunks.size(), 2U);
    EXPECT_EQ(chunks[1].back(), 'b');
    EXPECT_EQ(chunks[0].find("股"), std::string::npos);
    // Binary junk converts without a crash; an empty file gives no piece.
    std::string junk;
    for (int i = 0; i < 200000; ++i) junk += static_cast<char>((i * 131) % 256);
    WriteF10Bytes(0, junk);
    EXPECT_EQ(ReadFundamentalsChunks(dir.path() + "data/base/600000.TXT", 3).size(), 3U);
    WriteF10Bytes(0, "");
    EXPECT_TRUE(ReadFundamentalsChunks(dir.path() + "data/base/600000.TXT", 3).empty());
}

TEST_F(AnalysisTest, ViewerShowsTheCurrentSecurity) {
    SetSecurities(1);
    WriteF10(0, "公司名称：演示\n");
    ws.securities.position = 1;
    ws.programTitle = "W";
    const TextViewerContent content = ShowFundamentals(ws);
    EXPECT_EQ(content.caption, "W  T107");
    EXPECT_EQ(content.text, "公司名称：演示\r\n");
    // Buttons to the right of the box, 13 pixels from the main window's edge.
    const TextViewerLayout l = LayOutTextViewer(15000, 9000, 600, 1200, 15, 15);
    EXPECT_EQ(l.buttonLeft, 15000 - 1200 - 13 * 15);
    EXPECT_EQ(l.boxWidth, l.buttonLeft - 150);
    EXPECT_EQ(l.boxHeight, 9000 - 600 - 45);
}

}  // namespace
}  // namespace wex
