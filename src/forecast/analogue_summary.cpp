/*
 * Supplies the settings, conditions and texts around an analogue search. ParseBalance and
 * ReadBalance read the two similarity thresholds. SetAnalogueConditions writes those thresholds,
 * each less k, and an amplitude band around the pattern's own amplitude into the condition set
 * before the search. After the search, JudgeAnalogues reads the average-close and range histograms
 * of the verification stats into a direction, a band width and six price targets.
 * DescribeAnalogues renders that verdict into the count, verdict and target texts, building each
 * target line through TargetLine.
 */
#include "forecast/analogue_summary.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/encoding.h"
#include "core/file_util.h"
#include "core/numeric.h"
#include "screening/condition_catalogue.h"
#include "screening/verification_stats.h"

namespace wex {

namespace {

// Conditions and fields the search sets.
constexpr int kCloseTrend = 131;
constexpr int kCloseShape = 133;
constexpr int kAmplitude = 37;
constexpr int kTrendThreshold = 118;
constexpr int kShapeThreshold = 121;
constexpr int kAmplitudeLength = 124;
constexpr int kAmplitudeLow = 125;
constexpr int kAmplitudeHigh = 126;
// A level counts into the band when more than this share of the analogues covered it.
constexpr double kBandPercent = 60;
constexpr float kNoFalls = 9999;
constexpr size_t kTargetColumn = 12;

// Entry 0, a negative entry or one past the end of the list gives a shared empty string, so a
// short text list leaves a text blank instead of indexing out of range.
const std::string& Entry(const std::vector<std::string>& texts, int entry) {
    static const std::string empty;
    return entry > 0 && static_cast<size_t>(entry) < texts.size()
               ? texts[static_cast<size_t>(entry)]
               : empty;
}

// Pads by the character count Utf8Length gives rather than by bytes, so multi-byte texts still
// line up in the 12-character columns; a text already that long or longer comes back unchanged.
std::string PadRight(std::string text, size_t characters) {
    const size_t length = Utf8Length(text);
    if (length < characters) text.append(characters - length, ' ');
    return text;
}

// A whole number with nothing else but blanks around it.
bool ParseNumber(std::string_view token, double& value) {
    // Blanks around the number are trimmed first. The parse must then consume every remaining
    // character, so "12abc" fails, and errno also rejects a value strtod reports as out of range.
    const std::string text = Trim(token);
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
}

}  // namespace

// Example: "80,\n75\r\n" splits into "80", an empty field and "75" (its \r cut off), giving trend
// 80, shape 75 and spare 0.
BalanceSettings ParseBalance(std::string_view text, BalanceFile* state) {
    std::vector<double> values;
    bool damaged = false;
    size_t start = 0;
    // At most three values are read, and reading ends at the first field that does not parse, so
    // text past the third value is never examined.
    while (start < text.size() && values.size() < 3 && !damaged) {
        size_t end = text.find_first_of(",\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view field = text.substr(start, end - start);
        if (!field.empty() && field.back() == '\r') field.remove_suffix(1);
        const std::string token = Trim(field);
        // Blank lines and blanks before a comma are passed over.
        if (!token.empty()) {
            double value = 0;
            damaged = !ParseNumber(token, value);
            if (!damaged) values.push_back(value);
        }
        start = end + 1;
    }
    BalanceSettings balance;
    // Both thresholds must lie within 0..100; any failure returns a default-constructed
    // BalanceSettings, whatever values were already read.
    auto threshold = [](double v) { return v >= 0 && v <= 100; };
    if (damaged || values.size() < 2 || !threshold(values[0]) || !threshold(values[1])) {
        if (state != nullptr) *state = BalanceFile::Damaged;
        return balance;
    }
    // Rounded halves to even, so 84.5 becomes 84 and 85.5 becomes 86.
    balance.trend = RoundHalfEven(values[0]);
    balance.shape = RoundHalfEven(values[1]);
    // The optional third value is kept only below 1e9 in magnitude, so its conversion to int32
    // stays in range; otherwise spare stays 0.
    if (values.size() > 2 && std::abs(values[2]) < 1e9) balance.spare = RoundHalfEven(values[2]);
    if (state != nullptr) *state = BalanceFile::Ok;
    return balance;
}

// The directory is joined to the file name as it stands, so programDir must already end with a
// separator. A missing file returns the defaults without any parse.
BalanceSettings ReadBalance(std::string_view programDir, BalanceFile* state) {
    const auto text = ReadWholeFile(std::string(programDir) + "balance.ini");
    if (!text) {
        if (state != nullptr) *state = BalanceFile::Missing;
        return {};
    }
    return ParseBalance(*text, state);
}

// Lowest takes precedence when both boxes are set, so (true, true) gives 12.
int32_t PrecisionReduction(bool lower, bool lowest) {
    if (lowest) return 12;
    return lower ? 4 : 0;
}

// Works on yyyymmdd integers: the year drops by two, the month is kept and the day becomes 01.
int32_t AnalogueStartDate(int32_t endDate) {
    const int32_t year = endDate / 10000;
    const int32_t month = endDate / 100 % 100;
    return (year - 2) * 10000 + month * 100 + 1;
}

// Bars first..last are read inclusively, so both arrays must hold them. Example: the highest high
// is 11 and the lowest low is 10, giving (11 - 10) / 10 * 100 = 10 percent. The negated test also
// rejects a NaN low.
std::optional<float> PatternAmplitude(const float* high, const float* low, int first, int last) {
    if (first > last) return std::nullopt;
    float highest = high[first];
    float lowest = low[first];
    for (int j = first + 1; j <= last; ++j) {
        highest = std::max(highest, high[j]);
        lowest = std::min(lowest, low[j]);
    }
    if (!(lowest > 0.0001F)) return std::nullopt;
    return (highest - lowest) / lowest * 100.0F;
}

void SetAnalogueConditions(ConditionSet& set, const BalanceSettings& balance, int32_t k,
                           std::optional<float> amplitude, int32_t length) {
    // Each value is clamped into its parameter's catalogue range before it is stored.
    auto put = [&set](int param, int32_t value) {
        const ParamEntry& entry = ParamAt(param);
        set.params[static_cast<size_t>(param)] = std::clamp(value, entry.min, entry.max);
    };
    set.enabled[kCloseTrend] = 1;
    set.enabled[kCloseShape] = 1;
    set.patternUsed = 1;
    // Example: balance 84 and k 4 give thresholds of 80.
    put(kTrendThreshold, balance.trend - k);
    put(kShapeThreshold, balance.shape - k);
    // Without an amplitude only the close conditions are switched on.
    if (!amplitude) return;
    set.enabled[kAmplitude] = 1;
    put(kAmplitudeLength, length);
    const float a = *amplitude;
    // Clamped as doubles first: a huge amplitude must not overflow the conversion.
    auto bound = [](float v) {
        return RoundHalfEven(std::clamp(static_cast<double>(v), -1e9, 1e9));
    };
    // Example: amplitude 10 gives a band of 5..20, and amplitude 5 gives 2.5, which rounds halves
    // to even to 2, as its low end.
    put(kAmplitudeLow, bound(a / 2.0F));
    put(kAmplitudeHigh, bound(a * 2.0F));
}

// The tests run from the strongest correlation down: 0.7 gives entry + 1, and -0.5 gives entry +
// 4. The -2 that stands for no correlation fails every test and gets the last entry.
int CorrelationEntry(float r) {
    if (r >= 0.8F) return analogue_text::kCorrelation;
    if (r >= 0.6F) return analogue_text::kCorrelation + 1;
    if (r >= 0.4F) return analogue_text::kCorrelation + 2;
    if (r > -0.4F) return analogue_text::kCorrelation + 3;
    if (r > -1.1F) return analogue_text::kCorrelation + 4;
    return analogue_text::kCorrelation + 5;
}

AnalogueVerdict JudgeAnalogues(const VerificationStats& stats) {
    AnalogueVerdict v;
    v.count = OccurrenceCount(stats);
    const StatHistogram& h1 = stats.avgCloseHist;
    const StatHistogram& h4 = stats.rangeHist;
    float up = 0;
    float down = 0;
    // Rises weight each bin above 0 by its level, and falls each bin below 0 by its magnitude; bin
    // 0 counts for neither. Example: 3 in bin 2 and 2 in bin -1 give 6 / 2 = 3, so rising. With no
    // falls the ratio is 9999, which counts as rising even when there are no rises.
    for (int j = 1; j <= kLastStatBin; ++j) up += static_cast<float>(j) * StatBin(h1, j);
    for (int i = kFirstStatBin; i <= -1; ++i) down += static_cast<float>(-i) * StatBin(h1, i);
    v.ratio = down == 0 ? kNoFalls : up / down;
    v.rising = v.ratio > 1;
    // With no occurrences the function returns early, leaving width 0 and every target share at
    // -1, and no division by the count happens.
    if (v.count <= 0) return v;
    // Shares are quotients of whole counts, as a division of two whole numbers gives them: 6 of
    // 10 is exactly 60 %, not more.
    const auto n = static_cast<double>(v.count);
    auto share = [&](int m) { return static_cast<double>(StatBin(h4, m)) / n; };
    int low = 0;
    int high = 0;
    // The low side is the first bin, scanning up from the deepest fall toward 0, whose range share
    // exceeds 60 %. The high side is found the same way scanning down from the top. Example: with
    // 10 analogues, 7 in bin -3 and 7 in bin 5 give width 8.
    for (int m = kFirstStatBin; m <= 0; ++m) {
        if (share(m) * 100 > kBandPercent) {
            low = -m;
            break;
        }
    }
    for (int m = kLastStatBin; m >= 0; --m) {
        if (share(m) * 100 > kBandPercent) {
            high = m;
            break;
        }
    }
    v.width = low + high;
    // Lines 1..3 scan down from +50, lines 4..6 up from -50; each takes the first level its
    // test passes.
    using Test = bool (*)(double);
    const Test tests[3] = {[](double f) { return f >= 0.3 && f <= 0.5; },
                           [](double f) { return f > 0.5 && f <= 0.7; },
                           [](double f) { return f > 0.7; }};
    // The walk ends at bin 0, which is itself tested; reaching it without a pass gives the default
    // target, whose share of -1 marks that no level passed.
    auto scan = [&](int from, int step, Test test) {
        for (int m = from;; m += step) {
            if (test(share(m))) return PriceTarget{m, share(m)};
            if (m == 0) return PriceTarget{};
        }
    };
    for (int line = 0; line < 3; ++line) {
        v.targets[static_cast<size_t>(line)] = scan(kLastStatBin, -1, tests[line]);
        v.targets[static_cast<size_t>(5 - line)] = scan(kFirstStatBin, 1, tests[line]);
    }
    return v;
}

std::string TargetLine(const std::vector<std::string>& texts, float price, double share,
                       const std::string& label, const PriceFormatter& format) {
    // The exact comparison holds because -1 is only ever assigned, never computed.
    if (share == -1) return label + Entry(texts, analogue_text::kNoLevel);
    return label + PadRight(format(price), kTargetColumn) + Entry(texts, analogue_text::kShare) +
           PadRight(format(static_cast<float>(share * 100)) + "%", kTargetColumn);
}

AnalogueTexts DescribeAnalogues(const std::vector<std::string>& texts,
                                const VerificationStats& stats, float close,
                                const PriceFormatter& format) {
    namespace t = analogue_text;
    AnalogueTexts out;
    const AnalogueVerdict v = JudgeAnalogues(stats);
    // With no analogues only the target text is set; the count and verdict texts stay empty.
    if (v.count == 0) {
        out.targets = Entry(texts, t::kNoResult);
        return out;
    }
    out.count = Entry(texts, t::kCount) + std::to_string(v.count);
    out.verdict = Entry(texts, v.rising ? t::kRising : t::kFalling);
    out.verdict += v.width == 0 ? Entry(texts, t::kNoBand)
                                : Entry(texts, t::kBand) + std::to_string(v.width) + "%";
    out.targets = Entry(texts, t::kTargetHeader) + GeneralNumberText(close) + ")";
    for (size_t line = 0; line < v.targets.size(); ++line) {
        const PriceTarget& target = v.targets[line];
        // Example: close 10 and level 5 give 10.5.
        const float price = close * (1.0F + static_cast<float>(target.level) / 100.0F);
        // Lines are joined with CR, as Label6 expects.
        out.targets += '\r';
        out.targets += TargetLine(texts, price, target.share,
                                  Entry(texts, t::kTarget + static_cast<int>(line)), format);
    }
    return out;
}

}  // namespace wex
