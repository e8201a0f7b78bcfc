#include "session/securities.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/file_util.h"
#include "data/pinyin.h"
#include "session/workspace.h"
#include "session/workspace_texts.h"

namespace wex {

namespace {

const char kNone[] = "<NONE>";

// `length` bytes from the 1-based byte `start`, clipped to the record (Mid$ on bytes).
std::string_view MidBytes(std::string_view record, int32_t start, int32_t length) {
    if (start < 1 || length < 1 || static_cast<size_t>(start) > record.size()) return {};
    return record.substr(static_cast<size_t>(start) - 1, static_cast<size_t>(length));
}

std::string NameFileOf(const Workspace& ws, int m) {
    const std::string& configured = ws.markets[static_cast<size_t>(m - 1)].nameFile;
    return configured.empty() ? ws.paths.programDir + "name" + std::to_string(m) : configured;
}

// A source whose file name holds a wildcard (e.g. "lday\\*.day") names the securities that
// have a file there: a folder of day files comes without a name file. Each match gives one
// record with the last codeLength characters of its stem as the code and a blank name. False
// when the folder is missing.
bool AppendListedRecords(const std::string& path, const Market& market, std::string& merged) {
    const size_t cut = path.find_last_of("/\\");
    const std::string dir = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string pattern = cut == std::string::npos ? path : path.substr(cut + 1);
    if (!DirectoryExists(dir)) return false;
    if (market.recordLength < 1 || market.codeLength < 1) return true;
    const auto length = static_cast<size_t>(market.recordLength);
    const auto codeLength = static_cast<size_t>(market.codeLength);
    // By code, whatever the letter case of the file names.
    std::vector<std::string> codes;
    for (const std::string& name : ListDirectory(dir, pattern)) {
        const std::string stem = name.substr(0, name.rfind('.'));
        if (stem.size() >= codeLength) codes.push_back(stem.substr(stem.size() - codeLength));
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    for (const std::string& code : codes) {
        std::string record(length, ' ');
        for (size_t i = 0; i < codeLength; ++i) {
            const size_t at = static_cast<size_t>(market.codeStart) - 1 + i;
            if (at < length) record[at] = code[i];
        }
        merged += record;
    }
    return true;
}

// Whole records of one name source from byte headerSkip on; false when the file is missing.
bool AppendRecords(const std::string& path, const Market& market, std::string& merged) {
    const size_t cut = path.find_last_of("/\\");
    if (path.find_first_of("*?", cut == std::string::npos ? 0 : cut + 1) != std::string::npos)
        return AppendListedRecords(path, market, merged);
    if (!FileExists(path)) return false;
    const auto data = ReadWholeFile(path);
    if (!data) return false;
    if (market.recordLength < 1) return true;
    const size_t length = static_cast<size_t>(market.recordLength);
    size_t pos = market.headerSkip > 1 ? static_cast<size_t>(market.headerSkip) - 1 : 0;
    // A record cut short at the end of the file is left out.
    while (pos <= data->size() && data->size() - pos >= length) {
        merged.append(*data, pos, length);
        pos += length;
    }
    return true;
}

void Finish(Workspace& ws, const std::string& missingPath, bool failed) {
    SecurityList& list = ws.securities;
    if (list.entries.empty()) {
        list.entries.assign(1, kNone);
        list.initials.assign(1, kNone);
    }
    list.position = 0;
    if (failed) ShowFileMessage(ws, RemoveBlanks(missingPath), 1);
}

}  // namespace

void BuildSecurityList(Workspace& ws) {
    SecurityList& list = ws.securities;
    list.entries.clear();
    list.initials.clear();
    // All four up front, so a failure part-way never leaves stale ranges behind.
    for (Market& market : ws.markets) {
        market.firstIndex = -1;
        market.lastIndex = -1;
    }

    // Phase 1: the merged name files, kept in memory for phase 2 as well.
    std::array<std::string, 4> merged;
    for (int m = 1; m <= 4; ++m) {
        const Market& market = ws.markets[static_cast<size_t>(m - 1)];
        if (market.enabled == 0) continue;
        std::string& records = merged[static_cast<size_t>(m - 1)];
        for (const std::string& path : NameSourcePaths(market.nameSources)) {
            if (!AppendRecords(path, market, records)) {
                // The name file keeps what was copied before the missing source.
                WriteFileIfChanged(NameFileOf(ws, m), records);
                return Finish(ws, path, true);
            }
        }
        WriteFileIfChanged(NameFileOf(ws, m), records);
    }

    // Phase 2: the list and the initials.
    const std::string pyPath = ws.paths.programDir + "py.dat";
    const auto pyData = FileExists(pyPath) ? ReadWholeFile(pyPath) : std::nullopt;
    if (!pyData) return Finish(ws, pyPath, true);
    const std::string_view table =
        std::string_view(*pyData).substr(0, std::min(pyData->size(), kPinyinTableSize));

    for (int m = 1; m <= 4; ++m) {
        Market& market = ws.markets[static_cast<size_t>(m - 1)];
        if (market.enabled == 0) continue;
        const std::string& records = merged[static_cast<size_t>(m - 1)];
        const size_t length =
            market.recordLength < 1 ? 0 : static_cast<size_t>(market.recordLength);
        const size_t count = length == 0 ? 0 : records.size() / length;
        for (size_t r = 0; r < count; ++r) {
            const std::string_view record = std::string_view(records).substr(r * length, length);
            const std::string_view code = MidBytes(record, market.codeStart, market.codeLength);
            const std::string_view name = MidBytes(record, market.nameStart, market.nameLength);
            std::string bytes(code);
            bytes += name;
            list.entries.push_back(UpperAscii(GbkToUtf8(bytes)));
            list.initials.push_back(InitialsOf(name, table));
            if (market.firstIndex == -1) market.firstIndex = list.Count() - 1;
        }
        market.lastIndex = list.Count() - 1;
    }
    Finish(ws, std::string(), false);
}

int FindMarketOfSelection(const MarketCatalog& ws) {
    return FindMarketOfIndex(ws, ws.securities.position);
}

int FindMarketOfIndex(const MarketCatalog& ws, int position) {
    // No selection belongs to no market, even where a disabled market's range is -1..-1.
    if (position < 0) return -1;
    for (int m = 1; m <= 4; ++m) {
        const Market& market = ws.markets[static_cast<size_t>(m - 1)];
        if (market.firstIndex <= position && position <= market.lastIndex) return m;
    }
    return -1;
}

std::string FileCodeOf(const MarketCatalog& ws, std::string_view entryText, int market) {
    if (market < 1 || market > 4) return {};
    const int32_t codeLength = ws.markets[static_cast<size_t>(market - 1)].codeLength;
    if (codeLength < 1) return {};
    // A code of ASCII characters (digits, as a rule) reads the same in GBK: no conversion,
    // which whole-market runs would pay for every security.
    const size_t head = std::min(entryText.size(), static_cast<size_t>(codeLength));
    if (std::all_of(entryText.begin(), entryText.begin() + static_cast<std::ptrdiff_t>(head),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return RemoveBlanks(entryText.substr(0, head));
    const std::string gbk = Utf8ToGbk(entryText);
    const size_t limit = std::min(gbk.size(), static_cast<size_t>(codeLength));
    // Whole characters only: a double-byte character that would be split is left out.
    size_t cut = 0;
    while (cut < limit) {
        const auto lead = static_cast<unsigned char>(gbk[cut]);
        const size_t width = lead >= 0x81 && lead <= 0xFE ? 2 : 1;
        if (cut + width > limit) break;
        cut += width;
    }
    return RemoveBlanks(GbkToUtf8(std::string_view(gbk).substr(0, cut)));
}

int IsStockEntry(const MarketCatalog& ws, int position, int market) {
    if (market < 1 || market > 4) return 0;
    if (position < 0 || position >= ws.securities.Count()) return 0;
    const Market& mk = ws.markets[static_cast<size_t>(market - 1)];
    if (mk.prefixStart < 1 || mk.prefixLength < 1) return 0;
    const size_t width = static_cast<size_t>(mk.prefixLength);
    const std::string prefix =
        Utf8Mid(ws.securities.entries[static_cast<size_t>(position)], mk.prefixStart, width);
    const size_t total = Utf8Length(mk.stockPrefixes);
    for (size_t start = 1; start <= total; start += width) {
        if (Utf8Mid(mk.stockPrefixes, start, width) == prefix) return 1;
    }
    return 0;
}

}  // namespace wex
