// The sector search over 4000 generated fundamentals files (two markets of 2000 stocks, texts
// laid out like the demo market's, about 1.3 KB of GBK each): a keyword and two figures tested,
// on one worker and on all cores, against the floor of reading the same files alone (their first
// piece, found and converted as one worker of the search does).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "analysis/fundamentals.h"
#include "analysis/sector_run.h"
#include "core/encoding.h"
#include "core/ordered_run.h"
#include "data/loader_cache.h"
#include "screening/result_lists.h"
#include "session/run_choices.h"
#include "session/workspace.h"

namespace {

namespace fs = std::filesystem;

// Two markets of 2000 files each, 4000 securities in all; a position i belongs to market i /
// kFilesPerMarket + 1, so position 1999 is market 1 and position 2000 is market 2.
constexpr int kMarkets = 2;
constexpr int kFilesPerMarket = 2000;

const char* const kBusiness[] = {"房地产开发经营；物业管理", "计算机软件开发；系统集成服务",
                                 "火力及水力发电；电力供应", "白酒酿造；食品饮料的生产与销售"};

// Builds one security's fundamentals text in UTF-8. Every figure comes from rng in a fixed call
// order, so the seed gives the same 4000 files each run, and adding or reordering a draw shifts
// the figures of every later file. Each snprintf fills the 160-byte line buffer, and a longer
// formatted section is cut short.
std::string Text(std::mt19937& rng, const std::string& code) {
    std::uniform_real_distribution<double> u(0, 1);
    char line[160];
    std::string t = code + "公司基本资料\r\n==============================\r\n【公司概况】\r\n";
    // rng() % 4 picks the business line, so about a quarter of the files get each of the four
    // texts.
    t += "经营范围：" + std::string(kBusiness[rng() % 4]) + "\r\n\r\n【股本结构】\r\n";
    // Total shares fall between 5000 and 405000, and the float is 30 % to 100 % of that total.
    const double total = 5000 + 400000 * u(rng);
    std::snprintf(line, sizeof line, "总股本：%.2f万股\r\n流通A股：%.2f万股\r\n\r\n", total,
                  total * (0.3 + 0.7 * u(rng)));
    t += line;
    std::snprintf(line, sizeof line,
                  "【主要财务指标】\r\n每股收益：%.3f元\r\n每股净资产：%.2f元\r\n"
                  "每股资本公积金：%.2f元\r\n净资产收益率：%.2f%%\r\n股东权益比率：%.2f%%\r\n\r\n",
                  -0.3 + 1.8 * u(rng), 1 + 8 * u(rng), 3 * u(rng), -5 + 30 * u(rng),
                  20 + 60 * u(rng));
    t += line;
    std::snprintf(line, sizeof line, "【股东情况】\r\n第一大股东持股比例：%.2f%%\r\n\r\n",
                  8 + 60 * u(rng));
    t += line;
    // Eight filler lines pad each text toward the stated size.
    for (int i = 0; i < 8; ++i) t += "本资料为生成数据，仅供测量速度之用，不构成任何建议。\r\n";
    return t;
}

class SectorSetUp {
  public:
    SectorSetUp() {
        std::string dir = (fs::temp_directory_path() / "wexf10-XXXXXX").string();
        if (mkdtemp(dir.data()) == nullptr) std::abort();
        root_ = dir + "/";
        std::mt19937 rng(2024);
        // Market 0 has codes 600000..601999 under shase and market 1 has codes 000001..002000
        // under sznse; %06d turns 1 into "000001".
        const char* const dirs[kMarkets] = {"shase/base/", "sznse/base/"};
        const int firstCodes[kMarkets] = {600000, 1};
        for (int m = 0; m < kMarkets; ++m) {
            fs::create_directories(root_ + dirs[m]);
            wex::Market& mk = ws.markets[static_cast<size_t>(m)];
            mk.enabled = 1;
            mk.codeLength = 6;
            mk.prefixStart = 1;
            mk.prefixLength = 1;
            mk.stockPrefixes = m == 0 ? "6" : "0";
            mk.fundamentalsDir = root_ + dirs[m];
            // Market 0 covers positions 0..1999 and market 1 covers 2000..3999. These ranges hold
            // only because the entries are pushed market by market in the same loop.
            mk.firstIndex = m * kFilesPerMarket;
            mk.lastIndex = (m + 1) * kFilesPerMarket - 1;
            for (int i = 0; i < kFilesPerMarket; ++i) {
                char code[8];
                std::snprintf(code, sizeof code, "%06d", firstCodes[m] + i);
                // Files are written in GBK, the encoding the search reads, while the list entry
                // keeps the UTF-8 code plus a running number.
                std::ofstream(root_ + dirs[m] + code + ".txt", std::ios::binary)
                    << wex::Utf8ToGbk(Text(rng, code));
                ws.securities.entries.push_back(std::string(code) + "股票" + std::to_string(i));
            }
        }
        ws.securities.initials.assign(ws.securities.entries.size(), "GP");
        ws.securities.position = 0;
        // Every security is selected, and AllPositions hands all 4000 to the search.
        ws.selection.flags.assign(ws.securities.entries.size(), '1');
        // Software companies with 0.80 .. 0.90 yuan a share and 10..30 % equity return: a few
        // dozen of 4000, so the search goes through the whole market.
        wex::MassConfig mass;
        mass.labels = {
            "经营范围",   "总股本",       "流通A股",      "每股资本公积金",     "每股收益",
            "每股净资产", "净资产收益率", "股东权益比率", "第一大股东持股比例", ""};
        wex::SectorDefinition sector;
        sector.switches[0] = sector.switches[4] = sector.switches[6] = 1;
        sector.bounds[6] = 80;
        sector.bounds[7] = 90;
        sector.bounds[10] = 10;
        sector.bounds[11] = 30;
        sector.keywords = "软件/系统集成";
        criteria = wex::MakeSectorCriteria(mass, sector, "");
    }
    ~SectorSetUp() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    wex::Workspace ws;
    wex::SectorCriteria criteria;

  private:
    std::string root_;
};

// A function-local static generates the files once, on first use by either benchmark argument, and
// its destructor removes them at program exit.
SectorSetUp& SetUp() {
    static SectorSetUp setUp;
    return setUp;
}

// The floor pass uses a fresh listing cache on each call and reads only the first piece of each
// file. It aborts if a file isn't found, because a missing file would make the floor look cheaper
// than the search.
double ReadFloorSeconds(const wex::Workspace& ws) {
    wex::DirectoryListingCache listings;
    listings.SetSnapshots(true);
    size_t bytes = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < ws.securities.Count(); ++i) {
        const auto path = wex::FundamentalsFileOf(ws, listings, i, i / kFilesPerMarket + 1);
        if (!path) std::abort();
        const auto chunks = wex::ReadFundamentalsChunks(*path, 1);
        bytes += chunks.empty() ? 0 : chunks.front().size();
    }
    // Passing the byte total to DoNotOptimize keeps the reads from being discarded.
    benchmark::DoNotOptimize(bytes);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// range(0) workers; 0 = all cores.
void BM_SectorSearchWholeMarket(benchmark::State& state) {
    SectorSetUp& s = SetUp();
    // An argument of 0 means DefaultJobs(), so the same function measures one worker and all
    // cores.
    const int jobs = state.range(0) == 0 ? wex::DefaultJobs() : static_cast<int>(state.range(0));
    const std::atomic<bool> stop{false};
    wex::RunSpec spec = wex::MainWindowRunSpec(s.ws);
    spec.securities = wex::AllPositions(s.ws);
    spec.jobs = jobs;
    double searchSeconds = 0;
    double floorSeconds = 0;
    int found = 0;
    for (auto _ : state) {
        // The floor pass runs before each search, outside the manual timing; only the search's
        // time goes to SetIterationTime.
        floorSeconds += ReadFloorSeconds(s.ws);
        const auto t0 = std::chrono::steady_clock::now();
        const wex::SectorRunOutcome out = wex::RunSectorSearch(s.ws, spec, s.criteria, stop);
        const double search =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // found holds only the last iteration's match count.
        found = static_cast<int>(out.matches.size());
        // A search that reaches its limit stops early, so it wouldn't have covered the whole
        // market.
        if (out.limitReached) state.SkipWithError("the search ended at 100 matches");
        searchSeconds += search;
        state.SetIterationTime(search);
    }
    if (found == 0) state.SkipWithError("the search found nothing");
    const auto n = static_cast<double>(state.iterations());
    state.counters["jobs"] = jobs;
    state.counters["found"] = found;
    state.counters["search_ms"] = searchSeconds / n * 1e3;
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    // A ratio of the sums equals the ratio of the means; for example, 300 ms of search over a 100
    // ms floor gives 3.
    state.counters["ratio"] = searchSeconds / floorSeconds;
}
BENCHMARK(BM_SectorSearchWholeMarket)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
