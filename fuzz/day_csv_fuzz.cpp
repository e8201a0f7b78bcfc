// The CSV reader of wexcli import on arbitrary text: no crash, and either records that are all
// real days or no records and the line of the problem. The first byte picks the units.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "data/date_text.h"
#include "installer/day_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto units = size > 0 && (data[0] & 1) ? wex::installer::CsvUnits::YuanAndShares
                                                 : wex::installer::CsvUnits::Own;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<wex::DayRecord> records;
    wex::installer::CsvProblem problem;
    if (wex::installer::ParseDayCsv(text, units, records, problem)) {
        for (const wex::DayRecord& r : records)
            if (!wex::IsValidDate(r.date)) std::abort();
    } else {
        if (!records.empty() || problem.line < 1 || problem.what.empty()) std::abort();
        // The line named lies in the text (an empty text has its one empty line).
        size_t lines = 1;
        for (const char c : text) lines += c == '\n';
        if (static_cast<size_t>(problem.line) > lines) std::abort();
    }
    return 0;
}
