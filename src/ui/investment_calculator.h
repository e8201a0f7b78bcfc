#pragma once
// gform14, the investment calculator: from a buy price, a quantity, a one-way commission rate and
// an optional sell price, the amount invested, the break-even price, the commissions, the profit
// and the profit rate. It works only on the numbers typed into its boxes.
#include <array>
#include <string>

namespace wex {

struct Workspace;

inline constexpr int kCalculatorSection = 214;

// The text entry of label Label1(k): entry k, except the first label, whose entry 0 the loaded
// section keeps for the text file's path.
inline int CalculatorLabelEntry(int k) {
    return k == 0 ? 10 : k;
}

// The boxes Text7(12..21).
enum CalculatorBox : int {
    kBuyPrice = 12,
    kQuantity = 13,
    kSellPrice = 14,
    kBreakEven = 15,
    kInvested = 16,
    kCommissions = 17,
    kRate = 18,
    kAfterSale = 19,
    kProfit = 20,
    kProfitRate = 21,
};

// A value as the calculator writes it: at most 7 significant digits, cut (not rounded) two
// characters after the decimal point, no blanks. Large values are written out in full rather
// than with an exponent, which the cut would otherwise turn into a wrong number.
std::string CalculatorText(float value);

class InvestmentCalculator {
  public:
    // The dialog's texts (section 214) must be loaded; prices are formatted as the charts do.
    explicit InvestmentCalculator(const Workspace& ws);

    const std::string& Text(int box) const;
    void SetText(int box, std::string text);

    // "计算": fills the outputs (and an empty or zero sell price with the break-even price).
    void Compute();
    // "清空": empties every box, the commission rate goes back to 0.55.
    void Clear();

    // Why the last computation gave no usable figures (empty, zero or unreadable input, or
    // numbers too large); empty when it did.
    const std::string& message() const { return message_; }

  private:
    const Workspace& ws_;
    std::array<std::string, 10> boxes_;
    std::string message_;
};

}  // namespace wex
