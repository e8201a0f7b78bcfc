#pragma once
// A condition set: the state of the condition dialog and the content of "Build<nn>.dat" in the
// builder directory. Also the set's captions and its text listing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screening/condition_catalogue.h"

namespace wex {

struct TextTables;

inline constexpr int kConditionSlotCount = 40;  // sets 1..40
inline constexpr int kFirstWritableSet = 9;     // sets 1..8 are shipped read-only
inline constexpr int kSetNameCharacters = 40;   // the name field, in characters
inline constexpr int kStatBins = 102;           // elements -51..50
inline constexpr int kOccurrenceRowLimit = 100;

// The histograms of the last verification run; element 0 is index -51.
struct VerificationStats {
    std::array<int32_t, kStatBins> avgCloseHist{};
    std::array<int32_t, kStatBins> maxHighHist{};
    std::array<int32_t, kStatBins> minLowHist{};
    std::array<int32_t, kStatBins> rangeHist{};
    bool operator==(const VerificationStats&) const = default;
};

struct ConditionSet {
    std::string name;          // UTF-8, at most 40 characters
    int32_t periodOption = 0;  // 0 day, 1 week, 2 month (the options of gform1)
    int32_t adjustMode = 1;    // the ex-rights box
    int32_t patternUsed = 0;   // 1 when one of conditions 131..134 is enabled
    std::array<int32_t, kParamCount> params{};
    std::array<uint8_t, kConditionCount> enabled{};  // 0 or 1
    VerificationStats stats;
    std::array<int32_t, kOccurrenceRowLimit> rowMarket{};
    std::vector<std::string> occurrenceRows;  // at most 100
    std::vector<std::string> conditionText;
    bool operator==(const ConditionSet&) const = default;
};

// The set a freshly opened dialog shows, and the one "清除选项" leaves (its parameters on their
// defaults, the others as in `from`; every switch off, day data with the ex-rights box).
ConditionSet DesignConditionSet();
ConditionSet ClearedConditionSet(const ConditionSet& from, std::string name);

// "用户自定义选股条件" + two digits (00 for "清除选项" itself).
std::string DefaultSetName(const std::vector<std::string>& dialogTexts, int number);

// The file: the name as 40 GBK characters (a double-byte character takes two bytes and moves
// every later field), three period flags (-1/0), ex-rights, pattern flag, 141 parameters, 161
// switches, four histograms, 100 market numbers, then the occurrence rows and the condition
// listing as a count and counted GBK texts. Bytes after the listing are ignored.
std::string EncodeConditionSet(const ConditionSet& set);
// std::nullopt when the bytes do not hold a whole set: short, a count that is negative, above
// what the rest of the file could hold, or above 100 occurrence rows. Parameters are clamped to
// their ranges, switches read as 0 or 1.
std::optional<ConditionSet> DecodeConditionSet(std::string_view bytes);

// "<builder>Build<nn>.dat" and ".inf", nn the set number as two digits.
std::string ConditionSetPath(std::string_view builderDir, int number);
std::string ConditionSetInfoPath(std::string_view builderDir, int number);

// Set `number` from its file; std::nullopt when the file is missing or cannot be read whole.
std::optional<ConditionSet> ReadConditionSetFile(std::string_view builderDir, int number);
// Written atomically; false when it could not be written.
bool WriteConditionSetFile(std::string_view builderDir, int number, const ConditionSet& set);
// The description lines of "Build<nn>.inf" (GBK), empty when there is none.
std::vector<std::string> ReadConditionSetDescription(std::string_view builderDir, int number);

// The names of sets 1..count: each file's name field, trimmed, or the default name.
std::vector<std::string> ConditionSetNames(std::string_view builderDir, int count,
                                           const std::vector<std::string>& dialogTexts);

// A condition's caption, composed from the current MA periods where it has a pattern.
std::string ConditionCaptionText(const std::vector<std::string>& dialogTexts,
                                 const ConditionSet& set, int id);
// A parameter's label (empty for those the caption already names).
std::string ParamLabelText(const std::vector<std::string>& dialogTexts, int id);

// What the listing needs besides the set.
struct ConditionTextContext {
    std::string endDateText;                 // the main window's end date
    std::array<std::string, 2> periodTexts;  // the two period status texts
    std::string patternDescription;          // set when a pattern was loaded
    std::string patternSpan;
};
// The listing "您设定的验证条件": the date, the basic settings and, per tab with enabled
// conditions, the tab's name and one line per enabled condition with its parameters.
std::vector<std::string> BuildConditionText(const std::vector<std::string>& dialogTexts,
                                            const ConditionSet& set,
                                            const ConditionTextContext& context);

}  // namespace wex
