#pragma once
// The short-term trend from historical analogues: the conditions its search sets, the span it
// searches, and what its texts say about the histograms the search filled.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screening/condition_set.h"

namespace wex {

inline constexpr int kAnalogueSection = 208;

// Entries of the dialog's texts (section 208).
namespace analogue_text {
inline constexpr int kAnaloguesHeading = 1;  // Label9(0)
inline constexpr int kStoredHeading = 2;     // Label9(1)
inline constexpr int kStoreFrame = 3;        // Label22
inline constexpr int kLowerPrecision = 4;    // Check1(0)
inline constexpr int kLowestPrecision = 5;   // Check1(1)
inline constexpr int kStore = 8;             // Command22
inline constexpr int kRun = 9;               // Command1
inline constexpr int kStop = 10;             // Command2
inline constexpr int kBack = 11;             // Command3
inline constexpr int kChooseData = 12;       // Command7
inline constexpr int kSecurity = 16;         // Label2, before the security
inline constexpr int kCorrelation = 17;      // Label3: 17..22, closest first
inline constexpr int kNoPattern = 25;
inline constexpr int kStored = 27;
inline constexpr int kNoAnalogue = 28;
inline constexpr int kStopped = 29;
inline constexpr int kNoResult = 30;
inline constexpr int kCount = 31;
inline constexpr int kRising = 32;
inline constexpr int kFalling = 33;
inline constexpr int kNoBand = 34;
inline constexpr int kBand = 35;
inline constexpr int kTargetHeader = 36;
inline constexpr int kTarget = 37;  // 37..42, the six lines
inline constexpr int kShare = 43;
inline constexpr int kNoLevel = 44;
inline constexpr int kAnalysisDamaged = 45;
inline constexpr int kIndexDamaged = 46;
inline constexpr int kBalanceDamaged = 47;
inline constexpr int kTitle = 48;  // the dialog's heading above the result texts
}  // namespace analogue_text

// "balance.ini": the two similarity thresholds (percent) and a third value nobody reads.
struct BalanceSettings {
    int32_t trend = 84;
    int32_t shape = 84;
    int32_t spare = 0;
    bool operator==(const BalanceSettings&) const = default;
};
enum class BalanceFile { Ok, Missing, Damaged };
// Values separated by commas or line breaks. A value that is not a number, a threshold outside
// 0..100 or fewer than two values give the defaults and Damaged.
BalanceSettings ParseBalance(std::string_view text, BalanceFile* state);
BalanceSettings ReadBalance(std::string_view programDir, BalanceFile* state);

// The precision reduction of the check boxes: 4 (lower) or 12 (lowest), else 0.
int32_t PrecisionReduction(bool lower, bool lowest);

// The first day of the end date's month two years earlier.
int32_t AnalogueStartDate(int32_t endDate);

// The pattern's amplitude (percent) over bars first..last: (highest high - lowest low) / lowest
// low; none when the lowest low is 0.0001 or less.
std::optional<float> PatternAmplitude(const float* high, const float* low, int first, int last);

// The conditions of the search on a cleared set: the close trend and the close shape at least
// as similar as the thresholds less k, and, with an amplitude, the amplitude over `length` bars
// between half and twice it (rounded, halves to even, within the fields' ranges).
void SetAnalogueConditions(ConditionSet& set, const BalanceSettings& balance, int32_t k,
                           std::optional<float> amplitude, int32_t length);

// The entry of Label3 for a correlation with the market index (-2: none).
int CorrelationEntry(float r);

// One line of the target table: where the first level of the scan passing the test lies.
struct PriceTarget {
    int level = 0;      // percent from the close
    double share = -1;  // of the analogues whose range covered it; -1: no level passed
};

// What the histograms say (H1 the average close of the holding period, H4 the range covered).
struct AnalogueVerdict {
    int32_t count = 0;
    float ratio = 0;  // weighted rises over weighted falls; 9999 without falls
    bool rising = false;
    int32_t width = 0;  // of the band more than 60 % of the analogues covered
    std::array<PriceTarget, 6> targets;
};
AnalogueVerdict JudgeAnalogues(const VerificationStats& stats);

// The result texts: Label4, Label5 and Label6 (lines separated by CR).
struct AnalogueTexts {
    std::string count, verdict, targets;
};
using PriceFormatter = std::function<std::string(float)>;
// whajw: label, price and share (each padded to 12 characters) or label + "no level".
std::string TargetLine(const std::vector<std::string>& texts, float price, double share,
                       const std::string& label, const PriceFormatter& format);
// endjqfx without its stop warning; `close` is the last close of the analysed security.
AnalogueTexts DescribeAnalogues(const std::vector<std::string>& texts,
                                const VerificationStats& stats, float close,
                                const PriceFormatter& format);

}  // namespace wex
