#include "core/encoding.h"

#include <gtest/gtest.h>

namespace wex {
namespace {

TEST(EncodingTest, GbkRoundTripAndByteCounts) {
    const std::string utf8 = "600000浦发银行";
    const std::string gbk = Utf8ToGbk(utf8);
    EXPECT_EQ(gbk.size(), 6U + 8U);  // a Chinese character takes two bytes
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
    EXPECT_EQ(Utf8ToGbk("ABC 12"), "ABC 12");
}

TEST(EncodingTest, BadBytesNeverThrowOrVanishSilently) {
    // A lone lead byte at the end and an invalid pair.
    const std::string bad = std::string("AB") + '\xB0';
    EXPECT_EQ(GbkToUtf8(bad), "AB\xEF\xBF\xBD");
    const std::string invalid = std::string("\x81\x20", 2);
    EXPECT_FALSE(GbkToUtf8(invalid).empty());
    // A character GBK cannot hold becomes one "?".
    EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80"
                        "b"),
              "a?b");
}

TEST(EncodingTest, ControlBytesAreEscapedForOneLineOutput) {
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"600000浦发银行", "600000浦发银行"},  // printable text passes unchanged
        {"A\nB", "A\\nB"},
        {"A\tB\rC", "A\\tB\\rC"},
        {"\x1b[31mRED", "\\x1b[31mRED"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f\x01", "\\x7f\\x01"},
        {"C:\\x1b", "C:\\\\x1b"},  // a real backslash stays distinguishable from an escape
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeControls(c.text), c.escaped) << c.escaped;
}

TEST(EncodingTest, TextHelpers) {
    EXPECT_EQ(UpperAscii("st深a"), "ST深A");
    EXPECT_EQ(RemoveBlanks(" 9 3 "), "93");
    EXPECT_EQ(TrimRight("ab  "), "ab");
    EXPECT_EQ(Trim("  ab "), "ab");
    EXPECT_EQ(Utf8Length("深A发"), 3U);
    EXPECT_EQ(Utf8Left("深A发", 2), "深A");
    EXPECT_EQ(Utf8Mid("600000浦发", 7, 1), "浦");
    EXPECT_EQ(Utf8Mid("abc", 5, 2), "");
}

}  // namespace
}  // namespace wex
