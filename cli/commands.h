#pragma once
// wexcli commands. Each takes the arguments after its name and a workspace that has been
// initialised on the program directory.
#include <string>
#include <vector>

#include "session/workspace.h"

namespace wex::cli {

using Args = std::vector<std::string>;

int CmdList(Workspace& ws, const Args& args);
int CmdBars(Workspace& ws, const Args& args);
int CmdIndicator(Workspace& ws, const Args& args);
int CmdTemplate(Workspace& ws, const Args& args);
int CmdConditions(Workspace& ws, const Args& args);
int CmdScreen(Workspace& ws, const Args& args);
int CmdClassify(Workspace& ws, const Args& args);
int CmdFlow(Workspace& ws, const Args& args);
int CmdForecast(Workspace& ws, const Args& args);
int CmdForecastAnalogues(Workspace& ws, const Args& args);
int CmdF10(Workspace& ws, const Args& args);
int CmdSector(Workspace& ws, const Args& args);
int CmdForecastDb(Workspace& ws, const Args& args);
// forecast quick CODE ...
int ForecastQuick(Workspace& ws, const Args& args);
// forecast accuracy ...
int ForecastAccuracy(Workspace& ws, const Args& args);
// forecast self-similar ...
int ForecastSelfSimilar(Workspace& ws, const Args& args);
// Only in builds with the Qt programs (WEX_WITH_RENDER).
int CmdRender(Workspace& ws, const Args& args);
// import --market M --code C FILE.csv [--units yuan,shares]
int CmdImport(Workspace& ws, const Args& args);
// Needs only the program directory (ws.paths), not the initialised engine.
int CmdInstall(Workspace& ws, const Args& args);

// Looks up "--name value" in args; true when present (value may then be empty).
bool OptionValue(const Args& args, const std::string& name, std::string& value);
// True when the value-less option `name` (such as "--adjusted") is present.
bool HasFlag(const Args& args, const std::string& name);
// The arguments that are not options or option values.
std::vector<std::string> Positionals(const Args& args);

}  // namespace wex::cli
