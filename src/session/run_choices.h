#pragma once
// What a whole-market run reads beside the market catalog, as a value: the period and
// adjustment, the load settings, the date span, the chosen securities and the worker count.
// A dialog copies the main window's choices into it; the run never writes them back.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data_period.h"
#include "core/ordered_run.h"
#include "data/bar_loader.h"

namespace wex {

struct MarketCatalog;
struct SelectionSet;
struct Workspace;

struct RunSpec {
    DataPeriod period = DataPeriod::Day;
    bool adjust = false;        // the approximate ex-rights adjustment
    int32_t limitPercent = 0;   // the daily limit the adjustment tells ex-rights days by
    int32_t dataFormat = 0;     // the configured data format
    bool autoPeriods = true;    // weeks and months built from the day file
    int32_t maxBars = 2048;
    int32_t startDate = 0;      // yyyymmdd, the span every security is loaded with
    int32_t endDate = 99999999;
    std::vector<int32_t> securities;  // the chosen list positions, ascending
    int jobs = DefaultJobs();
};

// The main window's choices as they stand: period, adjustment and load settings. The span is
// the whole history and no security is chosen: the run's own choices.
RunSpec MainWindowRunSpec(const Workspace& ws);

// The main window's own loads: its choices with the span the view loads.
RunSpec MainWindowLoadSpec(const Workspace& ws);

// Whether a run visits SecurityList index i.
bool IsSelectedForRun(const SelectionSet& selection, int32_t index);
// The positions the selection flags choose, of a list of `count` entries.
std::vector<int32_t> SelectedPositions(const SelectionSet& selection, int32_t count);

// Every position of the catalog's list.
std::vector<int32_t> AllPositions(const MarketCatalog& catalog);

// The run dialogs' period choice: the period option, and the adjustment when its box is ticked
// (an unticked box keeps the main window's choice).
void ApplyPeriodChoice(const SelectionSet& selection, RunSpec& spec);

// The load of list entry `entry` of `market` (1..4) with the run's period, adjustment, span and
// load settings.
LoadRequest MakeRunLoadRequest(const MarketCatalog& catalog, const RunSpec& spec, int market,
                               std::string_view entry);

}  // namespace wex
