// wexcli install: WexNet's installation without its window. The data goes into the program
// directory's data/shase/day and data/sznse/day.
#include <iostream>

#include "cli/commands.h"
#include "installer/wexnet_model.h"

namespace wex::cli {

int CmdInstall(Workspace& ws, const Args& args) {
    const std::vector<std::string> files = Positionals(args);
    if (files.empty()) {
        std::cerr << "usage: install FILE.STK ...\n";
        return 2;
    }
    const installer::InstallSummary summary =
        installer::InstallStkFiles(ws.paths.programDir, files);
    std::cout << summary.status << '\n';
    return std::cout.good() && summary.failedFiles == 0 ? 0 : 1;
}

}  // namespace wex::cli
