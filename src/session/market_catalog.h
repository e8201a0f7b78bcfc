#pragma once
// What every whole-market run reads and none writes: the program's directories, the texts, the
// data sources, the four markets with their security list, and the statistics parameters. The
// workspace holds one; a run copies it as it starts, so that the window may go on changing its
// own while the run works on another thread.
#include "core/app_paths.h"
#include "core/settings.h"
#include "core/text_tables.h"
#include "data/market.h"
#include "data/security_list.h"

namespace wex {

struct MarketCatalog {
    AppPaths paths;
    TextTables texts;
    DataSources sources;
    MarketTable markets;
    SecurityList securities;
    StatParams stat;
};

}  // namespace wex
