#pragma once
// Plain records of the stored result lists, the selection of securities for a run and the main
// window's side list. Every layer reads them (the chart marks a result row's date, the runs read
// the selection flags); the operations on them live in the screening layer.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wex {

inline constexpr int kListSlotCount = 35;  // list slots 0..34
inline constexpr int kListRowCount = 100;  // rows of one stored list

// One stored ranked list. The row arrays are kept compact from row 0; a securityIndex of -1
// marks an empty row.
struct ResultList {
    int32_t dirty = 0;  // 1 = changed since the last save
    std::array<float, kListRowCount> key1{};
    std::array<float, kListRowCount> key2{};
    std::array<float, kListRowCount> key3{};
    std::array<int32_t, kListRowCount> securityIndex = EmptyRows();
    std::array<int32_t, kListRowCount> tag{};  // screening results: the occurrence date yyyymmdd
    std::string dateText;                      // the main window's end date when stored
    std::string fromText;                      // searched time span (classification searches)
    std::string toText;
    std::string spareText;
    // [0] = number of parameters (0..4), [1..4] = the parameters.
    std::array<int32_t, 5> editedParams{};  // as edited in the search dialog
    std::array<int32_t, 5> params{};        // those the stored rows were computed with
    std::vector<std::string> rows;          // the visible list: the list text of each row

    static std::array<int32_t, kListRowCount> EmptyRows() {
        std::array<int32_t, kListRowCount> rows{};
        rows.fill(-1);
        return rows;
    }
};

// The 35 list slots: 0 all securities, 1 favourites, 2 screening results, 3..17 classification
// and template search results, 18 the general buffer, 19..34 sector results.
struct ResultListTable {
    std::array<ResultList, kListSlotCount> lists;          // not "slots": Qt reserves that word
    std::array<std::string, kListSlotCount> titles;        // from params
    std::array<std::string, kListSlotCount> editedTitles;  // from editedParams (search dialog)
    std::array<bool, kListSlotCount> slotEnabled{};        // menu items and list chooser rows
};

// The securities a run visits, and the lasting choices of the data-selection dialog gform1
// (the dialog is only ever hidden, so its choices survive between runs).
struct SelectionSet {
    std::vector<char> flags;             // '1' / '0' per SecurityList entry
    std::vector<std::string> listTexts;  // gform1 List5: the selected securities
    std::vector<int32_t> listIndexes;    // gform1 hidden List1: their SecurityList indexes
    std::array<bool, kListSlotCount> candidates{};  // gform1 List6: the chosen candidate groups
    int32_t periodOption = 0;                       // Option2: 0 day, 1 week, 2 month
    bool adjustChecked = false;                     // Check7: approximate ex-rights adjustment
    int32_t periodMode = 0;                       // which period controls the opener allows (0..3)
    std::array<std::string, 2> periodStatusText;  // shown by the run dialogs under their buttons
};

// The main window's side list List8: the rows of the shown list slot, or wizard results.
struct SideList {
    std::vector<std::string> rows;
    int32_t selectedRow = -1;
    int32_t shownSlot = -1;  // slot whose rows it holds; -1 for anything else
};

// What an analysis dialog remembers of the main window before it opens.
struct SavedView {
    int32_t shownList = 0;
    int32_t securityIndex = 0;
    int32_t selectedRow = -1;
    std::string selectedText;
    // The chart as the user left it: its period and adjustment, its marks and where it was
    // scrolled to, for the same bars (the date of the last loaded bar tells).
    int32_t dataPeriod = 1;
    bool adjustMode = false;
    int32_t lastBar = 0;
    int32_t lastBarDate = 0;
    std::array<int32_t, 4> markBars{};
    int32_t markCount = 0;
    int32_t lastVisible = 0;
    int32_t cursorBar = 0;
    int32_t lastDisplayBar = 0;
};

}  // namespace wex
