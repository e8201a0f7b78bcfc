#pragma once
// The ten sector criteria on a fundamentals text: labels from "mass.ini" locate each figure, a
// number scanner reads the figure after its label, and the sector's bounds judge it. Positions
// are 1-based and count characters (not bytes) of the text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace wex {

inline constexpr int kCriterionCount = 10;
inline constexpr int kBoundCount = 16;
inline constexpr float kNoNumber = 1e32F;  // NoValue: no figure found

// The text the criteria search: one character per element.
using CharText = std::u32string;
CharText ToCharText(std::string_view utf8);
std::string FromCharText(std::u32string_view text);

// jbmda: the item before the first "/", the list keeping what follows it; a list without "/" is
// returned whole and becomes empty.
CharText TakeListItem(CharText& list);

// Earliest label (criteria 0, 1, 2, 8): the smallest first position of the list's labels, when
// it is below the length of the text; 0 when there is none.
int EarliestLabel(std::u32string_view text, CharText labels);
// First usable label (criteria 3..7): the first position of the first label, in list order,
// that first occurs at position 2 or later; 0 when there is none.
int FirstUsableLabel(std::u32string_view text, CharText labels);

// shuzi: scans the runs of "-", digits and "." after position p. Mode 0 takes the first run,
// mode 1 the first whose number is at least t. kNoNumber when none is taken.
float ScanNumber(std::u32string_view text, int p, int mode, float t);
// shuzi0: the first run whose number lies within lo .. hi.
float ScanNumberWithin(std::u32string_view text, int p, float lo, float hi);

// What a sector tests, as the dialog holds it (labels and keywords as characters).
struct SectorCriteria {
    std::array<CharText, kCriterionCount> labels;  // the tags of Check1(0..9)
    std::array<int32_t, kCriterionCount> switches{};
    std::array<int32_t, kBoundCount> bounds{};
    CharText keywords;    // Text1, "/"-separated
    CharText searchText;  // Text4
    // The range of the largest shareholder's holding (the spinners' limits).
    float holdingLow = 2.0F;
    float holdingHigh = 100.0F;
};

// One criterion's tester (jbmzhy .. jbmzdy): true for a pass.
bool TestCriterion(std::u32string_view text, const SectorCriteria& criteria, int k);
// jbmuse's test: every ticked criterion in order, the first failure ends it.
bool SectorMatches(std::u32string_view text, const SectorCriteria& criteria);
bool AnyCriterionTicked(const SectorCriteria& criteria);

}  // namespace wex
