/*
 * Derives pinyin initials for GBK names from a 10000-slot letter table indexed by GB2312 location.
 * BuildInitialsTable fills the table from Unihan kMandarin lines: MandarinInitial turns each
 * reading into a letter, using FirstCodePoint to decode UTF-8 and BaseLetter to fold accented
 * letters. It then converts every GB2312 byte pair to a code point to find that code point's
 * letter. InitialsOf walks a name's bytes and looks each double-byte character up in such a table.
 */
#include "data/pinyin.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "core/encoding.h"

namespace wex {

namespace {

// The first code point of a UTF-8 text; 0 when there is none or it is malformed.
char32_t FirstCodePoint(std::string_view utf8) {
    // The lead byte's high bits give the length and its low bits start the value, and each
    // continuation byte adds six bits; e.g. C5 8D gives 0x05, then (0x05 << 6) | 0x0D = 0x14D.
    if (utf8.empty()) return 0;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    size_t len = 0;
    char32_t cp = 0;
    if (lead < 0x80) return lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        len = 4;
        cp = lead & 0x07U;
    } else if (lead >= 0xE0) {
        len = 3;
        cp = lead & 0x0FU;
    } else if (lead >= 0xC0) {
        len = 2;
        cp = lead & 0x1FU;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text, or a byte that is not of the form 10xxxxxx,
    // gives 0 rather than a partial value.
    if (utf8.size() < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0U) != 0x80U) return 0;
        cp = (cp << 6U) | (c & 0x3FU);
    }
    return cp;
}

// Base letter of the accented Latin letters that begin pinyin syllables in the readings.
char BaseLetter(char32_t cp) {
    static constexpr struct {
        char letter;
        std::u32string_view forms;
    } kAccented[] = {
        {'A', U"àáâāǎ"},     {'E', U"èéêēě"}, {'I', U"ìíīǐ"}, {'O', U"òóōǒ"},
        {'U', U"ùúüūǔǖǘǚǜ"}, {'N', U"ńňǹ"},   {'M', U"ḿ"},
    };
    for (const auto& a : kAccented) {
        if (a.forms.find(cp) != std::u32string_view::npos) return a.letter;
    }
    return ' ';
}

}  // namespace

std::string InitialsOf(std::string_view gbkNameBytes, std::string_view table) {
    std::string out;
    const size_t n = gbkNameBytes.size();
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(gbkNameBytes[i]);
        // Other bytes below 160, such as digits, blanks and punctuation, are dropped and consume
        // only themselves.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            out.push_back(static_cast<char>(c));
        } else if (c >= 160) {
            // A lead byte cut off at the end of the field has no partner to pair with.
            if (i + 1 >= n) break;
            const auto second = static_cast<unsigned char>(gbkNameBytes[i + 1]);
            // Both bytes are offset from 160, e.g. 0xB0 0xA1 gives 16 * 100 + 1 = 1601; the second
            // byte is consumed even when the offset falls outside the table.
            const long offset =
                (static_cast<long>(c) - 160) * 100 + (static_cast<long>(second) - 160);
            if (offset >= 0 && static_cast<size_t>(offset) < table.size()) {
                out.push_back(table[static_cast<size_t>(offset)]);
            }
            ++i;
        }
    }
    // This also upper-cases the letters copied straight from the name.
    return UpperAscii(out);
}

char MandarinInitial(std::string_view reading) {
    size_t b = 0;
    while (b < reading.size() && reading[b] == ' ') ++b;
    const char32_t cp = FirstCodePoint(reading.substr(b));
    if (cp >= U'a' && cp <= U'z') return static_cast<char>(cp - U'a' + U'A');
    if (cp >= U'A' && cp <= U'Z') return static_cast<char>(cp);
    return BaseLetter(cp);
}

std::string BuildInitialsTable(std::istream& unihanReadings,
                               std::span<const InitialOverride> overrides) {
    std::unordered_map<char32_t, char> letters;
    std::string line;
    // Only lines of the form U+hex, tab, kMandarin, tab, value are used; a hex number that fails
    // to parse skips the line, and a later line for the same code point replaces the earlier
    // letter.
    while (std::getline(unihanReadings, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // "U+4E2D<TAB>kMandarin<TAB>zhōng"
        if (line.rfind("U+", 0) != 0) continue;
        const size_t tab1 = line.find('\t');
        if (tab1 == std::string::npos) continue;
        const size_t tab2 = line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) continue;
        if (line.compare(tab1 + 1, tab2 - tab1 - 1, "kMandarin") != 0) continue;
        char32_t cp = 0;
        try {
            cp = static_cast<char32_t>(std::stoul(line.substr(2, tab1 - 2), nullptr, 16));
        } catch (const std::exception&) {
            continue;
        }
        // kMandarin gives the reading customary in the mainland first.
        letters[cp] = MandarinInitial(std::string_view(line).substr(tab2 + 1));
    }
    // Overrides are applied after all readings, so they win.
    for (const InitialOverride& o : overrides) {
        const char32_t cp = FirstCodePoint(o.character);
        if (cp != 0) letters[cp] = o.letter;
    }

    std::string table(kPinyinTableSize, ' ');
    // Both bytes run over 0xA1..0xFE, so indexes stay within 101..9494; pairs the conversion
    // leaves unmapped (0 or U+FFFD) keep their blank.
    for (int z = 0xA1; z <= 0xFE; ++z) {
        for (int p = 0xA1; p <= 0xFE; ++p) {
            const char bytes[2] = {static_cast<char>(z), static_cast<char>(p)};
            const std::string utf8 = GbkToUtf8(std::string_view(bytes, 2));
            const char32_t cp = FirstCodePoint(utf8);
            if (cp == 0 || cp == 0xFFFD) continue;
            const auto it = letters.find(cp);
            if (it == letters.end()) continue;
            table[static_cast<size_t>((z - 160) * 100 + (p - 160))] = it->second;
        }
    }
    return table;
}

}  // namespace wex
