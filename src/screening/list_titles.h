#pragma once
// The titles of the 35 list slots, shown in the menus, the list chooser and gform1.
#include <array>
#include <string>
#include <vector>

#include "core/list_records.h"

namespace wex {

struct Workspace;

// Which parameters a title shows: those of the stored rows, or those being edited in the
// classification search dialog.
enum class TitleParams { Stored, Edited };

// The title of every slot from the caption texts, the slot's date and span texts and its
// parameters; sectorNames are the names of sector classes 1..16.
std::array<std::string, kListSlotCount> BuildListTitles(
    const Workspace& ws, TitleParams which, const std::vector<std::string>& sectorNames);

// Recomputes titles and editedTitles and which slots can be chosen (a slot with rows; slot 0
// when there are securities).
void RefreshListTitles(Workspace& ws);

// Names 1..count: the first 40 characters (GBK, a double-byte one takes two bytes) of
// prefix + nn + ".dat", trimmed, or defaultText + nn when
// that file does not exist.
std::vector<std::string> FillNameListFromFiles(int count, const std::string& prefix,
                                               const std::string& defaultText);

}  // namespace wex
