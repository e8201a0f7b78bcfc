#pragma once
// Loading the one BarSeries: finding a security's file in its market directory, reading it with
// the reader of the data format, and cleaning the bars.
#include <cstdint>
#include <string>
#include <string_view>

namespace wex {

struct Workspace;

// What a load of the own format saw beyond the bars it kept, for the status-bar hints. Other
// formats and failed loads report nothing.
struct LoadResult {
    bool capped = false;       // the range holds more bars than maxBars: the oldest were kept
    int32_t lastDate = 0;      // no bar in the range: the date of the file's last record
};

// Loads ws.bars and sets firstBar/lastBar. slot -1 loads the security `code` (an entry text of
// the security list; empty: the current entry) of `market` 1..4 in the selected data format and
// period; slot >= 0 loads the series file "Temp<slot>.dat" of the templet directory. `status`
// becomes message 36, or 37 when the date range is inverted. loadingFlag is 0 after a load that
// ran to its end (possibly with no bars) and stays 1 when nothing could be loaded.
LoadResult LoadBarSeries(Workspace& ws, int slot, int market, std::string& status,
                         std::string_view code = {});

// Reads an own-format day file (40-byte records) into bars 1..lastBar: records between
// startDate and endDate, oldest first, at most maxBars, absurd closes dropped. False, with
// firstBar/lastBar unchanged, when the file cannot be opened or read.
bool ReadOwnDayFile(Workspace& ws, const std::string& path, LoadResult* seen = nullptr);

// Replaces unusable prices by the close and unusable amounts and volumes by 1, for bars
// firstBar..lastBar.
void CleanBarSeries(Workspace& ws);

// The name pattern of a security's file in a market directory for a data format (not 3, whose
// market file has no per-security name).
std::string DayFilePattern(int dataFormat, std::string_view fileCode);

}  // namespace wex
