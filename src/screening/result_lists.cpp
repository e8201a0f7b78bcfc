/*
 * Keeps the table of result lists. It ranks rows into a slot, fills parameter defaults, finds
 * securities by code, loads and saves every slot, and stores a screening run's rows. Loading and
 * saving go through ReadListFile and WriteListFile, and both end with RefreshListTitles. A slot
 * whose dirty flag is 1 is what SaveDirtyResultLists writes; StoreRunResults sets that flag and
 * saves at once. InitialiseResultLists loads first and only then fills the selection dialog and
 * the side list, which read the loaded lists.
 */
#include "screening/result_lists.h"

#include <algorithm>

#include "core/numeric.h"
#include "data/security_list.h"
#include "screening/list_titles.h"
#include "screening/result_list_file.h"
#include "screening/selection_dialog_model.h"
#include "screening/shown_list.h"
#include "session/securities.h"
#include "session/workspace.h"

namespace wex {

namespace {

// slot is the list slot, count how many parameters it uses, and values the defaults for parameters
// 1..count.
struct ParamDefaults {
    int slot;
    int32_t count;
    std::array<int32_t, 4> values;
};

// The parameters of the classification searches that own them; all other slots have none.
constexpr std::array<ParamDefaults, 8> kParamDefaults{{
    {3, 1, {40, 0, 0, 0}},
    {4, 1, {20, 0, 0, 0}},
    {10, 2, {20, 120, 0, 0}},
    {11, 2, {20, 120, 0, 0}},
    {12, 4, {120, 20, 40, 60}},
    {14, 3, {1, 5, 30, 0}},
    {15, 1, {80, 0, 0, 0}},
    {16, 1, {80, 0, 0, 0}},
}};

}  // namespace

int LastListSlot(const Workspace& ws) {
    // lastSectorSlot comes from the view and is clamped into 0..kListSlotCount - 1, so it can
    // index the table directly.
    return std::clamp(ws.view.lastSectorSlot, 0, kListSlotCount - 1);
}

bool HasSecurities(const Workspace& ws) {
    const SecurityList& list = ws.securities;
    // A single "<NONE>" entry counts as no securities.
    return list.Count() > 1 || (list.Count() == 1 && list.entries[0] != "<NONE>");
}

void ClearResultList(ResultList& list) {
    list.rows.clear();
    list.key1.fill(0.0F);
    list.key2.fill(0.0F);
    list.key3.fill(0.0F);
    list.tag.fill(0);
    list.securityIndex.fill(-1);
    list.dateText.clear();
    list.fromText.clear();
    list.toText.clear();
    list.spareText.clear();
}

void InsertRanked(ResultList& list, int32_t index, float k1, float k2, float k3, int32_t tagValue,
                  RankOrder order) {
    // A negative index would read as an empty row and break the compact order.
    if (index < 0) return;
    // Rows are compact, so the first empty row ends the filled ones. For example, descending keys
    // 9, 7, 5 with an empty fourth row, inserting 7: row 0 (9) and row 1 (7, equal, not beaten)
    // are passed. The new row lands at row 2, giving 9, 7, 7, 5.
    for (size_t r = 0; r < kListRowCount; ++r) {
        const bool empty = list.securityIndex[r] < 0;
        const bool beats = order == RankOrder::Descending ? k1 > list.key1[r] : k1 < list.key1[r];
        // An empty row takes the new row at once with no shift, since every row after it is empty
        // too.
        if (!empty && !beats) continue;
        if (!empty) {
            const auto shift = [r](auto& column) {
                // Rows r..98 move down one place and row 99 falls off, in all five columns alike
                // so they stay aligned.
                std::move_backward(column.begin() + static_cast<std::ptrdiff_t>(r),
                                   column.end() - 1, column.end());
            };
            shift(list.securityIndex);
            shift(list.key1);
            shift(list.key2);
            shift(list.key3);
            shift(list.tag);
        }
        list.securityIndex[r] = index;
        list.key1[r] = k1;
        list.key2[r] = k2;
        list.key3[r] = k3;
        list.tag[r] = tagValue;
        return;
    }
}

void ApplyListParamDefaults(ResultListTable& table) {
    // All counts are zeroed first, so slots missing from kParamDefaults end with no parameters.
    for (size_t slot = 0; slot < kListSlotCount; ++slot) table.lists[slot].params[0] = 0;
    for (const ParamDefaults& d : kParamDefaults) {
        auto& params = table.lists[static_cast<size_t>(d.slot)].params;
        params[0] = d.count;
        // Only parameters 1..count are checked; the rest keep whatever the file held.
        for (int32_t i = 1; i <= d.count; ++i) {
            int32_t& p = params[static_cast<size_t>(i)];
            const int32_t fallback = d.values[static_cast<size_t>(i - 1)];
            // Slot 14, parameter 1: below -1 becomes -1 and 0 becomes 1, so -5 gives -1 and 3
            // stays 3.
            if (d.slot == 14 && i == 1) {
                // -1 and positive values are both meaningful here.
                if (p < -1) p = -1;
                if (p == 0) p = 1;
            } else if (d.slot == 15 || d.slot == 16) {
                // Slots 15 and 16 need at least 2: a 1 becomes the default 80.
                if (p < 2) p = fallback;
            } else if (p <= 0) {
                // Elsewhere any value of 0 or below takes the default; for slot 12 these are 120,
                // 20, 40 and 60.
                p = fallback;
            }
        }
    }
}

int32_t FindSecurityByCode(const Workspace& ws, std::string_view text, int market) {
    // An invalid market or an empty code gives 0, the same as a match at index 0.
    if (market < 1 || market > 4) return 0;
    const std::string code = FileCodeOf(ws, text, market);
    if (code.empty()) return 0;
    const Market& mk = ws.markets[static_cast<size_t>(market - 1)];
    const int32_t last = std::min(mk.lastIndex, ws.securities.Count() - 1);
    // A market with firstIndex below 0 scans from 0 but never matches, so it returns 0.
    for (int32_t i = std::max(mk.firstIndex, 0); i <= last; ++i) {
        if (mk.firstIndex >= 0 && ws.securities.entries[static_cast<size_t>(i)].starts_with(code))
            return i;
    }
    return 0;
}

void LoadAllResultLists(Workspace& ws) {
    const int last = LastListSlot(ws);
    for (int slot = 1; slot <= last; ++slot) {
        // ReadListFile leaves the rows alone when the file is missing, so they are cleared here
        // first.
        ws.resultLists.lists[static_cast<size_t>(slot)].rows.clear();
        ReadListFile(ws, slot);
    }
    // Defaults come after the reads, so parameters taken from files are checked too. editedParams
    // then copies the corrected values.
    ApplyListParamDefaults(ws.resultLists);
    for (ResultList& list : ws.resultLists.lists) list.editedParams = list.params;
    RefreshListTitles(ws);
}

bool SaveDirtyResultLists(Workspace& ws) {
    const int last = LastListSlot(ws);
    std::vector<int> written;
    bool ok = true;
    for (int slot = 1; slot <= last; ++slot) {
        if (ws.resultLists.lists[static_cast<size_t>(slot)].dirty != 1) continue;
        if (WriteListFile(ws, slot)) {
            written.push_back(slot);
        } else {
            ok = false;  // stays dirty, so the next save tries again
        }
    }
    // Titles are refreshed between the list files and the text exports, so the exports carry the
    // new titles.
    RefreshListTitles(ws);
    for (const int slot : written) {
        // Only a slot whose list file was written is marked clean; a failed text export does not
        // leave it dirty.
        ws.resultLists.lists[static_cast<size_t>(slot)].dirty = 0;
        // The text file is written even after an earlier failure, since the call comes before &&
        // ok.
        ok = WriteListTextFile(ws, slot) && ok;
    }
    return ok;
}

bool StoreRunResults(Workspace& ws, int slot, const std::vector<RunResultRow>& source,
                     const std::string& endDateText) {
    if (slot < 1 || slot > LastListSlot(ws)) return false;
    ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    list.rows.clear();
    // Only slots 2 and 18 take rows; any other slot is emptied but still gets the date text and is
    // saved.
    const bool takesRows = slot == kGeneralBufferSlot || slot == kScreeningSlot;
    const size_t count =
        takesRows ? std::min(source.size(), static_cast<size_t>(kListRowCount)) : 0;
    for (size_t r = 0; r < count; ++r) {
        const std::string& text = source[r].text;
        const size_t p = text.find("..");
        // The tag is the date read from the eight characters after "..", or 0 without "..". In
        // that case substr(0, npos) passes the whole text on.
        list.tag[r] = p == std::string::npos ? 0 : ValInt(std::string_view(text).substr(p + 2, 8));
        const int32_t index = FindSecurityByCode(ws, text.substr(0, p), source[r].market);
        list.securityIndex[r] = index;
        // A failed look-up gives index 0, so the row shows the text of entry 0.
        list.rows.push_back(ws.securities.entries.empty()
                                ? std::string()
                                : ws.securities.entries[static_cast<size_t>(index)]);
    }
    // Rows past the copied ones are marked empty; keys and tags there are left as they were.
    for (size_t r = count; r < kListRowCount; ++r) list.securityIndex[r] = -1;
    list.dateText = endDateText;
    list.fromText.clear();
    list.toText.clear();
    list.spareText.clear();
    list.dirty = 1;
    return SaveDirtyResultLists(ws);
}

void InitialiseResultLists(Workspace& ws) {
    LoadAllResultLists(ws);
    // Candidate row 0 (all securities) is the only selection.
    ws.selection.candidates = {};
    ws.selection.candidates[kAllSecuritiesSlot] = true;
    ws.selection.periodOption = 0;
    ws.selection.adjustChecked = false;
    FillSelectionDialog(ws, SelectionFill::Reselect);
    UpdatePeriodControls(ws);
    ws.view.shownList = kAllSecuritiesSlot;
    // shownList is set before the call so the side list shows all securities.
    ShowListInMainWindow(ws);
}

}  // namespace wex
