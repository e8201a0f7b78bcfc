#pragma once
// Small ".STK" files and day files for the installer tests.
#include <string>
#include <string_view>
#include <vector>

#include "data/day_file.h"

namespace wex::test {

// A day record whose fields all derive from the date and a variant number, so a replaced or
// misplaced record shows.
inline DayRecord DayOf(int32_t date, int32_t variant = 0) {
    DayRecord r;
    r.date = date;
    r.open = 10000 + variant;
    r.high = 11000 + variant;
    r.low = 9000 + variant;
    r.close = 10500 + variant;
    r.amount = 700000 + variant;
    r.volume = 5000 + variant;
    return r;
}

// The bytes of a day file of the records (reserved bytes zero).
inline std::string DayFileOf(const std::vector<DayRecord>& records) {
    std::string out;
    for (const DayRecord& r : records) EncodeDayRecord(r, out);
    return out;
}

struct StkRow {
    std::string code;  // up to 6 characters, padded with blanks
    DayRecord day;
};

// A header record, then one 48-byte record per row: a market byte, the code, a name, the
// first 28 bytes of the day record and 4 unread bytes.
inline std::string StkFileOf(const std::vector<StkRow>& rows) {
    std::string out(48, 'H');
    for (const StkRow& row : rows) {
        std::string record(48, '\x7f');
        std::string code = row.code;
        code.resize(6, ' ');
        record.replace(1, 6, code);
        record.replace(7, 9, "name     ");
        std::string day;
        EncodeDayRecord(row.day, day);
        record.replace(16, 28, day, 0, 28);
        out += record;
    }
    return out;
}

}  // namespace wex::test
