// The side panel: the list chooser, the security list and the labels of its other tabs.
#include "ui/main_window_model.h"

#include <algorithm>
#include <array>

#include "screening/result_lists.h"
#include "screening/shown_list.h"
#include "ui/main_window_items.h"

namespace wex {

using namespace window_items;

namespace {

// Colour of the option or indicator label under the pointer; every other label is drawn in
// kLabelColor.
constexpr Rgb kHoverColor{200, 0, 0};
constexpr Rgb kLabelColor{0, 0, 0};

// Linear search for an exact match of a side-list row among the security entries. It returns that
// entry's index, so text equal to entries[3] gives 3, and -1 when nothing matches.
int FindEntry(const SecurityList& list, const std::string& text) {
    const auto it = std::find(list.entries.begin(), list.entries.end(), text);
    return it == list.entries.end() ? -1 : static_cast<int>(it - list.entries.begin());
}

}  // namespace

// Pins the panel to the right screen edge and makes it one pixel taller than the chart frame. When
// the panel is not kept open, it is parked 100 pixels above the screen and the chart gets the full
// width less one pixel.
void MainWindowModel::DockSidePanel() {
    ViewState& v = ws_.view;
    const int px = ws_.screen.twipsPerPixelX;
    const int py = ws_.screen.twipsPerPixelY;
    side_.left = screenWidth_ - side_.width;
    side_.height = v.frameBottom - v.frameTop + py;
    if (ws_.viewSettings.wizardStaysOpen) {
        side_.top = v.frameTop;
        side_.visible = true;
        // The chart ends where the panel begins.
        v.frameRight = side_.left - px;
    } else {
        side_.top = -side_.height - 100 * py;
        side_.visible = false;
        v.frameRight = screenWidth_ - px;
    }
}

// Uses the same parking offset as DockSidePanel and relies on the height that DockSidePanel set;
// width and left are left untouched.
void MainWindowModel::ShowSidePanel(bool show) {
    side_.visible = show;
    side_.top = show ? ws_.view.frameTop : -side_.height - 100 * ws_.screen.twipsPerPixelY;
}

// An out-of-range row changes nothing. The row is selected even when its text is kNone or is not
// in the security list; in that case only Sync runs. On a match, the current security moves, the
// score selection is cleared to -1, a redraw is flagged and the chart reloads. Side-list focus is
// then dropped, and the panel hides unless the wizard stays open.
RedrawNeed MainWindowModel::fff(int row) {
    SideList& side = ws_.sideList;
    if (row < 0 || static_cast<size_t>(row) >= side.rows.size()) return RedrawNeed::Nothing;
    side.selectedRow = row;
    const std::string& text = side.rows[static_cast<size_t>(row)];
    const int position = text == kNone ? -1 : FindEntry(ws_.securities, text);
    if (position < 0) return Sync(RedrawNeed::Nothing);
    ws_.securities.position = position;
    ws_.view.selectedScore = -1;
    ws_.view.redrawFlag = true;
    const RedrawNeed need = Reload();
    sideListFocus_ = false;
    if (!ws_.viewSettings.wizardStaysOpen) ShowSidePanel(false);
    return need;
}

// Unlike fff, a move changes nothing, not even the selected row, when no row is selected, the
// target is out of range or the target has no matching security. For example, selectedRow 2 with
// step -1 and a match at rows[1] selects row 1 and reloads. Focus and panel visibility are left
// alone.
RedrawNeed MainWindowModel::MoveSideRow(int step) {
    SideList& side = ws_.sideList;
    const int row = side.selectedRow + step;
    if (side.selectedRow < 0 || row < 0 || static_cast<size_t>(row) >= side.rows.size())
        return RedrawNeed::Nothing;
    const std::string& text = side.rows[static_cast<size_t>(row)];
    const int position = text == kNone ? -1 : FindEntry(ws_.securities, text);
    if (position < 0) return RedrawNeed::Nothing;
    side.selectedRow = row;
    ws_.securities.position = position;
    ws_.view.selectedScore = -1;
    ws_.view.redrawFlag = true;
    return Reload();
}

// Finish runs whether or not the list changed; a full redraw is asked only when ChooseShownList
// succeeds.
RedrawNeed MainWindowModel::ChooseList(int slot) {
    sideListFocus_ = false;
    const RedrawNeed need =
        ChooseShownList(ws_, slot, *this) ? RedrawNeed::Full : RedrawNeed::Nothing;
    Finish();
    return need;
}

// fff does not call Finish itself, so this wrapper adds it.
RedrawNeed MainWindowModel::SelectSecurityRow(int row) {
    const RedrawNeed need = fff(row);
    Finish();
    return need;
}

// Moves only the selection mark; the current security and the chart stay as they are.
void MainWindowModel::HighlightSecurityRow(int row) {
    SideList& side = ws_.sideList;
    if (row < 0 || static_cast<size_t>(row) >= side.rows.size()) return;
    side.selectedRow = row;
    Sync(RedrawNeed::Nothing);
}

// Escape goes to Wex3_key27 and then Finish. Enter selects the highlighted row only while the
// wizard buffer is empty, so Enter after typed text reaches KeyPress like any other key.
RedrawNeed MainWindowModel::SideListKeyPress(char key) {
    if (key == 27) {
        const RedrawNeed need = Wex3_key27();
        Finish();
        return need;
    }
    if ((key == '\r' || key == '\n') && wizard_.Buffer().empty())
        return SelectSecurityRow(ws_.sideList.selectedRow);
    return KeyPress(key);
}

// The panel stays shown after losing focus only when the wizard is kept open.
void MainWindowModel::SideListFocusLost() {
    if (!ws_.viewSettings.wizardStaysOpen) ShowSidePanel(false);
}

RedrawNeed MainWindowModel::ClickOption(int index) {
    if (!IsBarChart(ws_.view.chartType) || index < 0 || index >= kOptionCount)
        return RedrawNeed::Nothing;
    return RunCommand(kOptionItems[static_cast<size_t>(index)]);
}

RedrawNeed MainWindowModel::ClickIndicator(int index) {
    // Zwr (14) and Zws (16) have no lines to show.
    if (!IsBarChart(ws_.view.chartType) || index < 0 || index >= kIndicatorLabels || index == 14 ||
        index == 16) {
        return RedrawNeed::Nothing;
    }
    // Each clickable index maps to a menu key that goes through the normal command path.
    return RunCommand(IndicatorKey(index));
}

// Hover marks are recorded only on bar charts, so other chart types keep the plain label colour.
void MainWindowModel::HoverOption(int index) {
    if (IsBarChart(ws_.view.chartType)) optionHover_ = index;
}

void MainWindowModel::HoverIndicator(int index) {
    if (IsBarChart(ws_.view.chartType)) indicatorHover_ = index;
}

// Both hover marks are cleared only while side tab 1 is active.
void MainWindowModel::HoverTabs() {
    if (sideTab_ != 1) return;
    optionHover_ = indicatorHover_ = -1;
}

// Index 0 reads gaps, 1 price levels, 2 cumulative, and any higher valid index the volume pane.
// The label is the Caption(199) mark or a blank, then a space, then caption 142+index; index 2
// with cumulative on gives Caption(199) + " " + Caption(144).
std::string MainWindowModel::OptionLabel(int index) const {
    if (index < 0 || index >= kOptionCount) return {};
    const ViewState& v = ws_.view;
    const bool on = index == 0   ? v.gapsOn
                    : index == 1 ? ws_.menu.priceLevels
                    : index == 2 ? ws_.menu.cumulative
                                 : v.volumePane;
    return (on ? ws_.texts.Caption(199) : std::string(" ")) + " " + ws_.texts.Caption(142 + index);
}

// Indicator index counts as shown when id index+1 appears in the panel list after element 0.
// Unlike OptionLabel, no space separates the mark from the caption.
std::string MainWindowModel::IndicatorLabel(int index) const {
    if (index < 0 || index >= kIndicatorLabels) return {};
    const auto& list = state_.panels.list;
    const bool shown = std::find(list.begin() + 1, list.end(), index + 1) != list.end();
    return (shown ? ws_.texts.Caption(199) : std::string(" ")) + MenuCaption(IndicatorKey(index));
}

Rgb MainWindowModel::OptionLabelColor(int index) const {
    return index == optionHover_ ? kHoverColor : kLabelColor;
}

Rgb MainWindowModel::IndicatorLabelColor(int index) const {
    return index == indicatorHover_ ? kHoverColor : kLabelColor;
}

// Four fixed caption entries, one per group; an index outside 0..3 yields an empty string.
std::string MainWindowModel::GroupLabel(int index) const {
    static constexpr std::array<int, 4> kEntries = {46, 61, 141, 161};
    if (index < 0 || index >= 4) return {};
    return ws_.texts.Caption(kEntries[static_cast<size_t>(index)]);
}

// Reads and clears the flag in one step, so each focus request is reported only once.
bool MainWindowModel::TakeSideListFocus() {
    return std::exchange(sideListFocus_, false);
}

// Slots run from 0 to LastListSlot, inclusive.
int MainWindowModel::ListSlotCount() const {
    return LastListSlot(ws_) + 1;
}

// A static empty string lets an out-of-range slot still return a reference.
const std::string& MainWindowModel::ListTitle(int slot) const {
    static const std::string empty;
    if (slot < 0 || slot >= kListSlotCount) return empty;
    return ws_.resultLists.titles[static_cast<size_t>(slot)];
}

bool MainWindowModel::ListEnabled(int slot) const {
    return slot >= 0 && slot < kListSlotCount &&
           ws_.resultLists.slotEnabled[static_cast<size_t>(slot)];
}

int MainWindowModel::ChosenList() const {
    return ws_.view.shownList;
}

const std::vector<std::string>& MainWindowModel::SideRows() const {
    return ws_.sideList.rows;
}

int MainWindowModel::SideRow() const {
    return ws_.sideList.selectedRow;
}

}  // namespace wex
