/*
 * Tests for the initials table and its lookups. The table is kPinyinTableSize bytes, one letter
 * per double-byte GBK character, stored at the slot OffsetOf computes from the character's two
 * bytes. Tables are built either by hand through SmallTable or by BuildInitialsTable from a
 * tab-separated reading list. InitialsOf then walks a name's bytes into upper-case initials. ASCII
 * letters pass through upper-cased, while digits, blanks, other signs, cut-off pairs and slots
 * outside the table add nothing.
 */
#include "data/pinyin.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/encoding.h"

namespace wex {
namespace {

// Subtracts 160 from each of the first two bytes and takes row * 100 + cell: a lead byte 0xB0
// (176) and trail byte 0xA1 (161) give 16 * 100 + 1 = 1601. Only the first two bytes are read, so
// the argument must hold at least two.
size_t OffsetOf(const std::string& gbkChar) {
    const auto z = static_cast<unsigned char>(gbkChar[0]);
    const auto p = static_cast<unsigned char>(gbkChar[1]);
    return static_cast<size_t>((z - 160) * 100 + (p - 160));
}

// A table with a letter at the locations of a few chosen characters, blanks elsewhere.
std::string SmallTable() {
    // Every slot starts blank, so any character not listed below maps to a blank and yields no
    // letter.
    std::string table(kPinyinTableSize, ' ');
    const struct {
        const char* ch;
        char letter;
    } letters[] = {{"浦", 'P'}, {"发", 'F'}, {"银", 'Y'}, {"行", 'H'}, {"东", 'D'}, {"电", 'd'}};
    // Offsets come from GBK bytes, so each UTF-8 literal is converted first. 电 is given a
    // lower-case 'd' so that the ST东电 case can show that table letters are upper-cased as well.
    for (const auto& l : letters) table[OffsetOf(Utf8ToGbk(l.ch))] = l.letter;
    return table;
}

TEST(InitialsOf, WalksTheNameBytes) {
    const std::string table = SmallTable();
    const struct {
        std::string name;  // GBK bytes
        std::string expected;
    } cases[] = {
        {Utf8ToGbk("浦发银行"), "PFYH"},
        {Utf8ToGbk("ST东电  "), "STDD"},  // table letters are upper-cased too
        {Utf8ToGbk("*st东电"), "STDD"},
        {Utf8ToGbk("东电 123"), "DD"},    // digits and blanks give nothing
        {Utf8ToGbk("东") + "\xB5", "D"},  // lead byte cut off by the field end
        {std::string("\xA0\x20"
                     "A",
                     3),
         "A"},                              // negative offset: pair skipped
        {std::string("\x81\x41", 2), "A"},  // a GBK trail byte that is a letter counts
    };
    // The name is converted back to UTF-8 in the failure message, so the failing case can be read.
    for (const auto& c : cases) {
        EXPECT_EQ(InitialsOf(c.name, table), c.expected) << GbkToUtf8(c.name);
    }
}

// The table is cut just before 浦's slot; that slot is excluded because substr stops before the
// given index. 发's slot lies lower and survives, so only F is found. An empty table has no slots
// at all.
TEST(InitialsOf, OffsetBeyondTheTableGivesNothing) {
    const std::string table = SmallTable();
    const std::string name = Utf8ToGbk("发浦");
    EXPECT_EQ(InitialsOf(name, std::string_view(table).substr(0, OffsetOf(Utf8ToGbk("浦")))), "F");
    EXPECT_EQ(InitialsOf(name, ""), "");
}

// The first letter of the first reading is returned upper-cased, with tone marks and the ü dots
// dropped to the plain letter. An empty reading, a digit or the lone high byte in the last case
// gives a blank.
TEST(MandarinInitial, FirstLetterOfTheFirstReading) {
    const struct {
        const char* reading;
        char expected;
    } cases[] = {
        {"zhōng", 'Z'}, {"xíng háng", 'X'}, {"ǎ", 'A'},  {"ā", 'A'},  {"ér", 'E'},
        {"ǒu", 'O'},    {"lǚ", 'L'},        {"lü", 'L'}, {"ńg", 'N'}, {"ḿ", 'M'},
        {"ǹ", 'N'},     {"Yi", 'Y'},        {"", ' '},   {"1", ' '},  {"\xE4", ' '},
    };
    for (const auto& c : cases) EXPECT_EQ(MandarinInitial(c.reading), c.expected) << c.reading;
}

// Only kMandarin lines place a letter. The comment line, the kCantonese field, a code point
// outside GB2312 and the unparsable U+ZZZZ are passed over, and a trailing \r does not change the
// reading.
TEST(BuildInitialsTable, PlacesReadingsAtGb2312Locations) {
    std::istringstream in(
        "# comment\n"
        "U+4E2D\tkMandarin\tzhōng\n"
        "U+4E2D\tkCantonese\tjung1\n"
        "U+884C\tkMandarin\txíng háng\r\n"
        "U+5415\tkMandarin\tlǚ\n"
        "U+963F\tkMandarin\tā\n"
        "U+9FA5\tkMandarin\tyù\n"  // not in GB2312
        "U+ZZZZ\tkMandarin\tbad\n");
    const std::string table = BuildInitialsTable(in);
    ASSERT_EQ(table.size(), kPinyinTableSize);
    EXPECT_EQ(table[OffsetOf(Utf8ToGbk("中"))], 'Z');
    EXPECT_EQ(table[OffsetOf(Utf8ToGbk("行"))], 'X');
    EXPECT_EQ(table[OffsetOf(Utf8ToGbk("吕"))], 'L');
    EXPECT_EQ(table[OffsetOf(Utf8ToGbk("阿"))], 'A');
    EXPECT_EQ(table[OffsetOf(Utf8ToGbk("浦"))], ' ');  // no reading given
    // Counts the non-blank slots. Exactly the four valid Mandarin lines must have written a
    // letter.
    size_t letters = 0;
    for (const char c : table) letters += c != ' ' ? 1 : 0;
    EXPECT_EQ(letters, 4U);
}

// Overrides replace the letter taken from the reading: 行 gets H instead of the X of xíng. They
// also place a letter for 厦, which has no input line. The last check shows the resulting table
// feeding InitialsOf.
TEST(BuildInitialsTable, OverridesReplaceTheFirstReading) {
    std::istringstream in(
        "U+884C\tkMandarin\txíng háng\n"
        "U+94F6\tkMandarin\tyín\n");
    const InitialOverride overrides[] = {{"行", 'H'}, {"厦", 'X'}, {"", 'Q'}};
    const std::string table = BuildInitialsTable(in, overrides);
    EXPECT_EQ(table[OffsetOf(Utf8ToGbk("行"))], 'H');
    EXPECT_EQ(table[OffsetOf(Utf8ToGbk("银"))], 'Y');
    EXPECT_EQ(table[OffsetOf(Utf8ToGbk("厦"))],
              'X');  // no reading in the input: the override alone
    EXPECT_EQ(InitialsOf(Utf8ToGbk("银行"), table), "YH");
}

}  // namespace
}  // namespace wex
