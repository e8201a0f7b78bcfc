/*
 * Tests the condition-set file format and its catalogue: encode/decode round trips, the byte
 * layout at fixed offsets, rejection of cut or corrupted data, clamping of out-of-range values,
 * per-slot files and the name list, catalogue ranges and tabs, texts for both language columns,
 * the built condition listing, and the shipped sets. IntAt and SetIntAt read and write one
 * little-endian 32-bit field of an encoded string, so tests can inspect or damage single fields.
 * FullSet fills every field, so a round trip shows each field survives. Tests built on
 * ConditionTest need its workspace with the condition text section loaded; the other tests work on
 * encoded strings alone.
 */
#include "screening/condition_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/file_util.h"
#include "screening/condition_fixture.h"

namespace wex {
namespace {

using test::ConditionTest;

// Assembles the four bytes from the highest address down, so the byte at offset ends lowest
// (little-endian). The cast back to signed makes FF FF FF FF read as -1. at() throws if the field
// runs past the string.
int32_t IntAt(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(bytes.at(offset + k));
    return static_cast<int32_t>(v);
}

// Writes the low byte first, the inverse of IntAt. For example, 0xFFFFFFF0 is stored as F0 FF FF
// FF.
void SetIntAt(std::string& bytes, size_t offset, uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes.at(offset + k) = static_cast<char>((value >> (8 * k)) & 0xFF);
}

// A set with something in every field.
ConditionSet FullSet(const std::string& name) {
    ConditionSet set = DesignConditionSet();
    set.name = name;
    set.periodOption = 1;
    set.adjustMode = 0;
    set.patternUsed = 1;
    for (int p = 0; p < kParamCount; ++p) {
        const ParamEntry& entry = ParamAt(p);
        // Stays inside [min, max] because the offset is (p*7) modulo the range width. Parameter 0
        // gets its minimum; parameter 1 gets min + 7 when the range is at least 8 wide.
        set.params[static_cast<size_t>(p)] = entry.min + (p * 7) % (entry.max - entry.min + 1);
    }
    // Includes switch 0 and switch 160, the first and last of the 161 four-byte switch fields (644
    // bytes).
    for (const int id : {0, 7, 41, 49, 131, 160}) set.enabled[static_cast<size_t>(id)] = 1;
    set.stats.avgCloseHist[0] = 250;  // the yearly estimate
    set.stats.maxHighHist[51] = -3;
    set.stats.minLowHist[101] = 9;
    set.stats.rangeHist[0] = 17;
    set.rowMarket[0] = 1;
    set.rowMarket[99] = 3;
    // Row text mixes ASCII with double-byte characters, including a full-width letter, so the GBK
    // conversion of the variable part is exercised as well.
    set.occurrenceRows = {"600000浦发银行..20200110", "000002万科Ａ..20200305"};
    set.conditionText = {"时间:12-31-2021", "基本设置", "", "    价格高于MA5 维持最短时间=1"};
    return set;
}

// Fixed part: name 40, period 12, ex-rights 4, pattern 4, parameters 564, switches 644,
// histograms 1632, markets 400.
constexpr size_t kFixedBytes = 3300;

TEST(ConditionSetFile, RoundTripKeepsEveryFieldWithAGbkName) {
    const ConditionSet set = FullSet("放量突破(Ｂ)均线多头");
    const std::string bytes = EncodeConditionSet(set);
    const auto back = DecodeConditionSet(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, set);
    // Longer names are cut to 40 characters, double-byte ones included.
    ConditionSet longName = set;
    longName.name = std::string(45, 'x');
    // The 45-character name keeps its first 40 characters.
    EXPECT_EQ(DecodeConditionSet(EncodeConditionSet(longName))->name, std::string(40, 'x'));
    const std::string chinese40 =
        "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
    longName.name = chinese40 + "多余";
    const std::string encoded = EncodeConditionSet(longName);
    // A name field is its GBK bytes plus space padding up to 40 characters. The 11-character name
    // takes 20 bytes plus 29 spaces, 49 in all. Forty double-byte characters take 80 bytes with no
    // padding, so this encoding is 31 bytes longer.
    EXPECT_EQ(encoded.size(), EncodeConditionSet(set).size() + 80 - Utf8ToGbk(set.name).size() -
                                  (40 - Utf8Length(set.name)));
    EXPECT_EQ(DecodeConditionSet(encoded)->name, chinese40);
}

TEST_F(ConditionTest, FileRoundTripIsAtomicAndListsTheName) {
    const ConditionSet set = FullSet("超跌反弹 KDJ");
    // Slot 12 is written as Build12.dat in the builder directory.
    ASSERT_TRUE(WriteConditionSetFile(ws.paths.builderDir, 12, set));
    EXPECT_TRUE(FileExists(ws.paths.builderDir + "Build12.dat"));
    // A successful write leaves no temporary file behind.
    EXPECT_EQ(ListDirectory(ws.paths.builderDir, "*.tmp*").size(), 0U);
    EXPECT_EQ(ReadConditionSetFile(ws.paths.builderDir, 12), set);
    // A slot with no file reads as no value, not as an empty set.
    EXPECT_FALSE(ReadConditionSetFile(ws.paths.builderDir, 13).has_value());
    const auto names = ConditionSetNames(ws.paths.builderDir, 40, ws.texts.dialogTexts);
    ASSERT_EQ(names.size(), 40U);
    // A slot without a file gets the default name followed by a two-digit slot number. Slot 12
    // sits at index 11.
    EXPECT_EQ(names[0], "用户自定义选股条件01");
    EXPECT_EQ(names[11], "超跌反弹 KDJ");
    EXPECT_EQ(names[39], "用户自定义选股条件40");
}

// The layout by offsets, for a one-byte and a two-byte name: each double-byte character moves
// every later field by one byte.
TEST(ConditionSetFile, ByteLayoutShiftsWithDoubleByteCharacters) {
    struct Case {
        std::string name;
        size_t shift;
    };
    // shift counts the name's double-byte characters, each of which adds one byte beyond the
    // padded 40.
    for (const Case& c : {Case{"A", 0}, Case{"股", 1}, Case{"股票A", 2}}) {
        SCOPED_TRACE(c.name);
        ConditionSet set = DesignConditionSet();
        set.name = c.name;
        set.periodOption = 2;
        set.adjustMode = 1;
        set.patternUsed = 0;
        set.params[0] = 7;
        set.params[140] = 82;
        set.enabled[5] = 1;
        set.enabled[160] = 1;
        set.stats.avgCloseHist[0] = 11;
        set.stats.rangeHist[101] = 13;
        set.rowMarket[99] = 4;
        set.occurrenceRows = {"股A"};
        const std::string bytes = EncodeConditionSet(set);
        const size_t s = c.shift;
        // The size is the fixed part, plus the shift, plus the row count, plus one row (4-byte
        // length and 3 GBK bytes for "股A"), plus the 4-byte listing count.
        ASSERT_EQ(bytes.size(), kFixedBytes + s + 4 + (4 + 3) + 4);
        EXPECT_EQ(GbkToUtf8(bytes.substr(0, 40 + s)),
                  c.name + std::string(40 - Utf8Length(c.name), ' '));
        EXPECT_EQ(IntAt(bytes, 40 + s), 0);        // day
        EXPECT_EQ(IntAt(bytes, 44 + s), 0);        // week
        // The period is stored as three flags. The chosen one holds -1 and the others 0, so option
        // 2 marks the month slot.
        EXPECT_EQ(IntAt(bytes, 48 + s), -1);       // month
        EXPECT_EQ(IntAt(bytes, 52 + s), 1);        // ex-rights
        EXPECT_EQ(IntAt(bytes, 56 + s), 0);        // pattern
        EXPECT_EQ(IntAt(bytes, 60 + s), 7);        // parameter 0
        // Parameter 1 was left untouched, so this is the design value.
        EXPECT_EQ(IntAt(bytes, 64 + s), 5);        // parameter 1
        EXPECT_EQ(IntAt(bytes, 620 + s), 82);      // parameter 140
        // Switches start at 624, so switch 5 sits at 624 + 5 * 4.
        EXPECT_EQ(IntAt(bytes, 624 + s + 20), 1);  // switch 5
        EXPECT_EQ(IntAt(bytes, 1264 + s), 1);      // switch 160
        // The four histograms have 102 bins each (408 bytes). Bin index 0 is labelled -51, and
        // rangeHist[101] sits at 1268 + 3 * 408 + 101 * 4 = 2896.
        EXPECT_EQ(IntAt(bytes, 1268 + s), 11);     // avgCloseHist[-51]
        EXPECT_EQ(IntAt(bytes, 2896 + s), 13);     // rangeHist[50]
        EXPECT_EQ(IntAt(bytes, 3296 + s), 4);      // rowMarket[99]
        EXPECT_EQ(IntAt(bytes, 3300 + s), 1);      // one occurrence row
        // A row length counts characters, not bytes: "股A" has length 2 but takes 3 GBK bytes.
        EXPECT_EQ(IntAt(bytes, 3304 + s), 2);      // of two characters
        EXPECT_EQ(bytes.substr(3308 + s, 3), Utf8ToGbk("股A"));
        EXPECT_EQ(IntAt(bytes, 3311 + s), 0);  // no listing
        EXPECT_EQ(DecodeConditionSet(bytes), set);
    }
}

TEST(ConditionSetFile, DamagedFilesAreMissingNeverHalfRead) {
    const std::string good = EncodeConditionSet(FullSet("量价齐升"));
    ASSERT_TRUE(DecodeConditionSet(good).has_value());
    // Every cut short of the whole file.
    for (size_t n = 0; n < good.size(); ++n) {
        // Every strict prefix must fail, so a cut anywhere, even inside the listing, never yields
        // a partial set.
        ASSERT_FALSE(DecodeConditionSet(std::string_view(good).substr(0, n)).has_value()) << n;
    }
    // The four double-byte characters take 8 GBK bytes and shift later fields by 4, so the row
    // count sits at 3300 + 8 - 4 = 3304.
    const size_t rows = kFixedBytes + Utf8ToGbk("量价齐升").size() - 4;  // the row count
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // Signed reads make the first two counts negative. 2^31 - 1 and 101 are both more rows than
    // the 100 market slots can hold.
    const std::vector<Case> cases = {
        {"row count 2^31", rows, 0x80000000U},
        {"row count -1", rows, 0xFFFFFFFFU},
        {"row count 2^31 - 1", rows, 0x7FFFFFFFU},
        {"101 rows", rows, 101},
        {"row length past the end", rows + 4, 1000000},
        {"negative row length", rows + 4, 0xFFFFFFF0U},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        SetIntAt(bad, c.offset, c.value);
        EXPECT_FALSE(DecodeConditionSet(bad).has_value()) << c.what;
    }
    // A listing count the rest of the file cannot hold.
    std::string bad = good.substr(0, good.size());
    bad += "trailing bytes are ignored";
    EXPECT_TRUE(DecodeConditionSet(bad).has_value());
    std::string hugeListing = EncodeConditionSet(ConditionSet{});
    // The last four bytes of an encoded set with an empty listing are the listing count.
    // 0x40000000 lines cannot fit in the zero bytes that follow.
    SetIntAt(hugeListing, hugeListing.size() - 4, 0x40000000U);
    EXPECT_FALSE(DecodeConditionSet(hugeListing).has_value());
}

TEST(ConditionSetFile, ValuesOutsideTheSpinnerRangesAreClamped) {
    ConditionSet set = DesignConditionSet();
    std::string bytes = EncodeConditionSet(set);
    // These are the unshifted offsets from the layout test: parameter p sits at 60 + 4 * p and
    // switch k at 624 + 4 * k.
    SetIntAt(bytes, 60 + 4 * 0, 5000);                             // holding period 1..1000
    SetIntAt(bytes, 60 + 4 * 130, static_cast<uint32_t>(-99999));  // expected profit -1000..1000
    SetIntAt(bytes, 60 + 4 * 58, 0);                               // OBV window 2..1000
    SetIntAt(bytes, 624 + 4 * 3, 7);                               // a switch reads as on
    // The design set stores day as -1 in this slot. Writing 0 leaves no flag set, which decodes as
    // day.
    SetIntAt(bytes, 40, 0);                                        // no period: day
    const auto back = DecodeConditionSet(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->params[0], 1000);
    EXPECT_EQ(back->params[130], -1000);
    EXPECT_EQ(back->params[58], 2);
    EXPECT_EQ(back->enabled[3], 1);
    EXPECT_EQ(back->periodOption, 0);
}

TEST(ConditionCatalogue, EveryParameterFitsItsRangeAndEveryConditionItsTab) {
    const ConditionSet design = DesignConditionSet();
    // The cleared set is derived from the design set, so the comparison below sees only what
    // clearing changes.
    const ConditionSet cleared = ClearedConditionSet(design, "x");
    for (int p = 0; p < kParamCount; ++p) {
        SCOPED_TRACE(p);
        const ParamEntry& entry = ParamAt(p);
        EXPECT_NE(entry.tab, ConditionTab::None);
        EXPECT_LT(entry.min, entry.max);
        EXPECT_GE(design.params[static_cast<size_t>(p)], entry.min);
        EXPECT_LE(design.params[static_cast<size_t>(p)], entry.max);
        EXPECT_GE(cleared.params[static_cast<size_t>(p)], entry.min);
        EXPECT_LE(cleared.params[static_cast<size_t>(p)], entry.max);
    }
    // The design values differ from the cleared ones only where the dialog's form says so.
    std::vector<int> differ;
    for (int p = 0; p < kParamCount; ++p) {
        if (design.params[static_cast<size_t>(p)] != cleared.params[static_cast<size_t>(p)])
            differ.push_back(p);
    }
    // The order of these indices matters, because the vector is built in ascending parameter
    // order.
    EXPECT_EQ(differ, (std::vector<int>{10,  20,  26,  27,  28,  29,  30,  31,  120, 123,
                                        126, 127, 129, 131, 132, 133, 134, 135, 136, 137}));
    // Every condition's parameters sit on its tab (the grid's tolerance and the pattern
    // lengths included), and every opposite is mutual.
    int captioned = 0;
    for (int id = 0; id < kConditionCount; ++id) {
        const ConditionEntry& c = ConditionAt(id);
        if (c.tab == ConditionTab::None) continue;
        ++captioned;
        // Each parameter a captioned condition uses must belong to that condition's tab.
        for (int k = 0; k < c.paramCount; ++k)
            EXPECT_EQ(ParamAt(c.params[static_cast<size_t>(k)]).tab, c.tab) << id;
        const int opposite = OppositeCondition(id);
        if (opposite >= 0) {
            // A negative result means the condition has no opposite. Otherwise the pairing must
            // hold both ways.
            EXPECT_EQ(OppositeCondition(opposite), id);
        }
    }
    // The 161 switches less 37 without a caption and tab leave 124 captioned conditions.
    EXPECT_EQ(captioned, 161 - 37);  // the 37 switches without captions
}

// Every text the catalogue and the dialog name is in the shipped section, in both columns.
TEST_F(ConditionTest, EveryCaptionAndLabelHasItsText) {
    const ConditionSet set = DesignConditionSet();
    const auto& texts = ws.texts.dialogTexts;
    for (int id = 0; id < kConditionCount; ++id) {
        if (ConditionAt(id).tab != ConditionTab::None) {
            EXPECT_FALSE(ConditionCaptionText(texts, set, id).empty()) << id;
        }
    }
    for (int p = 0; p < kParamCount; ++p) {
        if (ParamAt(p).labelEntry != 0) {
            EXPECT_FALSE(ParamLabelText(texts, p).empty()) << p;
        }
    }
    std::vector<int> entries;
    for (int e = 1; e <= 31; ++e) entries.push_back(e);
    // Entries kIndexPresetBase + 2 through + 7 are the index preset captions; the last one is
    // checked by content below.
    for (int b = 2; b <= 7; ++b) entries.push_back(cond_text::kIndexPresetBase + b);
    for (int e = cond_text::kFrameIndexMa; e <= cond_text::kFrameObv; ++e) entries.push_back(e);
    for (const int e : entries) EXPECT_FALSE(ws.texts.Dialog(e).empty()) << e;
    EXPECT_EQ(ws.texts.Dialog(cond_text::kIndexPresetBase + 7), "&R:熊途漫漫");
    // The English column holds the same entries.
    ws.texts.languageColumn = 1;
    // Blanking every text first makes sure the English checks see only what the reload fills, not
    // leftover Chinese entries.
    ws.texts.dialogTexts.assign(ws.texts.dialogTexts.size(), std::string());
    ASSERT_TRUE(LoadTextSection(ws, kConditionTextSection));
    for (const int e : entries) EXPECT_FALSE(ws.texts.Dialog(e).empty()) << e;
    EXPECT_EQ(ws.texts.Dialog(cond_text::kDefaultName), "User condition set ");
}

TEST_F(ConditionTest, ConditionTextListsEnabledConditionsByTab) {
    ConditionSet set = ClearedConditionSet(DesignConditionSet(), "x");
    set.params[1] = 5;
    set.params[2] = 30;
    set.params[46] = 200;
    set.params[26] = 150;
    // The enable order does not set the output order: lines come out grouped under tab headings,
    // each condition indented four spaces.
    for (const int id : {7, 41, 83, 131, 141, 49}) set.enabled[static_cast<size_t>(id)] = 1;
    ConditionTextContext context;
    context.endDateText = "12-31-2021";
    // The context supplies the date, the period lines that follow the basic settings, and the two
    // pattern lines placed before the pattern condition's own line.
    context.periodTexts = {"使用日资料", "计算前对资料做近似复权处理"};
    context.patternDescription = "(日资料)模板";
    context.patternSpan = "(时段:20200102至20200401)";
    const std::vector<std::string> expected = {
        "时间:12-31-2021",
        "基本设置",
        "    验证时间长度 200",
        "    预计持股时间 10",
        "使用日资料",
        "计算前对资料做近似复权处理",
        "指数(大势)",
        "    MA5高于MA30 维持最短时间=1 模糊系数(0至99)=0",
        "价格/成交量",
        "    MA1/MA30(%)≥ 150",
        "    连续向上跳空(大于等于)(次) 2",
        "KDJ/RSI",
        "    K值范围 K值下限=0 K值上限=30",
        "图形形态(广义指标)",
        "    (日资料)模板",
        "    (时段:20200102至20200401)",
        "    要求价格(收盘价)趋势相似，最低值要求=82",
        "Zowei特别指标",
        "    快线上穿慢线",
    };
    EXPECT_EQ(BuildConditionText(ws.texts.dialogTexts, set, context), expected);
}

// The eight sets the program ships: they load, keep the dialog's rules, say what they are
// about, and cannot be saved over.
TEST(ShippedConditionSets, LoadAndKeepTheDialogsRules) {
    const std::string builder = std::string(WEX_SHIPPED_HOME) + "builder/";
    std::vector<std::string> names;
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // Shipped sets are numbered 1 to 8 in the builder directory of the shipped home.
        const auto set = ReadConditionSetFile(builder, n);
        ASSERT_TRUE(set.has_value());
        names.push_back(set->name);
        EXPECT_FALSE(set->name.empty());
        EXPECT_GE(ReadConditionSetDescription(builder, n).size(), 2U);
        int on = 0;
        for (int id = 0; id < kConditionCount; ++id) {
            if (set->enabled[static_cast<size_t>(id)] == 0) continue;
            ++on;
            EXPECT_NE(ConditionAt(id).tab, ConditionTab::None) << id;
            const int opposite = OppositeCondition(id);
            if (opposite >= 0) {
                EXPECT_EQ(set->enabled[static_cast<size_t>(opposite)], 0) << id;
            }
            // When a condition has no group, first is negative, the k >= 0 test fails at once, and
            // nothing is checked.
            const auto [first, last] = SingleChoiceGroup(id);
            for (int k = first; k >= 0 && k <= last; ++k) {
                if (k != id) {
                    EXPECT_EQ(set->enabled[static_cast<size_t>(k)], 0) << id;
                }
            }
        }
        // Each shipped set enables at least two conditions.
        EXPECT_GE(on, 2);
        EXPECT_EQ(set->patternUsed, 0);  // a shipped set cannot carry the user's chart
        const auto& p = set->params;
        // Each moving-average triple must be non-decreasing; the ordered pairs below must be
        // strictly increasing.
        for (const auto& t : MaTriples()) {
            EXPECT_LE(p[static_cast<size_t>(t[0])], p[static_cast<size_t>(t[1])]);
            EXPECT_LE(p[static_cast<size_t>(t[1])], p[static_cast<size_t>(t[2])]);
        }
        for (const auto& [lo, hi] : OrderedPairs()) {
            EXPECT_LT(p[static_cast<size_t>(lo)], p[static_cast<size_t>(hi)]) << lo;
        }
    }
    std::sort(names.begin(), names.end());
    // After sorting, unique returns end only when no two names are equal.
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace
}  // namespace wex
