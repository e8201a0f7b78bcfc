// Whole-market runs load and compute many securities side by side: each worker with a series and
// a loader cache of its own, nothing of the main window's. Run under ThreadSanitizer (WEX_TSAN)
// this also finds any state the workers would still share.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/bar_loader.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "data/loader_cache.h"
#include "indicators/primitives.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// n daily records from 4 January 2010 that wander up and down, with an ex-rights fall every
// 700 days, so the adjustment and the caps have work to do.
std::string DayFile(int n, int32_t base, int step) {
    std::string out;
    int32_t close = base;
    for (int i = 0; i < n; ++i) {
        if (i % 700 == 699) close = close * 6 / 10;
        close += ((i * step) % 23) - 11;
        DayRecord r;
        r.date = AddDays(20100104, i);
        r.close = close;
        r.open = close + (i % 5) * 10 - 20;
        r.high = close + 60;
        r.low = close - 70;
        r.amount = 80000 + i;
        r.volume = 1000 + (i * step) % 300;
        EncodeDayRecord(r, out);
    }
    return out;
}

// One way to load: period and adjustment.
struct Variant {
    int32_t period;
    bool adjust;
};
constexpr Variant kVariants[] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}};
constexpr int kMaPeriod = 10;

// What a load and its moving average gave, to be compared to the bit.
struct Result {
    LoadOutcome outcome;
    std::vector<int32_t> dates;
    std::vector<float> open, high, low, close, amount, volume, average;
};

Result Capture(const BarSeries& bars, const LoadOutcome& outcome) {
    Result r;
    r.outcome = outcome;
    const auto average = std::make_unique<FloatSeries>();
    MovingAverage(bars.close, outcome.firstBar, outcome.lastBar, kMaPeriod, *average);
    for (int k = 0; k <= outcome.lastBar; ++k) {
        r.dates.push_back(bars.date[k]);
        r.open.push_back(bars.open[k]);
        r.high.push_back(bars.high[k]);
        r.low.push_back(bars.low[k]);
        r.close.push_back(bars.close[k]);
        r.amount.push_back(bars.amount[k]);
        r.volume.push_back(bars.volume[k]);
        r.average.push_back((*average)[k]);
    }
    return r;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

bool Same(const Result& a, const Result& b) {
    const LoadOutcome& x = a.outcome;
    const LoadOutcome& y = b.outcome;
    return x.loaded == y.loaded && x.statusMessage == y.statusMessage && x.firstBar == y.firstBar &&
           x.lastBar == y.lastBar && std::memcmp(&x.lastClose, &y.lastClose, sizeof(float)) == 0 &&
           x.seen.capped == y.seen.capped && x.seen.lastDate == y.seen.lastDate &&
           a.dates == b.dates && SameBits(a.open, b.open) && SameBits(a.high, b.high) &&
           SameBits(a.low, b.low) && SameBits(a.close, b.close) && SameBits(a.amount, b.amount) &&
           SameBits(a.volume, b.volume) && SameBits(a.average, b.average);
}

TEST(ParallelLoadTest, TwoWorkersLoadAndAverageWhatASerialLoadGives) {
    test::TempDir dir;
    Workspace ws;
    Market& m = ws.markets[0];
    m.enabled = 1;
    m.codeLength = 6;
    m.dayDir = dir.path() + "day\\";
    ws.securities.entries = {"600000 ONE", "600001 TWO"};
    ws.securities.initials = {"O", "T"};
    ws.securities.position = 0;
    ws.view.startDate = 19000101;
    ws.view.endDate = 20991231;
    ws.view.limitPercent = 10;
    // More days than maxBars: the day loads are capped, the week and month loads are not.
    dir.Write("day/600000.DAY", DayFile(2600, 12000, 7));
    dir.Write("day/600001.DAY", DayFile(1900, 45000, 13));

    // Serially, through the main window's load.
    std::vector<std::vector<Result>> serial(2);
    for (size_t s = 0; s < 2; ++s) {
        for (const Variant& v : kVariants) {
            ws.view.dataPeriod = static_cast<DataPeriod>(v.period);
            ws.view.adjustMode = v.adjust;
            std::string status;
            const LoadResult seen = LoadBarSeries(ws, -1, 1, status, ws.securities.entries[s]);
            ASSERT_FALSE(ws.view.loadingFlag);
            LoadOutcome outcome;
            outcome.loaded = true;
            outcome.firstBar = ws.view.firstBar;
            outcome.lastBar = ws.view.lastBar;
            outcome.lastClose = ws.lastClose;
            outcome.seen = seen;
            serial[s].push_back(Capture(ws.bars, outcome));
        }
    }
    ASSERT_TRUE(serial[0][0].outcome.seen.capped);
    ASSERT_GT(serial[1][5].outcome.lastBar, 10);

    // The main window shows a third state the workers must neither read nor change.
    ws.view.dataPeriod = DataPeriod::Day;
    ws.view.adjustMode = false;
    std::string status;
    LoadBarSeries(ws, -1, 1, status, ws.securities.entries[0]);
    ws.view.cursorBar = 100;
    const ViewState keptView = ws.view;
    const auto keptBars = std::make_unique<BarSeries>(ws.bars);

    // Side by side: each worker its own security, cache and series, the loads repeated so that
    // they overlap.
    constexpr int kRounds = 8;
    std::vector<std::vector<Result>> parallel(2);
    const Workspace& shared = ws;
    const auto work = [&](size_t s) {
        LoaderCache cache;
        const LoadRequest base = MakeLoadRequest(shared, -1, 1, shared.securities.entries[s]);
        for (int round = 0; round < kRounds; ++round) {
            for (const Variant& v : kVariants) {
                LoadRequest request = base;
                request.dataPeriod = static_cast<DataPeriod>(v.period);
                request.adjustMode = v.adjust;
                const LoadedSeries series = LoadSeries(request, cache);
                parallel[s].push_back(Capture(series.bars, series.outcome));
            }
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    first.join();
    second.join();

    for (size_t s = 0; s < 2; ++s) {
        ASSERT_EQ(parallel[s].size(), kRounds * std::size(kVariants));
        for (size_t i = 0; i < parallel[s].size(); ++i)
            EXPECT_TRUE(Same(parallel[s][i], serial[s][i % std::size(kVariants)]))
                << "security " << s << ", load " << i;
    }
    EXPECT_EQ(std::memcmp(&ws.view, &keptView, sizeof keptView), 0);
    EXPECT_EQ(std::memcmp(&ws.bars, keptBars.get(), sizeof(BarSeries)), 0);
}

}  // namespace
}  // namespace wex
