// One record-file reader on arbitrary bytes: no crash, no read or write outside the file and the
// bar arrays, and only sound closes kept. WEX_FUZZ_FORMAT picks the reader (0: the own format).
#include <cstdint>
#include <cstdlib>

#include "data/bar_loader.h"
#include "data/foreign_readers.h"
#include "fuzz_file.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"

namespace {

bool Read(wex::Workspace& ws, const std::string& path) {
    switch (WEX_FUZZ_FORMAT) {
        case 0:
            return wex::ReadOwnDayFile(ws, path);
        case 2:
            return wex::ReadComplementFile(ws, path);
        case 4:
            return wex::ReadHundredthsFile(ws, path);
        case 5:
            return wex::ReadFloat29File(ws, path);
        case 8:
            return wex::ReadPackedDateFile(ws, path);
        case 9:
            return wex::ReadFloat40File(ws, path);
        case 10:
            return wex::ReadSecondsFile(ws, path);
        case 11:
            return wex::ReadCentDayFile(ws, path);
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static wex::fuzz::MemoryFile file;
    static auto* ws = new wex::Workspace;
    file.Set(data, size);
    // The first byte narrows the date range and the bar limit now and then.
    const uint8_t knob = size > 0 ? data[0] : 0;
    ws->view.startDate = knob & 1 ? 19900101 : INT32_MIN;
    ws->view.endDate = knob & 2 ? 20201231 : INT32_MAX;
    ws->view.maxBars = knob & 4 ? knob % 7 : 2048;
    if (!Read(*ws, file.path())) std::abort();  // a readable file is always read
    const int last = ws->view.lastBar;
    if (ws->view.firstBar != 1 || last < 0 || last > ws->view.maxBars) std::abort();
    for (int k = 1; k <= last; ++k) {
        const double close = ws->bars.close[k];
        if (!(close >= 0.01 && close <= 1000000.0)) std::abort();
        if (ws->bars.date[k] < ws->view.startDate || ws->bars.date[k] > ws->view.endDate)
            std::abort();
    }
    wex::CleanBarSeries(*ws);
    return 0;
}
