#pragma once
// "mark.ini": the self-built code file option, the data format and the foreign-data
// directories; and the table of data formats those settings refer to.
#include <array>
#include <string>
#include <string_view>

namespace wex {

struct Workspace;

inline constexpr int kDataFormatCount = 11;  // codes 0..10

struct DataFormatInfo {
    std::string_view prefix;      // of the market-definition file name
    std::string_view defaultDir;  // empty for code 0: the program directory
};

inline constexpr std::array<DataFormatInfo, kDataFormatCount> kDataFormats{{
    {"Zwj", ""},
    {"Ql", "c:\\ml30"},
    {"Sl", "c:\\slon"},
    {"Fxj", "c:\\superstk"},
    {"Hy", "c:\\huiyian"},
    {"Hj", "c:\\huijin"},
    {"Hx", "c:\\hexin"},
    {"Ty", "c:\\tianyi"},
    {"Ql98", "c:\\text"},
    {"Hr", "c:\\hrdyn"},
    {"Tzj", "c:\\tzj"},
}};

bool IsDataFormat(int code);
// Empty for a code outside 0..10.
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
