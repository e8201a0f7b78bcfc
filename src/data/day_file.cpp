/*
 * Converts own-format day records between their 40-byte little-endian form and DayRecord.
 * DecodeDayRecord and EncodeDayRecord handle the fields in the same order, and DecodeDayFile
 * splits a file's contents into whole records.
 */
#include "data/day_file.h"

#include <cstring>

#include "core/binary_record.h"

namespace wex {

DayRecord DecodeDayRecord(const char* bytes) {
    DayRecord r;
    r.date = ReadLe32(bytes);
    r.open = ReadLe32(bytes + 4);
    r.high = ReadLe32(bytes + 8);
    r.low = ReadLe32(bytes + 12);
    r.close = ReadLe32(bytes + 16);
    r.amount = ReadLe32(bytes + 20);
    r.volume = ReadLe32(bytes + 24);
    // The 12 reserved bytes are copied unchanged, so EncodeDayRecord writes them back as they were
    // read.
    std::memcpy(r.reserved.data(), bytes + 28, r.reserved.size());
    return r;
}

void EncodeDayRecord(const DayRecord& record, std::string& out) {
    AppendLe32(out, record.date);
    AppendLe32(out, record.open);
    AppendLe32(out, record.high);
    AppendLe32(out, record.low);
    AppendLe32(out, record.close);
    AppendLe32(out, record.amount);
    AppendLe32(out, record.volume);
    out.append(record.reserved.data(), record.reserved.size());
}

std::vector<DayRecord> DecodeDayFile(std::string_view contents) {
    std::vector<DayRecord> records;
    // Integer division drops a partial tail; for example, 95 bytes give 2 records and the last 15
    // bytes are ignored.
    const size_t n = contents.size() / kDayRecordSize;
    records.reserve(n);
    for (size_t i = 0; i < n; ++i)
        records.push_back(DecodeDayRecord(contents.data() + i * kDayRecordSize));
    return records;
}

}  // namespace wex
