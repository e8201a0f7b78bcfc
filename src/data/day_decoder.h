#pragma once
// Turning the bytes of own-format day records into bars: which records a load keeps, their
// prices and quantities as floats, and the cleaning of the values a kept bar cannot use.
#include <cstddef>
#include <cstdint>

namespace wex {

constexpr float kHighestPrice = 1000000.0F;
constexpr float kHighestQuantity = 999999995904.0F;  // the float nearest to 1e12

// Compared in double precision: a stored 0.01 (a float just below it) counts as too low. A
// float price of a foreign file that is not a number counts as missing too.
inline bool PriceTooLow(float v) {
    return !(static_cast<double>(v) >= 0.01);
}

// Which records are kept: dates startDate..endDate, at most `limit` of them (0..kLastSlot).
struct KeepRule {
    int32_t startDate = 0;
    int32_t endDate = 0;
    int limit = 0;
    bool clean = false;  // clean the kept bars as CleanBarSeries does
};

// Where kept bars go (each pointer is the array's bar 0; bars 1..limit are written) and what
// the records seen so far gave.
struct KeptBars {
    int32_t* date = nullptr;
    float* open = nullptr;
    float* high = nullptr;
    float* low = nullptr;
    float* close = nullptr;
    float* amount = nullptr;
    float* volume = nullptr;
    int count = 0;        // bars kept
    bool capped = false;  // a bar of the range came after the limit: stop reading
};

// Runs `records` 40-byte records, oldest first, through the rule into `out`, stopping once it
// is capped: records of the window become the next bar, absurd closes are dropped (the next
// kept record takes their place). `vector` = false takes the one-record-at-a-time path
// everywhere, which the vector path must match bit for bit.
void KeepDayRecords(const char* bytes, size_t records, const KeepRule& rule, KeptBars& out,
                    bool vector = true);

}  // namespace wex
