/*
 * Finds and reads the per-security fundamentals text. FundamentalsFileOf turns a SecurityList
 * entry and a market into a code, then searches that market's fundamentals directory through the
 * shared listing cache. ReadFundamentalsChunks reads the file in 64 KiB pieces and converts each
 * from GBK to UTF-8. ReadFundamentalsText takes the file from the current security or from a given
 * path, and decides how many pieces are read and where they go.
 */
#include "analysis/fundamentals.h"

#include <unistd.h>

#include <algorithm>

#include "core/encoding.h"
#include "core/file_util.h"
#include "data/loader_cache.h"
#include "session/securities.h"
#include "session/workspace.h"

namespace wex {

namespace {

// List entries containing this marker have no fundamentals file.
constexpr std::string_view kNoneEntry = "<NONE>";

// Reads up to `size` bytes; fewer only at the end of the file or on an error.
size_t ReadFully(int fd, char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, out + done, size - done);
        // An interrupted read is retried. End of file (0) or any other error ends the loop with
        // what was read so far.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

}  // namespace

std::string FundamentalsDirectory(std::string_view fundamentalsDir) {
    std::string dir = RemoveBlanks(fundamentalsDir);
    // "f10" gets a trailing backslash, "f10/" is kept as it is, and an empty value becomes a lone
    // "\".
    if (dir.empty() || (dir.back() != '\\' && dir.back() != '/')) dir += '\\';
    return dir;
}

std::optional<std::string> FindFundamentalsFile(DirectoryListingCache& listings,
                                                std::string_view fundamentalsDir,
                                                std::string_view code) {
    // Wildcards in the code are refused, so code + ".*" cannot match files of other codes.
    if (!IsPlainFileName(code) || code.find_first_of("*?") != std::string_view::npos) return {};
    return listings.FindFirst(FundamentalsDirectory(fundamentalsDir), std::string(code) + ".*");
}

std::vector<std::string> ReadFundamentalsChunks(const std::string& path, int maxChunks) {
    std::vector<std::string> chunks;
    uint64_t size = 0;
    const int fd = OpenRegularFileNoCase(path, &size);
    if (fd < 0) return chunks;
    // Sized by the file (one byte more tells a file that grew since), not by the piece: most
    // texts are a few KiB, and a search reads thousands of them.
    std::string buffer(
        size < kFundamentalsChunk ? static_cast<size_t>(size) + 1 : kFundamentalsChunk, '\0');
    while (static_cast<int>(chunks.size()) < maxChunks) {
        size_t got = ReadFully(fd, buffer.data(), buffer.size());
        if (got == buffer.size() && got < kFundamentalsChunk) {
            buffer.resize(kFundamentalsChunk);
            got += ReadFully(fd, buffer.data() + got, buffer.size() - got);
        }
        if (got == 0) break;
        chunks.push_back(GbkToUtf8(std::string_view(buffer.data(), got)));
        // A short piece means the end was reached. A full 64 KiB piece goes round again, up to
        // maxChunks.
        if (got < kFundamentalsChunk) break;
    }
    close(fd);
    return chunks;
}

std::optional<std::string> FundamentalsFileOf(const MarketCatalog& catalog,
                                              DirectoryListingCache& listings, int index,
                                              int market) {
    // Only markets 1..4 and valid list indexes are accepted; markets is indexed from 0.
    if (market < 1 || market > 4 || index < 0 || index >= catalog.securities.Count()) return {};
    const std::string& entry = catalog.securities.entries[static_cast<size_t>(index)];
    if (entry.find(kNoneEntry) != std::string::npos) return {};
    const std::string code = FileCodeOf(catalog, entry, market);
    return FindFundamentalsFile(
        listings, catalog.markets[static_cast<size_t>(market - 1)].fundamentalsDir, code);
}

std::string ReadFundamentalsText(Workspace& ws, int market, FundamentalsMode mode,
                                 std::string& text) {
    std::optional<std::string> path;
    if (mode == FundamentalsMode::ShowPath) {
        // ShowPath takes text as the path only when that file exists.
        if (FileExists(text)) path = text;
    } else {
        path = FundamentalsFileOf(ws, ws.loaderCache.listings, ws.securities.position, market);
    }
    if (!path) return {};
    // Show reads up to three pieces; FirstPart and ShowPath read one.
    const int pieces = mode == FundamentalsMode::Show ? kFundamentalsViewerChunks : 1;
    std::vector<std::string> chunks = ReadFundamentalsChunks(*path, pieces);
    if (mode == FundamentalsMode::FirstPart) {
        // FirstPart overwrites text and also returns it. The value is empty when the file gave no
        // piece.
        text = chunks.empty() ? std::string() : std::move(chunks.front());
        return text;
    }
    std::string shown;
    // The other modes join the pieces and leave text unchanged.
    for (const std::string& chunk : chunks) shown += chunk;
    return shown;
}

}  // namespace wex
