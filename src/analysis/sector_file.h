#pragma once
// The files of the sector classification: the sector definitions "<mass>Mass<nn>.dat" and the
// labels and keywords of "mass.ini".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/sector_criteria.h"

namespace wex {

struct Workspace;

inline constexpr int kSectorCount = 16;
inline constexpr int kSectorNameCharacters = 40;

// One sector: its name, the ticked criteria, the bounds and the keyword list.
struct SectorDefinition {
    std::string name;  // UTF-8, blanks removed
    std::array<int32_t, kCriterionCount> switches{};
    std::array<int32_t, kBoundCount> bounds{};
    std::string keywords;  // UTF-8, "/"-separated
};

// The name as 40 GBK characters padded with blanks (a double-byte character takes two bytes),
// the switches and bounds, the keyword count (characters) and the keywords.
std::string EncodeSectorDefinition(const SectorDefinition& sector);
// Reads the fields in order; a field the bytes cannot hold keeps its default, a keyword count
// beyond the bytes takes what is there. `complete` (if given) tells whether every field was read.
SectorDefinition DecodeSectorDefinition(std::string_view bytes, bool* complete = nullptr);

// A sector number as two digits ("03"), as file names and default names write it.
std::string SectorNumberText(int sector);

// massDir + "Mass" + nn + ".dat" for sector 1..16.
std::string SectorFilePath(const Workspace& ws, int sector);
std::optional<SectorDefinition> ReadSectorDefinition(const Workspace& ws, int sector);
// Written atomically; false when it could not be written.
bool WriteSectorDefinition(const Workspace& ws, int sector, const SectorDefinition& definition);

// "mass.ini": the label list of each criterion and the keywords offered.
struct MassConfig {
    std::array<std::string, kCriterionCount> labels;  // UTF-8, "/"-separated alternatives
    std::vector<std::string> keywords;                // up to and including "NNNN"
};

// Items are separated by line ends and commas (blank lines are skipped; blanks around an item
// and the quotes of a quoted item go): item 1 ignored, items 2..11 the labels of criteria 0..9,
// item 12 ignored, items 13.. the keywords up to and including "NNNN" or the end.
MassConfig ParseMassConfig(std::string_view utf8);
std::string MassConfigPath(const Workspace& ws);
// Nothing when the file is missing or unreadable.
std::optional<MassConfig> ReadMassConfig(const Workspace& ws);

}  // namespace wex
