#pragma once
// The securities of the demo market: codes, names, sectors and the events of their histories.
#include <cstdint>
#include <string>
#include <vector>

#include "demo_calendar.h"

namespace wex::demo {

enum MarketId { kShanghai = 0, kShenzhen = 1 };

struct Sector {
    const char* name;      // industry, shown in the fundamentals
    const char* words[4];  // second half of company names
    const char* business;  // business scope
};
const std::vector<Sector>& Sectors();

struct ExRightsEvent {
    int day = 0;          // calendar index of the ex-rights day
    double factor = 1.0;  // shares after / shares before (10送5 -> 1.5)
    const char* text = "";
};

struct Suspension {
    int first = 0;  // calendar indices, both ends included
    int last = 0;
};

struct Security {
    std::string code;  // six ASCII digits
    std::string name;  // UTF-8, shown through GBK
    MarketId market = kShanghai;
    bool isIndex = false;

    // Stocks.
    bool st = false;        // special treatment: 5 % daily limit
    bool newIssue = false;  // listed inside the history; its first bar is the listing day
    int sector = 0;
    int listDay = 0;             // calendar index of the first bar
    double floatShares = 0;      // tradable shares at the first bar, 10,000 shares
    double totalShareRatio = 1;  // total / tradable shares
    double endPrice = 0;         // aimed-at close of the last history day (yuan)
    double ipoPrice = 0;         // issue price of a new issue
    double beta = 1;             // loading on the market factor
    double sectorLoad = 1;       // loading on the sector factor
    double idioVol = 0.015;      // long-run daily volatility of the company's own moves
    double turnover = 0.01;      // typical daily turnover of the tradable shares
    std::vector<ExRightsEvent> exRights;
    std::vector<Suspension> suspensions;

    // Indices.
    std::vector<int> members;  // universe positions of the constituent stocks
    double endLevel = 0;       // level of the last history day

    double limit() const { return st ? 0.05 : 0.10; }
    bool suspendedOn(int day) const;
};

struct Universe {
    TradingCalendar calendar;
    std::vector<Security> securities;  // Shanghai (indices first), then Shenzhen (indices first)
    int days() const { return static_cast<int>(calendar.dates.size()); }
    int historyDays() const { return calendar.historyDays; }
};

constexpr uint64_t kDemoSeed = 0x5745584348415254ULL;
constexpr int kHistoryDays = 2400;
constexpr int kFutureDays = 2;  // one day for each ".STK" file

// The list of securities with their attributes and events, drawn from `seed`.
Universe BuildUniverse(const TradingCalendar& calendar, uint64_t seed);

}  // namespace wex::demo
