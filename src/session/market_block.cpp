/*
 * Turns one block of the market-definition file into a Market record, expanding the placeholders
 * in each path with ExpandDataPath.
 */
#include "session/market_block.h"

#include "core/encoding.h"
#include "core/file_util.h"
#include "core/number_token.h"
#include "session/workspace.h"

namespace wex {

namespace {

std::string ReplaceAll(std::string_view text, char from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == from) {
            out += to;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string ExpandDataPath(const Workspace& ws, std::string_view path) {
    // The data directory is substituted before the program directory, and each placeholder
    // character may occur any number of times.
    std::string s = ReplaceAll(path, '?', ws.sources.currentDataDir);
    s = ReplaceAll(s, '@', ws.paths.programDir);
    // A single blank survives, so a one-character path is kept as it is.
    if (s.size() > 1) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
    }
    return NativeSeparators(s);
}

void LoadMarketBlock(Workspace& ws, int market, const std::vector<std::string>& blockLines,
                     const std::array<std::string, 3>& secondFileLines, bool none) {
    // A market number outside 1..markets.size() changes nothing.
    if (market < 1 || market > static_cast<int>(ws.markets.size())) return;
    Market& mk = ws.markets[static_cast<size_t>(market - 1)];
    auto line = [&](size_t n) -> std::string {  // 1-based; a short block reads as empty lines
        return n <= blockLines.size() ? blockLines[n - 1] : std::string();
    };

    // Even a "<NONE>" block sets every field, using the empty lines that a one-line block yields.
    mk.enabled = none ? 0 : 1;
    mk.title = UpperAscii(line(1));
    mk.nameSources = ExpandDataPath(ws, line(2));
    mk.fundamentalsDir = ExpandDataPath(ws, line(3));
    mk.dayDir = ExpandDataPath(ws, line(4));
    mk.weekDir = ExpandDataPath(ws, line(5));
    mk.monthDir = ExpandDataPath(ws, line(6));
    mk.ownCodeSource = ExpandDataPath(ws, secondFileLines[0]);
    mk.stockPrefixes = RemoveBlanks(line(8));
    mk.reserved = RemoveBlanks(line(9));
    const std::string ownPrefixes = RemoveBlanks(secondFileLines[2]);

    std::string numbers = line(7);
    if (ws.view.ownCodeFile) {
        mk.nameSources = mk.ownCodeSource;
        mk.stockPrefixes = ownPrefixes;
        numbers = secondFileLines[1];
    }
    for (int32_t* field : {&mk.headerSkip, &mk.recordLength, &mk.codeStart, &mk.codeLength,
                           &mk.nameStart, &mk.nameLength, &mk.prefixStart, &mk.prefixLength}) {
        *field = 1;
        NextNumberToken(numbers, *field);
    }
}

}  // namespace wex
