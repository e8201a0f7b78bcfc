#pragma once
// Loading a security's series: finding its file in its market directory, reading it with the
// reader of the data format, and cleaning the bars. LoadSeries needs nothing but its request and
// a cache of its own, so whole-market workers load side by side.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_period.h"
#include "data/bar_series.h"

namespace wex {

struct LoaderCache;

// What a load of the own format saw beyond the bars it kept, for the status-bar hints. Other
// formats and failed loads report nothing.
struct LoadResult {
    bool capped = false;   // the range holds more bars than maxBars: the oldest were kept
    int32_t lastDate = 0;  // no bar in the range: the date of the file's last record
};

// Which records a reader keeps: dates startDate..endDate, at most maxBars of them.
struct ReadWindow {
    int32_t startDate = 0;
    int32_t endDate = 0;
    int32_t maxBars = 0;
};

// Where a reader puts what it kept: bars 1..lastBar, with firstBar = 1. Both stay as they were
// when the file cannot be opened or read.
struct BarTarget {
    BarSeries& bars;
    int32_t& firstBar;
    int32_t& lastBar;
};

// Everything a load reads, as values.
struct LoadRequest {
    int slot = -1;           // >= 0: the templet series file "Temp<slot>.dat"; -1: a security
    int market = 0;          // 1..4; -1 loads nothing
    std::string fileCode;    // the security's code as its file names it ("": none)
    std::string directory;   // the market's directory for the period, as configured
    std::string templetDir;  // with its final separator
    int32_t dataFormat = 0;
    DataPeriod dataPeriod = DataPeriod::Day;
    bool autoPeriods = true;   // weeks and months are built from the day file
    bool adjustMode = false;   // ex-rights adjusted
    int32_t limitPercent = 0;  // the daily price limit the adjustment tells ex-rights days by
    ReadWindow window;
};

// What a load gives beside the bars.
struct LoadOutcome {
    bool loaded = false;         // ran to its end (possibly with no bars)
    int32_t statusMessage = 36;  // message for a failed load; 37: the date range is inverted
    int32_t firstBar = 0;        // the bars loaded; 0..0 when none
    int32_t lastBar = 0;
    float lastClose = 100.0F;  // the last close read (before any adjustment); 100 without bars
    LoadResult seen;
};

// A series loaded as a value.
struct LoadedSeries {
    BarSeries bars;
    LoadOutcome outcome;
};

// Loads into `bars`, reading and writing only the request, the cache and the bars: bar 0 holds
// close 100 and every date is cleared; other slots past the loaded bars keep what they held.
LoadOutcome LoadSeries(const LoadRequest& request, LoaderCache& cache, BarSeries& bars);
LoadedSeries LoadSeries(const LoadRequest& request, LoaderCache& cache);

// Reads an own-format day file (40-byte records) into bars 1..lastBar: records of the window,
// oldest first, at most maxBars, absurd closes dropped. False, with firstBar/lastBar unchanged,
// when the file cannot be opened or read. `buffer` is reused between reads.
bool ReadOwnDayFile(const std::string& path, const ReadWindow& window, const BarTarget& target,
                    std::vector<char>& buffer, LoadResult* seen = nullptr);

// Replaces unusable prices by the close and unusable amounts and volumes by 1, for bars
// firstBar..lastBar.
void CleanBarSeries(BarSeries& bars, int32_t firstBar, int32_t lastBar);

// True for the data formats whose day files hold own-format records.
bool ReadsOwnDayRecords(int dataFormat);

// The name pattern of a security's file in a market directory for a data format (not 3, whose
// market file has no per-security name).
std::string DayFilePattern(int dataFormat, std::string_view fileCode);

}  // namespace wex
