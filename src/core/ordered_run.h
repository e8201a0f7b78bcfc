#pragma once
// The one way whole-market runs use threads: workers visit the items (securities) in order, each
// writing only its own item's result and its own scratch, and the calling thread merges the
// results strictly in item order. Whatever the number of workers, the merge sees exactly what a
// serial run would, so limits applied in the merge give the serial result.
#include <atomic>
#include <functional>

namespace wex {

struct OrderedRunHooks {
    // Computes item `item` on worker `worker` (0..jobs-1), on a worker thread. It may read shared
    // input that nobody writes during the run and write only what belongs to the item or worker.
    std::function<void(int worker, int item)> visit;
    // Takes the item's result on the calling thread, in item order; false ends the run (a limit
    // was reached).
    std::function<bool(int item)> merge;
    // Called on the calling thread after each merge and while it waits (about every 50 ms), with
    // the number of items merged: progress and a GUI's pending events go here. May be empty.
    std::function<void(int merged)> idle;
};

struct OrderedRunOutcome {
    int merged = 0;        // items taken by the merge, 0..count
    bool stopped = false;  // `stop` ended the run before every item was merged
};

// How many items each worker may have visited ahead of the merge.
inline constexpr int kWaitingPerWorker = 2;

// The most items visited (or being visited) and not yet merged at any time of a run on `jobs`
// workers: a worker does not start item k until k < merged + this. Results kept in a ring of
// this many slots (item % window) are never overwritten before their merge.
constexpr int OrderedRunWindow(int jobs, int waitingPerWorker = kWaitingPerWorker) {
    return (jobs < 1 ? 1 : jobs) * (waitingPerWorker < 1 ? 1 : waitingPerWorker);
}

// Runs items 0..count-1 on `jobs` worker threads (at least 1). Setting `stop` (from anywhere)
// ends the run between two items: the merge takes nothing after it and the workers start no new
// item. An exception thrown by visit or merge ends the run and is rethrown here once every
// worker has stopped. At most OrderedRunWindow(jobs, waitingPerWorker) items wait for the merge,
// so memory grows with the workers, not with the number of items.
OrderedRunOutcome RunInOrder(int count, int jobs, const OrderedRunHooks& hooks,
                             const std::atomic<bool>& stop,
                             int waitingPerWorker = kWaitingPerWorker);

// The worker count when none is asked for: the machine's cores, at least 1.
int DefaultJobs();

}  // namespace wex
