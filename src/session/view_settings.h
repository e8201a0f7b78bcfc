#pragma once
// "index.dat": the indicators of the three panels, the panel count, the moving-average mode
// and two menu check marks, as seven little-endian 32-bit integers.
#include <string_view>

namespace wex {

struct Workspace;

inline constexpr std::string_view kViewSettingsFile = "index.dat";

// Fills ws.viewSettings, ws.view.panelCount and ws.view.maMode; a missing, short or
// out-of-range file gives the defaults (panels 15, 17, 0; two panels; price averages; both
// check marks on).
void LoadViewSettings(Workspace& ws);
// Check marks are stored as 0 or -1.
bool SaveViewSettings(const Workspace& ws);

}  // namespace wex
