/*
 * Converts between numbers and text under one set of rules: the three integer conversions round,
 * floor or truncate and then share one clamp to the int32 range, Val reads the leading number of a
 * text, and the writers give shortest, general or blank-signed text.
 */
#include "core/numeric.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace wex {

namespace {
// NaN gives 0, and anything beyond the int32 range clamps to its nearest end, so the cast never
// sees a value it cannot hold.
int32_t Saturate(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
}  // namespace

int32_t RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which by default rounds halves to even.
    return Saturate(std::nearbyint(value));
}
int32_t IntFloor(double value) {
    return Saturate(std::floor(value));
}
int32_t Fix(double value) {
    return Saturate(std::trunc(value));
}

double Val(std::string_view text) {
    std::string digits;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skipBlanks();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        // A plus sign is dropped rather than copied because from_chars does not accept one.
        if (text[i] == '-') digits.push_back('-');
        ++i;
    }
    bool seenDot = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
            seenDigit = true;
        } else if (c == '.' && !seenDot) {
            digits.push_back(c);
            seenDot = true;
        } else if (c == ' ' || c == '\t') {
            // Example: " -1 2.5x" collects "-12.5" and returns -12.5.
            continue;
        } else {
            break;
        }
    }
    if (!seenDigit) return 0.0;
    // Exponent only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) exp.push_back(text[j++]);
        size_t k = j;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') exp.push_back(text[k++]);
        // "3e-2" appends "e-2" and reads 0.03; "3e" or "3e+" keeps just "3".
        if (k > j) digits += exp;
    }
    double result = 0.0;
    const char* first = digits.data();
    if (*first == '-' && digits.size() == 1) return 0.0;
    auto [ptr, ec] = std::from_chars(first, first + digits.size(), result);
    if (ec == std::errc::result_out_of_range) {
        // A value too large for a double comes back as an infinity with the number's sign.
        return digits[0] == '-' ? -std::numeric_limits<double>::infinity()
                                : std::numeric_limits<double>::infinity();
    }
    if (ec != std::errc()) return 0.0;
    return result;
}

int32_t ValInt(std::string_view text) {
    return RoundHalfEven(Val(text));
}

std::string ShortestFloat(float value) {
    std::array<char, 64> buf{};
    auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    if (ec != std::errc()) return "0";
    return {buf.data(), ptr};
}

std::string GeneralNumberText(float value) {
    // Both +0 and -0 compare equal to 0.0F, so either gives "0".
    if (value == 0.0F) return "0";
    std::array<char, 64> buf{};
    std::snprintf(buf.data(), buf.size(), "%.7G", static_cast<double>(value));
    return buf.data();
}

std::string SignedNumberText(int64_t value) {
    // 5 gives " 5" and -5 gives "-5".
    return (value >= 0 ? " " : "") + std::to_string(value);
}

}  // namespace wex
