#pragma once
// The program's number conversions, in one place so every caller rounds the same way.
#include <cstdint>
#include <string>
#include <string_view>

namespace wex {

// Storing a float into an integer: nearest, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int32_t RoundHalfEven(double value);
// Int(): rounds down.
int32_t IntFloor(double value);
// Fix(): cuts towards zero.
int32_t Fix(double value);

// Leading-number parse of a text: skips leading blanks, reads an optional sign, digits, one
// decimal point and an exponent; stops at the first character that does not fit. "12ab" -> 12,
// "abc" -> 0. Blanks inside the number are skipped, as the classic Val does.
double Val(std::string_view text);

// Integer value of a text: Val, then rounded half to even, saturated to the int32 range.
int32_t ValInt(std::string_view text);

// Shortest decimal text that reads back to the same 32-bit float ("10.5", "1e+32").
std::string ShortestFloat(float value);

// General number format: at most 7 significant digits, no trailing zeros, an exponent ("1E+08")
// only where fixed notation would need more digits than that. "0" for zero of either sign.
std::string GeneralNumberText(float value);

// A number as the configuration files write it: a leading blank when not negative.
std::string SignedNumberText(int64_t value);

}  // namespace wex
