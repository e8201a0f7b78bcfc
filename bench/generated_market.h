/*
 * Builds, once per process, a temporary tree of binary day files for two markets of 2000
 * securities each, every file holding 2048 records from RandomWalkDayFile. One generator with a
 * fixed seed writes all 4000 files in turn, so every run sees the same bytes. SetUp then points a
 * Workspace's markets and security list at that tree. Market() hands out the one shared instance,
 * and its destructor deletes the whole tree at program exit.
 */
#pragma once
// The generated market the whole-market benchmarks share: two markets of 2000 securities, each
// with 2048 trading days, laid out as the installer writes them, in a temporary directory.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/day_series.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"

namespace wex::bench {

namespace fs = std::filesystem;

// 2 markets x 2000 files gives the 4000 securities the whole-market benchmarks loop over.
constexpr int kMarkets = 2;
constexpr int kFilesPerMarket = 2000;
constexpr int kRecordsPerFile = 2048;

// Day files of 2048 trading days each, in the layout the installer writes.
class GeneratedMarket {
  public:
    GeneratedMarket() {
        std::string tmpl = (fs::temp_directory_path() / "wexbench-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so the string must stay writable; without a
        // directory there is nothing to benchmark, so the process aborts.
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        root_ = tmpl + "/";
        // A single generator feeds every file in order, so each file's walk depends on all the
        // files written before it.
        std::mt19937 rng(12345);
        const char* const dirs[kMarkets] = {"data/shase/day/", "data/sznse/day/"};
        // The first market's codes run 600000..601999 and the second's 000001..002000.
        const int firstCodes[kMarkets] = {600000, 1};
        for (int m = 0; m < kMarkets; ++m) {
            fs::create_directories(root_ + dirs[m]);
            for (int i = 0; i < kFilesPerMarket; ++i) {
                char code[8];
                // %06d zero-pads the code, so 1 becomes "000001".
                std::snprintf(code, sizeof code, "%06d", firstCodes[m] + i);
                const std::string path = root_ + dirs[m] + code + ".day";
                std::ofstream(path, std::ios::binary) << RandomWalkDayFile(rng, kRecordsPerFile);
                // onePath_ records the first file of the first market, 600000.day.
                if (m == 0 && i == 0) onePath_ = path;
                paths_.push_back(path);
                // The index in each entry restarts at 0 for every market, so the text after the
                // code repeats between markets.
                entries_.push_back(std::string(code) + " 股票" + std::to_string(i));
            }
            // As for data installed earlier: the listings are trusted until a directory changes.
            struct timespec times[2];
            // Sets the directory's access and modification times to an hour ago, matching the
            // comment above.
            times[0].tv_sec = times[1].tv_sec = time(nullptr) - 3600;
            times[0].tv_nsec = times[1].tv_nsec = 0;
            utimensat(AT_FDCWD, (root_ + dirs[m]).c_str(), times, 0);
        }
    }
    ~GeneratedMarket() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void SetUp(wex::Workspace& ws) const {
        const char* const dirs[kMarkets] = {"data\\shase\\day\\", "data\\sznse\\day\\"};
        const char* const stockPrefixes[kMarkets] = {"6", "0"};
        for (int m = 0; m < kMarkets; ++m) {
            wex::Market& mk = ws.markets[static_cast<size_t>(m)];
            mk.enabled = 1;
            mk.codeLength = 6;
            mk.prefixStart = 1;
            mk.prefixLength = 1;
            mk.stockPrefixes = stockPrefixes[m];
            mk.dayDir = root_ + dirs[m];
            // Index ranges 0..1999 and 2000..3999 follow the order in which entries_ was filled.
            mk.firstIndex = m * kFilesPerMarket;
            mk.lastIndex = (m + 1) * kFilesPerMarket - 1;
        }
        ws.securities.entries = entries_;
        // Every security gets the same initials, one per entry.
        ws.securities.initials.assign(entries_.size(), "GP");
        ws.securities.position = 0;
        // The date span 0..99999999 admits every generated date.
        ws.view.startDate = 0;
        ws.view.endDate = 99999999;
    }

    const std::string& onePath() const { return onePath_; }
    // Every day file, in list order.
    const std::vector<std::string>& paths() const { return paths_; }

  private:
    std::string root_;
    std::string onePath_;
    std::vector<std::string> paths_;
    std::vector<std::string> entries_;
};

// A function-local static, so it is built on first call, shared by every caller, and destroyed at
// exit.
inline const GeneratedMarket& Market() {
    static const GeneratedMarket market;
    return market;
}

}  // namespace wex::bench
