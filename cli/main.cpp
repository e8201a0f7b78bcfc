// wexcli: the engine without a window, for users' scripts and for checking.
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "core/app_paths.h"
#include "session/startup.h"

namespace {

// One row per command. name is matched against the first word after an optional "--home DIR", and
// usage is printed by Usage(). With needsEngine false, Run builds only the application paths and
// skips InitialiseEngine.
struct Command {
    const char* name;
    int (*run)(wex::Workspace&, const wex::cli::Args&);
    const char* usage;
    bool needsEngine = true;  // false: only the program directory is set up
};

// The one command table.
const Command kCommands[] = {
    {"list", wex::cli::CmdList, "list"},
    {"bars", wex::cli::CmdBars,
     "bars CODE [--market M] [--from YYYYMMDD] [--to YYYYMMDD] [--period day|week|month]"
     " [--adjusted] [--header]"},
    {"indicator", wex::cli::CmdIndicator,
     "indicator CODE [--market M] --id N [--from YYYYMMDD] [--to YYYYMMDD]"
     " [--period day|week|month] [--adjusted] [--asof BAR]"},
    {"template", wex::cli::CmdTemplate,
     "template save CODE [--market M] --slot N --marks A,B,C[,D] [--from YYYYMMDD]"
     " [--to YYYYMMDD]\n"
     "        template search --templates N[,N...] [--volume] [--from YYYYMMDD]"
     " [--to YYYYMMDD] [--adjusted] [--jobs J]"},
    {"conditions", wex::cli::CmdConditions, "conditions list\n        conditions show N"},
    {"screen", wex::cli::CmdScreen,
     "screen --mode verify|select [--set N] [--enable C[,C...]] [--param N=V ...]\n"
     "        [--period day|week|month] [--adjusted] [--from YYYYMMDD] [--to YYYYMMDD]"
     " [--jobs J]"},
    {"classify", wex::cli::CmdClassify,
     "classify --measures K[,K...] [--param K:P=V ...] [--from YYYYMMDD] [--to YYYYMMDD]"
     " [--adjusted] [--jobs J]"},
    {"flow", wex::cli::CmdFlow,
     "flow [--ma N] [--length D] [--from YYYYMMDD] [--to YYYYMMDD] [--jobs J]"},
    {"forecast", wex::cli::CmdForecast,
     "forecast cycle CODE [--market M] [--from YYYYMMDD] [--to YYYYMMDD] [--end BAR]\n"
     "        forecast analogues CODE [--market M] [--to YYYYMMDD] [--marks A,B[,C]]"
     " [--lower | --lowest] [--jobs J]\n"
     "        forecast quick CODE [--market M] [--from YYYYMMDD] [--to YYYYMMDD] [--adjusted]\n"
     "        forecast accuracy --method cycle|quick --bars N [--jobs J] [--length L]\n"
     "        forecast self-similar [--price T0|off] [--volume-min TV] [--length D]"
     " [--horizon A] [--min-count B]\n"
     "                [--period day|week|month] [--adjusted] [--jobs J]"},
    {"forecast-db", wex::cli::CmdForecastDb,
     "forecast-db build [--resume] [--jobs J] [--from YYYYMMDD] [--to YYYYMMDD]"},
    {"f10", wex::cli::CmdF10, "f10 CODE [--market M]"},
    {"sector", wex::cli::CmdSector, "sector run N [--search TEXT] [--jobs J]"},
#ifdef WEX_WITH_RENDER
    {"render", wex::cli::CmdRender,
     "render CODE [--market M] --out FILE.png [--width PX] [--height PX] [--zoom 1..20]\n"
     "        [--panels ID,ID,ID] [--ma 0|1|2] [--style K|B|P] [--gaps] [--levels] [--cumulative]\n"
     "        [--novolume] [--scheme 0..3] [--picture 0..4] [--cursor BAR]\n"
     "        [--type 1|2|3|10|11|12|13|14] [--break 3|4|5] [--from YYYYMMDD] [--to YYYYMMDD]\n"
     "        [--period day|week|month] [--adjusted] [--forecast] [--record FILE.txt]"},
#endif
    {"import", wex::cli::CmdImport, "import --market M --code C FILE.csv [--units yuan,shares]"},
    // WexNet's work: it shares nothing with Wexchart's configuration.
    {"install", wex::cli::CmdInstall, "install FILE.STK ...", false},
};

// Prints the general lines and then the usage of each command in the table. It returns 2, the same
// code the commands use for bad arguments.
int Usage() {
    std::cerr << "usage: wexcli [--home DIR] COMMAND ...\n       wexcli [--home DIR] --version\n";
    for (const auto& c : kCommands) std::cerr << "  wexcli [--home DIR] " << c.usage << '\n';
    return 2;
}

const char* OriginText(wex::ProgramDirOrigin origin) {
    switch (origin) {
        case wex::ProgramDirOrigin::Environment: return "$WEXCHART_HOME";
        case wex::ProgramDirOrigin::Executable: return "the executable's directory";
        case wex::ProgramDirOrigin::PerUser: return "per-user directory";
    }
    // Reached only for a value outside the three origins listed.
    return "";
}

// Needs no workspace. With --home, it prints that directory unchecked; otherwise it prints the
// located directory. A location error is printed but the exit code stays 0.
int Version(const std::string& home, const char* argv0) {
    std::cout << "wexcli " << WEX_VERSION << '\n';
    if (!home.empty()) {
        std::cout << "program directory: " << home << " (--home)\n";
        return 0;
    }
    const wex::ProgramDirChoice choice = wex::LocateProgramDir(argv0);
    std::cout << "program directory: " << choice.dir << " (" << OriginText(choice.origin) << ")\n";
    if (!choice.error.empty()) std::cerr << "wexcli: " << choice.error << '\n';
    return 0;
}

// --home is recognised only as the very first argument and only with a word after it; anywhere
// later it is passed to the command as an ordinary argument. The next word is the command name,
// and everything after it goes to the command.
int Run(int argc, char** argv) {
    std::string home;
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--home") == 0) {
        home = argv[i + 1];
        i += 2;
    }
    if (i >= argc) return Usage();
    if (std::strcmp(argv[i], "--version") == 0) return Version(home, argv[0]);
    const std::string name = argv[i++];
    wex::cli::Args args(argv + i, argv + argc);
    for (const auto& c : kCommands) {
        if (name != c.name) continue;
        wex::Workspace ws;
        // ws.ui points to this local, which lives until c.run returns, the last use inside this
        // scope.
        wex::ConsoleUserInterface ui;
        ws.ui = &ui;
        if (home.empty()) {
            const wex::ProgramDirChoice choice = wex::LocateProgramDir(argv[0]);
            // A location error only warns; the chosen directory is still used, and
            // InitialiseEngine decides whether it will do.
            if (!choice.error.empty()) std::cerr << "wexcli: " << choice.error << '\n';
            home = choice.dir;
        }
        if (!c.needsEngine) {
            ws.paths = wex::MakeAppPaths(home);
        } else if (!wex::InitialiseEngine(ws, home)) {
            return 1;
        }
        return c.run(ws, args);
    }
    // An unknown command name, like a missing one, gives the usage text and exit code 2.
    return Usage();
}

}  // namespace

// Run's return value becomes the exit code; any exception that escapes it is reported and gives 1.
int main(int argc, char** argv) {
    // Nothing the program directory holds may end the program without a word.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "wexcli: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "wexcli: unexpected error\n";
    }
    return 1;
}
