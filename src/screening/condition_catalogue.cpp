/*
 * Builds a fixed table of condition switches and numeric parameters once, on first use, and
 * answers lookups into it. Build fills a Builder with one call per entry. Param gives a parameter
 * its tab, range, step and two defaults, with label entry 300 plus its number. Cond gives a
 * condition the fixed caption entry 100 plus its number, and Composed gives the moving-average
 * conditions captions assembled from text entries and parameter values. Ids that no call reaches
 * keep the struct defaults, and the constant tables after Build hold the rules the editor
 * enforces: ascending MA triples, ordered pairs, opposite switches, single-choice groups and index
 * presets.
 */
#include "screening/condition_catalogue.h"

#include <initializer_list>

namespace wex {

namespace {

using Tab = ConditionTab;

// Holds every entry at its own number, so a condition or parameter id is a direct index; entries
// keep their struct defaults (tab None, no caption, no parameters) until Build sets them.
struct Catalogue {
    std::array<ConditionEntry, kConditionCount> conditions{};
    std::array<ParamEntry, kParamCount> params{};
};

// A text piece: param -1 tells the caption to print text entry `entry`.
CaptionPiece Text(int entry) {
    return {static_cast<int16_t>(entry), -1};
}
// A value piece: the caption prints the current decimal value of parameter `param`, and entry
// stays 0.
CaptionPiece Value(int param) {
    return {0, static_cast<int16_t>(param)};
}

// Caption pieces of the moving-average conditions.
constexpr int kIndexAbove = 40;
constexpr int kIndexBelow = 41;
constexpr int kPriceAbove = 42;
constexpr int kPriceBelow = 43;
constexpr int kMa = 44;
constexpr int kAboveMa = 45;
constexpr int kBelowMa = 46;
constexpr int kSlashMa = 47;
constexpr int kAtLeast = 48;
constexpr int kAtMost = 49;

class Builder {
  public:
    // Filled in place and copied out by Build once every entry is set; Build also writes the
    // pattern flag straight into it.
    Catalogue c;

    // Condition with its fixed caption entry (100 + id) and parameters.
    void Cond(int id, Tab tab, std::initializer_list<int> params = {}) {
        // The id must lie in 0..kConditionCount-1, because it indexes the array directly.
        ConditionEntry& s = c.conditions[static_cast<size_t>(id)];
        s.tab = tab;
        // Condition 83, for instance, takes its caption from text entry 183.
        s.captionEntry = static_cast<int16_t>(cond_text::kConditionCaption + id);
        SetParams(s, params);
    }
    // A composed caption leaves captionEntry 0, the header's mark for a caption built at run time
    // from up to five pieces.
    void Composed(int id, Tab tab, std::initializer_list<CaptionPiece> pieces,
                  std::initializer_list<int> params) {
        ConditionEntry& s = c.conditions[static_cast<size_t>(id)];
        s.tab = tab;
        s.captionEntry = 0;
        s.pieceCount = 0;
        // pieceCount counts up as pieces are copied, so it ends equal to the number of pieces
        // given.
        for (const CaptionPiece p : pieces) s.pieces[static_cast<size_t>(s.pieceCount++)] = p;
        SetParams(s, params);
    }
    // Parameter whose label is entry 300 + id.
    void Param(int id, Tab tab, int32_t min, int32_t max, int32_t clear, int32_t design,
               int32_t step = 1) {
        // Parameter 57, for instance, is labelled by text entry 357; step stays 1 unless passed,
        // which only parameters 46 and 26..31 do.
        ParamEntry& p = c.params[static_cast<size_t>(id)];
        p.tab = tab;
        p.labelEntry = static_cast<int16_t>(cond_text::kParamLabel + id);
        p.min = min;
        p.max = max;
        p.step = step;
        p.clearValue = clear;
        p.designValue = design;
    }
    // Short form for parameters whose clear default equals their design value.
    void Param(int id, Tab tab, int32_t min, int32_t max, int32_t value) {
        Param(id, tab, min, max, value, value);
    }
    // Label entry 0 marks a parameter shown without a label of its own; the call must follow
    // Param, which sets the label.
    void Unlabelled(int id) { c.params[static_cast<size_t>(id)].labelEntry = 0; }

  private:
    // Rewrites the list from the start, so a repeated call replaces the parameters rather than
    // adding to them.
    static void SetParams(ConditionEntry& s, std::initializer_list<int> params) {
        s.paramCount = 0;
        for (const int p : params)
            s.params[static_cast<size_t>(s.paramCount++)] = static_cast<int16_t>(p);
    }
};

// The moving-average conditions of a tab: price/index against each MA, then MA against MA.
void MovingAverageConditions(Builder& b, Tab tab, int first, int ma1, int firstDuration,
                             int fuzziness, int above, int below) {
    // Worked for the index tab (first 1, ma1 1, firstDuration 101): conditions 1/2 compare the
    // index with MA parameter 1 using duration parameter 101, 3/4 use MA 2 and 102, 5/6 use MA 3
    // and 103, and every one also takes the fuzziness parameter.
    for (int k = 0; k < 3; ++k) {
        b.Composed(first + 2 * k, tab, {Text(above), Value(ma1 + k)},
                   {firstDuration + k, fuzziness});
        b.Composed(first + 2 * k + 1, tab, {Text(below), Value(ma1 + k)},
                   {firstDuration + k, fuzziness});
    }
    // Each pair puts a lower-numbered MA parameter against a higher one; on the index tab 7/8
    // compare MA 1 with MA 2 (duration 104), 9/10 MA 1 with MA 3 (105), and 11/12 MA 2 with MA 3
    // (106).
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (int k = 0; k < 3; ++k) {
        const int a = ma1 + pairs[k][0];
        const int z = ma1 + pairs[k][1];
        b.Composed(first + 6 + 2 * k, tab, {Text(kMa), Value(a), Text(kAboveMa), Value(z)},
                   {firstDuration + 3 + k, fuzziness});
        b.Composed(first + 7 + 2 * k, tab, {Text(kMa), Value(a), Text(kBelowMa), Value(z)},
                   {firstDuration + 3 + k, fuzziness});
    }
}

// Returns the table by value; TheCatalogue keeps the one copy.
Catalogue Build() {
    Builder b;
    // Parameters: tab, range, "清除选项" default, design value.
    b.Param(0, Tab::Basic, 1, 1000, 10);
    // Stepped by 100 instead of 1, with both defaults 0.
    b.Param(46, Tab::Basic, 0, kBarCapacity, 0, 0, 100);
    b.Param(130, Tab::Basic, -1000, 1000, 10);
    // Row t holds the three MA periods of one tab: parameters 1..3 index, 4..6 price and 23..25
    // price-volume, each row ascending as the triple rule keeps them.
    const int32_t maDefaults[3][3] = {{5, 30, 90}, {5, 10, 30}, {1, 30, 90}};
    const int maFirst[3] = {1, 4, 23};
    const Tab maTab[3] = {Tab::Index, Tab::Price, Tab::PriceVolume};
    for (int t = 0; t < 3; ++t) {
        for (int k = 0; k < 3; ++k) {
            b.Param(maFirst[t] + k, maTab[t], 1, kBarCapacity, maDefaults[t][k]);
        }
    }
    // Parameters 7, 8, 49 and 50 are the single parameters of switches 47..50.
    b.Param(7, Tab::PriceVolume, 1, 100, 2);
    b.Param(8, Tab::PriceVolume, 1, 100, 2);
    b.Param(49, Tab::PriceVolume, 1, 100, 2);
    b.Param(50, Tab::PriceVolume, 1, 100, 2);
    // Parameters 9/10 form the ordered pair of condition 148, as 138/139 do for condition 147.
    b.Param(9, Tab::Special, -10000, 10000, 0);
    b.Param(10, Tab::Special, -10000, 10000, 100, 82);
    b.Param(138, Tab::Special, -10000, 10000, 0);
    b.Param(139, Tab::Special, -10000, 10000, 100);
    b.Param(140, Tab::Special, 0, 100, kKeptOnClear, 82);
    // Odd parameters 131, 133, 135 and 137 clear to 20 and even ones 132, 134 and 136 clear to 0;
    // all open at 82.
    for (int p = 131; p <= 137; ++p) {
        b.Param(p, Tab::Special, 0, 100, p % 2 == 1 ? 20 : 0, 82);
    }
    b.Param(11, Tab::MacdSarObv, 1, 1000, 1);
    b.Param(35, Tab::MacdSarObv, 1, 1000, kKeptOnClear, 1);
    b.Param(58, Tab::MacdSarObv, 2, 1000, 20);
    // Position in the range of a period: index and price.
    for (const auto& [first, tab] : {std::pair{12, Tab::Index}, std::pair{15, Tab::Price}}) {
        b.Param(first, tab, 0, kBarCapacity, 0);
        b.Param(first + 1, tab, 0, 100, 40);
        b.Param(first + 2, tab, 0, 100, 60);
    }
    b.Param(18, Tab::Price, 1, 60, 3);
    b.Param(19, Tab::Price, 1, 60, 3);
    // Change over a period: price 20..22, index 32..34.
    b.Param(20, Tab::Price, 0, kBarCapacity, 10, 0);
    b.Param(32, Tab::Index, 0, kBarCapacity, 10);
    for (const auto& [first, tab] : {std::pair{21, Tab::Price}, std::pair{33, Tab::Index}}) {
        b.Param(first, tab, -100, 1000, -10);
        b.Param(first + 1, tab, -100, 1000, 10);
    }
    // Amplitude over a period: price 124..126, index 127..129.
    b.Param(124, Tab::Price, 0, 20000, 0);
    b.Param(125, Tab::Price, 0, 20000, 0);
    b.Param(126, Tab::Price, 0, 20000, 100, 0);
    b.Param(127, Tab::Index, 0, 20000, 0, 10);
    b.Param(128, Tab::Index, 0, 20000, 0);
    b.Param(129, Tab::Index, 0, 20000, 100, 0);
    for (int p = 26; p <= 31; ++p) b.Param(p, Tab::PriceVolume, 10, 1000, 10, 100, 10);
    // Lower ends 36, 38, 40, 42 and 47 default to 0 and upper ends 37, 39, 41, 43 and 48 to 30,
    // matching their ordered pairs.
    for (const int p : {36, 38, 40, 42, 47}) b.Param(p, Tab::KdjRsi, 0, 100, 0);
    for (const int p : {37, 39, 41, 43, 48}) b.Param(p, Tab::KdjRsi, 0, 100, 30);
    b.Param(44, Tab::BollBias, -100, 1000, -30);
    b.Param(45, Tab::BollBias, -100, 1000, -6);
    for (const int p : {51, 53, 55}) b.Param(p, Tab::PriceVolume, 0, 100, 1);
    for (const int p : {52, 54, 56}) b.Param(p, Tab::PriceVolume, 0, 100, 10);
    b.Param(57, Tab::PriceVolume, 1, 20000, 20);
    b.Param(59, Tab::PriceVolume, 0, 20000, 5);
    b.Param(60, Tab::PriceVolume, 0, 20000, 20);
    // Ten rows of four: row r uses 61+4r..64+4r, so row 0 is 61..64 and row 9 is 97..100, and
    // clearing keeps their values.
    for (int r = 0; r < 10; ++r) {
        b.Param(61 + 4 * r, Tab::Limits, -100, 100, kKeptOnClear, -10);
        b.Param(62 + 4 * r, Tab::Limits, -100, 100, kKeptOnClear, 10);
        b.Param(63 + 4 * r, Tab::Limits, 0, 100, kKeptOnClear, 0);
        b.Param(64 + 4 * r, Tab::Limits, 0, 100, kKeptOnClear, 10);
    }
    // Parameters 101..106 and 107..112 are the durations that the index and price moving-average
    // conditions take; clearing leaves them as they are.
    for (int p = 101; p <= 112; ++p) {
        b.Param(p, p <= 106 ? Tab::Index : Tab::Price, 1, kBarCapacity, kKeptOnClear, 1);
    }
    b.Param(113, Tab::Index, 0, 99, 0);
    b.Param(114, Tab::Price, 0, 99, 0);
    b.Param(115, Tab::Limits, 0, 99, 0);
    b.Param(116, Tab::PriceVolume, 1, kBarCapacity, 1);
    b.Param(117, Tab::PriceVolume, 0, 99, 0);
    b.Param(118, Tab::Pattern, 0, 100, 82);
    b.Param(119, Tab::Pattern, 0, 100, 40);
    b.Param(121, Tab::Pattern, 0, 100, 82);
    b.Param(122, Tab::Pattern, 0, 100, 40);
    // These are the two lengths a loaded pattern overwrites; 2 is both their floor and their clear
    // default.
    b.Param(kTrendLengthParam, Tab::Pattern, 2, 20000, 2, 90);
    b.Param(kShortLengthParam, Tab::Pattern, 2, 20000, 2, 90);
    // The caption already says what these count.
    for (const int p : {7, 8, 11, 26, 27, 28, 29, 30, 31, 35, 49, 50, 140}) b.Unlabelled(p);

    // Conditions.
    MovingAverageConditions(b, Tab::Index, 1, 1, 101, 113, kIndexAbove, kIndexBelow);
    // Conditions 1..12 were composed just above; 13..15 each take one of the three-parameter
    // groups set up earlier: position 12..14, change 32..34 and amplitude 127..129.
    b.Cond(13, Tab::Index, {12, 13, 14});
    b.Cond(14, Tab::Index, {32, 33, 34});
    b.Cond(15, Tab::Index, {127, 128, 129});
    // Same layout for the price tab: conditions 21..32 on MA parameters 4..6, with durations
    // 107..112 and fuzziness 114.
    MovingAverageConditions(b, Tab::Price, 21, 4, 107, 114, kPriceAbove, kPriceBelow);
    b.Cond(33, Tab::Price, {15, 16, 17});
    b.Cond(34, Tab::Price, {20, 21, 22});
    b.Cond(37, Tab::Price, {124, 125, 126});
    b.Cond(35, Tab::Price, {18});
    b.Cond(36, Tab::Price, {19});
    // Conditions 41/42 pair MA parameters 23 and 24 with thresholds 26/27, 43/44 pair 23 and 25
    // with 28/29, and 45/46 pair 24 and 25 with 30/31; odd ids take the at-least text and even ids
    // the at-most text.
    const int volumePairs[3][2] = {{23, 24}, {23, 25}, {24, 25}};
    for (int k = 0; k < 3; ++k) {
        const int a = volumePairs[k][0];
        const int z = volumePairs[k][1];
        b.Composed(41 + 2 * k, Tab::PriceVolume,
                   {Text(kMa), Value(a), Text(kSlashMa), Value(z), Text(kAtLeast)}, {26 + 2 * k});
        b.Composed(42 + 2 * k, Tab::PriceVolume,
                   {Text(kMa), Value(a), Text(kSlashMa), Value(z), Text(kAtMost)}, {27 + 2 * k});
    }
    // Conditions 55 and 56 share parameters 116 and 117, and 51..53 share 57 as their third.
    b.Cond(55, Tab::PriceVolume, {116, 117});
    b.Cond(56, Tab::PriceVolume, {116, 117});
    b.Cond(54, Tab::PriceVolume, {59, 60});
    b.Cond(51, Tab::PriceVolume, {51, 52, 57});
    b.Cond(52, Tab::PriceVolume, {53, 54, 57});
    b.Cond(53, Tab::PriceVolume, {55, 56, 57});
    // Conditions 47..50 each take one parameter and form the single-choice group that
    // SingleChoiceGroup reports.
    b.Cond(47, Tab::PriceVolume, {7});
    b.Cond(48, Tab::PriceVolume, {8});
    b.Cond(49, Tab::PriceVolume, {49});
    b.Cond(50, Tab::PriceVolume, {50});
    for (int id = 61; id <= 68; ++id) b.Cond(id, Tab::MacdSarObv);
    b.Cond(69, Tab::MacdSarObv, {11});
    b.Cond(71, Tab::MacdSarObv);
    b.Cond(72, Tab::MacdSarObv);
    b.Cond(73, Tab::MacdSarObv, {35});
    for (int id = 75; id <= 79; ++id) b.Cond(id, Tab::MacdSarObv, {58});
    for (const int id : {81, 82, 85, 86, 91, 92}) b.Cond(id, Tab::KdjRsi);
    b.Cond(83, Tab::KdjRsi, {36, 37});
    b.Cond(84, Tab::KdjRsi, {38, 39});
    b.Cond(87, Tab::KdjRsi, {47, 48});
    b.Cond(93, Tab::KdjRsi, {40, 41});
    b.Cond(94, Tab::KdjRsi, {42, 43});
    // Conditions 101..118 take no parameters except 103, which takes 44 and 45; 104 gets no call,
    // so it keeps tab None.
    for (int id = 101; id <= 118; ++id) {
        if (id != 103 && id != 104) b.Cond(id, Tab::BollBias);
    }
    b.Cond(103, Tab::BollBias, {44, 45});
    // Condition 121+r uses its row's four parameters plus the shared 115; for example, condition
    // 123 uses 69..72 and 115.
    for (int r = 0; r < 10; ++r) {
        b.Cond(121 + r, Tab::Limits, {61 + 4 * r, 62 + 4 * r, 63 + 4 * r, 64 + 4 * r, 115});
    }
    const int thresholds[4] = {118, 119, 121, 122};
    for (int k = 0; k < 4; ++k) {
        // Conditions 131 and 132 pair thresholds 118 and 119 with the trend length, and 133 and
        // 134 pair 121 and 122 with the short length.
        const int id = kFirstPatternCondition + k;
        b.Cond(id, Tab::Pattern, {thresholds[k], k < 2 ? kTrendLengthParam : kShortLengthParam});
        // Set after Cond, which leaves the flag alone; the flag makes the listing show only the
        // threshold.
        b.c.conditions[static_cast<size_t>(id)].pattern = true;
    }
    for (int id = 141; id <= 146; ++id) b.Cond(id, Tab::Special);
    b.Cond(147, Tab::Special, {138, 139});
    b.Cond(148, Tab::Special, {9, 10});
    b.Cond(149, Tab::Special, {140});
    for (const int id : {150, 151, 152, 153, 154, 155, 156, 157}) b.Cond(id, Tab::Special);
    return b.c;
}

// As a function-local static, the table is built on the first call only, and C++ runs that
// initialisation once even when several first calls overlap.
const Catalogue& TheCatalogue() {
    static const Catalogue catalogue = Build();
    return catalogue;
}

// Parameter triples that the editor's triple rule keeps ascending: the index, price and
// price-volume MA periods.
constexpr std::array<std::array<int, 3>, 3> kMaTriples{{{1, 2, 3}, {4, 5, 6}, {23, 24, 25}}};

// Parameter pairs (lower, upper) that the editor keeps strictly ordered, for example 13 and 14
// with defaults 40 and 60.
constexpr std::array<std::pair<int, int>, 18> kOrderedPairs{{{9, 10},
                                                             {13, 14},
                                                             {16, 17},
                                                             {21, 22},
                                                             {33, 34},
                                                             {36, 37},
                                                             {38, 39},
                                                             {40, 41},
                                                             {42, 43},
                                                             {44, 45},
                                                             {47, 48},
                                                             {51, 52},
                                                             {53, 54},
                                                             {55, 56},
                                                             {59, 60},
                                                             {125, 126},
                                                             {128, 129},
                                                             {138, 139}}};

// Ranges of conditions that come in opposite pairs (odd, even).
constexpr std::array<std::pair<int, int>, 13> kOppositeRanges{{{1, 12},
                                                               {21, 32},
                                                               {35, 36},
                                                               {41, 46},
                                                               {61, 68},
                                                               {71, 72},
                                                               {81, 82},
                                                               {85, 86},
                                                               {91, 92},
                                                               {101, 102},
                                                               {105, 118},
                                                               {141, 146},
                                                               {151, 154}}};

// Command10 button 2 enables conditions 7 and 10; by the composed layout, 7 compares MA 1 with MA
// 2 and 10 compares MA 1 with MA 3.
constexpr std::array<int, 2> kPreset2{7, 10};
constexpr std::array<int, 1> kPreset3{7};
constexpr std::array<int, 2> kPreset4{7, 9};
constexpr std::array<int, 2> kPreset5{8, 9};
constexpr std::array<int, 1> kPreset6{8};
constexpr std::array<int, 2> kPreset7{8, 10};

// Nine of the twelve tabs: Basic and the two result tabs are not listed.
constexpr std::array<ConditionTab, 9> kListedTabs{
    ConditionTab::Index,      ConditionTab::Price,   ConditionTab::PriceVolume,
    ConditionTab::MacdSarObv, ConditionTab::KdjRsi,  ConditionTab::BollBias,
    ConditionTab::Limits,     ConditionTab::Pattern, ConditionTab::Special};

}  // namespace

// Out-of-range ids get one shared default entry (tab None, no caption, no parameters), so
// ConditionAt(-1) and ConditionAt(161) both return it.
const ConditionEntry& ConditionAt(int id) {
    static const ConditionEntry none;
    if (id < 0 || id >= kConditionCount) return none;
    return TheCatalogue().conditions[static_cast<size_t>(id)];
}

// Likewise for parameters: the default entry has range 0..0 and clearValue kKeptOnClear.
const ParamEntry& ParamAt(int id) {
    static const ParamEntry none;
    if (id < 0 || id >= kParamCount) return none;
    return TheCatalogue().params[static_cast<size_t>(id)];
}

std::span<const std::array<int, 3>> MaTriples() {
    return kMaTriples;
}

std::span<const std::pair<int, int>> OrderedPairs() {
    return kOrderedPairs;
}

// Parity within the range picks the partner: in 1..12, id 7 (offset 6, even) gives 8 and id 8
// gives 7; in 105..118, 106 gives 105. Ids outside every range, such as 13 or 103, give -1.
int OppositeCondition(int id) {
    for (const auto& [first, last] : kOppositeRanges) {
        if (id >= first && id <= last) return (id - first) % 2 == 0 ? id + 1 : id - 1;
    }
    return -1;
}

// Two closed ranges: 49 gives {47, 50}, and any id outside both gives {-1, -1}, which SetEnabled's
// loop skips.
std::pair<int, int> SingleChoiceGroup(int id) {
    if (id >= 47 && id <= 50) return {47, 50};
    if (id >= 75 && id <= 79) return {75, 79};
    return {-1, -1};
}

// Buttons 2..7 map to presets; any other button gets an empty span, which ApplyIndexPreset
// ignores.
std::span<const int> IndexPreset(int button) {
    switch (button) {
        case 2:
            return kPreset2;
        case 3:
            return kPreset3;
        case 4:
            return kPreset4;
        case 5:
            return kPreset5;
        case 6:
            return kPreset6;
        case 7:
            return kPreset7;
        default:
            return {};
    }
}

std::span<const ConditionTab> ListedTabs() {
    return kListedTabs;
}

}  // namespace wex
