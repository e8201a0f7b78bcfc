// The start-up sequence on program directories that users and crashes damage.
#include "session/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/file_util.h"
#include "data/pinyin.h"
#include "session/workspace.h"
#include "support/bad_files.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

namespace fs = std::filesystem;

// The shipped runtime files (in GBK, as the build writes them), a pinyin table and one
// security per market.
void MakeProgramDir(const test::TempDir& dir) {
    // WEX_DIST_FILES is a path defined by the build. Every file in it is copied under its own
    // name, converted to GBK with CRLF line endings.
    const fs::path source = WEX_DIST_FILES;
    for (const auto& entry : fs::directory_iterator(source)) {
        const auto text = ReadWholeFile(entry.path().string());
        ASSERT_TRUE(text);
        dir.WriteGbk(entry.path().filename().string(), *text);
    }
    // The pinyin table is kPinyinTableSize bytes of spaces.
    dir.Write("py.dat", std::string(kPinyinTableSize, ' '));
    // A 24-byte name record, a six-character code followed by 18 filler bytes, gives each market
    // one security.
    const std::string record = "600000" + std::string(18, 'A');
    dir.Write("data/shase/names.dat", record);
    dir.Write("data/sznse/names.dat", "000001" + std::string(18, 'B'));
}

TEST(StartupTest, FilesThatAreNoFilesCountAsMissingAndNothingWaits) {
    // Every file start-up reads, and the file message each gives when it cannot be read.
    const struct {
        const char* name;
        bool starts;       // false: the program ends, with its own message
        bool fileMessage;  // the file message names it
    } files[] = {
        {"Echines.txt", false, false},
        {"mark.ini", true, false},
        {"ZwjWEX.INI", true, true},
        {"twex.ini", true, false},
        {"WEXxx.INI", true, true},
        {"wextj.ini", true, true},
        {"color.ini", true, false},
        {"color1.ini", true, false},
        {"beijing.ini", true, false},
        {"index.dat", true, false},
        {"py.dat", true, true},
        {"name1", true, false},
        {"data/shase/names.dat", true, true},
    };
    // Each combination gets a fresh directory, so only one file is damaged at a time.
    for (const auto& f : files) {
        for (const test::BadFile kind : test::kBadFiles) {
            SCOPED_TRACE(std::string(f.name) + " is a " + test::BadFileName(kind));
            test::TempDir dir;
            MakeProgramDir(dir);
            const std::string path = dir.path() + f.name;
            ASSERT_TRUE(test::MakeBadFile(path, kind));
            Workspace ws;
            RecordingUserInterface ui;
            ws.ui = &ui;
            bool started = false;
            const bool finished = test::FinishesWithoutBlocking(
                [&] { started = InitialiseEngine(ws, dir.path()); }, {path});
            EXPECT_TRUE(finished) << "blocked";
            EXPECT_EQ(started, f.starts);
            const std::string base = fs::path(f.name).filename().string();
            bool named = false;
            for (const auto& m : ui.messages)
                named = named || m.text.find(base) != std::string::npos;
            // A file whose loss ends the program must be named in a message even when fileMessage
            // is false, as Echines.txt is.
            EXPECT_EQ(named, f.fileMessage || !f.starts);
            if (f.starts) {
                // A start-up that goes on must still have loaded securities from the undamaged
                // name files.
                EXPECT_GT(ws.securities.Count(), 0);
            }
        }
    }
}

TEST(StartupTest, RemovesTheTemporaryFilesOfSavesThatWereCutShort) {
    test::TempDir dir;
    MakeProgramDir(dir);
    const std::vector<std::string> stale = {"mark.ini.tmp123456", "general/Genl01.dat.tmp42",
                                            "txt/Txt01.txt.tmp000001", "name1.tmp777777",
                                            "data/shase/own.nam.tmp5"};
    for (const auto& name : stale) dir.Write(name, "half");
    // A temporary-looking name in the day folder must survive, since the cleanup covers only the
    // places checked above.
    dir.Write("data/shase/day/600000.day.tmp1", "not a directory the program saves to");
    Workspace ws;
    RecordingUserInterface ui;
    ws.ui = &ui;
    ASSERT_TRUE(InitialiseEngine(ws, dir.path()));
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir.path() + name)) << name;
    EXPECT_TRUE(fs::exists(dir.path() + "data/shase/day/600000.day.tmp1"));
}

}  // namespace
}  // namespace wex
