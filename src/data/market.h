#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace wex {

// One of the four markets, as described by a block of the market-definition file.
struct Market {
    std::string title;
    std::string nameSources;  // paths joined by "+", expanded
    std::string fundamentalsDir;
    std::string dayDir;
    std::string weekDir;
    std::string monthDir;
    int32_t enabled = 0;
    int32_t headerSkip = 1;  // 1-based byte position of the first record
    int32_t recordLength = 1;
    int32_t codeStart = 1;
    int32_t codeLength = 1;
    int32_t nameStart = 1;
    int32_t nameLength = 1;
    int32_t prefixStart = 1;
    int32_t prefixLength = 1;
    int32_t firstIndex = -1;
    int32_t lastIndex = -1;
    int32_t indexOffset = 0;
    std::string nameFile;
    std::string ownCodeSource;
    std::string stockPrefixes;
    std::string reserved;
};

using MarketTable = std::array<Market, 4>;  // markets 1..4 at indexes 0..3

}  // namespace wex
