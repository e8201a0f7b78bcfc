#pragma once
// The quick forecast's pattern database: one file "<code>.DAT" per long pattern code in the
// dat0 directory, each a run of 560-byte records (140 little-endian floats), one per short
// pattern key. Reading is tolerant: a short last record reads as zeros beyond the end, a record
// past the counted length is not there. Plain functions over bytes and paths.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "forecast/pattern_code.h"

namespace wex {

// The number of records of a file: its length / 560, rounded to the nearest (halves to even).
int RecordCount(uint64_t length);

// Record r (1-based) of the bytes; the part past the end reads as zeros.
PatternRecord RecordAt(std::string_view bytes, int r);
// Writes record r at byte (r - 1) * 560, extending the bytes (with zeros) when needed.
void PutRecord(std::string& bytes, int r, const PatternRecord& record);

// Every counted record of a database file's bytes.
std::vector<PatternRecord> DecodeDatabaseFile(std::string_view bytes);

struct MergeCounters {
    int64_t created = 0;  // records created
    int64_t merged = 0;   // occurrences merged into a record
};

// Folds the new occurrence `record` (fields 2..140 set) into `stored`, which holds n
// occurrences: with n >= 1 the paths are averaged and the counts added; otherwise `record`
// becomes a record of its own. Returns false (nothing to write) for a saturated record.
bool CombineRecord(const PatternRecord& stored, PatternRecord& record, MergeCounters& counters);

// The record-by-record merge of one coded bar into a file's bytes: the first record with the
// same fields 2..9 (or a new one after the last) takes the occurrence. Returns the record
// number to write `record` at, or nothing (a full file, a saturated record). This is the
// reference the in-memory build must equal.
std::optional<int> MergeRecord(std::string_view fileBytes, PatternRecord& record,
                               MergeCounters& counters);

// One database file held in memory during a build: its bytes and, per key, the first record
// holding it, so a merge finds its record without reading the file.
class DatabaseFileImage {
  public:
    explicit DatabaseFileImage(std::string bytes = {});
    // As MergeRecord on the bytes, then writes the record: the bytes stay exactly what the
    // record-by-record merge leaves in the file.
    void Merge(PatternRecord record, MergeCounters& counters);
    const std::string& bytes() const { return bytes_; }
    std::string TakeBytes() { return std::move(bytes_); }
    int records() const { return RecordCount(bytes_.size()); }

  private:
    struct Key {
        std::array<uint32_t, 8> bits{};
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    // The key of a stored record; none when one of its fields can equal no new key (NaN).
    static std::optional<Key> KeyOf(const PatternRecord& record);
    void Index(int r);

    std::string bytes_;
    std::unordered_map<Key, int, KeyHash> first_;
};

// "temp.ini": the next list position of an interrupted build (0 for none) and the counters.
struct BuildMarker {
    int32_t next = 0;
    int32_t created = 0;
    int32_t merged = 0;
};
std::string EncodeBuildMarker(const BuildMarker& marker);
// Numbers separated by blanks or commas; what cannot be read stays 0.
BuildMarker DecodeBuildMarker(std::string_view text);
std::string BuildMarkerPath(const std::string& programDir);
// A missing or unreadable file gives the defaults.
BuildMarker ReadBuildMarker(const std::string& programDir);
bool WriteBuildMarker(const std::string& programDir, const BuildMarker& marker);

// The forecast record for the last bars: for b = lastBar down to lastBar - 4, the closest record
// (sum of |differences| over fields 3..10) of b's file among those whose field 2 equals the
// key's; a later bar wins ties; a distance of 0 ends the search.
struct ForecastMatch {
    bool found = false;
    int offset = 0;  // o = lastBar - b
    PatternRecord record;
};
ForecastMatch FindForecastRecord(const PatternAverages& averages, int lastBar,
                                 const PatternParams& params, const std::string& dat0Dir);

// The projected path after the last real bar: bars 1..20 - o past lastBar, from the record's
// relative prices on the close of lastBar - o, shifted to pass through the real last close.
struct ProjectedBars {
    int count = 0;
    std::array<float, kQuickHorizon + 1> open{}, close{}, high{}, low{};  // steps 1..count
};
ProjectedBars BuildProjectedBars(const float* close, int lastBar, int offset,
                                 const PatternRecord& record);
// Writes them into the bars after lastBar.
void PutProjectedBars(const ProjectedBars& projected, int lastBar, BarSeries& bars);

}  // namespace wex
