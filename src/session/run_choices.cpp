/*
 * Builds a run's settings from the workspace view and the selection, and the load request for one
 * list entry; the catalog's paths, per-market folders and entry codes decide where that load reads
 * from.
 */
#include "session/run_choices.h"

#include <algorithm>
#include <string>

#include "session/securities.h"
#include "session/workspace.h"

namespace wex {

// Copies only the view's period, adjustment and load settings, so the span keeps 0..99999999 and
// no security is chosen.
RunSpec MainWindowRunSpec(const Workspace& ws) {
    const ViewState& v = ws.view;
    RunSpec spec;
    spec.period = v.dataPeriod;
    spec.adjust = v.adjustMode;
    spec.limitPercent = v.limitPercent;
    spec.dataFormat = v.dataFormat;
    spec.autoPeriods = v.autoPeriods;
    spec.maxBars = v.maxBars;
    return spec;
}

RunSpec MainWindowLoadSpec(const Workspace& ws) {
    RunSpec spec = MainWindowRunSpec(ws);
    spec.startDate = ws.view.startDate;
    spec.endDate = ws.view.endDate;
    return spec;
}

// An index outside the flags counts as not chosen, and any flag character other than '0' chooses
// it.
bool IsSelectedForRun(const SelectionSet& selection, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < selection.flags.size() &&
           selection.flags[static_cast<size_t>(index)] != '0';
}

std::vector<int32_t> SelectedPositions(const SelectionSet& selection, int32_t count) {
    std::vector<int32_t> positions;
    for (int32_t i = 0; i < count; ++i)
        if (IsSelectedForRun(selection, i)) positions.push_back(i);
    return positions;
}

std::vector<int32_t> AllPositions(const MarketCatalog& catalog) {
    // A negative list count gives an empty list rather than a huge allocation.
    std::vector<int32_t> positions(static_cast<size_t>(std::max(catalog.securities.Count(), 0)));
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<int32_t>(i);
    return positions;
}

void ApplyPeriodChoice(const SelectionSet& selection, RunSpec& spec) {
    // The option is clamped before the shift, so an option of 5 becomes 2 and then period value 3,
    // and a negative option becomes 1.
    spec.period = static_cast<DataPeriod>(std::clamp(selection.periodOption, 0, 2) + 1);
    // The box can only turn the adjustment on; an unticked box leaves the main window's choice.
    if (selection.adjustChecked) spec.adjust = true;
}

LoadRequest MakeRunLoadRequest(const MarketCatalog& catalog, const RunSpec& spec, int market,
                               std::string_view entry) {
    LoadRequest request;
    request.slot = -1;
    request.market = market;
    request.templetDir = catalog.paths.templetDir;
    request.dataFormat = spec.dataFormat;
    request.dataPeriod = spec.period;
    request.autoPeriods = spec.autoPeriods;
    request.adjustMode = spec.adjust;
    request.limitPercent = spec.limitPercent;
    request.window = {spec.startDate, spec.endDate, spec.maxBars};
    // A market outside the catalog gets a request with no directory and no file code.
    if (market < 1 || market > static_cast<int>(catalog.markets.size())) return request;
    const Market& m = catalog.markets[static_cast<size_t>(market - 1)];
    // Built periods read the day folder whatever period is asked, since weeks and months come from
    // the day file.
    if (spec.autoPeriods || spec.period == DataPeriod::Day) {
        request.directory = m.dayDir;
    } else if (spec.period == DataPeriod::Week) {
        request.directory = m.weekDir;
    } else if (spec.period == DataPeriod::Month) {
        request.directory = m.monthDir;
    }
    // The placeholder entry of an empty list yields no file code.
    if (entry.find("<NONE>") == std::string_view::npos)
        request.fileCode = FileCodeOf(catalog, entry, market);
    return request;
}

}  // namespace wex
