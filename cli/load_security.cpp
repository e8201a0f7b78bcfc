/*
 * Argument helpers shared by the wexcli commands: whole-number, date, period and comma-list
 * parsing, a Ctrl-C flag scope, and finding and loading one security by code. LoadSecurityForCli
 * resets the view to every date, day bars and unadjusted prices, then applies --from, --to,
 * --period and --adjusted. FindSecurityForCli then compares upper-cased codes through markets
 * 1..4, or only the market given by --market, and stores the match in ws.securities.position,
 * which LoadBarSeries then loads. Every InterruptScope shares one file-level atomic flag.
 */
#include "cli/load_security.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <csignal>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/bar_loader.h"
#include "data/security_list.h"
#include "session/securities.h"
#include "session/workspace_bars.h"

namespace wex::cli {

// ptr == end rejects trailing text, so "12a" fails, although value has already been set to 12. A
// leading space or "+" and any out-of-range number make from_chars fail.
bool ParseInteger(const std::string& text, int& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool DateOption(const Args& args, const std::string& name, int32_t& value) {
    std::string text;
    if (!OptionValue(args, name, text)) return true;
    int date = 0;
    // Only the length and the sign are checked: "2024011" fails on length, and "-1234567" parses
    // but is refused as negative.
    if (text.size() != 8 || !ParseInteger(text, date) || date < 0) {
        std::cerr << name << ": expected YYYYMMDD, got \"" << text << "\"\n";
        return false;
    }
    value = date;
    return true;
}

bool PeriodOption(const Args& args, DataPeriod& value) {
    std::string text;
    if (!OptionValue(args, "--period", text)) return true;
    static constexpr const char* kNames[] = {"day", "week", "month"};
    // The name's index plus one is the period, so "day" becomes 1, "week" 2 and "month" 3.
    for (int32_t period = 1; period <= 3; ++period) {
        if (text == kNames[period - 1]) {
            value = static_cast<DataPeriod>(period);
            return true;
        }
    }
    std::cerr << "--period: expected day, week or month, got \"" << text << "\"\n";
    return false;
}

// values is cleared first; on failure it keeps the parts parsed so far. "1,,2" fails on its empty
// part, while "1,2," gives 1,2 because getline returns no final empty part. An empty text yields
// no values and returns false.
bool ParseList(const std::string& text, std::vector<int>& values) {
    std::stringstream in(text);
    std::string part;
    values.clear();
    while (std::getline(in, part, ',')) {
        int value = 0;
        if (!ParseInteger(part, value)) return false;
        values.push_back(value);
    }
    return !values.empty();
}

namespace {
std::atomic<bool> interrupted{false};
extern "C" void Interrupt(int /*signal*/) {
    interrupted = true;
}
}  // namespace

// The flag is reset so that a Ctrl-C from an earlier scope cannot stop the new run at once.
InterruptScope::InterruptScope() {
    interrupted = false;
    std::signal(SIGINT, Interrupt);
}
InterruptScope::~InterruptScope() {
    // Default handling is restored, not the handler that was installed before the scope.
    std::signal(SIGINT, SIG_DFL);
}
const std::atomic<bool>& InterruptScope::flag() const {
    return interrupted;
}

namespace {

std::string Upper(std::string text) {
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Position of the entry whose code is code in the given market, or -1.
int FindEntry(const Workspace& ws, int market, const std::string& code) {
    // market is 1-based. A negative firstIndex means the market has no entries, and last is
    // clamped to the list count, so a lastIndex past the end is never read.
    const Market& m = ws.markets[static_cast<size_t>(market - 1)];
    if (m.firstIndex < 0) return -1;
    const int last = std::min(m.lastIndex, ws.securities.Count() - 1);
    for (int pos = m.firstIndex; pos <= last; ++pos) {
        const std::string& entry = ws.securities.entries[static_cast<size_t>(pos)];
        if (Upper(FileCodeOf(ws, entry, market)) == code) return pos;
    }
    return -1;
}

}  // namespace

// The first positional is the code, and the search stops at the first hit: a code held by markets
// 2 and 3 gives market 2 unless --market is set. market is left unchanged when nothing is found.
bool FindSecurityForCli(Workspace& ws, const Args& args, int& market) {
    const std::vector<std::string> positionals = Positionals(args);
    if (positionals.empty()) {
        std::cerr << "missing security code\n";
        return false;
    }
    const std::string code = Upper(positionals.front());

    int onlyMarket = 0;
    std::string marketText;
    if (OptionValue(args, "--market", marketText) &&
        (!ParseInteger(marketText, onlyMarket) || onlyMarket < 1 || onlyMarket > 4)) {
        std::cerr << "--market: expected 1..4, got \"" << marketText << "\"\n";
        return false;
    }
    int position = -1;
    for (int m = 1; m <= 4 && position < 0; ++m) {
        if (onlyMarket != 0 && m != onlyMarket) continue;
        position = FindEntry(ws, m, code);
        if (position >= 0) market = m;
    }
    if (position < 0) {
        std::cerr << "no security " << code << " in "
                  << (onlyMarket != 0 ? "market " + std::to_string(onlyMarket) : "any market")
                  << '\n';
        return false;
    }
    ws.securities.position = position;
    return true;
}

bool LoadSecurityForCli(Workspace& ws, const Args& args, int& market) {
    // Each call resets these four view fields, so only the options given on this command line
    // apply.
    ws.view.startDate = 0;
    ws.view.endDate = 99999999;
    ws.view.dataPeriod = DataPeriod::Day;
    ws.view.adjustMode = false;
    if (!DateOption(args, "--from", ws.view.startDate) ||
        !DateOption(args, "--to", ws.view.endDate) || !PeriodOption(args, ws.view.dataPeriod)) {
        return false;
    }
    // adjustMode stays on even when the limit is not positive; the message reports that prices
    // then stay as loaded.
    if (HasFlag(args, "--adjusted")) {
        ws.view.adjustMode = true;
        // The adjustment tells ex-rights falls from limit-down days by the daily limit.
        if (ws.view.limitPercent <= 0)
            std::cerr << "--adjusted: the daily price limit of the system parameters is "
                      << ws.view.limitPercent << "; prices stay as loaded\n";
    }
    if (!FindSecurityForCli(ws, args, market)) return false;
    const int position = ws.securities.position;
    std::string status;
    LoadBarSeries(ws, -1, market, status, ws.securities.entries[static_cast<size_t>(position)]);
    // A loadingFlag that is still set after the load is taken as failure, and status is printed as
    // the reason.
    if (ws.view.loadingFlag) {
        std::cerr << status << '\n';
        return false;
    }
    return true;
}

}  // namespace wex::cli
