#pragma once
// A workspace over the generated market for the whole-market runs: every security selected, and
// a program directory of its own (runs that save lists or charts write there), removed with it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/generated_market.h"
#include "core/app_paths.h"
#include "session/workspace.h"

namespace wex::bench {

struct MarketWorkspace {
    MarketWorkspace() {
        Market().SetUp(ws);
        std::string dir = (std::filesystem::temp_directory_path() / "wexrun-XXXXXX").string();
        if (mkdtemp(dir.data()) == nullptr) std::abort();
        root = dir + "/";
        ws.paths = MakeAppPaths(root);
        EnsureWorkingDirectories(ws.paths);
        ws.view.maxBars = 2288;
        ws.view.dataFormat = 0;
        ws.view.autoPeriods = true;
        ws.selection.flags.assign(ws.securities.entries.size(), '1');
    }
    ~MarketWorkspace() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    MarketWorkspace(const MarketWorkspace&) = delete;
    MarketWorkspace& operator=(const MarketWorkspace&) = delete;

    Workspace ws;
    std::string root;
};

}  // namespace wex::bench
