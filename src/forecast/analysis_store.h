#pragma once
// The stored analyses of the short-term trend dialog: "Ana.dat" ranks the 99 slots by age and
// "Ana<n>.dat" holds the analysis of slot n (the dialog's result texts, its two check boxes and
// the analogues it listed), both in the analysis directory.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wex {

inline constexpr int kAnalysisSlots = 99;
inline constexpr int kAnalysisMarkets = 100;

// What an analysis file holds. The five captions are those of Label1, Label3, Label4, Label5
// and Label6, in that order.
struct AnalysisRecord {
    std::string title;
    std::array<std::string, 5> captions;
    std::array<int32_t, 2> checks{};
    std::array<int32_t, kAnalysisMarkets> markets{};
    std::vector<std::string> lines;
    bool operator==(const AnalysisRecord&) const = default;
};

// Counted GBK texts and little-endian integers in the order above. Decoding fails on a record
// cut short, a negative count or one the rest of the bytes could not hold; bytes after the
// record (an older, longer one) are ignored.
std::string EncodeAnalysis(const AnalysisRecord& record);
std::optional<AnalysisRecord> DecodeAnalysis(std::string_view bytes);

// Per slot 1..99 (index 0..98): 0 empty, else the age rank (1 the newest).
using AnalysisRanks = std::array<int32_t, kAnalysisSlots>;
std::string EncodeRanks(const AnalysisRanks& ranks);
// Fails unless there are 99 ranks, each 0..99, the non-zero ones all different.
std::optional<AnalysisRanks> DecodeRanks(std::string_view bytes);

// Saving: every stored analysis ages by one, the new one takes the first empty slot or, when
// all 99 are taken, the oldest one's. Returns the slot (1..99). With slots filled in order (as
// saving fills them) this is the walk over the slots that stops at the first empty one; ranks
// with gaps are closed up first.
int TakeAnalysisSlot(AnalysisRanks& ranks);

std::string AnalysisIndexPath(std::string_view dir);       // "<dir>Ana.dat"
std::string AnalysisPath(std::string_view dir, int slot);  // "<dir>Ana<slot>.dat"

enum class StoreFile { Ok, Missing, Damaged };

// The ranks of "Ana.dat". A missing file is created with 99 empty slots. A damaged one is rebuilt
// from the analysis files present, the most recently written first, and written back, so no
// stored analysis drops out of the list.
AnalysisRanks ReadAnalysisRanks(std::string_view dir, StoreFile* state = nullptr);

// A row of the list of stored analyses: title + "..File:Ana" + slot + ".dat".
struct AnalysisRow {
    std::string text;
    int slot = 0;
};
// Newest first; slots whose file is gone are left out.
std::vector<AnalysisRow> ListAnalyses(std::string_view dir, StoreFile* state = nullptr);

// Ranks first, then the record, each written atomically. The slot used, 0 when a file could not
// be written.
int SaveAnalysis(std::string_view dir, const AnalysisRecord& record, StoreFile* state = nullptr);

// The record of slot n; Missing or Damaged in `state` otherwise.
std::optional<AnalysisRecord> ReadAnalysis(std::string_view dir, int slot, StoreFile* state);

}  // namespace wex
