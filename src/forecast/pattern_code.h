#pragma once
// The quick forecast's pattern codes: a bar's price/volume state, as the levels of its price and
// volume averages within a window, and what the price did in the 20 bars after it. Plain
// functions over the averages and the bars, shared by the database build, the chart and the
// accuracy test.
#include <array>
#include <cstdint>
#include <string>

#include "data/bar_series.h"
#include "session/indicator_state.h"

namespace wex {

struct StatParams;

inline constexpr int kQuickHorizon = 20;   // bars recorded after a coded bar
inline constexpr int kRecordFields = 140;  // 32-bit floats per record
inline constexpr int kRecordBytes = kRecordFields * 4;
inline constexpr int kQuickLevels = 6;      // levels of the quantisation
inline constexpr int kMaxRecords = 1024;    // records per file
inline constexpr int kMaxOccurrences = 64;  // occurrences averaged into a record
inline constexpr int kChangeDays = 5;       // days of the daily-change table
inline constexpr int kChangeBuckets = 10;   // buckets per day: -4 % .. +5 %

// Record fields are numbered 1..140 as the file stores them: field n is value[n - 1].
struct PatternRecord {
    std::array<float, kRecordFields> value{};
    float& Field(int n) { return value[static_cast<size_t>(n - 1)]; }
    float Field(int n) const { return value[static_cast<size_t>(n - 1)]; }
    bool operator==(const PatternRecord&) const = default;
};

// The parameters a code uses, from StatParams (indexes 0..4, 13, 14).
struct PatternParams {
    int longWindow = 60;     // [0] W: the file code
    int priceAverage = 10;   // [1]
    int volumeAverage = 10;  // [2]
    int longerAverage = 10;  // [3] the larger of [1] and [2]
    int shortWindow = 10;    // [4] w: the record key
    int startPosition = 0;   // [13] where a new build starts
    int step = 1;            // [14] between coded bars during a build
};
PatternParams PatternParamsOf(const StatParams& stat);

// Level 1..levels of `value` between lo and hi; 0 (undefined) when the range is below 0.0001.
int QuantizeLevel(float value, float lo, float hi, int levels);

// 1..4 for the four corners of the price/volume levels, 99 for none.
int StateClass(int priceLevel, int volumeLevel);

// The averages the codes are taken from: price (close) and volume, over firstBar..lastBar;
// with them the extremes of both over the long and the short window ending at each bar, so a
// code need not scan its window.
struct PatternAverages {
    FloatSeries price;
    FloatSeries volume;
    struct Extremes {
        int window = 0;  // 0: not computed
        FloatSeries loP, hiP, loV, hiV;
    };
    std::array<Extremes, 2> extremes;
    int definedFrom = 1;  // the first bar where both averages are defined
    int definedTo = 0;
};
void ComputePatternAverages(const BarSeries& bars, int firstBar, int lastBar,
                            const PatternParams& params, PatternAverages& out);

// The code of bar q over the window q - n + 1 .. q: two digits (price level, volume level) for
// bar q, then for each older bar whose state class differs from the one before it (and is
// one), up to eight digits. Empty when a level is undefined or the window starts before bar 1.
// The window should lie within the bars whose averages are defined.
std::string PatternCode(const PatternAverages& averages, int q, int n);

// Digits 5..8 (or 5..6) folded to 1, 3, 4 or 6; empty for a code shorter than four digits.
std::string NormalizeCode(const std::string& code);

// The database file of bar q ("<code>.DAT") and the record key (fields 2..10: 0, the seven
// key values, 0). Both empty/false when the code is invalid.
std::string PatternFileName(const PatternAverages& averages, int q, const PatternParams& params);
bool PatternKey(const PatternAverages& averages, int q, const PatternParams& params,
                PatternRecord& record);

// Key values 1..7 of a normalised code: the overlapping two-digit numbers of the code padded
// with nines, written into fields 3..9 (fields 2 and 10 become 0).
void SetKeyFields(const std::string& normalisedCode, PatternRecord& record);

// The bucket 0..9 of a day's change from `before` to `after` (b stands for b - 4 percent).
int ChangeBucket(float before, float after);

// Fields 11..140 of the record of bar q: the next 20 bars' open, close, high and low relative to
// close[q], and the daily-change counts of the next five days. Bars q + 1 .. q + 20 must exist.
void SetOutcomeFields(const BarSeries& bars, int q, PatternRecord& record);

}  // namespace wex
