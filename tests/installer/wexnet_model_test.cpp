/*
 * These tests check the installer window model and the install functions it calls. WexNetModel
 * takes a home directory, lists the files of a chosen directory and filters the selection. Its
 * Install reports each step through a callback while the status text, window state and progress
 * change. BeginInstall, RunInstallJob and FinishInstall split the same run so it can go on a
 * worker thread, and RequestClose during that run stops it. An InstallLock in the home directory
 * lets only one install run at a time; the tests check waiting on it, stopping and refusal.
 */
#include "installer/wexnet_model.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/encoding.h"
#include "core/file_util.h"
#include "installer/install_lock.h"
#include "installer/stk_builder.h"
#include "support/temp_dir.h"

namespace wex::installer {
namespace {

using test::DayOf;
using test::StkFileOf;

class WexNetModelTest : public ::testing::Test {
  protected:
    // Two data files share code 600000 on different days, and day2 also has a record with the
    // invalid code "bad/1". The listing must leave out the hidden file and include readme.txt,
    // which is shown but never counted.
    void SetUp() override {
        // The home directory is not created here, so tests that lock it must create it first.
        home = dir.path() + "home";
        dir.Write("stk/day1.stk", StkFileOf({{"600000", DayOf(20010105)}}));
        dir.Write("stk/day2.STK",
                  StkFileOf({{"600000", DayOf(20010108)}, {"bad/1", DayOf(20010108)}}));
        dir.Write("stk/readme.txt", "not data");
        dir.Write("stk/.hidden.STK", "");
    }

    test::TempDir dir;
    std::string home;
};

TEST_F(WexNetModelTest, DirectoryAndSelectionDriveTheInstallButton) {
    WexNetModel model(home);
    EXPECT_EQ(model.status(), "数据将被安装至: " + home);
    EXPECT_FALSE(model.installEnabled());

    model.SetDirectory(dir.path() + "stk");
    EXPECT_EQ(model.files(), (std::vector<std::string>{"day1.stk", "day2.STK", "readme.txt"}));
    model.SetSelection({});
    EXPECT_FALSE(model.installEnabled());
    // Indices 9 and -1 fall outside the three listed files and are dropped, and the repeated 0 is
    // merged, so {2, 0, 9, -1, 0} becomes the sorted {0, 2}.
    model.SetSelection({2, 0, 9, -1, 0});
    EXPECT_EQ(model.selection(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(model.installEnabled());

    // Changing the directory also clears the selection, so the button turns off even though
    // indices had been chosen.
    model.SetDirectory(dir.path());  // another directory: nothing chosen
    EXPECT_TRUE(model.files().empty());
    EXPECT_TRUE(model.selection().empty());
    EXPECT_FALSE(model.installEnabled());
}

TEST_F(WexNetModelTest, InstallCountsTheStkFilesOfTheSelection) {
    WexNetModel model(home);
    // The trailing slash is accepted, and the status texts show the whole path in upper case.
    model.SetDirectory(dir.path() + "stk/");
    model.SetSelection({0, 1, 2});
    std::vector<std::string> statuses;
    std::vector<bool> enabled;
    // The callback records each distinct status and whether the window is enabled. The first call
    // must see the window disabled, and after the last call it is enabled again.
    const InstallSummary summary = model.Install([&] {
        if (statuses.empty() || statuses.back() != model.status())
            statuses.push_back(model.status());
        enabled.push_back(model.windowEnabled());
    });
    // Only the two files ending in .STK, in either case, count. The "bad/1" record in day2 is the
    // one skipped code.
    EXPECT_EQ(summary.counted, 2);
    EXPECT_EQ(summary.skippedCodes, 1);
    const std::string stkDir = UpperAscii(dir.path() + "stk/");
    EXPECT_EQ(statuses, (std::vector<std::string>{
                            "数据将被安装至: " + home,
                            "正在安装数据(" + stkDir + "DAY1.STK)",
                            "正在安装数据(" + stkDir + "DAY2.STK)",
                            "正在安装数据(" + stkDir + "README.TXT)",
                            "运行结束，实际安装了: 2个数据文件。跳过代码无效的记录: 1个。",
                        }));
    EXPECT_EQ(model.status(), statuses.back());
    EXPECT_FALSE(enabled.front());
    EXPECT_TRUE(enabled.back());
    EXPECT_TRUE(model.windowEnabled());
    EXPECT_EQ(model.progress(), model.progressMax());
    const auto day = ReadWholeFile(home + "/data/shase/day/600000.day");
    ASSERT_TRUE(day);
    // Both days of 600000, 20010105 and 20010108, from two different files end up in the same day
    // file.
    EXPECT_EQ(DecodeDayFile(*day).size(), 2U);
}

TEST_F(WexNetModelTest, StatusTextsCountFilesAsTheyAre) {
    struct Case {
        std::vector<std::string> paths;
        std::string status;
    };
    const std::string stk = dir.path() + "stk/";
    const std::vector<Case> cases = {
        {{}, "运行结束，实际安装了: 0个数据文件。"},
        // Named like a data file but missing or tiny: counted, installs nothing.
        {{stk + "missing.STK", dir.Write("tiny.stk", "x")}, "运行结束，实际安装了: 2个数据文件。"},
        // ".STK" must come after the first character of the whole path.
        {{".STK"}, "运行结束，实际安装了: 0个数据文件。"},
    };
    // These cases call InstallStkFiles directly, without the model; each list of paths gives one
    // final status.
    for (const Case& c : cases) EXPECT_EQ(InstallStkFiles(home, c.paths).status, c.status);

    // A day file that cannot be written is named in the status.
    dir.Write("home/data/shase/day/600000.day/x", "");
    // A directory stands at the day file's path, so the write fails. The file is still counted,
    // and the status adds the count of unwritten files.
    EXPECT_EQ(InstallStkFiles(home, {stk + "day1.stk"}).status,
              "运行结束，实际安装了: 1个数据文件。未能写入的日线文件: 1个。");
}

// One install at a time: while another holds the data the window says so and waits; the
// files go in once the other lets go. The texts come from the program directory's Echines.txt.
TEST_F(WexNetModelTest, InstallWaitsWhileAnotherInstallHoldsTheData) {
    dir.WriteGbk("home/Echines.txt",
                 "<1000>\n001#1#\n<NNNN>\n<801>\n001#Waiting.#等待#\n002#Locked: #锁定#\n<NNNN>\n");
    std::filesystem::create_directories(home);
    // The other lock is taken before the model exists, so the install must find the data held from
    // its first attempt.
    auto other = std::make_unique<InstallLock>(home);
    ASSERT_TRUE(other->TryLock());
    WexNetModel model(home);
    model.SetDirectory(dir.path() + "stk");
    model.SetSelection({0});
    std::vector<std::string> statuses;
    int waits = 0;
    const InstallSummary summary = model.Install([&] {
        if (statuses.empty() || statuses.back() != model.status())
            statuses.push_back(model.status());
        // On the third "Waiting." call the other lock is released. The install has to try again
        // and go on, which shows it polls rather than failing once.
        if (model.status() == "Waiting." && ++waits == 3) {
            // Nothing written while waiting.
            EXPECT_FALSE(FileExists(home + "/data/shase/day/600000.day"));
            other.reset();
        }
    });
    EXPECT_EQ(waits, 3);
    EXPECT_FALSE(summary.refused);
    EXPECT_EQ(summary.counted, 1);
    ASSERT_GE(statuses.size(), 3U);
    // statuses[0] is the initial destination text, so the wait must be the first thing the install
    // reports.
    EXPECT_EQ(statuses[1], "Waiting.");
    EXPECT_EQ(statuses.back(), "运行结束，实际安装了: 1个数据文件。");
    EXPECT_TRUE(FileExists(home + "/data/shase/day/600000.day"));
}

// The window runs the install on another thread: closing it meanwhile is refused and stops the
// install; the window closes once the install has ended.
TEST_F(WexNetModelTest, CloseDuringAnInstallStopsItAndWaitsForItsEnd) {
    WexNetModel model(home);
    model.SetDirectory(dir.path() + "stk");
    model.SetSelection({1, 0});
    // With nothing running, a close is allowed and no close is left pending.
    EXPECT_TRUE(model.RequestClose());  // nothing under way
    EXPECT_FALSE(model.closeAfterInstall());

    // The job's paths follow the file order, not the order given to SetSelection ({1, 0}).
    const InstallJob job = model.BeginInstall();
    EXPECT_EQ(job.paths,
              (std::vector<std::string>{dir.path() + "stk/day1.stk", dir.path() + "stk/day2.STK"}));
    EXPECT_TRUE(model.installing());
    EXPECT_FALSE(model.windowEnabled());
    // The refused close marks the window to close afterwards and stops the job. RunInstallJob
    // therefore ends before writing anything, as the next lines check.
    EXPECT_FALSE(model.RequestClose());
    EXPECT_TRUE(model.closeAfterInstall());

    const InstallSummary summary = RunInstallJob(job, {});
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.counted, 0);
    EXPECT_FALSE(FileExists(home + "/data/shase/day/600000.day"));
    model.FinishInstall(summary);
    EXPECT_FALSE(model.installing());
    EXPECT_TRUE(model.windowEnabled());
    EXPECT_EQ(model.status(), "运行结束，实际安装了: 0个数据文件。");
    EXPECT_TRUE(model.RequestClose());

    // The next install starts afresh.
    model.FinishInstall(RunInstallJob(model.BeginInstall(), {}));
    EXPECT_EQ(model.status(), "运行结束，实际安装了: 2个数据文件。跳过代码无效的记录: 1个。");
}

// A close while the install waits for another one ends the wait at once: nothing installed.
TEST_F(WexNetModelTest, CloseEndsTheWaitForAnotherInstall) {
    std::filesystem::create_directories(home);
    auto other = std::make_unique<InstallLock>(home);
    ASSERT_TRUE(other->TryLock());
    WexNetModel model(home);
    model.SetDirectory(dir.path() + "stk");
    model.SetSelection({0});
    const InstallJob job = model.BeginInstall();
    std::atomic<int> waits{0};
    std::atomic<bool> ended{false};
    InstallSummary summary;
    // The summary is written only by this thread and read after join.
    std::thread install([&] {
        InstallListener listener;
        listener.waiting = [&](const std::string&) { ++waits; };
        summary = RunInstallJob(job, listener);
        ended = true;
    });
    while (waits.load() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(model.RequestClose());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!ended.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ended.load()) << "still waiting after the close";
    // The lock is released only after the deadline, so join cannot hide a wait that ignored the
    // close.
    other.reset();
    install.join();
    EXPECT_TRUE(summary.stopped);
    EXPECT_FALSE(summary.refused);
    EXPECT_EQ(summary.counted, 0);
    EXPECT_FALSE(FileExists(home + "/data/shase/day/600000.day"));
}

TEST_F(WexNetModelTest, InstallIsRefusedWhenTheDataCannotBeLocked) {
    dir.WriteGbk(
        "home/Echines.txt",
        "<1000>\n001#2#\n<NNNN>\n<801>\n001#Waiting.#等待#\n002#Locked: #锁定: #\n<NNNN>\n");
    // A directory stands where the lock file goes, so no lock can be taken. The install is
    // refused, and the status names the lock path.
    std::filesystem::create_directories(home + "/.wexnet.lock");  // no file to lock
    const InstallSummary summary = InstallStkFiles(home, {dir.path() + "stk/day1.stk"});
    EXPECT_TRUE(summary.refused);
    EXPECT_EQ(summary.counted, 0);
    EXPECT_EQ(summary.status, "锁定: " + home + "/.wexnet.lock");
    EXPECT_FALSE(FileExists(home + "/data/shase/day/600000.day"));
}

}  // namespace
}  // namespace wex::installer
