// gen_demo_market: writes the demo market into a program directory.
//   gen_demo_market --out <program dir> --build-date YYYYMMDD [--check]
// The same build date always gives the same bytes. The generated data is checked before anything
// is written; --check only checks and writes nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo_prices.h"
#include "demo_universe.h"
#include "demo_writers.h"

namespace {

// Returns 2 so that usage errors stay apart from the exit code 1 used for failed checks and failed
// writes.
int Usage() {
    std::fprintf(stderr,
                 "usage: gen_demo_market --out <program dir> --build-date YYYYMMDD [--check]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace wex::demo;
    const auto started = std::chrono::steady_clock::now();
    std::string out;
    int32_t buildDate = 0;
    bool checkOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag that ends the argument list without its value, such as a trailing "--out", fails
        // this test and every later one, so it falls to Usage.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--build-date" && i + 1 < argc) {
            const std::string text = argv[++i];
            // Any text that is not exactly eight digits, such as seven digits or one with a
            // letter, leaves 0, which then goes through the same IsValidDate test as any other
            // value.
            buildDate =
                text.size() == 8 && text.find_first_not_of("0123456789") == std::string::npos
                    ? std::atoi(text.c_str())
                    : 0;
        } else if (arg == "--check") {
            checkOnly = true;
        } else {
            return Usage();
        }
    }
    // A check-only run may omit --out, but a writing run needs it.
    if (!IsValidDate(buildDate) || (out.empty() && !checkOnly)) return Usage();

    const Universe universe =
        BuildUniverse(MakeTradingCalendar(buildDate, kHistoryDays, kFutureDays), kDemoSeed);
    const MarketBars bars = GeneratePrices(universe, kDemoSeed);
    const auto faults = CheckMarket(universe, bars);
    for (const auto& fault : faults) std::fprintf(stderr, "gen_demo_market: %s\n", fault.c_str());
    // Every fault is printed before exiting, and nothing has been written yet.
    if (!faults.empty()) return 1;

    int files = 0, changed = 0;
    // In check-only runs, files and changed stay 0 in the summary.
    if (!out.empty() && !checkOnly) {
        const WriteResult written = WriteDemoMarket(out, universe, bars, kDemoSeed);
        if (!written.ok) {
            std::fprintf(stderr, "gen_demo_market: %s\n", written.error.c_str());
            return 1;
        }
        files = written.files;
        changed = written.written;
    }
    size_t barCount = 0, indices = 0;
    // bars and universe.securities are indexed together, so bars needs no more entries than
    // securities.
    for (size_t i = 0; i < bars.size(); ++i) {
        barCount += bars[i].size();
        indices += universe.securities[i].isIndex ? 1 : 0;
    }
    const auto& dates = universe.calendar.dates;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Reading dates[historyDays()] and the entry after it needs the calendar to hold at least two
    // dates past the history.
    std::printf(
        "gen_demo_market: %zu securities (%zu indices) on 2 markets, %d days %d..%d, %zu bars, "
        ".STK days %d and %d; %d files (%d changed) in %.2f s\n",
        universe.securities.size(), indices, universe.historyDays(), dates.front(),
        universe.calendar.lastHistoryDate(), barCount, dates[universe.historyDays()],
        dates[universe.historyDays() + 1], files, changed, seconds);
    return 0;
}
