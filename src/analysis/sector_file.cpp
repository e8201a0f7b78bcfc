/*
 * Reads and writes the sector files and parses mass.ini. A sector file holds the name as 40 GBK
 * characters padded with blanks, ten then sixteen little-endian 32-bit integers, and a counted
 * keyword text; Encode writes these in order and Decode reads them back, stopping at the first
 * field the bytes cannot hold. GbkSpan converts a count of GBK characters into bytes, taking
 * 0x81..0xFE as a lead byte with one trail byte. ParseMassConfig numbers the items across the
 * whole file and sorts them by number into labels and keywords.
 */
#include "analysis/sector_file.h"

#include <algorithm>

#include "core/binary_record.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "session/workspace.h"

namespace wex {

namespace {

constexpr std::string_view kListEnd = "NNNN";
constexpr int kFirstLabelItem = 1;  // 0-based item of criterion 0's labels
constexpr int kFirstKeywordItem = 12;

bool IsLeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}

// Bytes of the first `characters` GBK characters from `pos` (fewer at the end); `whole` tells
// whether that many characters were there, the last one with its trail byte.
size_t GbkSpan(std::string_view bytes, size_t pos, int64_t characters, bool* whole = nullptr) {
    size_t end = pos;
    int64_t n = 0;
    bool cut = false;
    for (; n < characters && end < bytes.size(); ++n) {
        const bool lead = IsLeadByte(static_cast<unsigned char>(bytes[end]));
        // A lead byte that is the last byte counts as one one-byte character and makes `whole`
        // false: bytes "A",0xB0 read for 2 characters give span 2 and whole false.
        cut = lead && end + 1 >= bytes.size();
        end += lead && !cut ? 2 : 1;
    }
    if (whole != nullptr) *whole = n == characters && !cut;
    return end - pos;
}

// Trims spaces and tabs at both ends, then removes one pair of enclosing quotes: `  "x" ` gives
// `x`; a lone `"` stays.
std::string CleanItem(std::string_view item) {
    std::string text(item);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    text.erase(0, start);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

std::string EncodeSectorDefinition(const SectorDefinition& sector) {
    // Cut to 40 characters, then padded with blanks to 40 characters, not bytes; the reader
    // measures the name the same way.
    std::string name = Utf8Left(RemoveBlanks(sector.name), kSectorNameCharacters);
    name.append(kSectorNameCharacters - Utf8Length(name), ' ');
    std::string out = Utf8ToGbk(name);
    for (const int32_t s : sector.switches) AppendLe32(out, s);
    for (const int32_t b : sector.bounds) AppendLe32(out, b);
    AppendCountedText(out, sector.keywords);
    return out;
}

SectorDefinition DecodeSectorDefinition(std::string_view bytes, bool* complete) {
    SectorDefinition sector;
    if (complete != nullptr) *complete = false;
    // The name is measured in GBK characters, so a name with double-byte characters takes more
    // than 40 bytes.
    size_t pos = GbkSpan(bytes, 0, kSectorNameCharacters);
    sector.name = RemoveBlanks(GbkToUtf8(bytes.substr(0, pos)));
    const auto next = [&bytes, &pos](int32_t& field) {
        // pos never passes the end, since GbkSpan stays within the bytes.
        if (bytes.size() - pos < 4) return false;
        field = ReadLe32(bytes.data() + pos);
        pos += 4;
        return true;
    };
    for (int32_t& s : sector.switches)
        if (!next(s)) return sector;
    for (int32_t& b : sector.bounds)
        if (!next(b)) return sector;
    int32_t count = 0;
    if (!next(count)) return sector;
    bool whole = false;
    // A negative count reads no keywords and leaves `complete` false; a count beyond the bytes
    // takes what is left.
    const size_t span = GbkSpan(bytes, pos, std::max<int64_t>(count, 0), &whole);
    sector.keywords = GbkToUtf8(bytes.substr(pos, span));
    if (complete != nullptr) *complete = whole && count >= 0;
    return sector;
}

// Numbers 0..9 get a leading zero: 3 gives "03", 12 gives "12"; negative numbers get none.
std::string SectorNumberText(int sector) {
    return (sector >= 0 && sector < 10 ? "0" : "") + std::to_string(sector);
}

std::string SectorFilePath(const Workspace& ws, int sector) {
    return ws.paths.massDir + "Mass" + SectorNumberText(sector) + ".dat";
}

std::optional<SectorDefinition> ReadSectorDefinition(const Workspace& ws, int sector) {
    const auto bytes = ReadWholeFile(SectorFilePath(ws, sector));
    if (!bytes) return std::nullopt;
    return DecodeSectorDefinition(*bytes);
}

bool WriteSectorDefinition(const Workspace& ws, int sector, const SectorDefinition& definition) {
    return WriteFileAtomic(ResolveForWrite(SectorFilePath(ws, sector)),
                           EncodeSectorDefinition(definition));
}

MassConfig ParseMassConfig(std::string_view utf8) {
    MassConfig config;
    int item = 0;
    size_t pos = 0;
    // The item counter runs over the whole file, not per line; skipped blank lines do not count,
    // but empty items between commas do.
    while (pos < utf8.size()) {
        size_t end = utf8.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view line = utf8.substr(pos, end - pos);
        // After "\r\n" the next line is empty and is skipped as blank.
        pos = end + 1;
        if (CleanItem(line).empty()) continue;
        size_t from = 0;
        while (true) {
            const size_t comma = line.find(',', from);
            const std::string text = CleanItem(line.substr(
                from, comma == std::string_view::npos ? line.size() - from : comma - from));
            // Items 1..10 become the labels of criteria 0..9; items 0 and 11 are dropped.
            if (item >= kFirstLabelItem && item < kFirstLabelItem + kCriterionCount) {
                config.labels[static_cast<size_t>(item - kFirstLabelItem)] = text;
            } else if (item >= kFirstKeywordItem) {
                config.keywords.push_back(text);
                // "NNNN" is kept as the last keyword before parsing stops.
                if (text == kListEnd) return config;
            }
            ++item;
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
    }
    return config;
}

std::string MassConfigPath(const Workspace& ws) {
    return ws.paths.programDir + "mass.ini";
}

std::optional<MassConfig> ReadMassConfig(const Workspace& ws) {
    const auto bytes = ReadWholeFile(MassConfigPath(ws));
    if (!bytes) return std::nullopt;
    return ParseMassConfig(GbkToUtf8(*bytes));
}

}  // namespace wex
