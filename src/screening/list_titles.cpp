/*
 * Builds the display title of every list slot and decides which slots can be chosen.
 * BuildListTitles composes each title from caption texts, the slot's date text, its from/to span
 * text and its numeric parameters, either stored or being edited. Sector slots take names that
 * FillNameListFromFiles reads from numbered files, with a default caption plus number where a file
 * is missing. RefreshListTitles reads those names once, rebuilds both title arrays and then sets
 * slotEnabled from the rows each slot holds.
 */
#include "screening/list_titles.h"

#include <algorithm>

#include "core/encoding.h"
#include "core/file_util.h"
#include "screening/result_lists.h"
#include "session/workspace.h"

namespace wex {

namespace {

// Folds any n into 0..99 before formatting, negatives included: 7 gives "07", 123 gives "23", -1
// gives "99".
std::string TwoDigits(int n) {
    n = ((n % 100) + 100) % 100;
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// The first `limit` GBK characters: a double-byte character takes two bytes.
std::string_view LeadingCharacters(std::string_view gbk, size_t limit) {
    // cut counts bytes while c counts characters, so with limit 40 the result can be up to 80
    // bytes long.
    size_t cut = 0;
    for (size_t c = 0; c < limit && cut < gbk.size(); ++c) {
        const auto lead = static_cast<unsigned char>(gbk[cut]);
        // A lead byte 0x81..0xFE opens a two-byte character; anything else is one byte.
        const size_t width = lead >= 0x81 && lead <= 0xFE ? 2 : 1;
        // A lead byte in the last position would be cut in half, so the scan stops before it.
        if (cut + width > gbk.size()) break;
        cut += width;
    }
    return gbk.substr(0, cut);
}

int SectorCount(const Workspace& ws) {
    // The slots after the general buffer up to the last slot hold sectors: a last slot of 34 gives
    // 16. A last slot at or below the buffer gives 0.
    return std::max(0, LastListSlot(ws) - kGeneralBufferSlot);
}

}  // namespace

std::array<std::string, kListSlotCount> BuildListTitles(
    const Workspace& ws, TitleParams which, const std::vector<std::string>& sectorNames) {
    const TextTables& t = ws.texts;
    const auto T = [&t](int n) -> const std::string& { return t.Caption(n); };
    std::array<std::string, kListSlotCount> titles;
    for (int slot = 0; slot < kListSlotCount; ++slot) {
        const ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
        // Stored titles read params and dialog titles read editedParams, so both can be shown from
        // the same slot at once.
        const auto& params = which == TitleParams::Stored ? list.params : list.editedParams;
        // params[0] holds the parameter count, so titles use indices 1 and up.
        const auto p = [&params](int i) { return std::to_string(params[static_cast<size_t>(i)]); };
        // D is "(date)", or empty when the slot has no date text.
        const std::string D = list.dateText.empty() ? std::string() : "(" + list.dateText + ")";
        // FT appears when either end of the span is set, with caption 119 between the two ends.
        const std::string FT = (list.fromText + list.toText).empty()
                                   ? std::string()
                                   : "(" + list.fromText + T(119) + list.toText + ")";
        std::string& title = titles[static_cast<size_t>(slot)];
        switch (slot) {
            case 0:
                title = T(10);
                break;
            case 1:
                title = T(11);
                break;
            case 2:
                title = T(111) + " " + D;
                break;
            case 3:
                title = p(1) + T(112) + D;
                break;
            case 4:
                title = p(1) + T(113) + D;
                break;
            case 5:
                title = T(114);
                break;
            case 6:
                title = T(115) + D;
                break;
            case 7:
                title = T(116) + D;
                break;
            case 8:
                title = T(117) + FT;
                break;
            case 9:
                title = T(118) + FT;
                break;
            case 10:
                title = T(120) + p(1) + "/" + p(2) + T(121) + D;
                break;
            case 11:
                title = T(120) + p(1) + "/" + p(2) + T(122) + D;
                break;
            case 12:
                title = p(1) + T(123) + p(2) + "/" + p(3) + "/" + p(4) + T(124) + D;
                break;
            case 13:
                title = T(125);
                break;
            case 14:
                title = p(1) + T(126) + T(127) + p(2) + T(128) + p(3) + T(129) + D;
                break;
            case 15:
                title = p(1) + T(130) + D;
                break;
            case 16:
                title = p(1) + T(131) + D;
                break;
            case 17:
                title = T(132) + D;
                break;
            case 18:
                title = T(133) + D;
                break;
            default: {
                // Slot kFirstSectorSlot takes sectorNames[0], and so on; a slot past the end of
                // the names gets only its date part.
                const auto sector = static_cast<size_t>(slot - kFirstSectorSlot);
                title = (sector < sectorNames.size() ? sectorNames[sector] : std::string()) + D;
                break;
            }
        }
    }
    return titles;
}

void RefreshListTitles(Workspace& ws) {
    // Sector file names are built from the mass directory, "Mass" and a two-digit number; caption
    // 136 is the default name.
    const std::vector<std::string> sectors =
        FillNameListFromFiles(SectorCount(ws), ws.paths.massDir + "Mass", ws.texts.Caption(136));
    ResultListTable& table = ws.resultLists;
    table.editedTitles = BuildListTitles(ws, TitleParams::Edited, sectors);
    table.titles = BuildListTitles(ws, TitleParams::Stored, sectors);
    const int last = LastListSlot(ws);
    for (int slot = 0; slot < kListSlotCount; ++slot) {
        bool& enabled = table.slotEnabled[static_cast<size_t>(slot)];
        // Slot 0 lists all securities, so it depends on the SecurityList and not on its own rows.
        if (slot == kAllSecuritiesSlot) {
            enabled = HasSecurities(ws);
        } else {
            // Other slots need to be within the last stored slot and hold at least one visible
            // row.
            enabled = slot <= last && !table.lists[static_cast<size_t>(slot)].rows.empty();
        }
    }
}

std::vector<std::string> FillNameListFromFiles(int count, const std::string& prefix,
                                               const std::string& defaultText) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        const std::string path = prefix + TwoDigits(i) + ".dat";
        // A file that exists but cannot be read falls back to the default name, as a missing one
        // does.
        const auto bytes = FileExists(path) ? ReadWholeFile(path) : std::nullopt;
        if (bytes) {
            // The whole file is read, but only its first 40 characters become the name, converted
            // to UTF-8 and trimmed.
            names.push_back(Trim(GbkToUtf8(LeadingCharacters(*bytes, 40))));
        } else {
            names.push_back(defaultText + TwoDigits(i));
        }
    }
    return names;
}

}  // namespace wex
