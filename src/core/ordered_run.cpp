#include "core/ordered_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace wex {

int DefaultJobs() {
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

OrderedRunOutcome RunInOrder(int count, int jobs, const OrderedRunHooks& hooks,
                             const std::atomic<bool>& stop, int waitingPerWorker) {
    OrderedRunOutcome outcome;
    if (count <= 0) return outcome;
    jobs = std::clamp(jobs, 1, count);
    const int window = OrderedRunWindow(jobs, waitingPerWorker);

    std::mutex mutex;
    // The merge waits on `visited`, workers ahead of the window on `advanced`.
    std::condition_variable visited;
    std::condition_variable advanced;
    std::vector<char> done(static_cast<size_t>(count), 0);
    // The item the merge waits for: only its completion wakes the merge, so the calling thread
    // does not take a core from the workers for every item done out of turn.
    int awaited = -1;
    // Written under the mutex, so a worker waiting for the window never misses a change; read
    // without it while the window is open.
    std::atomic<int> merged{0};
    std::atomic<bool> ended{false};
    std::atomic<int> next{0};
    std::exception_ptr failure;

    auto work = [&](int worker) {
        while (!ended.load(std::memory_order_relaxed) && !stop.load(std::memory_order_relaxed)) {
            const int item = next.fetch_add(1);
            if (item >= count) break;
            if (item >= merged.load() + window) {
                // Items are taken in order and the merge's next item is always inside the
                // window, so whoever holds it never waits here.
                std::unique_lock<std::mutex> lock(mutex);
                advanced.wait(lock, [&] { return item < merged.load() + window || ended.load(); });
            }
            if (ended.load() || stop.load()) break;
            try {
                hooks.visit(worker, item);
            } catch (...) {
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    if (!failure) failure = std::current_exception();
                    ended = true;
                }
                visited.notify_all();
                advanced.notify_all();
                return;
            }
            bool wake = false;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                done[static_cast<size_t>(item)] = 1;
                wake = item == awaited;
            }
            if (wake) visited.notify_one();
        }
    };

    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(jobs));
    for (int w = 0; w < jobs; ++w) workers.emplace_back(work, w);

    try {
        int item = 0;
        while (item < count) {
            bool ready = false;
            {
                std::unique_lock<std::mutex> lock(mutex);
                awaited = item;
                // `stop` is set from anywhere without a notification: the timeout notices it
                // and the end below wakes the workers waiting for the window.
                ready = visited.wait_for(lock, std::chrono::milliseconds(50), [&] {
                    return done[static_cast<size_t>(item)] != 0 || ended.load() || stop.load();
                });
                ready = ready && done[static_cast<size_t>(item)] != 0;
                if (failure) break;
            }
            if (stop.load()) {
                outcome.stopped = true;
                break;
            }
            if (!ready) {
                if (hooks.idle) hooks.idle(item);
                continue;
            }
            const bool goOn = hooks.merge(item);
            ++item;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                merged = item;
            }
            advanced.notify_all();
            outcome.merged = item;
            if (hooks.idle) hooks.idle(item);
            if (!goOn) break;
        }
    } catch (...) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ended = true;
    }
    advanced.notify_all();
    for (std::thread& t : workers) t.join();
    if (failure) std::rethrow_exception(failure);
    return outcome;
}

}  // namespace wex
