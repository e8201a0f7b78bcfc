#pragma once
// The walk every whole-market run makes, written once: the items from the chosen securities
// (market, stock test, load request), each worker's loader cache, series and scratch, one
// progress shape and the stop flag, over RunInOrder so that the output is the same for any
// number of workers.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ordered_run.h"
#include "data/bar_loader.h"
#include "data/bar_series.h"
#include "data/loader_cache.h"
#include "session/run_choices.h"

namespace wex {

struct MarketCatalog;

// One chosen security.
struct RunItem {
    int32_t position = 0;  // its SecurityList index
    int market = -1;       // 1..4, -1 for none
    bool stock = false;
    LoadRequest request;  // made for stocks, or for every item when asked
};

// One item per chosen security of the run, in list order. With `stocksOnly`, only stocks get
// a load request.
std::vector<RunItem> MakeRunItems(const MarketCatalog& catalog, const RunSpec& spec,
                                  bool stocksOnly = true);

// Where a run stands: items merged of all, and the list position of the last one merged (-1
// before the first).
struct RunProgress {
    int done = 0;
    int total = 0;
    int32_t position = -1;
};
using RunProgressHook = std::function<void(const RunProgress&)>;

struct NoScratch {};

// What a worker keeps from one security to the next.
template <class Scratch>
struct MarketWorker {
    LoaderCache cache;
    std::unique_ptr<BarSeries> bars = std::make_unique<BarSeries>();
    Scratch scratch{};
    MarketWorker() { cache.listings.SetSnapshots(true); }
    LoadOutcome Load(const LoadRequest& request) { return LoadSeries(request, cache, *bars); }
};

// A run over `items`: `visit` computes an item's result on a worker, `merge` takes the results
// on the calling thread in item order (false ends the run), `progress` follows every merge and
// every wait. `extraWorkers` adds workers for the calling thread's own use (see worker()).
template <class Result, class Scratch = NoScratch>
class MarketRun {
  public:
    using Worker = MarketWorker<Scratch>;
    using Visit = std::function<void(Worker&, const RunItem&, Result&)>;
    using Merge = std::function<bool(const RunItem&, Result&)>;

    MarketRun(const std::vector<RunItem>& items, int jobs, int extraWorkers = 0)
        : items_(items),
          jobs_(std::clamp(jobs, 1, std::max(static_cast<int>(items.size()), 1))),
          workers_(static_cast<size_t>(jobs_ + extraWorkers)) {}

    int count() const { return static_cast<int>(items_.size()); }
    int jobs() const { return jobs_; }
    // Worker `w`; those past jobs() belong to the calling thread.
    Worker& worker(int w) { return workers_[static_cast<size_t>(w)]; }

    OrderedRunOutcome Run(const Visit& visit, const Merge& merge, const RunProgressHook& progress,
                          const std::atomic<bool>& stop) {
        // No worker runs more than the window ahead of the merge: a ring of that many results
        // serves the whole market.
        const size_t ring = static_cast<size_t>(OrderedRunWindow(jobs_));
        results_.assign(std::min(ring, std::max(items_.size(), size_t{1})), Result{});
        int32_t lastMerged = -1;
        OrderedRunHooks hooks;
        hooks.visit = [&](int w, int k) {
            Result& result = results_[static_cast<size_t>(k) % results_.size()];
            result = Result{};
            visit(workers_[static_cast<size_t>(w)], items_[static_cast<size_t>(k)], result);
        };
        hooks.merge = [&](int k) {
            const RunItem& item = items_[static_cast<size_t>(k)];
            lastMerged = item.position;
            Result& result = results_[static_cast<size_t>(k) % results_.size()];
            const bool goOn = merge(item, result);
            // What is merged is not needed again.
            result = Result{};
            return goOn;
        };
        hooks.idle = [&](int merged) {
            if (progress) progress({merged, count(), lastMerged});
        };
        const OrderedRunOutcome outcome = RunInOrder(count(), jobs_, hooks, stop);
        results_.clear();
        results_.shrink_to_fit();
        return outcome;
    }

  private:
    const std::vector<RunItem>& items_;
    int jobs_;
    std::vector<Worker> workers_;
    std::vector<Result> results_;
};

}  // namespace wex
