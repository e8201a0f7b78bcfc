#pragma once
// "wextj.ini": the fifteen statistics and forecasting parameters.
#include <string_view>

namespace wex {

struct Workspace;

inline constexpr std::string_view kStatFile = "wextj.ini";

// Reads the fifteen "label=value" lines into ws.stat. A missing file or values out of their
// ranges reset the table to the defaults with a warning (a negative [13] waives the checks
// before the one of [14]). Finally [3] becomes the larger of [1] and [2].
void ReadStatParams(Workspace& ws);

// Writes each line's label followed by its value.
bool WriteStatParams(const Workspace& ws);

}  // namespace wex
