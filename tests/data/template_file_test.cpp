// Template files: the 48-byte record, the bars written back in the own day format, and what a
// damaged pair of files gives.
#include "data/template_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/encoding.h"
#include "core/file_util.h"
#include "data/day_file.h"
#include "data/loader_cache.h"
#include "support/temp_dir.h"

namespace wex::test {
namespace {

// Bars are filled from index 1. Opens rise by 0.013 a bar, and volumes end in .5, so writing them
// as whole numbers exercises the rounding of halves.
BarSeries SomeBars(int n) {
    BarSeries b;
    for (int k = 1; k <= n; ++k) {
        b.date[k] = 20240101 + k;
        b.open[k] = 10.0F + 0.013F * static_cast<float>(k);
        b.high[k] = b.open[k] + 0.5F;
        b.low[k] = b.open[k] - 0.25F;
        b.close[k] = b.open[k] + 0.125F;
        b.amount[k] = 1234567.0F + static_cast<float>(k);
        b.volume[k] = 2.5F + static_cast<float>(k);  // halves: 3.5 -> 4, 4.5 -> 4
    }
    return b;
}

TEST(TemplateFile, RecordLayoutRoundTrips) {
    TemplateInfo info;
    info.name = "600025昆仑有色";
    info.period = 2;
    info.trendStart = 7;
    info.shortStart = 30;
    info.end = 40;
    info.afterEnd = 45;
    info.fromDate = 20240108;
    info.toDate = 20240414;
    const std::string bytes = EncodeTemplateInfo(info);
    // Period sits at byte 20, trendStart at 24 and fromDate at 40, so the integer fields take four
    // bytes each. The 48 - 20 = 28 bytes after the name hold the seven fields from period to
    // toDate.
    ASSERT_EQ(bytes.size(), kTemplateInfoSize);
    // 6 code bytes + 4 double-byte characters, blank-padded to 20.
    EXPECT_EQ(bytes.substr(0, 14), Utf8ToGbk("600025昆仑有色"));
    EXPECT_EQ(bytes.substr(14, 6), "      ");
    EXPECT_EQ(bytes[20], 2);  // period, little-endian
    EXPECT_EQ(bytes[24], 7);  // trendStart
    EXPECT_EQ(static_cast<unsigned char>(bytes[40]), 20240108 & 0xFF);
    const auto back = DecodeTemplateInfo(bytes);
    ASSERT_TRUE(back);
    // The decoded name comes back blank-padded to its 20-byte field, hence TrimRight.
    EXPECT_EQ(TrimRight(back->name), info.name);
    EXPECT_EQ(back->afterEnd, 45);
    EXPECT_EQ(back->toDate, 20240414);
    // One byte short of a whole record decodes to nothing.
    EXPECT_FALSE(DecodeTemplateInfo(bytes.substr(0, 47)));
}

TEST(TemplateFile, LongNamesAreCutWithoutSplittingACharacter) {
    TemplateInfo info;
    // 7 ASCII bytes then double-byte characters: the 20-byte field ends after 6 of them (19
    // bytes) and a blank, never inside the 7th.
    info.name = "ABCDEFG一二三四五六七八";
    const std::string field = EncodeTemplateInfo(info).substr(0, 20);
    EXPECT_EQ(field, Utf8ToGbk("ABCDEFG一二三四五六") + " ");
}

TEST(TemplateFile, WrittenBarsLoadBackWithTheirMarks) {
    TempDir dir;
    const BarSeries bars = SomeBars(60);
    TemplateInfo info;
    info.name = "X";
    info.period = 1;
    info.trendStart = 11;
    info.shortStart = 40;
    info.end = 50;
    info.afterEnd = 55;
    info.fromDate = bars.date[11];
    info.toDate = bars.date[55];
    // Stores bars 11..55 of the 60 as slot 3. The .dat then holds 55 - 11 + 1 = 45 day records,
    // with prices in thousandths.
    ASSERT_TRUE(WriteTemplateFiles(dir.path(), 3, info, bars, 11, 55));
    EXPECT_TRUE(TemplateFilesExist(dir.path(), 3));

    const auto dat = ReadWholeFile(dir.path() + "Temp3.dat");
    ASSERT_TRUE(dat);
    const auto records = DecodeDayFile(*dat);
    ASSERT_EQ(records.size(), 45U);
    EXPECT_EQ(records[0].date, bars.date[11]);
    EXPECT_EQ(records[0].open, 10143);  // 10.143 x 1000
    EXPECT_EQ(records[0].volume, 14);   // 13.5 -> 14 (even)
    EXPECT_EQ(records[1].volume, 14);   // 14.5 -> 14 (even)

    LoaderCache cache;
    LoadedTemplate t;
    // Loading renumbers the stored bars from 1. Every mark moves back by trendStart - 1 = 10 bars.
    ASSERT_EQ(LoadTemplateSeries(dir.path(), 3, 2000, cache, t), TemplateLoad::Loaded);
    EXPECT_EQ(t.firstBar, 1);
    EXPECT_EQ(t.lastBar, 45);
    // Marks move with the bars: trend start becomes bar 1.
    EXPECT_EQ(t.marks.trendStartBar, 1);
    // The source bars 40, 50 and 55 become 30, 40 and 45 after the shift of 10.
    EXPECT_EQ(t.marks.shortStartBar, 30);
    EXPECT_EQ(t.marks.endBar, 40);
    EXPECT_EQ(t.marks.afterEndBar, 45);
    EXPECT_EQ(t.markCount, 4);
    EXPECT_EQ(t.bars.close[1], bars.close[11]);
    EXPECT_EQ(t.bars.date[45], bars.date[55]);

    // The same files as a condition-set pattern: three marks.
    ASSERT_TRUE(WriteTemplateFiles(dir.path(), 205, info, bars, 11, 55));
    ASSERT_EQ(LoadTemplateSeries(dir.path(), 205, 2000, cache, t), TemplateLoad::Loaded);
    EXPECT_EQ(t.markCount, 3);
}

// Missing is given when neither file exists or only one of the pair does. A pair whose .inf is
// damaged gives Damaged.
TEST(TemplateFile, MissingAndDamagedTemplates) {
    TempDir dir;
    LoaderCache cache;
    LoadedTemplate t;
    EXPECT_EQ(LoadTemplateSeries(dir.path(), 1, 2000, cache, t), TemplateLoad::Missing);

    const BarSeries bars = SomeBars(20);
    TemplateInfo info;
    info.period = 1;
    info.trendStart = 1;
    info.shortStart = 5;
    info.end = 10;
    info.afterEnd = 12;
    info.fromDate = bars.date[1];
    info.toDate = bars.date[12];
    // The .dat of slot 1 holds bars 1..12, twelve records, which the damaged cases below are
    // measured against.
    ASSERT_TRUE(WriteTemplateFiles(dir.path(), 1, info, bars, 1, 12));

    // Only one of the two files: absent.
    std::remove((dir.path() + "Temp1.inf").c_str());
    EXPECT_FALSE(TemplateFilesExist(dir.path(), 1));
    EXPECT_EQ(LoadTemplateSeries(dir.path(), 1, 2000, cache, t), TemplateLoad::Missing);

    struct Case {
        const char* what;
        std::string inf;
    };
    TemplateInfo outside = info;
    // afterEnd 30 points past the 12 records of the .dat.
    outside.afterEnd = 30;  // more bars than the ".dat" holds
    TemplateInfo unordered = info;
    // shortStart 11 comes after end 10.
    unordered.shortStart = 11;  // after the end
    TemplateInfo period = info;
    period.period = 7;
    const Case cases[] = {
        {"short record", EncodeTemplateInfo(info).substr(0, 30)},
        {"marks outside the bars", EncodeTemplateInfo(outside)},
        {"marks out of order", EncodeTemplateInfo(unordered)},
        {"unknown period", EncodeTemplateInfo(period)},
    };
    for (const Case& c : cases) {
        // Each damaged .inf is written over the same name, next to the intact .dat.
        dir.Write("Temp1.inf", c.inf);
        EXPECT_EQ(LoadTemplateSeries(dir.path(), 1, 2000, cache, t), TemplateLoad::Damaged)
            << c.what;
    }
    // A lower-case pair copied from elsewhere is found all the same.
    dir.Write("temp1.inf", EncodeTemplateInfo(info));
    std::remove((dir.path() + "Temp1.inf").c_str());
    EXPECT_EQ(LoadTemplateSeries(dir.path(), 1, 2000, cache, t), TemplateLoad::Loaded);
    // Both files are removed whatever case they were found under: the lower-case .inf and the
    // .dat.
    DeleteTemplateFiles(dir.path(), 1);
    EXPECT_FALSE(FileExists(dir.path() + "temp1.inf"));
    EXPECT_FALSE(FileExists(dir.path() + "Temp1.dat"));
}

}  // namespace
}  // namespace wex::test
