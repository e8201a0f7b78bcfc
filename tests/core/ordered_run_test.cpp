/*
 * Tests RunInOrder, which visits items 0..count-1 on worker threads and merges them one at a time
 * in item order on the calling thread. Each test installs visit, merge and idle hooks that record
 * into a Trace. It then checks the merge order, the number of visits, how far visits got ahead of
 * merges compared with OrderedRunWindow, and how the run ended: completion, a stop flag, a merge
 * returning false, or an exception. The sleeps in Work and in the merges make workers finish out
 * of order or turn the merge into the bottleneck, so the ordering and the window really come into
 * play.
 */
#include "core/ordered_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

namespace wex {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A visit that takes a different time for each item, so the items finish out of order.
void Work(int item, int scale_us) {
    // The delay is (item * 7919 mod 13) units of scale_us: 7919 mod 13 is 2, so item 1 waits 2
    // units, item 2 waits 4, and neighbouring items scatter between 0 and 12 units.
    std::this_thread::sleep_for(microseconds((item * 7919 % 13) * scale_us));
}

// What one run saw: the items merged in their order, the visits, and the most items visited
// and not yet merged at any time.
struct Trace {
    // Only the merge hook writes this, and the first test checks that merges run on the caller's
    // thread, so a plain vector is enough.
    std::vector<int> merges;
    // One counter per item, incremented from several workers at once; VisitCount sums them, so a
    // doubled visit raises the total.
    std::vector<std::atomic<int>> visits;
    std::atomic<int> started{0};
    std::atomic<int> mergedDone{0};
    std::atomic<int> active{0};
    // Highest value of started minus mergedDone seen at the start of any visit, that is, the most
    // items begun and not yet merged.
    std::atomic<int> mostAhead{0};

    explicit Trace(int count) : visits(static_cast<size_t>(count)) {}

    void VisitStarts(int item) {
        ++visits[static_cast<size_t>(item)];
        ++active;
        // ahead includes the visit now starting: with nothing merged yet, the first visit gives 1.
        const int ahead = ++started - mergedDone.load();
        int most = mostAhead.load();
        // Lock-free maximum: on failure compare_exchange_weak reloads most, so the loop ends once
        // the stored value is already at least ahead or the exchange succeeds.
        while (ahead > most && !mostAhead.compare_exchange_weak(most, ahead)) {
        }
    }
    // active is back at zero only when every started visit has ended, which the stop and exception
    // tests check after the run returns.
    void VisitEnds() { --active; }
    void Merged(int item) {
        merges.push_back(item);
        ++mergedDone;
    }
    int VisitCount() const {
        int n = 0;
        for (const std::atomic<int>& v : visits) n += v.load();
        return n;
    }
};

std::vector<int> Iota(int n) {
    std::vector<int> out(static_cast<size_t>(n));
    std::iota(out.begin(), out.end(), 0);
    return out;
}

TEST(OrderedRunTest, MergesInItemOrderWithTheSameResultsForAnyWorkerCount) {
    constexpr int kCount = 60;
    // Each item's result depends on the item only; the merge folds them in order, so any
    // reordering or a lost or doubled item changes the fold.
    const auto resultOf = [](int item) { return static_cast<uint32_t>(item) * 2654435761U; };
    uint32_t serialFold = 0;
    // The serial fold is the reference: fold = fold * 31 + result in item order, wrapping modulo
    // 2^32 as uint32_t.
    for (int item = 0; item < kCount; ++item) serialFold = serialFold * 31 + resultOf(item);

    for (int jobs = 1; jobs <= 4; ++jobs) {
        // Each worker count is run with one waiting item per worker and with kWaitingPerWorker,
        // the same value passed to both RunInOrder and OrderedRunWindow.
        for (const int perWorker : {1, kWaitingPerWorker}) {
            SCOPED_TRACE("jobs " + std::to_string(jobs) + ", per worker " +
                         std::to_string(perWorker));
            Trace trace(kCount);
            std::vector<uint32_t> results(kCount, 0);
            std::vector<int> workerOf(kCount, -1);
            uint32_t fold = 0;
            std::vector<int> idles;
            const std::thread::id caller = std::this_thread::get_id();
            bool mergedElsewhere = false;
            OrderedRunHooks hooks;
            hooks.visit = [&](int worker, int item) {
                trace.VisitStarts(item);
                Work(item, 100);
                results[static_cast<size_t>(item)] = resultOf(item);
                workerOf[static_cast<size_t>(item)] = worker;
                trace.VisitEnds();
            };
            hooks.merge = [&](int item) {
                // The flag is sticky: once a single merge runs off the caller's thread it stays
                // true.
                mergedElsewhere = mergedElsewhere || std::this_thread::get_id() != caller;
                fold = fold * 31 + results[static_cast<size_t>(item)];
                trace.Merged(item);
                return true;
            };
            // idle receives the number merged so far; the checks below require those numbers never
            // to decrease and the last one to cover every item.
            hooks.idle = [&](int merged) { idles.push_back(merged); };
            const std::atomic<bool> stop{false};
            const OrderedRunOutcome outcome = RunInOrder(kCount, jobs, hooks, stop, perWorker);

            EXPECT_EQ(outcome.merged, kCount);
            EXPECT_FALSE(outcome.stopped);
            EXPECT_EQ(trace.merges, Iota(kCount));
            EXPECT_EQ(fold, serialFold);
            EXPECT_EQ(trace.VisitCount(), kCount);
            EXPECT_FALSE(mergedElsewhere);
            // Every visit must report a worker index between 0 and jobs - 1.
            for (const int worker : workerOf) EXPECT_TRUE(worker >= 0 && worker < jobs);
            EXPECT_TRUE(std::is_sorted(idles.begin(), idles.end()));
            ASSERT_FALSE(idles.empty());
            EXPECT_EQ(idles.back(), kCount);
            // OrderedRunWindow(jobs, perWorker) is the most items that may be visited ahead of the
            // merge.
            EXPECT_LE(trace.mostAhead.load(), OrderedRunWindow(jobs, perWorker));
        }
    }
}

// Fast workers and a slow merge: the workers run ahead until the window is full and no further.
TEST(OrderedRunTest, ItemsWaitingForTheMergeStayWithinTheWindow) {
    constexpr int kCount = 120;
    for (int jobs = 1; jobs <= 4; ++jobs) {
        for (const int perWorker : {1, kWaitingPerWorker}) {
            SCOPED_TRACE("jobs " + std::to_string(jobs) + ", per worker " +
                         std::to_string(perWorker));
            Trace trace(kCount);
            OrderedRunHooks hooks;
            // The visit does nothing, so the workers always outrun the 300-microsecond merge and
            // only the window can hold them back.
            hooks.visit = [&](int, int item) {
                trace.VisitStarts(item);
                trace.VisitEnds();
            };
            hooks.merge = [&](int item) {
                std::this_thread::sleep_for(microseconds(300));
                trace.Merged(item);
                return true;
            };
            const std::atomic<bool> stop{false};
            const OrderedRunOutcome outcome = RunInOrder(kCount, jobs, hooks, stop, perWorker);
            EXPECT_EQ(outcome.merged, kCount);
            EXPECT_EQ(trace.merges, Iota(kCount));
            // Reached, so the bound is what held the workers back.
            EXPECT_EQ(trace.mostAhead.load(), OrderedRunWindow(jobs, perWorker));
        }
    }
}

// A stop ends the run between two merges, keeps what was merged and wakes the workers that wait
// for the window (fast workers, a slow merge: they are all waiting when it comes).
TEST(OrderedRunTest, StopEndsTheRunBetweenTwoMergesAndKeepsWhatWasMerged) {
    // 5000 merges at 1 ms each would take seconds, so a stop that was not honoured would show both
    // in outcome.merged and in the time taken to return.
    constexpr int kCount = 5000;
    constexpr int kStopAt = 20;
    for (const bool fromIdle : {true, false}) {
        for (const int jobs : {1, 3}) {
            SCOPED_TRACE(std::string(fromIdle ? "from idle" : "from another thread") + ", jobs " +
                         std::to_string(jobs));
            Trace trace(kCount);
            std::atomic<bool> stop{false};
            int mergesAfterStop = 0;
            OrderedRunHooks hooks;
            hooks.visit = [&](int, int item) {
                trace.VisitStarts(item);
                trace.VisitEnds();
            };
            hooks.merge = [&](int item) {
                // Any merge entered after the flag was set breaks the rule that a stop ends the
                // run between two merges.
                if (stop.load()) ++mergesAfterStop;
                std::this_thread::sleep_for(milliseconds(1));
                trace.Merged(item);
                return true;
            };
            hooks.idle = [&](int merged) {
                // The flag is set from inside idle right after the 20th merge, so the run must end
                // with exactly kStopAt merged.
                if (fromIdle && merged == kStopAt) stop = true;
            };
            std::atomic<int64_t> stoppedAt{0};
            std::thread stopper;
            if (!fromIdle) {
                // The stopper polls the merge count and records the steady-clock tick at which it
                // sets the flag, as an integer so an atomic can hand it to the main thread.
                stopper = std::thread([&] {
                    while (trace.mergedDone.load() < kStopAt)
                        std::this_thread::sleep_for(microseconds(200));
                    stoppedAt = Clock::now().time_since_epoch().count();
                    stop = true;
                });
            }
            // Called without perWorker, so the default applies, the same one
            // OrderedRunWindow(jobs) reports in the checks below.
            const OrderedRunOutcome outcome = RunInOrder(kCount, jobs, hooks, stop);
            const auto returned = Clock::now();
            if (stopper.joinable()) stopper.join();

            EXPECT_TRUE(outcome.stopped);
            EXPECT_EQ(mergesAfterStop, 0);
            EXPECT_EQ(trace.merges, Iota(outcome.merged));
            if (fromIdle) {
                EXPECT_EQ(outcome.merged, kStopAt);
            } else {
                // From another thread the flag may land while a merge runs; that merge completes,
                // so more than kStopAt may be merged.
                EXPECT_GE(outcome.merged, kStopAt);
                EXPECT_LT(outcome.merged, kCount);
                const auto waited = returned - Clock::time_point(Clock::duration(stoppedAt.load()));
                // 500 ms is far less than the roughly 4980 remaining merges at 1 ms each, so
                // returning in time shows the waiting workers were released rather than left to
                // run on.
                EXPECT_LT(waited, milliseconds(500));
            }
            // Nothing visited beyond the window, and no worker still at work.
            EXPECT_LE(trace.VisitCount(), outcome.merged + OrderedRunWindow(jobs));
            EXPECT_EQ(trace.active.load(), 0);
        }
    }
}

TEST(OrderedRunTest, MergeReturningFalseEndsTheRun) {
    constexpr int kCount = 400;
    constexpr int kLast = 9;
    for (const int jobs : {1, 2, 4}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        Trace trace(kCount);
        OrderedRunHooks hooks;
        hooks.visit = [&](int, int item) {
            trace.VisitStarts(item);
            trace.VisitEnds();
        };
        hooks.merge = [&](int item) {
            std::this_thread::sleep_for(microseconds(500));
            trace.Merged(item);
            // Item 9's merge returns false, so 10 items are merged and the outcome does not report
            // a stop.
            return item != kLast;
        };
        const std::atomic<bool> stop{false};
        const OrderedRunOutcome outcome = RunInOrder(kCount, jobs, hooks, stop);
        EXPECT_EQ(outcome.merged, kLast + 1);
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(trace.merges, Iota(kLast + 1));
        // Workers may already have visited up to one window beyond the last merge before the false
        // arrived.
        EXPECT_LE(trace.VisitCount(), kLast + 1 + OrderedRunWindow(jobs));
        EXPECT_EQ(trace.active.load(), 0);
    }
}

// An exception in a visit or in the merge reaches the caller only after every worker stopped:
// no visit is under way then, and none starts later.
TEST(OrderedRunTest, ExceptionIsRethrownAfterEveryWorkerStopped) {
    constexpr int kCount = 200;
    constexpr int kFailing = 12;
    for (const bool inMerge : {false, true}) {
        for (const int jobs : {1, 3}) {
            SCOPED_TRACE(std::string(inMerge ? "merge" : "visit") + ", jobs " +
                         std::to_string(jobs));
            Trace trace(kCount);
            OrderedRunHooks hooks;
            hooks.visit = [&](int, int item) {
                trace.VisitStarts(item);
                Work(item, 300);
                trace.VisitEnds();
                // The visit ends before throwing, so active stays balanced; the exception leaves a
                // worker thread and has to be carried to the caller.
                if (!inMerge && item == kFailing) throw std::runtime_error("visit failed");
            };
            hooks.merge = [&](int item) {
                if (inMerge && item == kFailing) throw std::runtime_error("merge failed");
                trace.Merged(item);
                return true;
            };
            const std::atomic<bool> stop{false};
            bool caught = false;
            try {
                RunInOrder(kCount, jobs, hooks, stop);
            } catch (const std::runtime_error& e) {
                caught = true;
                EXPECT_STREQ(e.what(), inMerge ? "merge failed" : "visit failed");
                EXPECT_EQ(trace.active.load(), 0);
            }
            EXPECT_TRUE(caught);
            const int visits = trace.VisitCount();
            // Waiting 20 ms and counting again shows that no worker went on visiting after the
            // exception reached the caller.
            std::this_thread::sleep_for(milliseconds(20));
            EXPECT_EQ(trace.VisitCount(), visits);
            // A failed visit may come before the items ahead of it were merged.
            if (inMerge) {
                // A throwing merge of item 12 leaves exactly items 0 to 11 merged.
                EXPECT_EQ(trace.merges, Iota(kFailing));
            } else {
                EXPECT_EQ(trace.merges, Iota(static_cast<int>(trace.merges.size())));
                EXPECT_LE(trace.merges.size(), static_cast<size_t>(kFailing));
            }
            // Visits stay within the failing index plus the window, since workers cannot run
            // further ahead of the merge.
            EXPECT_LE(visits, kFailing + OrderedRunWindow(jobs));
        }
    }
}

}  // namespace
}  // namespace wex
