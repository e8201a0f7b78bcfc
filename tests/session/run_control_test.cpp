/*
 * Tests RunControl, which starts a run's work through the workspace's user interface, passes
 * progress reports back to the window's thread, and ends by calling the done callback and going
 * idle. The fixture gives message texts "M0" to "M9", two securities and an EventsUi. EventsUi
 * runs every posted task at once and then a test hook, so stops and closes can be injected in the
 * middle of a run. ThreadedUi instead runs the work on a real thread and queues posts for the test
 * to drain by hand. The tests cover where stops come from, how reports coalesce, failures, refused
 * closes and the status line.
 */
#include "session/run_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "session/workspace.h"
#include "support/events_ui.h"

namespace wex {
namespace {

class RunControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Message n reads "M" plus n, so a status such as "M6000001 PAYH" is message 6 followed by
        // the securities entry "000001 PAYH".
        for (int n = 0; n < 10; ++n) ws.texts.messageTexts[n] = "M" + std::to_string(n);
        ws.securities.entries = {"600000 PFYH", "000001 PAYH"};
        ws.ui = &ui;
    }
    Workspace ws;
    test::EventsUi ui;
};

// A window with a thread for the task and a queue for the window's thread, which the test drains
// by hand: what a real window does, in an order the test controls.
class ThreadedUi : public RecordingUserInterface {
  public:
    // Joins the task thread so that destroying the object never destroys a joinable std::thread,
    // which would call std::terminate.
    ~ThreadedUi() override {
        if (task_.joinable()) task_.join();
    }
    void StartTask(std::function<void()> work, std::function<void()> done) override {
        // The done callback is posted rather than called, so it runs on whichever thread drains
        // the queue, as it would on a real window thread.
        task_ = std::thread([this, work = std::move(work), done = std::move(done)] {
            work();
            Post(done);
        });
    }
    void Post(std::function<void()> f) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(f));
        // Wakes a Drain that is waiting on an empty queue.
        posted_.notify_all();
    }
    // Runs what was queued until `until` holds.
    void Drain(const std::function<bool()>& until) {
        // The condition is checked before each wait. If it is still false and nothing is queued,
        // Drain blocks, so some queued task must eventually make it true.
        while (!until()) {
            std::function<void()> f;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                posted_.wait(lock, [&] { return !queue_.empty(); });
                f = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs outside the lock, so a task may Post again without deadlocking on mutex_.
            f();
        }
    }
    size_t Queued() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return queue_.size();
    }

  private:
    std::thread task_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

TEST_F(RunControlTest, WhatHappensDuringARunStopsIt) {
    struct Case {
        const char* what;
        std::function<void(RunControl&, Workspace&)> event;
        bool stops;
    };
    const Case cases[] = {
        {"nothing pending", [](RunControl&, Workspace&) {}, false},
        {"the stop button", [](RunControl& c, Workspace&) { c.Stop(); }, true},
        {"the main window's stop key", [](RunControl&, Workspace& w) { StopRun(w); }, true},
        {"the close box", [](RunControl& c, Workspace&) { EXPECT_FALSE(c.RequestClose()); }, true},
    };
    for (const Case& c : cases) {
        RunControl control(ws);
        control.RaiseStop();  // left by an earlier run: a new run starts clear
        bool seenInWork = true;
        // EventsUi calls onEvents after every posted task, so each case's event happens during the
        // run, right after Report posts its update.
        ui.onEvents = [&] { c.event(control, ws); };
        control.Start(
            [&] {
                EXPECT_FALSE(control.stopping()) << c.what;
                control.Report({1, 2, 0});
                // The flag is read after Report, so it reflects whatever the event did while that
                // report was being handled.
                seenInWork = control.stopFlag().load();
            },
            [] {});
        EXPECT_EQ(seenInWork, c.stops) << c.what;
        EXPECT_FALSE(control.running()) << c.what;
        // StopRun reaches a run only through ws.runStop, which must be empty once the run is over.
        EXPECT_TRUE(ws.runStop.expired()) << "the stop key reaches no finished run";
    }
}

TEST_F(RunControlTest, ReportsReachTheDialogThenDoneThenTheEnd) {
    RunControl control(ws);
    std::vector<std::string> order;
    control.SetChangeListener([&] {
        order.push_back((control.running() ? "running " : "idle ") +
                        std::to_string(control.progressDone()) + "/" +
                        std::to_string(control.progressTotal()));
    });
    control.Start(
        [&] {
            // The show callback runs before the listener sees 1/3, and the second report carries
            // no show of its own.
            control.Report({1, 3, 0}, [&] { order.push_back("show 1"); });
            control.Report({2, 3, 1});
        },
        [&] { order.push_back("done"); });
    // The listener fires once on start (still 0/0), once per report, and once more after done,
    // when progress has been reset to 0/0.
    EXPECT_EQ(order, (std::vector<std::string>{"running 0/0", "show 1", "running 1/3",
                                               "running 2/3", "done", "idle 0/0"}));
    // The last report's third field, 1, selects the second securities entry, which the status line
    // shows after message 6.
    EXPECT_EQ(control.status(), "M6000001 PAYH");
}

TEST_F(RunControlTest, OnAThreadReportsMergeAndDoneComesLast) {
    ThreadedUi threaded;
    ws.ui = &threaded;
    RunControl control(ws);
    std::vector<int> shown;
    bool done = false;
    std::atomic<bool> reported{false};
    std::mutex gate;
    // The test holds the gate, so the work cannot return, and done cannot be posted, until the
    // queue has been counted.
    gate.lock();
    control.Start(
        [&] {
            for (int k = 1; k <= 100; ++k)
                control.Report({k, 100, 0}, [&shown, k] { shown.push_back(k); });
            reported = true;
            const std::lock_guard<std::mutex> wait(gate);  // held until the test looked
        },
        [&] { done = true; });
    EXPECT_TRUE(control.running());
    // A hundred reports before the window took one: a single show is queued, the latest.
    while (!reported) std::this_thread::yield();
    EXPECT_EQ(threaded.Queued(), size_t{1});
    gate.unlock();
    // Draining runs the single queued show and then the posted done, and it stops as soon as done
    // is set.
    threaded.Drain([&] { return done; });
    EXPECT_FALSE(control.running());
    EXPECT_EQ(shown, std::vector<int>{100});
}

TEST_F(RunControlTest, AFailedRunIsSaidAndStillDone) {
    RecordingUserInterface recording;
    ws.ui = &recording;
    RunControl control(ws);
    bool done = false;
    // The exception does not escape Start. Its text reaches the user as exactly one message, and
    // done still runs.
    control.Start([] { throw std::runtime_error("disk full"); }, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(control.running());
    ASSERT_EQ(recording.messages.size(), size_t{1});
    EXPECT_NE(recording.messages[0].text.find("disk full"), std::string::npos);
}

TEST_F(RunControlTest, CloseIsRefusedWhileRunningThenAllowedOnce) {
    RunControl control(ws);
    int closings = 0;
    const auto close = [&] { ++closings; };
    control.Start([&] {
        // While running, CloseOnce refuses the close and raises the stop instead.
        EXPECT_FALSE(control.CloseOnce(close));
        EXPECT_TRUE(control.stopping());
        EXPECT_FALSE(control.closed());
    }, {});
    // After the run, the first CloseOnce calls close, and later calls return true without calling
    // it again, as closings == 1 shows.
    EXPECT_TRUE(control.CloseOnce(close));
    EXPECT_TRUE(control.closed());
    EXPECT_TRUE(control.CloseOnce(close));
    EXPECT_EQ(closings, 1);
}

TEST_F(RunControlTest, StopWhileIdleOnlyWhenRaised) {
    RunControl control(ws);
    // Stop has no effect while idle, but RaiseStop sets the flag anyway, which is why the
    // stop-sources test can leave one behind before a run.
    control.Stop();
    EXPECT_FALSE(control.stopping());
    control.RaiseStop();
    EXPECT_TRUE(control.stopping());
}

TEST_F(RunControlTest, StatusTexts) {
    RunControl control(ws);
    control.SetStatus(ws.texts.Message(5));
    control.ShowSecurity(1);
    // Position 2 is past the two entries, and -1 is negative, so neither call changes the status.
    control.ShowSecurity(2);  // no such security: the text stays
    control.ShowSecurity(-1);
    EXPECT_EQ(control.status(), "M6000001 PAYH");
    // The same text again reaches the status line, unless only a change should.
    control.ShowSecurity(1);
    // Same text as the current status, so UpdateStatus sends nothing. The second "M6000001 PAYH"
    // in the expected list comes from ShowSecurity(1) alone.
    control.UpdateStatus("M6000001 PAYH");
    control.UpdateStatus("M7");
    control.SetStatus(ws.texts.Message(5));
    EXPECT_EQ(ui.statuses,
              (std::vector<std::string>{"M5", "M6000001 PAYH", "M6000001 PAYH", "M7", "M5"}));
}

TEST_F(RunControlTest, ADialogShowingItsOwnStatusLeavesTheStatusLineAlone) {
    // With false, status() still tracks the text, but nothing is sent to the window's status line.
    RunControl control(ws, false);
    control.SetStatus("idle");
    control.ShowSecurity(0);
    control.UpdateStatus("running");
    EXPECT_EQ(control.status(), "running");
    EXPECT_TRUE(ui.statuses.empty());
}

}  // namespace
}  // namespace wex
