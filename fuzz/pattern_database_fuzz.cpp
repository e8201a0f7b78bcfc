// A forecast database file and the build marker on arbitrary bytes: no crash, no read outside
// the bytes, every counted record read; and merging into the file in memory leaves exactly the
// bytes the record-by-record merge leaves, whatever the file held.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "forecast/pattern_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto records = wex::DecodeDatabaseFile(bytes);
    if (static_cast<int>(records.size()) != wex::RecordCount(size)) std::abort();
    (void)wex::DecodeBuildMarker(bytes);

    // Occurrences whose keys come from the file's own records, so that they meet stored ones.
    std::string reference(bytes);
    wex::DatabaseFileImage image{std::string(bytes)};
    wex::MergeCounters a;
    wex::MergeCounters b;
    for (int k = 0; k < 24; ++k) {
        wex::PatternRecord occurrence;
        wex::SetKeyFields("1234", occurrence);
        if (!records.empty()) {
            const wex::PatternRecord& from = records[static_cast<size_t>(k) % records.size()];
            for (int f = 3; f <= 9; ++f) {
                const float v = from.Field(f);
                occurrence.Field(f) = v == v ? v : 0.0F;  // a new key never holds NaN
            }
        }
        if (k % 3 == 2) occurrence.Field(3) = static_cast<float>(k);
        for (int f = 11; f <= 140; ++f)
            occurrence.Field(f) = static_cast<float>((k * f) % 7) / 8.0F;
        wex::PatternRecord r = occurrence;
        if (const auto at = wex::MergeRecord(reference, r, a)) wex::PutRecord(reference, *at, r);
        image.Merge(occurrence, b);
    }
    if (image.bytes() != reference || a.created != b.created || a.merged != b.merged) std::abort();
    return 0;
}
