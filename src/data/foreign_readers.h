#pragma once
// Readers of the day data other analysis programs keep, selected by dataFormat. Each fills its
// target like the own reader: records oldest first, only dates of the window, at most maxBars
// bars, a bar with an absurd close dropped, then firstBar = 1 and lastBar = the bars kept. False,
// with firstBar/lastBar unchanged, when the file cannot be opened or read.
#include <string>
#include <string_view>

#include "data/bar_loader.h"

namespace wex {

// Format 2: 40-byte records of bitwise-complemented integers (date, open, close, high, low,
// amount, volume), prices x 1000.
bool ReadComplementFile(const std::string& path, const ReadWindow& window, const BarTarget& target);
// Format 4: 28-byte records of integers (date, open, high, low, close, amount, volume), prices
// x 100.
bool ReadHundredthsFile(const std::string& path, const ReadWindow& window, const BarTarget& target);
// Format 5: 29-byte records: date, four float prices, amount and volume x 100.
bool ReadFloat29File(const std::string& path, const ReadWindow& window, const BarTarget& target);
// Format 9: 40-byte records: date, four float prices, volume x 100; no amount.
bool ReadFloat40File(const std::string& path, const ReadWindow& window, const BarTarget& target);
// Format 10: 28-byte records: seconds since 1970, float open, close, high, low, volume and
// amount x 100.
bool ReadSecondsFile(const std::string& path, const ReadWindow& window, const BarTarget& target);
// Format 8: 32-byte records: packed day and year/month, integer prices x 1000 (close, open,
// high, low), float volume x 100 and amount x 1000.
bool ReadPackedDateFile(const std::string& path, const ReadWindow& window, const BarTarget& target);
// Format 11: 32-byte records: date, unsigned prices x 100, float amount in yuan, unsigned
// volume in shares, 4 bytes unused. Amount and volume come in thousands of yuan and in lots.
bool ReadCentDayFile(const std::string& path, const ReadWindow& window, const BarTarget& target);
// Format 3: one file for a whole market, an index of 4096 codes and 8 KB blocks of 256
// records; reads the records of `code`. A code missing from the index gives no bars.
bool ReadBlockFile(const std::string& path, std::string_view code, const ReadWindow& window,
                   const BarTarget& target);

}  // namespace wex
