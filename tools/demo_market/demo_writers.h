#pragma once
// The files of the demo market: name files, day files, fundamentals texts and ".STK" files.
#include <cstdint>
#include <string>

#include "demo_prices.h"
#include "demo_universe.h"

namespace wex::demo {

// Directory of a market under the program directory: "data/shase" or "data/sznse".
std::string MarketDir(MarketId market);

// 24 bytes: code (6), GBK name padded with blanks (8), ten blanks.
std::string NameRecord(const Security& security);

// The fundamentals text of a stock, UTF-8 with "\r\n" line ends.
std::string FundamentalsText(const Universe& universe, const Security& security, uint64_t seed);

// One ".STK" file: a header record, then one 48-byte record per security holding its bar of
// calendar day `day`, Shanghai first and Shenzhen from its first index on (the installer switches
// exchange at that code). Shanghai codes the installer takes for a switch code are left out.
// With `corrections`, a few stocks also get a corrected record of an older day.
std::string StkFile(const Universe& universe, const MarketBars& bars, int day, bool corrections);

struct WriteResult {
    bool ok = false;
    std::string error;
    int files = 0;    // files of the demo market
    int written = 0;  // of them, the ones that changed
};

// Writes everything under the program directory `out`, replacing what an earlier run wrote.
WriteResult WriteDemoMarket(const std::string& out, const Universe& universe,
                            const MarketBars& bars, uint64_t seed);

}  // namespace wex::demo
