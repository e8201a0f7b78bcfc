// Loading bar series: one file, and every security of a generated two-market data directory
// one after another, as the whole-market runs do, beside the floor of reading the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/generated_market.h"
#include "data/bar_loader.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "data/loader_cache.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"

namespace {

using wex::bench::kFilesPerMarket;
using wex::bench::kMarkets;
using wex::bench::kRecordsPerFile;
using wex::bench::Market;

void BM_ReadOwnDayFile(benchmark::State& state) {
    wex::Workspace ws;
    Market().SetUp(ws);
    for (auto _ : state) {
        wex::ReadOwnDayFile(ws, Market().onePath());
        benchmark::DoNotOptimize(ws.view.lastBar);
    }
    state.SetItemsProcessed(state.iterations() * kRecordsPerFile);
}
BENCHMARK(BM_ReadOwnDayFile);

void BM_LoadBarSeriesOneSecurity(benchmark::State& state) {
    wex::Workspace ws;
    Market().SetUp(ws);
    std::string status;
    for (auto _ : state) {
        wex::LoadBarSeries(ws, -1, 1, status);
        benchmark::DoNotOptimize(ws.view.lastBar);
    }
    if (ws.view.lastBar != kRecordsPerFile) state.SkipWithError("the load found no bars");
}
BENCHMARK(BM_LoadBarSeriesOneSecurity);

// Every security in list order into the one series; range(0) = 0 forgets the directory
// listings before each load, as a loader without the cache would list the directory each time.
void BM_LoadWholeMarket(benchmark::State& state) {
    wex::Workspace ws;
    Market().SetUp(ws);
    const bool cached = state.range(0) != 0;
    std::string status;
    int64_t loaded = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMarkets * kFilesPerMarket; ++i) {
            if (!cached) ws.loaderCache.listings.Clear();
            ws.securities.position = i;
            wex::LoadBarSeries(ws, -1, i / kFilesPerMarket + 1, status);
            loaded += ws.view.lastBar == kRecordsPerFile ? 1 : 0;
        }
    }
    if (loaded != state.iterations() * kMarkets * kFilesPerMarket)
        state.SkipWithError("a security did not load");
    state.SetItemsProcessed(loaded);
    state.counters["securities"] = kMarkets * kFilesPerMarket;
}
BENCHMARK(BM_LoadWholeMarket)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWholeMarket)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor of a whole-market load: only reading the bytes of the same files, by their known
// paths (open, length, one read, close), nothing decoded. Returns the bytes read.
int64_t ReadEveryFile(std::vector<char>& buffer) {
    int64_t bytes = 0;
    for (const std::string& path : Market().paths()) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) std::abort();
        struct stat st {};
        if (::fstat(fd, &st) != 0) std::abort();
        const auto size = static_cast<size_t>(st.st_size);
        if (buffer.size() < size) buffer.resize(size);
        const ssize_t got = ::pread(fd, buffer.data(), size, 0);
        ::close(fd);
        if (got != st.st_size) std::abort();
        bytes += got;
    }
    return bytes;
}

void BM_ReadWholeMarketFloor(benchmark::State& state) {
    std::vector<char> buffer;
    int64_t bytes = 0;
    for (auto _ : state) bytes += ReadEveryFile(buffer);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadWholeMarketFloor)->Unit(benchmark::kMillisecond);

// The thread's processor time (user and system) in seconds.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The whole market loaded (listings cached) against its floor, the two passes taken in turn
// so both see the same machine: the time is the load's. floor_ms, load_ms and ratio are means
// of the elapsed times, the *_cpu ones of the thread's processor times, which a busy machine
// disturbs less.
void BM_LoadWholeMarketOverFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    wex::Workspace ws;
    Market().SetUp(ws);
    std::vector<char> buffer;
    wex::LoaderCache cache;
    cache.listings.SetSnapshots(true);
    const auto bars = std::make_unique<wex::BarSeries>();
    double floorSeconds = 0;
    double loadSeconds = 0;
    double floorCpu = 0;
    double loadCpu = 0;
    int64_t loaded = 0;
    for (auto _ : state) {
        const double c0 = ThreadSeconds();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ReadEveryFile(buffer));
        const auto t1 = Clock::now();
        const double c1 = ThreadSeconds();
        // As a whole-market worker loads: a request per security, its own cache (with the
        // run's snapshot of the listings) and series.
        for (int i = 0; i < kMarkets * kFilesPerMarket; ++i) {
            const wex::LoadRequest request = wex::MakeLoadRequest(
                ws, -1, i / kFilesPerMarket + 1, ws.securities.entries[static_cast<size_t>(i)]);
            const wex::LoadOutcome out = wex::LoadSeries(request, cache, *bars);
            loaded += out.lastBar == kRecordsPerFile ? 1 : 0;
        }
        const auto t2 = Clock::now();
        const double c2 = ThreadSeconds();
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double load = std::chrono::duration<double>(t2 - t1).count();
        loadSeconds += load;
        floorCpu += c1 - c0;
        loadCpu += c2 - c1;
        state.SetIterationTime(load);
    }
    if (loaded != state.iterations() * kMarkets * kFilesPerMarket)
        state.SkipWithError("a security did not load");
    const auto n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    state.counters["load_ms"] = loadSeconds / n * 1e3;
    state.counters["ratio"] = loadSeconds / floorSeconds;
    state.counters["floor_cpu_ms"] = floorCpu / n * 1e3;
    state.counters["load_cpu_ms"] = loadCpu / n * 1e3;
    state.counters["cpu_ratio"] = loadCpu / floorCpu;
}
BENCHMARK(BM_LoadWholeMarketOverFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
