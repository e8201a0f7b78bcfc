#pragma once
// The 35 stored result lists: ranking rows into a slot, loading and saving all slots, storing a
// run's listed securities.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/list_records.h"

namespace wex {

struct Workspace;

inline constexpr int kAllSecuritiesSlot = 0;
inline constexpr int kFavouritesSlot = 1;
inline constexpr int kScreeningSlot = 2;
inline constexpr int kTemplateSearchSlot = 17;
inline constexpr int kGeneralBufferSlot = 18;
inline constexpr int kFirstSectorSlot = 19;

// The last stored slot (lastSectorSlot), kept inside the table.
int LastListSlot(const Workspace& ws);

// True when the SecurityList holds real entries (not only its "<NONE>" placeholder).
bool HasSecurities(const Workspace& ws);

// Empties the visible list, the keys, tags and texts; every row becomes empty (-1).
void ClearResultList(ResultList& list);

enum class RankOrder { Ascending, Descending };

// Keeps the rows a top-100 ordered by key1. The new row goes before the first row it beats and
// after rows with an equal key; rows pushed past row 99 are lost, and a row that beats none of
// 100 filled rows is not stored. The caller rebuilds the visible list afterwards.
void InsertRanked(ResultList& list, int32_t index, float k1, float k2, float k3, int32_t tagValue,
                  RankOrder order);

// Forces each slot's parameter count and replaces parameters that are out of range by the
// defaults of its search.
void ApplyListParamDefaults(ResultListTable& table);

// The first SecurityList index of the market whose list text begins with the code of `text`
// (cut by the market's code rules); 0 when there is none.
int32_t FindSecurityByCode(const Workspace& ws, std::string_view text, int market);

// Reads every stored slot, applies the parameter defaults, copies params into editedParams and
// refreshes the titles. Run at start-up and after the system parameters change.
void LoadAllResultLists(Workspace& ws);

// Writes every dirty slot, refreshes the titles, then writes the text exports (so they carry the
// new titles). A slot whose file could not be written stays dirty; false in that case.
bool SaveDirtyResultLists(Workspace& ws);

// A row of a run's result list: "<list text>..<date, 8 wide>[..<set name>]" and its market.
struct RunResultRow {
    std::string text;
    int32_t market = -1;
};

// Replaces the slot's rows with a run's listed securities (at most 100; only the screening slot
// and the general buffer take rows, any other slot is emptied), stamps the end-date text and
// saves. False when a file could not be written.
bool StoreRunResults(Workspace& ws, int slot, const std::vector<RunResultRow>& source,
                     const std::string& endDateText);

// The start-up of the lists: loads them, makes all securities the first selection (candidate
// row 0, day data, actual prices) and shows all securities in the side list.
void InitialiseResultLists(Workspace& ws);

}  // namespace wex
