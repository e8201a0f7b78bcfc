// The one-file-per-market reader on arbitrary index entries and blocks. The input is split so
// that small inputs reach the data blocks: two bytes give the length of the index part (placed
// at byte 24), the rest is placed at the first data block (byte 266240) when there is any.
#include <cstdint>
#include <cstdlib>

#include "data/bar_loader.h"
#include "data/foreign_readers.h"
#include "fuzz_file.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static wex::fuzz::MemoryFile file;
    static auto* ws = new wex::Workspace;
    if (size < 2) return 0;
    const size_t split = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
    const uint8_t header[24] = {};
    file.Set(header, sizeof header);
    file.Append(data + 2, split, 24);
    if (size - 2 > split) file.Append(data + 2 + split, size - 2 - split, 266240);
    ws->view.startDate = INT32_MIN;
    ws->view.endDate = INT32_MAX;
    ws->view.maxBars = data[0] & 1 ? 300 : 2048;
    for (const char* code : {"600000", "1"}) {
        if (!wex::ReadBlockFile(*ws, file.path(), code)) std::abort();
        const int last = ws->view.lastBar;
        if (ws->view.firstBar != 1 || last < 0 || last > ws->view.maxBars) std::abort();
        for (int k = 1; k <= last; ++k) {
            const double close = ws->bars.close[k];
            if (!(close >= 0.01 && close <= 1000000.0)) std::abort();
        }
        wex::CleanBarSeries(*ws);
    }
    return 0;
}
