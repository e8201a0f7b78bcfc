// wexcli install: WexNet's installation without its window. The data goes into the program
// directory's data/shase/day and data/sznse/day. While another install writes there, this one
// waits, saying so on stderr.
#include <iostream>
#include <utility>

#include "cli/commands.h"
#include "installer/wexnet_model.h"

namespace wex::cli {

int CmdInstall(Workspace& ws, const Args& args) {
    const std::vector<std::string> files = Positionals(args);
    if (files.empty()) {
        std::cerr << "usage: install FILE.STK ...\n";
        return 2;
    }
    // Another install at work: say once why nothing happens yet, then wait for it.
    installer::InstallListener listener;
    bool told = false;
    listener.waiting = [&told](const std::string& text) {
        if (!std::exchange(told, true)) std::cerr << text << std::endl;
    };
    const installer::InstallSummary summary =
        installer::InstallStkFiles(ws.paths.programDir, files, listener);
    if (summary.refused) {
        std::cerr << summary.status << '\n';
        return 1;
    }
    std::cout << summary.status << '\n';
    return std::cout.good() && summary.failedFiles == 0 ? 0 : 1;
}

}  // namespace wex::cli
