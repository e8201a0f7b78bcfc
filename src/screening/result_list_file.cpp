/*
 * Reads and writes the binary file of a list slot and writes its text export. EncodeListFile and
 * DecodeListFile convert between StoredList and the byte layout. ReadListFile decodes a file and
 * finds each row's security again through RelocateRow, since stored indices may have moved.
 * WriteListFile rebuilds a StoredList from the slot, taking each row's market from its current
 * index. WriteListTextFile takes its first line from ws.resultLists.titles, so titles should be
 * current before it runs. Only slots 1..LastListSlot have files; slot 0 never does.
 */
#include "screening/result_list_file.h"

#include <algorithm>

#include "core/binary_record.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "core/text_file.h"
#include "data/security_list.h"
#include "screening/result_lists.h"
#include "session/securities.h"
#include "session/workspace.h"

namespace wex {

namespace {

// Folds the slot into 0..99 for the file name: slot 5 gives "05".
std::string TwoDigits(int slot) {
    const int n = ((slot % 100) + 100) % 100;
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

bool ValidSlot(const Workspace& ws, int slot) {
    return slot >= 1 && slot <= LastListSlot(ws);
}

// The stored row's security found again: its code, looked up from 10 entries before where it
// was (securities may have been added or removed since) to the end of its market.
int32_t RelocateRow(const Workspace& ws, const StoredListRow& row) {
    // Only markets 1..4 index ws.markets; any other value means the row cannot be placed.
    if (row.market < 1 || row.market > 4) return -1;
    const Market& market = ws.markets[static_cast<size_t>(row.market - 1)];
    const std::string code = FileCodeOf(ws, row.text, row.market);
    if (code.empty() || market.firstIndex < 0) return -1;
    // The search starts 10 entries before the stored index, but never before the market's first
    // entry. Stored 505 in a market starting at 400 gives 495; stored 402 gives 400. The
    // arithmetic is 64-bit, so subtracting 10 cannot overflow.
    const int64_t from = std::max<int64_t>(int64_t{row.securityIndex} - 10, market.firstIndex);
    // The end is the market's last entry or the list's last, whichever is smaller.
    const int64_t to = std::min<int64_t>(market.lastIndex, ws.securities.Count() - 1);
    for (int64_t i = from; i <= to; ++i) {
        // A prefix match: the first entry beginning with the code wins.
        if (ws.securities.entries[static_cast<size_t>(i)].starts_with(code)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

}  // namespace

// Rows are variable in number and end with -1 in the place of a text length. After them come
// always kListRowCount key and tag records, whatever the row count.
std::string EncodeListFile(const StoredList& list) {
    std::string out;
    for (const StoredListRow& row : list.rows) {
        AppendCountedText(out, row.text);
        AppendLe32(out, row.market);
        AppendLe32(out, row.securityIndex);
    }
    AppendLe32(out, -1);
    for (size_t r = 0; r < kListRowCount; ++r) {
        AppendFloat(out, list.key1[r]);
        AppendFloat(out, list.key2[r]);
        AppendFloat(out, list.key3[r]);
        AppendLe32(out, list.tag[r]);
    }
    for (const std::string& text : list.texts) AppendCountedText(out, text);
    for (const int32_t p : list.params) AppendLe32(out, p);
    return out;
}

std::optional<StoredList> DecodeListFile(std::string_view bytes) {
    RecordReader in(bytes);
    StoredList list;
    // The loop stops at the -1 marker or at the first failed read. A row cut short by a failed
    // read is not kept.
    while (in.ok()) {
        const int32_t length = in.Int();
        if (length == -1) break;
        StoredListRow row;
        row.text = in.Text(length);
        row.market = in.Int();
        row.securityIndex = in.Int();
        if (in.ok()) list.rows.push_back(std::move(row));
    }
    // Reads after a failure are not checked one by one; the single check after the parameters
    // turns any failure into std::nullopt.
    for (size_t r = 0; r < kListRowCount; ++r) {
        list.key1[r] = in.Float();
        list.key2[r] = in.Float();
        list.key3[r] = in.Float();
        list.tag[r] = in.Int();
    }
    for (std::string& text : list.texts) text = in.Text();
    for (int32_t& p : list.params) p = in.Int();
    if (!in.ok()) return std::nullopt;
    return list;
}

std::string ListFilePath(const AppPaths& paths, int slot) {
    return paths.generalDir + "Genl" + TwoDigits(slot) + ".dat";
}

std::string ListTextFilePath(const AppPaths& paths, int slot) {
    return paths.txtDir + "Txt" + TwoDigits(slot) + ".txt";
}

bool ReadListFile(Workspace& ws, int slot) {
    if (!ValidSlot(ws, slot)) return false;
    ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    // The texts are cleared before the file check, so a missing file also leaves them empty. The
    // rows are not cleared here; LoadAllResultLists clears them before calling.
    list.dateText.clear();
    list.fromText.clear();
    list.toText.clear();
    const std::string path = ListFilePath(ws.paths, slot);
    if (!FileExists(path)) return false;
    const auto bytes = ReadWholeFile(path);
    const auto stored = bytes ? DecodeListFile(*bytes) : std::nullopt;
    if (!stored) {
        // A malformed file empties the whole slot and zeroes its parameters;
        // ApplyListParamDefaults later restores search defaults.
        ClearResultList(list);
        list.params = {};
        return false;
    }

    list.rows.clear();
    // Rows are rebuilt compactly: securityIndex[r] always matches rows[r].
    list.securityIndex = ResultList::EmptyRows();
    for (const StoredListRow& row : stored->rows) {
        // At most kListRowCount rows are kept.
        if (list.rows.size() >= static_cast<size_t>(kListRowCount)) break;
        const int32_t index = RelocateRow(ws, row);
        if (index < 0) continue;
        list.securityIndex[list.rows.size()] = index;
        // The visible text is the current list entry, not the text stored in the file.
        list.rows.push_back(ws.securities.entries[static_cast<size_t>(index)]);
    }
    // Keys and tags stay where the file had them, even when rows above were dropped.
    list.key1 = stored->key1;
    list.key2 = stored->key2;
    list.key3 = stored->key3;
    list.tag = stored->tag;
    list.dateText = stored->texts[0];
    list.fromText = stored->texts[1];
    list.toText = stored->texts[2];
    list.spareText = stored->texts[3];
    list.params = stored->params;
    return true;
}

bool WriteListFile(const Workspace& ws, int slot) {
    if (!ValidSlot(ws, slot)) return false;
    const ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    StoredList stored;
    // At most kListRowCount rows are written, even if more are visible.
    const size_t rows = std::min(list.rows.size(), static_cast<size_t>(kListRowCount));
    for (size_t r = 0; r < rows; ++r) {
        const int32_t index = list.securityIndex[r];
        // The market is looked up from the index at write time, not kept from the read.
        stored.rows.push_back({list.rows[r], FindMarketOfIndex(ws, index), index});
    }
    stored.key1 = list.key1;
    stored.key2 = list.key2;
    stored.key3 = list.key3;
    stored.tag = list.tag;
    // spareText is not written back; the fourth text is always stored empty.
    stored.texts = {list.dateText, list.fromText, list.toText, std::string()};
    stored.params = list.params;
    return WriteFileAtomic(ListFilePath(ws.paths, slot), EncodeListFile(stored));
}

bool WriteListTextFile(const Workspace& ws, int slot) {
    if (!ValidSlot(ws, slot)) return false;
    const ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    std::vector<std::string> lines;
    lines.reserve(list.rows.size() + 2);
    // The title is read from the stored titles array, so it is whatever the last RefreshListTitles
    // produced.
    lines.push_back(ws.resultLists.titles[static_cast<size_t>(slot)]);
    lines.insert(lines.end(), list.rows.begin(), list.rows.end());
    lines.emplace_back("NNNN");
    return WriteTextLines(ListTextFilePath(ws.paths, slot), lines);
}

}  // namespace wex
