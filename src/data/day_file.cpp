#include "data/day_file.h"

#include <cstring>

namespace wex {

namespace {
int32_t ReadLe32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    const uint32_t v = static_cast<uint32_t>(u[0]) | (static_cast<uint32_t>(u[1]) << 8) |
                       (static_cast<uint32_t>(u[2]) << 16) | (static_cast<uint32_t>(u[3]) << 24);
    return static_cast<int32_t>(v);
}
void WriteLe32(int32_t value, std::string& out) {
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
}  // namespace

DayRecord DecodeDayRecord(const char* bytes) {
    DayRecord r;
    r.date = ReadLe32(bytes);
    r.open = ReadLe32(bytes + 4);
    r.high = ReadLe32(bytes + 8);
    r.low = ReadLe32(bytes + 12);
    r.close = ReadLe32(bytes + 16);
    r.amount = ReadLe32(bytes + 20);
    r.volume = ReadLe32(bytes + 24);
    std::memcpy(r.reserved.data(), bytes + 28, r.reserved.size());
    return r;
}

void EncodeDayRecord(const DayRecord& record, std::string& out) {
    WriteLe32(record.date, out);
    WriteLe32(record.open, out);
    WriteLe32(record.high, out);
    WriteLe32(record.low, out);
    WriteLe32(record.close, out);
    WriteLe32(record.amount, out);
    WriteLe32(record.volume, out);
    out.append(record.reserved.data(), record.reserved.size());
}

std::vector<DayRecord> DecodeDayFile(std::string_view contents) {
    std::vector<DayRecord> records;
    const size_t n = contents.size() / kDayRecordSize;
    records.reserve(n);
    for (size_t i = 0; i < n; ++i)
        records.push_back(DecodeDayRecord(contents.data() + i * kDayRecordSize));
    return records;
}

}  // namespace wex
