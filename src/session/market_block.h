#pragma once
// Filling a Market record from one block of the market-definition file.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace wex {

struct Workspace;

// Expands a configured path: "?" becomes the current foreign-data directory, then "@" the
// program directory; trailing blanks go (unless the result is one character or less), and
// Windows separators become "/".
std::string ExpandDataPath(const Workspace& ws, std::string_view path);

// Loads market `market` (1..4) from its block: one line for a "<NONE>" block, nine lines
// otherwise (missing lines read as empty), and the market's three lines of "twex.ini" (empty
// when that file is absent). The self-built code file option of ws.view decides which name
// source, prefixes and number line are used.
void LoadMarketBlock(Workspace& ws, int market, const std::vector<std::string>& blockLines,
                     const std::array<std::string, 3>& secondFileLines, bool none);

}  // namespace wex
