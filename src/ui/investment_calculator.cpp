/*
 * Holds the ten box texts of the investment calculator and recomputes the output boxes from the
 * input texts. Compute reads the buy price, quantity, rate and sell price as floats. It writes
 * each figure through CalculatorText, and the profit rate through the charts' price format, then
 * leaves a message when the figures cannot be used. Clear puts the boxes back to their opening
 * state.
 */
#include "ui/investment_calculator.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "chart/price_format.h"
#include "core/numeric.h"
#include "session/workspace.h"

namespace wex {

namespace {

constexpr const char* kRateTag = "0.55";  // the tag of Text7(18)
// Entries of section 214 besides the labels (0..9) and buttons (11..13).
constexpr int kNeedPriceAndQuantity = 14;
constexpr int kTooLarge = 15;

std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

float ValueOf(const std::string& text) {
    return static_cast<float>(Val(text));
}

}  // namespace

std::string CalculatorText(float value) {
    std::string text = GeneralNumberText(value);
    if (text.find_first_of("Ee") != std::string::npos) {
        // Seven significant digits written out: "1.234E+07" would be cut to "1.23".
        char fixed[64];
        std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(value));
        // A value in exponent form whose magnitude is below 1 is written as "0".
        text = std::fabs(value) < 1.0F ? "0" : fixed;
    }
    const size_t point = text.find('.');
    // For example, "12.3456" becomes "12.34" and "0.5" stays as it is; a text ending in the point
    // is left untouched.
    if (point != std::string::npos && point + 1 < text.size()) text.resize(std::min(text.size(), point + 3));
    return WithoutBlanks(text);
}

// Only the rate box starts filled. The calculator keeps a reference to ws, so the workspace must
// outlive it.
InvestmentCalculator::InvestmentCalculator(const Workspace& ws) : ws_(ws) {
    boxes_[kRate - kBuyPrice] = kRateTag;
}

// Box numbers outside 12..21 read as an empty string, and SetText ignores them.
const std::string& InvestmentCalculator::Text(int box) const {
    static const std::string kNone;
    if (box < kBuyPrice || box > kProfitRate) return kNone;
    return boxes_[static_cast<size_t>(box - kBuyPrice)];
}

void InvestmentCalculator::SetText(int box, std::string text) {
    if (box < kBuyPrice || box > kProfitRate) return;
    boxes_[static_cast<size_t>(box - kBuyPrice)] = std::move(text);
}

void InvestmentCalculator::Compute() {
    const float p = ValueOf(Text(kBuyPrice));
    const float q = ValueOf(Text(kQuantity));
    const float f = ValueOf(Text(kRate));
    const float invested = p * q;
    const float buyFee = f * invested / 100.0F;
    float breakEven = 0;
    // For example, p 10, q 100 and f 0.55 give invested 1000, buyFee 5.5, twice 11 and sellFee
    // 0.0605, so (1011.0605 / 100) + 0.01 = 10.120605, shown as "10.12". A quantity of zero or
    // less leaves the break-even at 0.
    if (q > 0) {
        const float twice = 2.0F * buyFee;
        const float sellFee = twice * f / 100.0F;
        breakEven = (invested + twice + sellFee) / q + 0.01F;
    }
    const std::string breakEvenText = CalculatorText(breakEven);
    SetText(kBreakEven, breakEvenText);
    // A sell price that reads as zero (empty, zero or unreadable) is replaced by the break-even
    // text before the real sell fee is computed from it.
    if (ValueOf(Text(kSellPrice)) == 0) SetText(kSellPrice, breakEvenText);
    const float s = ValueOf(Text(kSellPrice));
    const float sellFee = s * q * f / 100.0F;
    SetText(kInvested, CalculatorText(invested));
    // The commissions box shows twice the buy fee when the sell fee is zero. The profit subtracts
    // buyFee + sellFee in both cases.
    const float fees = sellFee != 0 ? buyFee + sellFee : 2.0F * buyFee;
    SetText(kCommissions, CalculatorText(fees));
    const float profit = s * q - invested - buyFee - sellFee;
    SetText(kProfit, CalculatorText(profit));
    SetText(kAfterSale, CalculatorText(profit + invested));
    // For example, a rate of 1.234 becomes 1.23, and -1.234 becomes -1.24, because floor rounds
    // toward minus infinity.
    float rate = std::fabs(invested) > 0.0001F ? profit * 100.0F / invested : 0.0F;
    rate = std::floor(rate * 100.0F) / 100.0F;  // rounded down to two decimals
    SetText(kProfitRate, WithoutBlanks(FormatPrice(ws_, rate)));

    message_.clear();
    const bool finite = std::isfinite(invested) && std::isfinite(breakEven) && std::isfinite(profit) &&
                        std::isfinite(fees) && std::isfinite(rate * 100.0F);
    if (!finite) {
        // Never "inf" in a box: the figures are gone and the message says why.
        for (const int box : {kBreakEven, kInvested, kCommissions, kAfterSale, kProfit, kProfitRate})
            SetText(box, "");
        message_ = ws_.texts.Dialog(kTooLarge);
    } else if (!(p > 0) || !(q > 0)) {
        message_ = ws_.texts.Dialog(kNeedPriceAndQuantity);
    }
}

void InvestmentCalculator::Clear() {
    // Clear also empties the message, so no message stays from the last Compute.
    boxes_.fill(std::string());
    boxes_[kRate - kBuyPrice] = kRateTag;
    message_.clear();
}

}  // namespace wex
