#include "session/run_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "session/workspace.h"
#include "support/events_ui.h"

namespace wex {
namespace {

class RunControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int n = 0; n < 10; ++n) ws.texts.messageTexts[n] = "M" + std::to_string(n);
        ws.securities.entries = {"600000 PFYH", "000001 PAYH"};
        ws.ui = &ui;
    }
    Workspace ws;
    test::EventsUi ui;
};

TEST_F(RunControlTest, WhatHappensDuringARunStopsItAtTheNextSecurity) {
    struct Case {
        const char* what;
        std::function<void(RunControl&, Workspace&)> event;
        bool stops;
        int32_t abortFlag;
    };
    const Case cases[] = {
        {"nothing pending", [](RunControl&, Workspace&) {}, false, 0},
        {"the stop button", [](RunControl& c, Workspace&) { c.Stop(); }, true, 2},
        {"the main window's stop key", [](RunControl&, Workspace& w) { w.view.abortFlag = 2; },
         true, 2},
        {"the close box", [](RunControl& c, Workspace&) { EXPECT_FALSE(c.RequestClose()); }, true,
         4},
        {"a flag of 1 is no stop", [](RunControl&, Workspace& w) { w.view.abortFlag = 1; }, false,
         1},
    };
    for (const Case& c : cases) {
        RunControl control(ws);
        ws.view.abortFlag = 4;  // left by an earlier close: a new run starts clear
        control.Begin();
        EXPECT_EQ(ws.view.abortFlag, 0) << c.what;
        ui.onEvents = [&] { c.event(control, ws); };
        control.Step(1, 2);
        EXPECT_EQ(control.stopping(), c.stops) << c.what;
        EXPECT_EQ(control.stopFlag().load(), c.stops) << c.what;
        EXPECT_EQ(ws.view.abortFlag, c.abortFlag) << c.what;
        EXPECT_TRUE(control.running()) << c.what;
    }
}

TEST_F(RunControlTest, StepKeepsTheCountsTellsTheDialogBeforeEventsRun) {
    RunControl control(ws);
    std::vector<std::string> order;
    control.SetChangeListener([&] {
        order.push_back("changed " + std::to_string(control.progressDone()) + "/" +
                        std::to_string(control.progressTotal()));
    });
    ui.onEvents = [&] { order.push_back("events"); };
    control.Begin();
    control.Step(1, 3);
    control.Step(2, 3);
    EXPECT_EQ(order, (std::vector<std::string>{"changed 1/3", "events", "changed 2/3", "events"}));
    control.Finish();
    EXPECT_FALSE(control.running());
    EXPECT_EQ(control.progressDone(), 0);
    EXPECT_EQ(control.progressTotal(), 0);
}

TEST_F(RunControlTest, CloseIsRefusedWhileRunningThenAllowedOnce) {
    RunControl control(ws);
    int closings = 0;
    const auto close = [&] { ++closings; };
    control.Begin();
    EXPECT_FALSE(control.CloseOnce(close));
    EXPECT_TRUE(control.stopping());
    EXPECT_EQ(ws.view.abortFlag, 4);
    EXPECT_FALSE(control.closed());
    control.Finish();
    EXPECT_TRUE(control.CloseOnce(close));
    EXPECT_TRUE(control.closed());
    ws.view.abortFlag = 0;
    EXPECT_TRUE(control.CloseOnce(close));
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(ws.view.abortFlag, 0) << "a closed dialog touches the flags no more";
}

TEST_F(RunControlTest, StopWhileIdleOnlyWhenRaised) {
    RunControl control(ws);
    control.Stop();
    EXPECT_FALSE(control.stopping());
    EXPECT_EQ(ws.view.abortFlag, 0);
    control.RaiseStop();
    EXPECT_TRUE(control.stopping());
    EXPECT_EQ(ws.view.abortFlag, 2);
    control.Begin();
    EXPECT_FALSE(control.stopping());
}

TEST_F(RunControlTest, StatusTextsAtStartProgressAndEnd) {
    RunControl control(ws);
    control.SetStatus(ws.texts.Message(5));
    control.Begin();
    control.ShowSecurity(1);
    control.ShowSecurity(2);  // no such security: the text stays
    control.ShowSecurity(-1);
    control.Step(1, 2);
    EXPECT_EQ(control.status(), "M6000001 PAYH");
    // The same text again reaches the status line, unless only a change should.
    control.ShowSecurity(1);
    control.UpdateStatus("M6000001 PAYH");
    control.UpdateStatus("M7");
    control.Finish();
    control.SetStatus(ws.texts.Message(5));
    EXPECT_EQ(ui.statuses,
              (std::vector<std::string>{"M5", "M6000001 PAYH", "M6000001 PAYH", "M7", "M5"}));
    EXPECT_EQ(control.status(), "M5");
}

TEST_F(RunControlTest, ADialogShowingItsOwnStatusLeavesTheStatusLineAlone) {
    RunControl control(ws, false);
    control.SetStatus("idle");
    control.ShowSecurity(0);
    control.UpdateStatus("running");
    EXPECT_EQ(control.status(), "running");
    EXPECT_TRUE(ui.statuses.empty());
}

}  // namespace
}  // namespace wex
