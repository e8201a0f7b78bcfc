#pragma once
#include <string>

#include "session/workspace.h"

namespace wex {

// The engine half of the start-up: paths and working directories, text tables, configuration,
// security list, colours and view settings. False when the program cannot start (no text file).
bool InitialiseEngine(Workspace& ws, const std::string& programDir);

}  // namespace wex
