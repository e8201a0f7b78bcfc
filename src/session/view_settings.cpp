/*
 * Reads and writes the seven little-endian 32-bit fields of the view-settings file in the program
 * directory, moving them between the file and ws.viewSettings and ws.view. Loading checks every
 * field that serves as a table index before it writes anything into the workspace, so a rejected
 * file changes nothing but the defaults. Saving writes the fields in the same order that loading
 * reads them.
 */
#include "session/view_settings.h"

#include <array>

#include "core/binary_record.h"
#include "core/file_util.h"
#include "session/workspace.h"

namespace wex {

namespace {

constexpr size_t kFieldCount = 7;
constexpr int32_t kMaxIndicator = 18;
constexpr int32_t kMaxPanels = 3;
constexpr int32_t kMaxMaMode = 2;

bool InRange(int32_t value, int32_t high) {
    return value >= 0 && value <= high;
}

void ApplyDefaults(Workspace& ws) {
    ws.viewSettings = ViewSettings{};
    ws.view.panelCount = 2;
    ws.view.maMode = MaMode::Price;
}

}  // namespace

void LoadViewSettings(Workspace& ws) {
    const auto data = ReadWholeFile(ws.paths.programDir + std::string(kViewSettingsFile));
    // A file shorter than 28 bytes (7 fields of 4 bytes) is treated like a missing one, and bytes
    // past the seventh field are ignored.
    if (!data || data->size() < kFieldCount * 4) {
        ApplyDefaults(ws);
        return;
    }
    std::array<int32_t, kFieldCount> f{};
    for (size_t i = 0; i < kFieldCount; ++i) f[i] = ReadLe32(data->data() + i * 4);
    // Values no menu can produce would index past the indicator and panel tables.
    if (!InRange(f[0], kMaxIndicator) || !InRange(f[1], kMaxIndicator) ||
        !InRange(f[2], kMaxIndicator) || !InRange(f[3], kMaxPanels) || !InRange(f[4], kMaxMaMode)) {
        ApplyDefaults(ws);
        return;
    }
    // Fields 0..2 have each passed the 0..18 check, and field 3 is 0..3, so none of them can index
    // past the tables.
    ws.viewSettings.panelIndicators = {f[0], f[1], f[2]};
    ws.view.panelCount = f[3];
    ws.view.maMode = static_cast<MaMode>(f[4]);
    // The two check marks are not range-checked: any nonzero value counts as on, which also covers
    // the -1 that saving writes.
    ws.viewSettings.wizardStaysOpen = f[5] != 0;
    ws.viewSettings.crosshairOn = f[6] != 0;
}

bool SaveViewSettings(const Workspace& ws) {
    std::string out;
    for (const int32_t panel : ws.viewSettings.panelIndicators) AppendLe32(out, panel);
    AppendLe32(out, ws.view.panelCount);
    AppendLe32(out, static_cast<int32_t>(ws.view.maMode));
    AppendLe32(out, ws.viewSettings.wizardStaysOpen ? -1 : 0);
    AppendLe32(out, ws.viewSettings.crosshairOn ? -1 : 0);
    return WriteFileAtomic(ws.paths.programDir + std::string(kViewSettingsFile), out);
}

}  // namespace wex
