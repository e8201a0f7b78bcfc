#pragma once
// The main window's load into the workspace: the loader, the readers and the period transforms
// working on ws.bars with the view's window and range.
#include <string>
#include <string_view>

#include "data/bar_loader.h"

namespace wex {

struct Workspace;

// The request LoadBarSeries makes from the workspace: slot -1 loads the security `code` (an
// entry text of the security list; empty: the current entry) of `market` 1..4 in the selected
// data format, period and date range.
LoadRequest MakeLoadRequest(const Workspace& ws, int slot, int market, std::string_view code = {});

// Loads ws.bars and sets firstBar/lastBar. slot -1 loads the security `code` (an entry text of
// the security list; empty: the current entry) of `market` 1..4 in the selected data format and
// period; slot >= 0 loads the series file "Temp<slot>.dat" of the templet directory. `status`
// becomes message 36, or 37 when the date range is inverted. loadingFlag is false after a load
// that ran to its end (possibly with no bars) and stays set when nothing could be loaded.
LoadResult LoadBarSeries(Workspace& ws, int slot, int market, std::string& status,
                         std::string_view code = {});

// The view's date range and bar limit.
ReadWindow ReadWindowOf(const Workspace& ws);
// ws.bars with the view's firstBar and lastBar.
BarTarget BarTargetOf(Workspace& ws);

// The readers into ws.bars, for the view's window.
bool ReadOwnDayFile(Workspace& ws, const std::string& path, LoadResult* seen = nullptr);
bool ReadComplementFile(Workspace& ws, const std::string& path);
bool ReadHundredthsFile(Workspace& ws, const std::string& path);
bool ReadFloat29File(Workspace& ws, const std::string& path);
bool ReadFloat40File(Workspace& ws, const std::string& path);
bool ReadSecondsFile(Workspace& ws, const std::string& path);
bool ReadPackedDateFile(Workspace& ws, const std::string& path);
bool ReadCentDayFile(Workspace& ws, const std::string& path);
bool ReadBlockFile(Workspace& ws, const std::string& path, std::string_view code);

// The transforms on ws.bars over the view's range.
void CleanBarSeries(Workspace& ws);
void AdjustExRights(Workspace& ws);
void AggregatePeriods(Workspace& ws);

}  // namespace wex
