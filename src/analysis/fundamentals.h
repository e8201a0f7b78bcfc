#pragma once
// The fundamentals ("F10") text files: one free-format GBK text per security in its market's
// fundamentals directory, found by code with any extension.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wex {

class DirectoryListingCache;
struct MarketCatalog;
struct Workspace;

// Files are read and converted in pieces of this size; a search only ever sees the first one.
inline constexpr size_t kFundamentalsChunk = 65536;
// The viewer shows at most this many pieces of a file.
inline constexpr int kFundamentalsViewerChunks = 3;

// The directory as the market record gives it: blanks removed, a final "\" added when missing.
std::string FundamentalsDirectory(std::string_view fundamentalsDir);

// The first file (by name, case-insensitively) of the directory named code + ".*"; nothing for
// an empty or unsafe code or a missing directory.
std::optional<std::string> FindFundamentalsFile(DirectoryListingCache& listings,
                                                std::string_view fundamentalsDir,
                                                std::string_view code);

// Up to `maxChunks` pieces of 64 KiB from the front of `path`, each converted from GBK to UTF-8
// on its own (a double-byte character split between two pieces does not survive). Nothing for a
// file that cannot be read.
std::vector<std::string> ReadFundamentalsChunks(const std::string& path, int maxChunks);

enum class FundamentalsMode {
    Show = 0,       // the current security's file, for the viewer (at most three pieces)
    FirstPart = 1,  // the current security's file, its first piece only
    ShowPath = 2,   // `text` names the file, for the viewer (one piece)
};

// ReadFundamentalsText: the current security (modes 0, 1) or the file `text` names (mode 2),
// in `market` 1..4. Mode 1 leaves the first piece in `text` and returns it; modes 0 and 2
// return the viewer's text and leave `text` alone. No file: the viewer's text is empty and
// `text` stays as it was.
std::string ReadFundamentalsText(Workspace& ws, int market, FundamentalsMode mode,
                                 std::string& text);

// The fundamentals file of SecurityList entry `index` in `market`, when there is one.
std::optional<std::string> FundamentalsFileOf(const MarketCatalog& catalog,
                                              DirectoryListingCache& listings, int index,
                                              int market);

}  // namespace wex
