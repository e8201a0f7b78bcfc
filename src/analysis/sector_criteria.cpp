/*
 * Tests a security's fundamentals text, held as UTF-32 CharText, against sector criteria.
 * ToCharText and FromCharText convert between UTF-8 and that form. Label and keyword lists are
 * slash-separated and consumed item by item with TakeListItem. For most criteria, TestCriterion
 * finds a label's position, scans forward for the first number run its filter accepts, and checks
 * that number against the criterion's pair of bounds. SectorMatches requires every ticked
 * criterion to pass.
 */
#include "analysis/sector_criteria.h"

#include <charconv>
#include <limits>
#include <utility>

namespace wex {

namespace {

// Number runs longer than this are skipped rather than parsed. Criterion 0 looks for keywords
// within this many characters from its label.
constexpr size_t kLongestRun = 256;
constexpr size_t kKeywordWindow = 256;
// Criteria 1 and 2 take the first number after the label that is at least 101.
constexpr float kThousandsShares = 101.0F;  // passes over heading numbers such as "(1)"
constexpr float kPerShareFactor = 100.0F;   // yuan to fen

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// The decimal number a run ("-", digits, ".") begins with: a lone "-" is 0, a second "." ends
// it. A figure beyond the float range is infinite, one too small for it 0.
float RunValue(std::u32string_view run) {
    // Example: "-12.5.3" gives -12.5, and ".5" is read as "0.5".
    bool negative = false;
    size_t i = 0;
    if (i < run.size() && run[i] == U'-') {
        negative = true;
        ++i;
    }
    std::string whole, fraction;
    bool point = false;
    for (; i < run.size(); ++i) {
        const char32_t c = run[i];
        if (c == U'.') {
            if (point) break;
            point = true;
        } else if (IsDigit(c)) {
            (point ? fraction : whole) += static_cast<char>(c);
        } else {
            break;
        }
    }
    if (whole.empty() && fraction.empty()) return 0.0F;
    const std::string number =
        (whole.empty() ? "0" : whole) + (fraction.empty() ? "" : "." + fraction);
    float value = 0.0F;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Out of range means a whole part with a nonzero digit overflowed; otherwise the figure
        // underflowed, as with a long "0.000…1".
        const bool large = whole.find_first_not_of('0') != std::string::npos;
        value = large ? std::numeric_limits<float>::infinity() : 0.0F;
    }
    return negative ? -value : value;
}

// The scanner of shuzi and shuzi0: the first run after position p that `take` accepts.
template <typename Take>
float Scan(std::u32string_view text, int p, Take take) {
    // p is a 1-based label position used as a 0-based index, so the scan starts one character past
    // the label's first character. A negative p starts at 0.
    size_t i = p < 0 ? 0 : static_cast<size_t>(p);
    const size_t n = text.size();
    while (i < n) {
        const char32_t c = text[i];
        // A run starts at a digit or '-' and then takes digits and dots. A "-" followed by a
        // letter is a run of value 0, which the unfiltered mode accepts.
        if (!IsDigit(c) && c != U'-') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < n && (IsDigit(text[j]) || text[j] == U'.')) ++j;
        // A run that reaches the end of the text may be cut short: never taken.
        if (j == n) break;
        if (j - i <= kLongestRun) {
            const float value = RunValue(text.substr(i, j - i));
            if (take(value)) return value;
        }
        // A rejected or overlong run is skipped whole, and scanning resumes right after it.
        i = j;
    }
    return kNoNumber;
}

bool Within(float v, int32_t lower, int32_t upper) {
    return static_cast<float>(lower) <= v && v <= static_cast<float>(upper);
}

int FirstPosition(std::u32string_view text, std::u32string_view label) {
    const size_t at = text.find(label);
    // Returns a 1-based position, 0 when absent: a label at index 0 gives 1.
    return at == std::u32string_view::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace

CharText ToCharText(std::string_view utf8) {
    CharText out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte sets how many continuation bytes follow: 0xxxxxxx has 0, 110xxxxx 1,
        // 1110xxxx 2, 11110xxx 3; any other lead byte is invalid.
        int extra = b < 0x80           ? 0
                    : (b >> 5) == 0x6  ? 1
                    : (b >> 4) == 0xE  ? 2
                    : (b >> 3) == 0x1E ? 3
                                       : -1;
        // A bad lead byte, a sequence cut off by the end, or a bad continuation byte yields one
        // U+FFFD and advances a single byte. The following bytes are then decoded afresh.
        if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // The lead byte keeps its low 6 - extra bits: for 0xE4 (extra 2) that is 0x04.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((t & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (t & 0x3F);
        }
        if (!ok) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += c;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string FromCharText(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        // Each code point is encoded by range into 1 to 4 bytes; U+00E9 gives C3 A9.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

CharText TakeListItem(CharText& list) {
    const size_t slash = list.find(U'/');
    // "a/b" returns "a" and leaves "b". With no slash, the whole rest is returned and the list
    // emptied.
    if (slash == CharText::npos) return std::exchange(list, CharText());
    CharText item = list.substr(0, slash);
    list.erase(0, slash + 1);
    return item;
}

int EarliestLabel(std::u32string_view text, CharText labels) {
    const int length = static_cast<int>(text.size());
    // p starts at the text length, and a match not below it counts as none. So the result is the
    // smallest position found, or 0.
    int p = length;
    // An empty item (two slashes in a row) ends the walk.
    for (CharText label = TakeListItem(labels); !label.empty(); label = TakeListItem(labels)) {
        const int a = FirstPosition(text, label);
        if (a >= 1 && a < p) p = a;
    }
    return p < length ? p : 0;
}

int FirstUsableLabel(std::u32string_view text, CharText labels) {
    // Unlike EarliestLabel, this follows list order: the first label found at position 2 or later
    // wins, even if another label sits earlier.
    for (CharText label = TakeListItem(labels); !label.empty(); label = TakeListItem(labels)) {
        const int a = FirstPosition(text, label);
        // A label only at the very first character does not count.
        if (a >= 2) return a;
    }
    return 0;
}

float ScanNumber(std::u32string_view text, int p, int mode, float t) {
    // Mode 1 takes the first run of at least t; any other mode takes the first run at all.
    if (mode == 1) return Scan(text, p, [t](float v) { return v >= t; });
    return Scan(text, p, [](float) { return true; });
}

float ScanNumberWithin(std::u32string_view text, int p, float lo, float hi) {
    return Scan(text, p, [lo, hi](float v) { return v >= lo && v <= hi; });
}

bool TestCriterion(std::u32string_view text, const SectorCriteria& c, int k) {
    if (k < 0 || k >= kCriterionCount) return false;
    const CharText& labels = c.labels[static_cast<size_t>(k)];
    // Bounds are stored in pairs starting from criterion 1: k = 1 uses bounds[0] and [1], and k =
    // 8 uses bounds[14] and [15]. Criteria 0 and 9 never call this.
    const auto bound = [&c, k](int which) {
        return c.bounds[static_cast<size_t>(2 * (k - 1) + which)];
    };
    switch (k) {
        case 0: {  // jbmzhy / jbmzf: a keyword within 256 characters of the label
            const int p = EarliestLabel(text, labels);
            if (p == 0) return false;
            // The window starts at the label's first character; substr shortens it at the end of
            // the text.
            const std::u32string_view window =
                text.substr(static_cast<size_t>(p - 1), kKeywordWindow);
            // A copy is made because TakeListItem consumes the list it is given.
            CharText keywords = c.keywords;
            for (CharText word = TakeListItem(keywords); !word.empty();
                 word = TakeListItem(keywords)) {
                if (window.find(word) != std::u32string_view::npos) return true;
            }
            return false;
        }
        case 1:
        case 2: {  // total shares, circulating A shares
            const int p = EarliestLabel(text, labels);
            if (p == 0) return false;
            return Within(ScanNumber(text, p, 1, kThousandsShares), bound(0), bound(1));
        }
        case 3:
        case 4:
        case 5:
        case 6:
        case 7: {  // per-share amounts (in fen) and ratios
            const int p = FirstUsableLabel(text, labels);
            if (p == 0) return false;
            float v = ScanNumber(text, p, 0, 0.0F);
            // Criteria 3 to 5 are scaled by 100, so 0.35 becomes 35. Criteria 6 and 7 are compared
            // as read.
            if (k <= 5) v = v * kPerShareFactor;
            return Within(v, bound(0), bound(1));
        }
        case 8: {  // holding of the largest shareholder
            const int p = EarliestLabel(text, labels);
            if (p == 0) return false;
            // Only a number inside holdingLow..holdingHigh is taken, and it must then also fall
            // within the pair of bounds.
            return Within(ScanNumberWithin(text, p, c.holdingLow, c.holdingHigh), bound(0),
                          bound(1));
        }
        default:  // 9, jbmzdy: the free search string
            // An empty search string never matches.
            return !c.searchText.empty() && text.find(c.searchText) != std::u32string_view::npos;
    }
}

bool SectorMatches(std::u32string_view text, const SectorCriteria& criteria) {
    // Unticked criteria are skipped, so with none ticked every text matches.
    for (int k = 0; k < kCriterionCount; ++k) {
        if (criteria.switches[static_cast<size_t>(k)] == 0) continue;
        if (!TestCriterion(text, criteria, k)) return false;
    }
    return true;
}

bool AnyCriterionTicked(const SectorCriteria& criteria) {
    for (const int32_t s : criteria.switches)
        if (s != 0) return true;
    return false;
}

}  // namespace wex
