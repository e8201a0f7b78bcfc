#pragma once
// wexcli commands. Each takes the arguments after its name and a workspace that has been
// initialised on the program directory.
#include <string>
#include <vector>

#include "core/workspace.h"

namespace wex::cli {

using Args = std::vector<std::string>;

int CmdList(Workspace& ws, const Args& args);
int CmdBars(Workspace& ws, const Args& args);
// Needs only the program directory (ws.paths), not the initialised engine.
int CmdInstall(Workspace& ws, const Args& args);

// Looks up "--name value" in args; true when present (value may then be empty).
bool OptionValue(const Args& args, const std::string& name, std::string& value);
// The arguments that are not options or option values.
std::vector<std::string> Positionals(const Args& args);

}  // namespace wex::cli
