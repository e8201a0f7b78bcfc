/*
 * Loads the fifteen statistics parameters and checks them against fixed ranges. It falls back to
 * built-in defaults when the file is missing or a check fails. WriteStatParams writes the labels
 * and values back in the same layout.
 */
#include "session/config_stat.h"

#include <algorithm>
#include <vector>

#include "core/numeric.h"
#include "core/text_file.h"
#include "session/workspace.h"
#include "session/workspace_texts.h"

namespace wex {

namespace {

bool Within(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// Ranges are inclusive, and [4] may not exceed [0]. For example, [0]=10 fails its check, but with
// [13]=-1 no reset follows unless [14] lies outside 1..100.
bool NeedsReset(const std::array<int32_t, 15>& v) {
    const bool bad = !Within(v[0], 20, 250) || !Within(v[1], 1, 250) || !Within(v[2], 1, 250) ||
                     !Within(v[4], 1, v[0]) || !Within(v[5], 1, 250) || !Within(v[6], 1, 250) ||
                     !Within(v[7], 1, 250);
    // A negative start position marks a table the user vouches for.
    return (bad && v[13] >= 0) || !Within(v[14], 1, 100);
}

}  // namespace

void ReadStatParams(Workspace& ws) {
    const std::string path = ws.paths.programDir + std::string(kStatFile);
    StatParams& s = ws.stat;
    const auto lines = ReadTextLines(path);
    bool reset = !lines;
    if (lines) {
        for (size_t i = 0; i < s.values.size(); ++i) {
            // A short file reads as empty lines, whose zeros fail the checks.
            const std::string line = i < lines->size() ? (*lines)[i] : std::string();
            const size_t eq = line.find('=');
            // The label keeps its "=" so that writing label plus value restores the line. A line
            // without "=" is read whole as the value.
            s.labels[i] = eq == std::string::npos ? std::string() : line.substr(0, eq + 1);
            s.values[i] = ValInt(eq == std::string::npos ? line : line.substr(eq + 1));
        }
        reset = NeedsReset(s.values);
    }
    if (reset) {
        ShowFileMessage(ws, path, 2);
        auto& v = s.values;
        v[0] = 60;
        // Only [0..7], [13] and [14] get defaults; the others keep what was read.
        v[1] = v[2] = v[3] = v[4] = 10;
        v[5] = 5;
        v[6] = 30;
        v[7] = 90;
        v[13] = 0;
        v[14] = 1;
    }
    // This also runs after a reset, where it gives 10.
    s.values[3] = std::max(s.values[1], s.values[2]);
}

bool WriteStatParams(const Workspace& ws) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < ws.stat.values.size(); ++i)
        lines.push_back(ws.stat.labels[i] + SignedNumberText(ws.stat.values[i]));
    return WriteTextLines(ws.paths.programDir + std::string(kStatFile), lines);
}

}  // namespace wex
