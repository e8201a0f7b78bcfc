/*
 * Tests the sector definition record. EncodeSectorDefinition lays out a GBK name field 40
 * characters wide, 26 little-endian integers (the switches, then the bounds), a keyword character
 * count and the keyword bytes. DecodeSectorDefinition reads these back and sets a flag telling
 * whether the record was complete. WriteSectorDefinition and ReadSectorDefinition store sector n
 * as mass/MassNN.dat. ParseMassConfig splits mass.ini into labels and keywords.
 */
#include "analysis/sector_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/app_paths.h"
#include "core/binary_record.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "session/workspace.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// Bounds rise from -700 in steps of 100, so every slot holds a distinct value and a read from a
// shifted offset would show.
SectorDefinition Sample() {
    SectorDefinition s;
    s.name = "地产 板块";
    s.switches = {1, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < kBoundCount; ++i) s.bounds[static_cast<size_t>(i)] = i * 100 - 700;
    s.keywords = "房地产/物业";
    return s;
}

TEST(SectorFileTest, LayoutAndRoundTrip) {
    const std::string bytes = EncodeSectorDefinition(Sample());
    // "地产板块" (blanks removed): 4 double-byte characters and 36 blanks make 44 bytes; then
    // 26 integers, the count (6 characters) and 11 bytes of keywords.
    ASSERT_EQ(bytes.size(), 44U + 26 * 4 + 4 + 11);
    EXPECT_EQ(GbkToUtf8(bytes.substr(0, 8)), "地产板块");
    EXPECT_EQ(bytes.substr(8, 36), std::string(36, ' '));
    // The first switch (1) sits at offset 44, the first bound (-700) follows the ten switches, and
    // the keyword count (6) follows all 26 integers.
    EXPECT_EQ(ReadLe32(bytes.data() + 44), 1);
    EXPECT_EQ(ReadLe32(bytes.data() + 44 + 10 * 4), -700);
    EXPECT_EQ(ReadLe32(bytes.data() + 44 + 26 * 4), 6);
    bool complete = false;
    const SectorDefinition back = DecodeSectorDefinition(bytes, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(back.name, "地产板块");
    EXPECT_EQ(back.switches, Sample().switches);
    EXPECT_EQ(back.bounds, Sample().bounds);
    EXPECT_EQ(back.keywords, "房地产/物业");

    // A long name is cut to 40 characters; a single-byte name makes a 40-byte field.
    SectorDefinition longName;
    // Thirty A and fifteen B make 45 characters. The cut keeps the first 40, and since there is no
    // double-byte character no blanks pad the field.
    longName.name = std::string(30, 'A') + std::string(15, 'B');
    const std::string field = EncodeSectorDefinition(longName).substr(0, 40);
    EXPECT_EQ(field, std::string(30, 'A') + std::string(10, 'B'));
}

TEST(SectorFileTest, DamagedFilesKeepWhatTheyHold) {
    const std::string bytes = EncodeSectorDefinition(Sample());
    // Every strict prefix is reported incomplete. The first switch is read only once all 4 of its
    // bytes, ending at byte 48, are present; before that it stays 0.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        bool complete = true;
        const SectorDefinition s = DecodeSectorDefinition(bytes.substr(0, cut), &complete);
        EXPECT_FALSE(complete) << cut;
        EXPECT_EQ(s.switches[0], cut >= 44 + 4 ? 1 : 0) << cut;
    }
    // A keyword count far beyond the bytes takes what is there; a negative one takes nothing.
    std::string big = bytes;
    // Byte 3 of the little-endian count is its high byte, so 0x7F makes a huge positive count and
    // 0xFF a negative one.
    big[44 + 26 * 4 + 3] = 0x7F;
    EXPECT_EQ(DecodeSectorDefinition(big).keywords, "房地产/物业");
    std::string negative = bytes;
    negative[44 + 26 * 4 + 3] = static_cast<char>(0xFF);
    EXPECT_EQ(DecodeSectorDefinition(negative).keywords, "");
    // Trailing bytes are never read.
    EXPECT_EQ(DecodeSectorDefinition(bytes + "junk").keywords, "房地产/物业");
}

TEST(SectorFileTest, WrittenAndReadByNumber) {
    test::TempDir dir;
    Workspace ws;
    ws.paths = MakeAppPaths(dir.path());
    EnsureWorkingDirectories(ws.paths);
    EXPECT_FALSE(ReadSectorDefinition(ws, 3));
    ASSERT_TRUE(WriteSectorDefinition(ws, 3, Sample()));
    EXPECT_TRUE(FileExists(dir.path() + "mass/Mass03.dat"));
    EXPECT_EQ(ReadSectorDefinition(ws, 3)->keywords, "房地产/物业");
    // Users' copies from Windows keep upper-case names.
    dir.Write("mass/MASS04.DAT", EncodeSectorDefinition(Sample()));
    // The upper-case name MASS04.DAT is still found for sector 4.
    EXPECT_TRUE(ReadSectorDefinition(ws, 4));
}

TEST(MassConfigTest, ItemsInOrder) {
    // Items are split at line breaks and commas, empty items are skipped, and surrounding blanks
    // and quotes are removed. After the description come ten labels, then a heading, then keywords
    // up to and including NNNN, so 不读 is never read.
    const MassConfig m = ParseMassConfig(
        "标签说明\r\n经营范围/主营范围\r\n总股本\r\n流通A股,每股资本公积金\r\n\r\n"
        " 每股收益 \r\n\"每股净资产\"\r\n净资产收益率\r\n股东权益比率\r\n第一大股东持股比例\r\n"
        "自定义\r\n关键词\r\n银行\r\n地产,NNNN\r\n不读\r\n");
    EXPECT_EQ(m.labels[0], "经营范围/主营范围");
    EXPECT_EQ(m.labels[2], "流通A股");
    EXPECT_EQ(m.labels[3], "每股资本公积金");
    EXPECT_EQ(m.labels[4], "每股收益");
    EXPECT_EQ(m.labels[5], "每股净资产");
    EXPECT_EQ(m.labels[9], "自定义");
    EXPECT_EQ(m.keywords, (std::vector<std::string>{"银行", "地产", "NNNN"}));
}

TEST(MassConfigTest, ShortAndGarbledFiles) {
    // The end of the file ends the keyword list; missing labels stay empty.
    EXPECT_EQ(ParseMassConfig("a\nb\nc").labels[1], "c");
    EXPECT_TRUE(ParseMassConfig("a\nb\nc").labels[2].empty());
    EXPECT_TRUE(ParseMassConfig("").keywords.empty());
    std::string junk;
    // These 5000 pseudo-random bytes only check that parsing ends with no more keywords than there
    // are input bytes.
    for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 7919) % 256);
    const MassConfig m = ParseMassConfig(GbkToUtf8(junk));
    EXPECT_LE(m.keywords.size(), junk.size());
}

}  // namespace
}  // namespace wex
