// The number texts of the chart: price labels with a fixed number of decimals and whole
// volumes, right-aligned in nine characters.
#include "chart/price_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/numeric.h"

namespace wex {

namespace {

constexpr float kNeverShown = 1e30F;
constexpr int kMaxDecimals = 12;

// |value| rounded to `decimals` places, halves away from zero as the display format rounds:
// the integer digits and exactly `decimals` fraction digits. printf gives the exact binary
// value to far more places than a float holds, so the decision is made on exact digits.
void RoundedDigits(double value, int decimals, std::string& integer, std::string& fraction) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals + 64, std::fabs(value));
    std::string text = buffer;
    const size_t dot = text.find('.');
    std::string digits = text.substr(0, dot) + text.substr(dot + 1, static_cast<size_t>(decimals));
    const bool up = text[dot + 1 + static_cast<size_t>(decimals)] >= '5';
    if (up) {
        size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) digits.insert(digits.begin(), '1');
        }
    }
    integer = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    fraction = digits.substr(digits.size() - static_cast<size_t>(decimals));
}

bool AllZeros(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '0'; });
}

// Right-aligns a text of at most eight characters in nine.
std::string Aligned(std::string text) {
    size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    if (characters <= 8) text.insert(0, 9 - characters, ' ');
    return text;
}

}  // namespace

std::string FormatPrice(const MarketCatalog& ws, float value) {
    if (value >= kNeverShown) return Aligned(ws.texts.Message(51));
    const int d = std::clamp(ValInt(ws.texts.Caption(201)), 0, kMaxDecimals);
    std::string integer;
    std::string fraction;
    RoundedDigits(value, d, integer, fraction);
    // "#.##": no integer digit for zero, optional decimals; then d zeros make them fixed.
    std::string text = value < 0.0F && !(AllZeros(integer) && AllZeros(fraction)) ? "-" : "";
    if (!AllZeros(integer)) text += integer;
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    text += "." + fraction + std::string(static_cast<size_t>(d), '0');
    if (text.front() == '.') text.insert(0, "0");
    text.resize(text.find('.') + 1 + static_cast<size_t>(d));
    return Aligned(text);
}

std::string FormatVolume(const MarketCatalog& ws, float value) {
    if (value >= kNeverShown) return Aligned(ws.texts.Message(51));
    std::string integer;
    std::string fraction;
    RoundedDigits(value, 0, integer, fraction);
    std::string text;  // "#": no digit at all for zero
    if (!AllZeros(integer)) text = (value < 0.0F ? "-" : "") + integer;
    if (text.empty()) text = "0";
    return Aligned(text);
}

}  // namespace wex
