#pragma once
// The list file "Genl<nn>.dat" of a list slot and its text export "Txt<nn>.txt".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_paths.h"
#include "core/list_records.h"

namespace wex {

struct Workspace;

// One row as the list file holds it.
struct StoredListRow {
    std::string text;            // UTF-8 in memory, GBK in the file
    int32_t market = -1;         // 1..4, or -1
    int32_t securityIndex = -1;  // the SecurityList index when the file was written
};

// The whole content of a list file.
struct StoredList {
    std::vector<StoredListRow> rows;
    std::array<float, kListRowCount> key1{};
    std::array<float, kListRowCount> key2{};
    std::array<float, kListRowCount> key3{};
    std::array<int32_t, kListRowCount> tag{};
    std::array<std::string, 4> texts;  // dateText, fromText, toText, spareText
    std::array<int32_t, 5> params{};
};

// Little-endian: rows (counted GBK text, market, index), -1, 100 x (key1, key2, key3, tag),
// four counted texts, five parameters. Bytes after the parameters are ignored.
std::string EncodeListFile(const StoredList& list);
// std::nullopt for a file that is cut short or malformed.
std::optional<StoredList> DecodeListFile(std::string_view bytes);

// "<general>Genl<nn>.dat" and "<txt>Txt<nn>.txt", nn the slot as two digits.
std::string ListFilePath(const AppPaths& paths, int slot);
std::string ListTextFilePath(const AppPaths& paths, int slot);

// Empties the slot's date and span texts and, when the file exists, loads it: each stored row is
// looked up again by its code from 10 entries before its stored index to the end of its market,
// a row whose security is gone is dropped; keys, tags, texts and parameters are taken as stored.
// A malformed file leaves the slot empty. False when the file is missing or malformed.
bool ReadListFile(Workspace& ws, int slot);

// Writes the slot's visible list and record; false when the file could not be written.
bool WriteListFile(const Workspace& ws, int slot);

// Writes the title, one line per row and "NNNN" (GBK, CR LF).
bool WriteListTextFile(const Workspace& ws, int slot);

}  // namespace wex
