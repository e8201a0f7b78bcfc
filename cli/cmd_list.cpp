// wexcli list: the security list as the program builds it at start-up.
#include <iostream>

#include "cli/commands.h"
#include "core/encoding.h"
#include "data/security_list.h"
#include "session/securities.h"

namespace wex::cli {

int CmdList(Workspace& ws, const Args& /*args*/) {
    const SecurityList& list = ws.securities;
    for (int i = 0; i < list.Count(); ++i) {
        const auto n = static_cast<size_t>(i);
        const std::string& initials = n < list.initials.size() ? list.initials[n] : std::string();
        // One line per security, whatever bytes a name file holds.
        std::cout << i << '\t' << FindMarketOfIndex(ws, i) << '\t'
                  << EscapeControls(list.entries[n]) << '\t' << EscapeControls(initials) << '\n';
    }
    std::cout.flush();
    return 0;
}

}  // namespace wex::cli
