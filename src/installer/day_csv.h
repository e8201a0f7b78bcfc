#pragma once
// Day bars as comma-separated text, read into own-format day records: a header line naming the
// columns date, open, high, low, close, amount and volume in any order (other columns are
// ignored), then one line per day.
#include <string>
#include <string_view>
#include <vector>

#include "data/day_file.h"

namespace wex::installer {

enum class CsvUnits {
    Own,           // amount in thousands of yuan, volume in lots, as the own files hold them
    YuanAndShares  // amount in yuan, volume in shares
};

struct CsvProblem {
    int line = 0;  // 1-based line of the text
    std::string what;
};

// The records of the text in its order, or the first problem: a missing or repeated column, a
// line with another number of fields than the header, a date that is not a real yyyymmdd day,
// a field that is no number or whose value does not fit the record. A UTF-8 byte-order mark,
// CR LF line ends, blanks around fields and blank lines are taken as they come.
bool ParseDayCsv(std::string_view text, CsvUnits units, std::vector<DayRecord>& records,
                 CsvProblem& problem);

}  // namespace wex::installer
