#pragma once
// The market-definition file, "twex.ini" and the system parameters "WEXxx.INI".
#include <array>
#include <string_view>

#include "core/settings.h"

namespace wex {

struct Workspace;

inline constexpr std::string_view kSecondMarketFile = "twex.ini";
inline constexpr std::string_view kSystemParameterFile = "WEXxx.INI";

// The dialog boxes behind ws.parameterTexts.boxes, in file order.
inline constexpr std::array<std::string_view, SystemParameterTexts::kCount>
    kSystemParameterBoxNames{"Text9",  "Text10", "Text11", "Text12", "Text13", "Text14", "Text15",
                             "Text16", "Text31", "Text35", "Text36", "Text37", "Text17", "Text34",
                             "Text1",  "Text3",  "Text4",  "Text5",  "Text18", "Text30", "Text19",
                             "Text20", "Text21", "Text28", "Text29", "Text32", "Text33"};

// Reads the market-definition file of ws.view.dataFormat with "twex.ini" into the four
// markets, then "WEXxx.INI" into the parameter boxes, and parses them. A missing file or a
// short one shows the file message with its path; what was read before stays, and the
// parameters are parsed all the same so that every one of them holds a usable value.
// True when everything was read.
bool ReadConfiguration(Workspace& ws);

// Turns the 27 boxes into indicator parameters, moving-average choices and view settings
// (defaults for missing or out-of-range numbers) and rewrites each box in normal form.
void ParseSystemParameters(Workspace& ws);

// Parses, then writes the 27 boxes and "NNNN" to "WEXxx.INI".
bool WriteSystemParameters(Workspace& ws);

}  // namespace wex
