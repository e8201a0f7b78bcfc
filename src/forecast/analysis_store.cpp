/*
 * Keeps up to 99 analyses on disk, each in its own slot file, with an index file ranking the slots
 * by age. EncodeAnalysis, DecodeAnalysis, EncodeRanks and DecodeRanks convert records and ranks to
 * and from bytes. ReadAnalysisRanks loads the index, writing an empty one when it is missing and
 * rebuilding it from file times when it is damaged. SaveAnalysis takes a slot through
 * TakeAnalysisSlot and writes the index, then the record; ListAnalyses and ReadAnalysis read them
 * back.
 */
#include "forecast/analysis_store.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <utility>

#include "core/binary_record.h"
#include "core/file_util.h"

namespace wex {

// The field order must match DecodeAnalysis exactly: title, five captions, two checks, the 100
// markets, then the line count followed by the lines.
std::string EncodeAnalysis(const AnalysisRecord& record) {
    std::string out;
    AppendCountedText(out, record.title);
    for (const std::string& caption : record.captions) AppendCountedText(out, caption);
    for (const int32_t check : record.checks) AppendLe32(out, check);
    for (const int32_t market : record.markets) AppendLe32(out, market);
    AppendLe32(out, static_cast<int32_t>(record.lines.size()));
    for (const std::string& line : record.lines) AppendCountedText(out, line);
    return out;
}

std::optional<AnalysisRecord> DecodeAnalysis(std::string_view bytes) {
    RecordReader in(bytes);
    AnalysisRecord record;
    record.title = in.Text();
    for (std::string& caption : record.captions) caption = in.Text();
    // Any non-zero check reads back as 1.
    for (int32_t& check : record.checks) check = in.Int() != 0 ? 1 : 0;
    for (int32_t& market : record.markets) market = in.Int();
    if (!in.Texts(record.lines, std::numeric_limits<int32_t>::max())) return std::nullopt;
    return record;
}

std::string EncodeRanks(const AnalysisRanks& ranks) {
    std::string out;
    for (const int32_t rank : ranks) AppendLe32(out, rank);
    return out;
}

std::optional<AnalysisRanks> DecodeRanks(std::string_view bytes) {
    // The index must be exactly 99 four-byte ranks, 396 bytes.
    if (bytes.size() != kAnalysisSlots * 4) return std::nullopt;
    AnalysisRanks ranks{};
    std::array<bool, kAnalysisSlots + 1> seen{};
    for (size_t n = 0; n < ranks.size(); ++n) {
        const int32_t rank = ReadLe32(bytes.data() + 4 * n);
        if (rank < 0 || rank > kAnalysisSlots) return std::nullopt;
        // The seen array has room for rank 99 at index 99. std::exchange returns the old flag, so
        // a second slot with the same non-zero rank fails, while zeros may repeat.
        if (rank > 0 && std::exchange(seen[static_cast<size_t>(rank)], true)) return std::nullopt;
        ranks[n] = rank;
    }
    return ranks;
}

// Example: ranks {1, 3, 0, ...} close up to {1, 2, 0, ...}. The first empty slot is index 2; the
// others age to {2, 3}, and the new analysis takes index 2 with rank 1, so slot 3 is returned.
int TakeAnalysisSlot(AnalysisRanks& ranks) {
    // Ranks with gaps (an index written by hand) close up first, in their order, so none ages
    // past the oldest.
    std::array<int32_t, kAnalysisSlots + 1> compact{};
    int32_t next = 0;
    for (int32_t rank = 1; rank <= kAnalysisSlots; ++rank) {
        if (std::find(ranks.begin(), ranks.end(), rank) != ranks.end())
            compact[static_cast<size_t>(rank)] = ++next;
    }
    for (int32_t& rank : ranks) {
        if (rank > 0 && rank <= kAnalysisSlots) rank = compact[static_cast<size_t>(rank)];
    }
    const auto empty = std::find(ranks.begin(), ranks.end(), 0);
    auto slot = empty;
    // When no slot is empty the compacted ranks are 1..99, so max_element finds rank 99, the
    // oldest analysis, whose slot is reused.
    if (empty == ranks.end()) slot = std::max_element(ranks.begin(), ranks.end());
    // Aging comes before the new rank is written, so a reused slot passes through 100 before it is
    // overwritten with 1.
    for (int32_t& rank : ranks) {
        if (rank > 0) ++rank;
    }
    *slot = 1;
    return static_cast<int>(slot - ranks.begin()) + 1;
}

std::string AnalysisIndexPath(std::string_view dir) {
    return std::string(dir) + "Ana.dat";
}

std::string AnalysisPath(std::string_view dir, int slot) {
    return std::string(dir) + "Ana" + std::to_string(slot) + ".dat";
}

namespace {

// The ranks of the analysis files present, the most recently written first (ties: the lower
// slot first).
AnalysisRanks RanksFromFiles(std::string_view dir) {
    // Slots whose write time cannot be read sort last, using the minimum time. stable_sort keeps
    // equal times in slot order.
    struct Found {
        int slot;
        std::filesystem::file_time_type written;
    };
    std::vector<Found> found;
    for (int n = 1; n <= kAnalysisSlots; ++n) {
        const auto path = ResolvePath(AnalysisPath(dir, n));
        if (!path || !FileExists(*path)) continue;
        std::error_code error;
        const auto written = std::filesystem::last_write_time(*path, error);
        found.push_back({n, error ? std::filesystem::file_time_type::min() : written});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.written > b.written; });
    AnalysisRanks ranks{};
    for (size_t r = 0; r < found.size(); ++r)
        ranks[static_cast<size_t>(found[r].slot - 1)] = static_cast<int32_t>(r + 1);
    return ranks;
}

void SetState(StoreFile* state, StoreFile value) {
    if (state != nullptr) *state = value;
}

}  // namespace

AnalysisRanks ReadAnalysisRanks(std::string_view dir, StoreFile* state) {
    const std::string path = AnalysisIndexPath(dir);
    const auto bytes = ReadWholeFile(path);
    // A missing index is written at once as 99 empty slots, so the next read finds a file; the
    // write's result is not checked.
    if (!bytes) {
        SetState(state, StoreFile::Missing);
        const AnalysisRanks empty{};
        WriteFileAtomic(ResolveForWrite(path), EncodeRanks(empty));
        return empty;
    }
    if (auto ranks = DecodeRanks(*bytes)) {
        SetState(state, StoreFile::Ok);
        return *ranks;
    }
    // A damaged index is replaced by one rebuilt from the slot files present.
    SetState(state, StoreFile::Damaged);
    const AnalysisRanks rebuilt = RanksFromFiles(dir);
    WriteFileAtomic(ResolveForWrite(path), EncodeRanks(rebuilt));
    return rebuilt;
}

std::vector<AnalysisRow> ListAnalyses(std::string_view dir, StoreFile* state) {
    const AnalysisRanks ranks = ReadAnalysisRanks(dir, state);
    std::vector<AnalysisRow> rows;
    // Walking ranks 1..99 lists the newest first; a rank whose slot file is gone is skipped.
    for (int32_t r = 1; r <= kAnalysisSlots; ++r) {
        const auto at = std::find(ranks.begin(), ranks.end(), r);
        if (at == ranks.end()) continue;
        const int slot = static_cast<int>(at - ranks.begin()) + 1;
        if (!FileExists(AnalysisPath(dir, slot))) continue;
        const std::string bytes = ReadWholeFile(AnalysisPath(dir, slot)).value_or(std::string());
        // The title is the record's first text; a file too damaged to hold one still lists.
        RecordReader in(bytes);
        const std::string title = in.Text();
        rows.push_back({title + "..File:Ana" + std::to_string(slot) + ".dat", slot});
    }
    return rows;
}

int SaveAnalysis(std::string_view dir, const AnalysisRecord& record, StoreFile* state) {
    AnalysisRanks ranks = ReadAnalysisRanks(dir, state);
    const int slot = TakeAnalysisSlot(ranks);
    // The index is written before the record. Either failure returns 0, and if only the record
    // write fails the index already holds the new ranks.
    if (!WriteFileAtomic(ResolveForWrite(AnalysisIndexPath(dir)), EncodeRanks(ranks))) return 0;
    if (!WriteFileAtomic(ResolveForWrite(AnalysisPath(dir, slot)), EncodeAnalysis(record)))
        return 0;
    return slot;
}

// The slot is read directly, without consulting the index.
std::optional<AnalysisRecord> ReadAnalysis(std::string_view dir, int slot, StoreFile* state) {
    const auto bytes = ReadWholeFile(AnalysisPath(dir, slot));
    if (!bytes) {
        SetState(state, StoreFile::Missing);
        return std::nullopt;
    }
    auto record = DecodeAnalysis(*bytes);
    SetState(state, record ? StoreFile::Ok : StoreFile::Damaged);
    return record;
}

}  // namespace wex
