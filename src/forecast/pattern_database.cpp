/*
 * Reads and writes pattern database files as flat runs of 140 little-endian floats per record,
 * merges coded records into them, and stores the build marker. In a stored record, field 1 counts
 * occurrences, fields 11..90 are means over them and fields 91..140 are sums. MergeRecord works on
 * file bytes with a linear search, while DatabaseFileImage keeps a file in memory with an index of
 * each key's first record. Both pick the first record whose fields 2..9 match, or else append, and
 * both combine through CombineRecord. The file also finds the stored record nearest a live bar's
 * key and projects that record's bars past the last bar.
 */
#include "forecast/pattern_database.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/binary_record.h"
#include "core/file_util.h"
#include "core/numeric.h"

namespace wex {

int RecordCount(uint64_t length) {
    // A tail longer than half a record counts as one more record, e.g. 1000 bytes give 1.79 and so
    // 2. RecordAt zero-fills the missing bytes.
    return RoundHalfEven(static_cast<double>(length) / kRecordBytes);
}

PatternRecord RecordAt(std::string_view bytes, int r) {
    PatternRecord record;
    const uint64_t start = static_cast<uint64_t>(r - 1) * kRecordBytes;
    // A position outside the bytes gives an all-zero record, so its count of 0 makes CombineRecord
    // create a new record.
    if (r < 1 || start >= bytes.size()) return record;
    char raw[kRecordBytes] = {};
    std::memcpy(raw, bytes.data() + start, std::min<uint64_t>(kRecordBytes, bytes.size() - start));
    for (int f = 0; f < kRecordFields; ++f)
        record.value[static_cast<size_t>(f)] = std::bit_cast<float>(ReadLe32(raw + 4 * f));
    return record;
}

void PutRecord(std::string& bytes, int r, const PatternRecord& record) {
    const size_t start = static_cast<size_t>(r - 1) * kRecordBytes;
    if (bytes.size() < start + kRecordBytes) bytes.resize(start + kRecordBytes, '\0');
    char* out = bytes.data() + start;
    for (const float v : record.value) {
        const auto u = std::bit_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) *out++ = static_cast<char>((u >> shift) & 0xFF);
    }
}

std::vector<PatternRecord> DecodeDatabaseFile(std::string_view bytes) {
    std::vector<PatternRecord> records;
    const int count = RecordCount(bytes.size());
    records.reserve(static_cast<size_t>(count));
    for (int r = 1; r <= count; ++r) records.push_back(RecordAt(bytes, r));
    return records;
}

bool CombineRecord(const PatternRecord& stored, PatternRecord& record, MergeCounters& counters) {
    const float n = stored.Field(1);
    // At 64 occurrences a record is full, and further occurrences are dropped without counting.
    if (n >= static_cast<float>(kMaxOccurrences)) return false;
    if (n >= 1.0F) {
        const float next = n + 1.0F;
        for (int f = 11; f <= 90; ++f)
            record.Field(f) = (stored.Field(f) * n + record.Field(f)) / next;
        for (int f = 91; f <= kRecordFields; ++f)
            record.Field(f) = stored.Field(f) + record.Field(f);
        record.Field(1) = next;
        ++counters.merged;
    } else {
        // A new slot, or a stored count below 1, takes the new record as it is.
        record.Field(1) = 1.0F;
        ++counters.created;
    }
    return true;
}

std::optional<int> MergeRecord(std::string_view fileBytes, PatternRecord& record,
                               MergeCounters& counters) {
    const int count = RecordCount(fileBytes.size());
    // With no matching key the record goes one past the last; past 1024 it is dropped.
    int position = count + 1;
    for (int r = 1; r <= count; ++r) {
        const PatternRecord stored = RecordAt(fileBytes, r);
        bool same = true;
        for (int f = 2; f <= 9 && same; ++f) same = stored.Field(f) == record.Field(f);
        if (same) {
            position = r;
            break;
        }
    }
    if (position > kMaxRecords) return std::nullopt;
    if (!CombineRecord(RecordAt(fileBytes, position), record, counters)) return std::nullopt;
    return position;
}

size_t DatabaseFileImage::KeyHash::operator()(const Key& k) const {
    // FNV-1a's offset basis and prime, applied to each 32-bit word of the key rather than to each
    // byte.
    uint64_t h = 1469598103934665603ULL;
    for (const uint32_t b : k.bits) h = (h ^ b) * 1099511628211ULL;
    return static_cast<size_t>(h);
}

std::optional<DatabaseFileImage::Key> DatabaseFileImage::KeyOf(const PatternRecord& record) {
    Key key;
    for (int f = 2; f <= 9; ++f) {
        float v = record.Field(f);
        // A NaN never compares equal, so a record with one is never found, as in MergeRecord's ==
        // search.
        if (std::isnan(v)) return std::nullopt;
        if (v == 0.0F) v = 0.0F;  // -0 equals 0
        key.bits[static_cast<size_t>(f - 2)] = std::bit_cast<uint32_t>(v);
    }
    return key;
}

void DatabaseFileImage::Index(int r) {
    // emplace keeps the earliest position of a repeated key, matching MergeRecord's first match.
    if (const auto key = KeyOf(RecordAt(bytes_, r))) first_.emplace(*key, r);
}

DatabaseFileImage::DatabaseFileImage(std::string bytes) : bytes_(std::move(bytes)) {
    const int count = RecordCount(bytes_.size());
    for (int r = 1; r <= count; ++r) Index(r);
}

void DatabaseFileImage::Merge(PatternRecord record, MergeCounters& counters) {
    const Key key = *KeyOf(record);
    const auto it = first_.find(key);
    const int position = it != first_.end() ? it->second : records() + 1;
    if (position > kMaxRecords) return;
    // Only a record that takes the occurrence is read whole.
    PatternRecord stored;
    const uint64_t start = static_cast<uint64_t>(position - 1) * kRecordBytes;
    if (start + 4 <= bytes_.size())
        stored.Field(1) = std::bit_cast<float>(ReadLe32(bytes_.data() + start));
    // A record is read whole only when it is neither new nor full; in those cases its other fields
    // are not used.
    if (stored.Field(1) >= 1.0F && stored.Field(1) < static_cast<float>(kMaxOccurrences))
        stored = RecordAt(bytes_, position);
    if (!CombineRecord(stored, record, counters)) return;
    // PutRecord grows the bytes when the position is one past the end, and only a new key is then
    // added to the index.
    PutRecord(bytes_, position, record);
    if (it == first_.end()) first_.emplace(key, position);
}

std::string EncodeBuildMarker(const BuildMarker& marker) {
    std::string line;
    const int32_t values[3] = {marker.next, marker.created, marker.merged};
    for (int k = 0; k < 3; ++k) {
        // Each number starts a print zone of 14 characters.
        if (k > 0) line.resize((line.size() / 14 + 1) * 14, ' ');
        line += SignedNumberText(values[k]);
        line += ' ';
    }
    return line + "\r\n";
}

BuildMarker DecodeBuildMarker(std::string_view text) {
    BuildMarker marker;
    int32_t* fields[3] = {&marker.next, &marker.created, &marker.merged};
    size_t k = 0;
    size_t pos = 0;
    // Stops at the first line end, and fields left unread keep their BuildMarker defaults.
    while (k < 3 && pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == ',' || text[pos] == '\t'))
            ++pos;
        if (pos >= text.size() || text[pos] == '\r' || text[pos] == '\n') break;
        const size_t end = text.find_first_of(" ,\t\r\n", pos);
        const std::string_view token =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        *fields[k++] = ValInt(token);
        pos = end == std::string_view::npos ? text.size() : end;
    }
    return marker;
}

std::string BuildMarkerPath(const std::string& programDir) {
    return programDir + "temp.ini";
}

BuildMarker ReadBuildMarker(const std::string& programDir) {
    const auto text = ReadWholeFile(BuildMarkerPath(programDir));
    return text ? DecodeBuildMarker(*text) : BuildMarker{};
}

bool WriteBuildMarker(const std::string& programDir, const BuildMarker& marker) {
    return WriteFileAtomic(ResolveForWrite(BuildMarkerPath(programDir)), EncodeBuildMarker(marker));
}

ForecastMatch FindForecastRecord(const PatternAverages& averages, int lastBar,
                                 const PatternParams& params, const std::string& dat0Dir) {
    ForecastMatch match;
    float best = 1e32F;
    // Tries the last bar and the four before it, each with its own file and key. A strictly
    // smaller distance wins, so ties keep the one found first, and an exact match ends the search.
    for (int b = lastBar; b >= lastBar - 4; --b) {
        const std::string name = PatternFileName(averages, b, params);
        PatternRecord key;
        if (name.empty() || !PatternKey(averages, b, params, key)) continue;
        const auto bytes = ReadWholeFile(dat0Dir + name);
        if (!bytes) continue;
        const int count = RecordCount(bytes->size());
        for (int r = 1; r <= count; ++r) {
            const PatternRecord stored = RecordAt(*bytes, r);
            if (stored.Field(2) != key.Field(2)) continue;
            float distance = 0.0F;
            for (int f = 3; f <= 10; ++f) distance += std::fabs(key.Field(f) - stored.Field(f));
            if (distance < best) {
                best = distance;
                // The offset says how many bars ago the matched pattern ended.
                match = {true, lastBar - b, stored};
                if (distance == 0.0F) return match;
            }
        }
    }
    return match;
}

ProjectedBars BuildProjectedBars(const float* close, int lastBar, int offset,
                                 const PatternRecord& record) {
    ProjectedBars out;
    const int o = std::clamp(offset, 0, kQuickHorizon);
    const float base = close[lastBar - o];
    // The first o bars of the record have already happened. shift moves the projection so that
    // step o lands on the actual last close. Example: o 2, base 10, field 32 at 0.05 and last
    // close 10.8 give a shift of 0.3, and the first projected close is 0.3 + (1 + field 33) * 10.
    const float shift = o > 0 ? close[lastBar] - (1.0F + record.Field(30 + o)) * base : 0.0F;
    out.count = kQuickHorizon - o;
    for (int i = 1; i <= out.count; ++i) {
        const auto k = static_cast<size_t>(i);
        out.open[k] = shift + (1.0F + record.Field(10 + o + i)) * base;
        out.close[k] = shift + (1.0F + record.Field(30 + o + i)) * base;
        out.high[k] = shift + (1.0F + record.Field(50 + o + i)) * base;
        out.low[k] = shift + (1.0F + record.Field(70 + o + i)) * base;
    }
    return out;
}

void PutProjectedBars(const ProjectedBars& projected, int lastBar, BarSeries& bars) {
    // Projected bars past the series' last slot are dropped.
    for (int i = 1; i <= projected.count && lastBar + i <= BarSeries::kLastSlot; ++i) {
        const auto k = static_cast<size_t>(i);
        bars.open[lastBar + i] = projected.open[k];
        bars.close[lastBar + i] = projected.close[k];
        bars.high[lastBar + i] = projected.high[k];
        bars.low[lastBar + i] = projected.low[k];
    }
}

}  // namespace wex
