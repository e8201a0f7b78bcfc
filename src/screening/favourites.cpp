/*
 * Finds, adds and removes the current security in the favourites result list, keeping the list's
 * columns, the side list and the saved lists in step. FindFavourite matches a row when the row's
 * text is contained in the current entry. ToggleFavourite removes the row it finds, or appends the
 * current entry when no row matches. After an add or a removal it marks the list dirty and calls
 * SaveDirtyResultLists.
 */
#include "screening/favourites.h"

#include <algorithm>

#include "screening/result_lists.h"
#include "session/workspace.h"

namespace wex {

namespace {

ResultList& Favourites(Workspace& ws) {
    return ws.resultLists.lists[kFavouritesSlot];
}

// Later elements move up by one and the freed last element takes `fill`, so the column keeps its
// size; for example, {a,b,c} with row 0 and fill -1 becomes {b,c,-1}.
template <typename Column>
void EraseRow(Column& column, size_t row, typename Column::value_type fill) {
    std::move(column.begin() + static_cast<std::ptrdiff_t>(row) + 1, column.end(),
              column.begin() + static_cast<std::ptrdiff_t>(row));
    column.back() = fill;
}

bool ShowsFavourites(const Workspace& ws) {
    // Both the view and the side list must show the favourites slot.
    return ws.view.shownList == kFavouritesSlot && ws.sideList.shownSlot == kFavouritesSlot;
}

}  // namespace

int FindFavourite(const Workspace& ws) {
    if (!HasSecurities(ws)) return -1;
    const std::string& entry = ws.securities.Current();
    const auto& rows = ws.resultLists.lists[kFavouritesSlot].rows;
    // The lowest matching row is returned.
    for (size_t r = 0; r < rows.size(); ++r) {
        // An empty row would be contained in every entry.
        if (!rows[r].empty() && entry.find(rows[r]) != std::string::npos) {
            return static_cast<int>(r);
        }
    }
    return -1;
}

bool IsFavourite(const Workspace& ws) {
    return FindFavourite(ws) >= 0;
}

FavouriteChange ToggleFavourite(Workspace& ws) {
    if (!HasSecurities(ws) || ws.securities.position < 0 ||
        ws.securities.position >= ws.securities.Count()) {
        return FavouriteChange::None;
    }
    ResultList& list = Favourites(ws);
    SideList& side = ws.sideList;
    FavouriteChange change = FavouriteChange::None;
    const int found = FindFavourite(ws);
    if (found >= 0) {
        const auto row = static_cast<size_t>(found);
        const std::string text = list.rows[row];
        list.rows.erase(list.rows.begin() + found);
        if (row < kListRowCount) {
            // securityIndex and the key and tag columns move up together with the rows, so each
            // remaining row keeps its own values.
            EraseRow(list.securityIndex, row, -1);
            EraseRow(list.key1, row, 0.0F);
            EraseRow(list.key2, row, 0.0F);
            EraseRow(list.key3, row, 0.0F);
            EraseRow(list.tag, row, 0);
        }
        if (ShowsFavourites(ws)) {
            // The side list loses the first row whose text is equal. Its selection is then limited
            // to the last row, which gives -1 when the side list is empty.
            const auto it = std::find(side.rows.begin(), side.rows.end(), text);
            if (it != side.rows.end()) side.rows.erase(it);
            side.selectedRow =
                std::min(side.selectedRow, static_cast<int32_t>(side.rows.size()) - 1);
        }
        change = FavouriteChange::Removed;
    } else if (list.rows.size() < static_cast<size_t>(kListRowCount)) {
        const std::string& entry = ws.securities.Current();
        // rows.size() is the new row's position, so the index is stored there before push_back.
        list.securityIndex[list.rows.size()] = ws.securities.position;
        list.rows.push_back(entry);
        if (ShowsFavourites(ws)) side.rows.push_back(entry);
        change = FavouriteChange::Added;
    } else {
        // A full list gives a warning and returns Full without marking the list dirty or saving
        // it.
        if (ws.ui != nullptr) {
            ws.ui->ShowMessage(ws.texts.Message(38), ws.texts.Message(2), MessageKind::Warning);
        }
        return FavouriteChange::Full;
    }
    list.dirty = 1;
    SaveDirtyResultLists(ws);
    return change;
}

}  // namespace wex
