// wexcli bars: the bars of one security as the loader gives them, one line per bar.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "core/numeric.h"
#include "data/bar_loader.h"
#include "data/security_list.h"

namespace wex::cli {

namespace {

// A whole number option; false when the text is not one.
bool ReadNumber(const std::string& text, int64_t low, int64_t high, int32_t& out) {
    if (text.empty() || text.size() > 10) return false;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return false;
    out = static_cast<int32_t>(value);
    return true;
}

}  // namespace

int CmdBars(Workspace& ws, const Args& args) {
    const std::vector<std::string> positionals = Positionals(args);
    if (positionals.size() != 1) {
        std::cerr << "usage: bars CODE [--market M] [--from YYYYMMDD] [--to YYYYMMDD]\n";
        return 2;
    }
    const std::string& code = positionals[0];
    std::string text;
    int32_t onlyMarket = 0;
    if (OptionValue(args, "--market", text) && !ReadNumber(text, 1, 4, onlyMarket)) {
        std::cerr << "bars: --market takes a market number 1..4\n";
        return 2;
    }
    // Without a range the whole file is loaded (still at most maxBars bars, the oldest first).
    int32_t from = 0;
    int32_t to = 99999999;
    if (OptionValue(args, "--from", text) && !ReadNumber(text, 0, 99999999, from)) {
        std::cerr << "bars: --from takes a date YYYYMMDD\n";
        return 2;
    }
    if (OptionValue(args, "--to", text) && !ReadNumber(text, 0, 99999999, to)) {
        std::cerr << "bars: --to takes a date YYYYMMDD\n";
        return 2;
    }

    // Markets hold consecutive stretches of the list in list order, so scanning them in turn
    // finds the first entry of the list.
    int position = -1;
    int market = -1;
    for (int m = 1; m <= 4 && position < 0; ++m) {
        if (onlyMarket != 0 && m != onlyMarket) continue;
        const Market& mk = ws.markets[static_cast<size_t>(m - 1)];
        if (mk.firstIndex < 0) continue;
        const int last = std::min(mk.lastIndex, ws.securities.Count() - 1);
        for (int i = mk.firstIndex; i <= last; ++i) {
            if (FileCodeOf(ws, ws.securities.entries[static_cast<size_t>(i)], m) == code) {
                position = i;
                market = m;
                break;
            }
        }
    }
    if (position < 0) {
        std::cerr << "bars: no security with code " << code;
        if (onlyMarket != 0) std::cerr << " in market " << onlyMarket;
        std::cerr << '\n';
        return 1;
    }

    ws.view.startDate = from;
    ws.view.endDate = to;
    ws.securities.position = position;
    std::string status;
    LoadBarSeries(ws, -1, market, status, ws.securities.entries[static_cast<size_t>(position)]);
    if (ws.view.loadingFlag > 0) {
        std::cerr << status << '\n';
        return 1;
    }
    const BarSeries& b = ws.bars;
    std::string out;
    for (int k = ws.view.firstBar; k <= ws.view.lastBar && k > 0; ++k) {
        out += std::to_string(b.date[k]);
        for (const float v :
             {b.open[k], b.high[k], b.low[k], b.close[k], b.amount[k], b.volume[k]}) {
            out += ',';
            out += ShortestFloat(v);
        }
        out += '\n';
    }
    std::cout << out;
    return std::cout.good() ? 0 : 1;
}

}  // namespace wex::cli
