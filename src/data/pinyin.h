#pragma once
// Pinyin initials of GB2312 characters: the "py.dat" table and the walk over a name's bytes.
#include <cstddef>
#include <istream>
#include <span>
#include <string>
#include <string_view>

namespace wex {

// One letter per GB2312 location: zone byte z and position byte p at (z-160)*100 + (p-160).
inline constexpr size_t kPinyinTableSize = 10000;

// Initials of a name field in GBK: ASCII letters stand for themselves, a byte of 0xA0 or more
// starts a double-byte character that gives its table letter, everything else gives nothing.
// Upper-cased. Offsets outside the table give nothing.
std::string InitialsOf(std::string_view gbkNameBytes, std::string_view table);

// Upper-case first letter of the first reading of a Unihan kMandarin value ("zhōng" -> 'Z',
// "ǎ" -> 'A'); ' ' when the value does not start with a letter.
char MandarinInitial(std::string_view reading);

// A character (UTF-8) whose initial is given instead of the one of its kMandarin reading.
struct InitialOverride {
    std::string_view character;
    char letter;
};

// The whole table from the text of Unihan_Readings.txt: kMandarin initials at every GB2312
// location, ' ' where there is no character or no reading; then the overrides.
std::string BuildInitialsTable(std::istream& unihanReadings,
                               std::span<const InitialOverride> overrides = {});

}  // namespace wex
