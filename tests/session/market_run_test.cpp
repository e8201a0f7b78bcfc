/*
 * Tests how a run is set up and driven, using a small two-market catalog built by TwoMarkets.
 * ApplyPeriodChoice turns the dialog's choices into a RunSpec. MakeRunLoadRequest and MakeRunItems
 * turn list positions into items and load requests. MarketRun calls a work callback for each item
 * on its workers, and a merge callback takes the results in list order. The tests pin down four
 * things: the merged sequence is identical for one, two and three jobs; a merge that returns false
 * ends the run; progress reports list positions; and a stop raised before Run merges nothing.
 */
#include "session/market_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/list_records.h"
#include "session/market_catalog.h"
#include "session/run_choices.h"

namespace wex {
namespace {

// Two markets of three entries: an index, then stocks whose prefix is "6" or "0".
MarketCatalog TwoMarkets() {
    MarketCatalog c;
    // Entries 0 to 2 belong to the first catalog market and entries 3 to 5 to the second, matching
    // the firstIndex and lastIndex set below, so each market's range begins with its index entry.
    c.securities.entries = {"000001 INDEX", "600000 PFYH", "600004 BYJC",
                            "399001 INDEX", "000001 PAYH", "000002 WKA"};
    const char* prefixes[] = {"6", "0"};
    // With prefixStart 1 and prefixLength 1, the code's first character is matched against
    // stockPrefixes. The test expectations hold only on that reading: "600004" is a stock in the
    // first market, and "399001" is not one in the second.
    for (int m = 0; m < 2; ++m) {
        Market& market = c.markets[static_cast<size_t>(m)];
        market.enabled = 1;
        market.codeLength = 6;
        market.prefixStart = 1;
        market.prefixLength = 1;
        market.stockPrefixes = prefixes[m];
        market.firstIndex = 3 * m;
        market.lastIndex = 3 * m + 2;
        // Folder names end in the market's number counted from one, so every directory the tests
        // expect for the second market ends in 2.
        market.dayDir = "day" + std::to_string(m + 1);
        market.weekDir = "week" + std::to_string(m + 1);
        market.monthDir = "month" + std::to_string(m + 1);
    }
    c.paths.templetDir = "templet/";
    return c;
}

TEST(RunSpecTest, PeriodChoiceAndLoadRequests) {
    const MarketCatalog catalog = TwoMarkets();
    struct Case {
        const char* what;
        int option;
        bool boxTicked;
        bool windowAdjusts;
        bool autoPeriods;
        DataPeriod period;
        bool adjust;
        const char* directory;
    };
    // Hand-derived from the rule: the option picks the period, a ticked box adjusts, an unticked
    // one keeps the window's choice; weeks and months come from their own folders only when the
    // program does not build them.
    const Case cases[] = {
        {"day, box ticked", 0, true, false, true, DataPeriod::Day, true, "day2"},
        {"week, unticked keeps adjusting", 1, false, true, true, DataPeriod::Week, true, "day2"},
        {"month, unticked, unadjusted", 2, false, false, false, DataPeriod::Month, false, "month2"},
        {"week from its folder", 1, true, false, false, DataPeriod::Week, true, "week2"},
    };
    // Case two traced: option 1 gives Week, and the unticked box keeps the window's adjust of
    // true. Because autoPeriods is set, weeks are built from day data, so the load reads "day2"
    // rather than "week2".
    for (const Case& c : cases) {
        SelectionSet selection;
        selection.periodOption = c.option;
        selection.adjustChecked = c.boxTicked;
        RunSpec spec;
        spec.adjust = c.windowAdjusts;
        spec.autoPeriods = c.autoPeriods;
        spec.startDate = 20200101;
        spec.endDate = 20201231;
        // Only period and adjust come from the selection; the dates set on the spec above must
        // reach the load request's window unchanged.
        ApplyPeriodChoice(selection, spec);
        EXPECT_EQ(spec.period, c.period) << c.what;
        EXPECT_EQ(spec.adjust, c.adjust) << c.what;
        // The third argument is a market number counted from one, so 2 selects the second catalog
        // market's folders. The file code is the entry's first six characters, so "000002 WKA"
        // gives "000002".
        const LoadRequest r = MakeRunLoadRequest(catalog, spec, 2, "000002 WKA");
        EXPECT_EQ(r.directory, c.directory) << c.what;
        EXPECT_EQ(r.fileCode, "000002") << c.what;
        EXPECT_EQ(r.dataPeriod, c.period) << c.what;
        EXPECT_EQ(r.adjustMode, c.adjust) << c.what;
        EXPECT_EQ(r.window.startDate, 20200101) << c.what;
        EXPECT_EQ(r.window.endDate, 20201231) << c.what;
    }
}

TEST(RunSpecTest, SelectedPositions) {
    SelectionSet selection;
    // Flags are one character per list position, and '1' marks a selected position.
    selection.flags = {'1', '0', '1', '1'};
    // Flags run out after four positions, so positions 4 and 5 are not selected even though the
    // count allows six. A count of 3 cuts off position 3.
    EXPECT_EQ(SelectedPositions(selection, 6), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(SelectedPositions(selection, 3), (std::vector<int32_t>{0, 2}));
    // AllPositions covers every entry of the catalog's securities list, 0 to 5 here, with no flags
    // involved.
    EXPECT_EQ(AllPositions(TwoMarkets()), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(MarketRunTest, ItemsInListOrderWithTheirMarketAndStockTest) {
    const MarketCatalog catalog = TwoMarkets();
    RunSpec spec;
    spec.securities = {0, 2, 4, 9, -1};  // positions outside the list are no items
    // Items keep the order of spec.securities, and positions 9 and -1 are dropped rather than
    // turned into empty items.
    const std::vector<RunItem> items = MakeRunItems(catalog, spec);
    ASSERT_EQ(items.size(), size_t{3});
    EXPECT_EQ(items[0].position, 0);
    // RunItem market numbers count from one: position 0 lies in the first catalog market and is
    // reported as market 1.
    EXPECT_EQ(items[0].market, 1);
    EXPECT_FALSE(items[0].stock);
    EXPECT_TRUE(items[0].request.fileCode.empty()) << "no load for an index";
    EXPECT_TRUE(items[1].stock);
    EXPECT_EQ(items[1].request.fileCode, "600004");
    // Position 4, "000001 PAYH", lies in the second market and matches that market's "0" prefix,
    // so it is a stock that loads from "day2".
    EXPECT_EQ(items[2].market, 2);
    EXPECT_TRUE(items[2].stock);
    EXPECT_EQ(items[2].request.directory, "day2");
    // With the third argument false, an index item also gets a load request, so position 0 loads
    // file code "000001".
    EXPECT_EQ(MakeRunItems(catalog, spec, false)[0].request.fileCode, "000001");
}

// A run whose results need no files: each item's value is worked out on a worker, the merge adds
// them in order and stops at a limit.
TEST(MarketRunTest, SameMergeForAnyWorkerCountAndOneProgressShape) {
    std::vector<RunItem> items(40);
    // Only positions are set, 10 to 49, so every value the run produces can be checked against its
    // own item.
    for (size_t k = 0; k < items.size(); ++k) items[k].position = static_cast<int32_t>(10 + k);
    struct Scratch {
        int visits = 0;
    };
    std::vector<int32_t> first;
    // The first pass's merged list becomes the reference that the runs with two and three jobs
    // must match exactly.
    for (const int jobs : {1, 2, 3}) {
        MarketRun<int32_t, Scratch> run(items, jobs, 1);
        EXPECT_EQ(run.jobs(), jobs);
        std::vector<int32_t> merged;
        std::vector<RunProgress> progress;
        const std::atomic<bool> stop{false};
        const OrderedRunOutcome outcome = run.Run(
            [](MarketRun<int32_t, Scratch>::Worker& w, const RunItem& item, int32_t& out) {
                ++w.scratch.visits;
                out = item.position * item.position;
            },
            [&](const RunItem& item, int32_t& out) {
                EXPECT_EQ(out, item.position * item.position);
                merged.push_back(out);
                return merged.size() < 30;  // a limit ends the run in the merge
            },
            [&](const RunProgress& p) { progress.push_back(p); }, stop);
        // The merge returns false when it pushes the 30th value, so that value counts as merged
        // and the run ends there, while the total still counts all 40 items.
        EXPECT_EQ(outcome.merged, 30);
        EXPECT_FALSE(outcome.stopped);
        if (first.empty()) first = merged;
        EXPECT_EQ(merged, first) << jobs << " workers";
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back().done, 30);
        EXPECT_EQ(progress.back().total, 40);
        // Positions start at 10, so the 30th merged item, at index 29, has position 39.
        EXPECT_EQ(progress.back().position, 39) << "the list position merged last";
        EXPECT_EQ(run.worker(jobs).scratch.visits, 0) << "the calling thread's worker is spare";
    }
}

TEST(MarketRunTest, AStopBeforeTheStartMergesNothing) {
    std::vector<RunItem> items(5);
    MarketRun<int> run(items, 2);
    // The stop flag is already raised before Run is called.
    const std::atomic<bool> stop{true};
    int merges = 0;
    const OrderedRunOutcome outcome = run.Run(
        [](MarketRun<int>::Worker&, const RunItem&, int&) {},
        [&](const RunItem&, int&) { return ++merges > 0; }, {}, stop);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(merges, 0);
}

}  // namespace
}  // namespace wex
