#pragma once
// The own day-data format: 40-byte little-endian records, oldest first, no header.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wex {

struct DayRecord {
    int32_t date = 0;  // yyyymmdd
    int32_t open = 0;  // price x 1000
    int32_t high = 0;
    int32_t low = 0;
    int32_t close = 0;
    int32_t amount = 0;
    int32_t volume = 0;
    std::array<char, 12> reserved{};  // kept as found
};

constexpr size_t kDayRecordSize = 40;

// Decodes the record at `bytes` (at least 40 bytes).
DayRecord DecodeDayRecord(const char* bytes);
// Appends the 40 bytes of the record.
void EncodeDayRecord(const DayRecord& record, std::string& out);

// Every whole record of a day file's contents; a shorter tail is ignored.
std::vector<DayRecord> DecodeDayFile(std::string_view contents);

}  // namespace wex
