#include "forecast/forecast_database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>

#include "core/app_paths.h"
#include "core/file_util.h"
#include "data/bar_loader.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "data/loader_cache.h"
#include "data/periods.h"
#include "forecast/database_dialog_model.h"
#include "screening/chart_host.h"
#include "session/run_choices.h"
#include "session/securities.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"
#include "support/chart_facts.h"
#include "support/events_ui.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

namespace fs = std::filesystem;

constexpr int kStocks = 16;

std::string DirWithoutSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Random-walk day files: a drift that changes sign now and then, volumes swinging with it, a
// few ex-rights falls.
std::string WalkDayFile(std::mt19937& rng, int n) {
    std::normal_distribution<double> step(0.0, 0.018);
    std::uniform_int_distribution<int> pick(0, 999);
    std::string out;
    double close = 8.0 + pick(rng) % 20;
    double drift = 0.002;
    for (int i = 0; i < n; ++i) {
        if (pick(rng) < 30) drift = -drift;
        const double previous = close;
        close = std::max(1.0, close * (1.0 + drift + step(rng)));
        if (pick(rng) < 2) close *= 0.6;  // an ex-rights day
        DayRecord r;
        r.date = AddDays(20150105, i);
        r.close = static_cast<int32_t>(close * 1000);
        r.open = static_cast<int32_t>(previous * 1000);
        r.high = std::max(r.open, r.close) + static_cast<int32_t>(close * 8);
        r.low = std::min(r.open, r.close) - static_cast<int32_t>(close * 8);
        r.volume = 10000 + pick(rng) * 20 + static_cast<int32_t>(drift > 0 ? 9000 : 0);
        r.amount = r.volume * 10;
        EncodeDayRecord(r, out);
    }
    return out;
}

// A wave of 24 bars in price and volume: its patterns come back every period, so records take
// many occurrences and some reach 64.
std::string WaveDayFile(int n, int phase) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        const int k = (i + phase) % 24;
        const int close = 10000 + 150 * (k < 12 ? k : 24 - k);
        DayRecord r;
        r.date = AddDays(20150105, i);
        r.close = close;
        r.open = close - 40;
        r.high = close + 90;
        r.low = close - 110;
        r.volume = 20000 + 900 * ((k * 7) % 12);
        r.amount = r.volume * 10;
        EncodeDayRecord(r, out);
    }
    return out;
}

// A market of an index and 16 stocks (one without a file, one too short), half of them random
// walks and half waves, and small windows.
class ForecastDatabaseTest : public ::testing::Test {
  protected:
    ForecastDatabaseTest() {
        ws.paths = MakeAppPaths(dir.path());
        EnsureWorkingDirectories(ws.paths);
        Market& m = ws.markets[0];
        m.enabled = 1;
        m.codeLength = 6;
        m.prefixStart = 1;
        m.prefixLength = 1;
        m.stockPrefixes = "6";
        m.dayDir = dir.path() + "day/";
        std::mt19937 rng(2024);
        ws.securities.entries.push_back("000001INDEX");
        dir.Write("day/000001.day", WalkDayFile(rng, 400));
        for (int s = 0; s < kStocks; ++s) {
            const std::string code = std::to_string(600000 + s);
            ws.securities.entries.push_back(code + "s" + std::to_string(s));
            if (s == 4) continue;  // no day file: a line of ERROR.TXT
            const int n = s == 9 ? 40 : 200 + 23 * s;
            dir.Write("day/" + code + ".day", s % 2 == 0 ? WaveDayFile(n, s) : WalkDayFile(rng, n));
        }
        m.firstIndex = 0;
        m.lastIndex = ws.securities.Count() - 1;
        ws.securities.initials.assign(ws.securities.entries.size(), "");
        ws.view.maxBars = 2048;
        ws.view.limitPercent = 10;
        ws.view.adjustMode = false;  // the build adjusts whatever the view says
        auto& s = ws.stat.values;
        s[0] = 16;  // W
        s[1] = 3;
        s[2] = 5;
        s[3] = 5;
        s[4] = 6;  // w
        s[13] = 0;
        s[14] = 1;
    }

    DatabaseBuildOutcome Build(DatabaseBuildMode mode, int jobs, int stopAfter = -1,
                               std::function<bool()> beforeCommit = {}) {
        DatabaseBuildRequest request;
        request.mode = mode;
        RunSpec spec = MainWindowRunSpec(ws);
        spec.jobs = jobs;
        std::atomic<bool> stop{false};
        DatabaseBuildHooks hooks;
        hooks.beforeCommit = std::move(beforeCommit);
        hooks.progress = [&](const RunProgress& progress) {
            if (stopAfter >= 0 && progress.done >= stopAfter) stop = true;
        };
        if (mode == DatabaseBuildMode::Rebuild) ClearForecastDatabase(ws.paths.dat0Dir);
        return BuildForecastDatabase(ws, spec, request, stop, hooks);
    }

    // Every file of dat0, temp.ini and ERROR.TXT by name.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(ws.paths.dat0Dir))
            files[e.path().filename().string()] = *ReadWholeFile(e.path().string());
        for (const char* name : {"temp.ini", "ERROR.TXT"})
            files[name] = ReadWholeFile(dir.path() + name).value_or("(none)");
        return files;
    }
    // ERROR.TXT is rewritten at each start: only the last part's failures are in it.
    std::map<std::string, std::string> SnapshotWithoutErrors() const {
        auto files = Snapshot();
        files.erase("ERROR.TXT");
        return files;
    }

    // The build as first written: every coded bar merged straight into its file, one record
    // read after the other and the record written in place, "temp.ini" after each security.
    // A bar is left out when its file and key are those of the bar last written.
    void ReferenceBuild() {
        const PatternParams params = PatternParamsOf(ws.stat);
        ClearForecastDatabase(ws.paths.dat0Dir);
        std::string errors;
        MergeCounters counters;
        LoaderCache cache;
        auto bars = std::make_unique<BarSeries>();
        auto averages = std::make_unique<PatternAverages>();
        ws.view.dataPeriod = DataPeriod::Day;
        ws.view.adjustMode = true;
        ws.view.startDate = 0;
        ws.view.endDate = 99999999;
        for (int i = 0; i < ws.securities.Count(); ++i) {
            const int market = FindMarketOfIndex(ws, i);
            if (IsStockEntry(ws, i, market) == 0) continue;
            const LoadOutcome loaded = LoadSeries(
                MakeLoadRequest(ws, -1, market, ws.securities.entries[static_cast<size_t>(i)]),
                cache, *bars);
            if (!loaded.loaded) {
                errors += ws.securities.entries[static_cast<size_t>(i)] + " \r\n";
                continue;
            }
            if (loaded.lastBar - loaded.firstBar + 1 < MinimumCodedBars(params)) continue;
            AdjustExRights(*bars, loaded.firstBar, loaded.lastBar, ws.view.limitPercent);
            ComputePatternAverages(*bars, loaded.firstBar, loaded.lastBar, params, *averages);
            std::string lastFile;
            PatternRecord lastRecord;
            for (int q = loaded.lastBar - 20;
                 q >= loaded.firstBar + params.longWindow + params.longerAverage;
                 q -= params.step) {
                const std::string file = PatternFileName(*averages, q, params);
                PatternRecord record;
                if (file.empty() || !PatternKey(*averages, q, params, record)) continue;
                bool same = file == lastFile;
                for (int f = 2; f <= 10 && same; ++f) same = record.Field(f) == lastRecord.Field(f);
                if (same) continue;
                SetOutcomeFields(*bars, q, record);
                const std::string path = ws.paths.dat0Dir + file;
                const std::string bytes = ReadWholeFile(path).value_or(std::string());
                const auto at = MergeRecord(bytes, record, counters);
                if (!at) continue;
                std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
                if (!out.is_open()) out.open(path, std::ios::binary | std::ios::out);
                std::string encoded;
                PutRecord(encoded, 1, record);
                out.seekp(static_cast<std::streamoff>(*at - 1) * kRecordBytes);
                out.write(encoded.data(), kRecordBytes);
                lastFile = file;
                lastRecord = record;
            }
            WriteBuildMarker(ws.paths.programDir, {i + 1, static_cast<int32_t>(counters.created),
                                                   static_cast<int32_t>(counters.merged)});
        }
        WriteBuildMarker(ws.paths.programDir, {0, static_cast<int32_t>(counters.created),
                                               static_cast<int32_t>(counters.merged)});
        referenceErrors = errors;
    }

    test::TempDir dir;
    Workspace ws;
    std::string referenceErrors;
};

TEST_F(ForecastDatabaseTest, InMemoryBuildWritesTheBytesOfTheRecordByRecordMerge) {
    ReferenceBuild();
    auto reference = Snapshot();
    const DatabaseBuildOutcome built = Build(DatabaseBuildMode::Rebuild, 1);
    auto files = Snapshot();
    // The error line holds the load's message, which the reference leaves out.
    ASSERT_EQ(reference.erase("ERROR.TXT"), 1U);
    ASSERT_EQ(files.erase("ERROR.TXT"), 1U);
    ASSERT_GT(files.size(), 20U);
    ASSERT_EQ(files.size(), reference.size());
    for (const auto& [name, bytes] : reference) {
        ASSERT_EQ(files.count(name), 1U) << name;
        EXPECT_TRUE(files[name] == bytes) << name;
    }
    EXPECT_EQ(built.securities, kStocks - 2);  // one missing, one too short
    EXPECT_EQ(built.failedLoads, 1);
    EXPECT_EQ(built.nextPosition, 0);
    EXPECT_FALSE(built.stopped);
    EXPECT_EQ(built.filesWritten, static_cast<int>(files.size()) - 1);
    EXPECT_GT(built.counters.merged, 0);
    // Some records are saturated, so the limit was at work.
    int saturated = 0;
    for (const auto& [name, bytes] : files) {
        if (name == "temp.ini") continue;
        for (const PatternRecord& r : DecodeDatabaseFile(bytes)) saturated += r.Field(1) == 64.0F;
    }
    EXPECT_GT(saturated, 0);
}

TEST_F(ForecastDatabaseTest, SameBytesForAnyNumberOfWorkers) {
    Build(DatabaseBuildMode::Rebuild, 1);
    const auto serial = Snapshot();
    Build(DatabaseBuildMode::Rebuild, 3);
    EXPECT_TRUE(Snapshot() == serial);
}

TEST_F(ForecastDatabaseTest, StoppedAndResumedEndsWithTheBytesOfOneRun) {
    Build(DatabaseBuildMode::Rebuild, 2);
    const auto whole = Snapshot();

    const DatabaseBuildOutcome first = Build(DatabaseBuildMode::Rebuild, 2, 6);
    EXPECT_TRUE(first.stopped);
    EXPECT_EQ(first.nextPosition, 6);
    EXPECT_EQ(ReadBuildMarker(ws.paths.programDir).next, 6);
    const DatabaseBuildOutcome second = Build(DatabaseBuildMode::Resume, 2, 11);
    EXPECT_EQ(second.firstPosition, 6);
    EXPECT_EQ(second.nextPosition, 11);
    const DatabaseBuildOutcome last = Build(DatabaseBuildMode::Resume, 1);
    EXPECT_EQ(last.nextPosition, 0);
    auto expected = whole;
    expected.erase("ERROR.TXT");
    EXPECT_TRUE(SnapshotWithoutErrors() == expected);
}

// A build killed while its files replace the old ones: the commit journal is complete, so the
// next start finishes the write, and the resumed build ends with the bytes of one run — no
// occurrence counted twice.
TEST_F(ForecastDatabaseTest, KilledWhileReplacingFilesResumesWithoutCountingTwice) {
    Build(DatabaseBuildMode::Rebuild, 2);
    const auto whole = SnapshotWithoutErrors();
    const std::string dat0 = DirWithoutSlash(ws.paths.dat0Dir);

    Build(DatabaseBuildMode::Rebuild, 2, 6);
    ASSERT_EQ(ReadBuildMarker(ws.paths.programDir).next, 6);
    const DatabaseBuildOutcome killed = Build(DatabaseBuildMode::Resume, 2, 11, [&] {
        // Half the staged files already moved into place when the kill came.
        std::vector<std::string> staged;
        for (const auto& e : fs::directory_iterator(dat0)) {
            const std::string name = e.path().filename().string();
            if (name.ends_with(".new")) staged.push_back(name);
        }
        std::sort(staged.begin(), staged.end());
        EXPECT_GT(staged.size(), 4U);
        for (size_t k = 0; k < staged.size() / 2; ++k)
            fs::rename(dat0 + "/" + staged[k],
                       dat0 + "/" + staged[k].substr(0, staged[k].size() - 4));
        return false;
    });
    EXPECT_EQ(killed.nextPosition, 11);
    EXPECT_EQ(ReadBuildMarker(ws.paths.programDir).next, 6);

    const DatabaseBuildOutcome resumed = Build(DatabaseBuildMode::Resume, 1);
    EXPECT_EQ(resumed.firstPosition, 11);
    EXPECT_EQ(resumed.nextPosition, 0);
    EXPECT_TRUE(SnapshotWithoutErrors() == whole);
}

// Staged files with no journal are dropped at the next start, and the build resumes from the
// marker that was stored before them.
TEST_F(ForecastDatabaseTest, StagedFilesWithoutJournalAreDropped) {
    Build(DatabaseBuildMode::Rebuild, 2);
    const auto whole = SnapshotWithoutErrors();
    const std::string dat0 = DirWithoutSlash(ws.paths.dat0Dir);

    Build(DatabaseBuildMode::Rebuild, 2, 6);
    Build(DatabaseBuildMode::Resume, 2, 11, [&] {
        fs::remove(dat0 + "/commit.ini");  // killed just before the journal was complete
        return false;
    });
    EXPECT_EQ(ReadBuildMarker(ws.paths.programDir).next, 6);
    const DatabaseBuildOutcome resumed = Build(DatabaseBuildMode::Resume, 1);
    EXPECT_EQ(resumed.firstPosition, 6);
    EXPECT_TRUE(SnapshotWithoutErrors() == whole);
}

TEST_F(ForecastDatabaseTest, ResumeMarkerPastTheListBuildsNothing) {
    Build(DatabaseBuildMode::Rebuild, 1);
    const auto whole = Snapshot();
    ASSERT_TRUE(WriteBuildMarker(ws.paths.programDir, {9999, 5, 6}));
    const DatabaseBuildOutcome ran = Build(DatabaseBuildMode::Resume, 1);
    EXPECT_EQ(ran.codedBars, 0);
    EXPECT_EQ(ran.nextPosition, 0);
    EXPECT_EQ(ReadBuildMarker(ws.paths.programDir).next, 0);
    auto now = Snapshot();
    for (const auto& [name, bytes] : whole) {
        if (name != "temp.ini" && name != "ERROR.TXT") {
            EXPECT_TRUE(now[name] == bytes) << name;
        }
    }
    // A garbled marker reads as no interrupted build.
    dir.Write("temp.ini", std::string("\xff\xfe garbage", 10));
    EXPECT_EQ(ReadBuildMarker(ws.paths.programDir).next, 0);
}

TEST_F(ForecastDatabaseTest, ErrorFileNamesTheSecuritiesThatCouldNotBeLoaded) {
    Build(DatabaseBuildMode::Rebuild, 2);
    const std::string errors = ReadWholeFile(dir.path() + "ERROR.TXT").value_or("");
    EXPECT_EQ(errors.rfind("600004S4 ", 0), 0U) << errors;
    EXPECT_EQ(errors.substr(errors.size() - 2), "\r\n");
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
}

class RecordingChart : public ChartHost {
  public:
    void ReloadAndRedraw(Workspace&) override { ++reloads; }
    int reloads = 0;
};

// The dialog's build, as the user drives it: its texts, the main window's date boxes, a
// recording interface whose reports run a piece of the test.
class DatabaseDialogTest : public ForecastDatabaseTest {
  protected:
    DatabaseDialogTest() {
        ws.ui = &ui;
        ws.texts.dialogTexts.assign(12, "");
        for (int e = 1; e < 12; ++e)
            ws.texts.dialogTexts[static_cast<size_t>(e)] = "D" + std::to_string(e);
        ws.texts.messageTexts[5] = "ready";
        ws.texts.messageTexts[6] = "processing ";
        ws.startDateText = "01-01-2000";
        ws.endDateText = "12-31-2030";
    }
    test::EventsUi ui;
    RecordingChart chart;
};

// Stopped from a report (as the stop button acts while the build runs) and continued to the
// end, the dialog's builds leave the bytes of one whole build. The status says the files are
// being written before the first of them is there: the write is the run's own last step.
TEST_F(DatabaseDialogTest, StopContinueAndTheWritingStatus) {
    Build(DatabaseBuildMode::Rebuild, 1);
    const auto whole = SnapshotWithoutErrors();

    DatabaseDialogModel model(ws);
    model.SetJobs(2);
    const std::string writing = model.Text(database_text::kWriting);
    std::vector<std::string> seen;
    size_t filesWhileWriting = 99;
    ui.onEvents = [&] {
        seen.push_back(model.status());
        if (model.status() == writing)
            filesWhileWriting = ListDirectory(ws.paths.dat0Dir, "*.dat").size();
        if (model.progressDone() >= 6) model.Stop();
    };
    model.Recreate();
    ASSERT_EQ(ui.questions.size(), 1U);
    EXPECT_FALSE(model.running());
    EXPECT_TRUE(model.lastOutcome().stopped);
    const int next = ReadBuildMarker(ws.paths.programDir).next;
    EXPECT_GE(next, 6);
    EXPECT_LT(next, ws.securities.Count());
    ASSERT_GE(seen.size(), 2U);
    EXPECT_EQ(seen.front().rfind("processing ", 0), 0U) << seen.front();
    EXPECT_EQ(seen.back(), writing);
    EXPECT_EQ(filesWhileWriting, 0U) << "the old database was deleted, the new one not yet written";
    EXPECT_TRUE(model.continueEnabled());
    EXPECT_EQ(model.status(), model.Text(database_text::kInterrupted));
    EXPECT_EQ(model.progressTotal(), 0);

    seen.clear();
    ui.onEvents = [&] { seen.push_back(model.status()); };
    model.Continue();
    EXPECT_FALSE(model.lastOutcome().stopped);
    EXPECT_EQ(model.lastOutcome().firstPosition, next);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), writing);
    EXPECT_FALSE(model.continueEnabled());
    EXPECT_EQ(model.status(), "ready");
    EXPECT_EQ(ReadBuildMarker(ws.paths.programDir).next, 0);
    EXPECT_TRUE(SnapshotWithoutErrors() == whole);
    EXPECT_TRUE(ui.messages.empty());
}

// The build reads its own copies: the main window's period, adjustment, dates, marks and bars
// are as they were, whatever the build loads.
TEST_F(DatabaseDialogTest, BuildLeavesTheMainWindowAsItWas) {
    ViewState& v = ws.view;
    v.dataPeriod = DataPeriod::Week;
    v.adjustMode = false;
    v.startDate = 20160101;
    v.endDate = 20161231;
    v.markBars = {3, 9, 12, 0};
    v.markCount = 3;
    v.firstBar = 1;
    v.lastBar = 3;
    for (int b = 1; b <= 3; ++b) {
        ws.bars.date[b] = 20160100 + b;
        ws.bars.close[b] = 10.0F + static_cast<float>(b);
    }
    const test::ChartFacts before(ws);
    bool running = false;
    ui.onEvents = [&] {
        running = true;
        EXPECT_EQ(v.dataPeriod, DataPeriod::Week);
        EXPECT_EQ(v.startDate, 20160101);
    };
    DatabaseDialogModel model(ws);
    model.Recreate();
    EXPECT_TRUE(running);
    EXPECT_GT(model.lastOutcome().codedBars, 0);
    before.ExpectKeptBy(ws);
    EXPECT_TRUE(model.RequestClose(chart));
}

}  // namespace
}  // namespace wex
