#pragma once
// "mark.ini": the self-built code file option, the data format and the foreign-data
// directories; and the table of data formats those settings refer to.
#include <array>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace wex {

struct Workspace;

inline constexpr int kDataFormatCount = 12;  // codes 0..11

struct DataFormatInfo {
    std::string_view prefix;      // of the market-definition file name
    std::string_view defaultDir;  // empty for code 0: the program directory
    int nameEntry;                // the format's name among the dialog texts
};

inline constexpr std::array<DataFormatInfo, kDataFormatCount> kDataFormats{{
    {"Zwj", "", 4},
    {"Ql", "c:\\ml30", 5},
    {"Sl", "c:\\slon", 6},
    {"Fxj", "c:\\superstk", 7},
    {"Hy", "c:\\huiyian", 8},
    {"Hj", "c:\\huijin", 9},
    {"Hx", "c:\\hexin", 10},
    {"Ty", "c:\\tianyi", 11},
    {"Ql98", "c:\\text", 12},
    {"Hr", "c:\\hrdyn", 13},
    {"Tzj", "c:\\tzj", 14},
    // Added after the ten foreign formats; its name could not take the next entry.
    {"Day", "c:\\daydata", 17},
}};
static_assert(std::tuple_size_v<decltype(DataSources::foreignDirs)> == kDataFormatCount);

bool IsDataFormat(int code);
// Empty for a code outside 0..11.
std::string_view DataFormatPrefix(int code);
std::string_view DataFormatDefaultDir(int code);
// prefix + "WEX.INI"; "WEX.INI" alone for an unknown code, which then is simply not found.
std::string MarketDefinitionFileName(int code);

inline constexpr std::string_view kMarkFile = "mark.ini";

// Reads ws.view.ownCodeFile, ws.view.dataFormat and ws.sources; a missing file gives the
// defaults without a message. foreignDirs[0] is always the program directory (no final "/").
void ReadMarkFile(Workspace& ws);
// Writes the same values and "NNNN"; sets foreignDirs[0] and currentDataDir again.
bool WriteMarkFile(Workspace& ws);

}  // namespace wex
