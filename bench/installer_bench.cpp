// Installing a one-day ".STK" file of 4000 securities into a market of 4000 day files of 2048
// records each, against a plain copy of the same files (the least an install that rewrites
// every touched file can cost) and, for a new day, against a plain append of its record to
// each file (the least any install of a new day can cost).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "data/date_text.h"
#include "data/day_file.h"
#include "installer/stk_install.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPerExchange = 2000;
constexpr int kRecords = 2048;

void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) std::abort();
}

int32_t NextWeekday(int32_t date) {
    do date = wex::AddDays(date, 1);
    while (wex::Weekday(date) == 1 || wex::Weekday(date) == 7);
    return date;
}

wex::DayRecord Bar(int32_t date, int32_t close, int32_t variant = 0) {
    wex::DayRecord r;
    r.date = date;
    r.open = close - 20;
    r.high = close + 80;
    r.low = close - 90;
    r.close = close;
    r.amount = 1000000 + variant;
    r.volume = 100000 + variant;
    return r;
}

// Shanghai 600000..601999 and Shenzhen 000001..002000; in a ".STK" file the Shenzhen records
// come second, and their first code (000001) switches the exchange.
class GeneratedMarket {
  public:
    GeneratedMarket() {
        std::string tmpl = (fs::temp_directory_path() / "wexbench-inst-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        root_ = tmpl;
        if (!wex::installer::mmmdata(root_ + "/home", dirs_)) std::abort();
        fs::create_directories(root_ + "/copy");
        std::mt19937 rng(4000);
        std::uniform_int_distribution<int> step(-150, 150);
        for (int i = 0; i < 2 * kPerExchange; ++i) {
            std::string day;
            day.reserve(kRecords * wex::kDayRecordSize);
            int32_t date = 19950102;
            int32_t close = 10000;
            for (int r = 0; r < kRecords; ++r) {
                date = NextWeekday(date);
                close = std::max(1000, close + step(rng));
                wex::EncodeDayRecord(Bar(date, close), day);
            }
            lastDate_ = date;
            const std::string name = Code(i) + ".day";
            const std::string path =
                (i < kPerExchange ? dirs_.shDayDir : dirs_.szDayDir) + "/" + name;
            WriteFile(path, day);
            paths_.push_back(path);
        }
        middleDate_ = wex::AddDays(lastDate_, -1000);
        while (wex::Weekday(middleDate_) == 1 || wex::Weekday(middleDate_) == 7)
            middleDate_ = wex::AddDays(middleDate_, 1);
    }
    ~GeneratedMarket() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static std::string Code(int i) {
        const int number = i < kPerExchange ? 600000 + i : i - kPerExchange + 1;
        std::string code = std::to_string(number);
        return std::string(6 - code.size(), '0') + code;
    }

    // A ".STK" file with one record of `date` per security; `variant` changes its values.
    std::string WriteStk(int32_t date, int32_t variant) const {
        std::string out(48, '\0');
        for (int i = 0; i < 2 * kPerExchange; ++i) {
            std::string record(48, '\0');
            record.replace(1, 6, Code(i));
            std::string day;
            wex::EncodeDayRecord(Bar(date, 12000 + i, variant), day);
            record.replace(16, 28, day, 0, 28);
            out += record;
        }
        const std::string path = root_ + "/day.STK";
        WriteFile(path, out);
        return path;
    }

    const wex::installer::InstallDirs& dirs() const { return dirs_; }
    const std::vector<std::string>& paths() const { return paths_; }
    const std::string& root() const { return root_; }
    // A trading day after every day in the files so far.
    int32_t NextNewDay() { return lastDate_ = NextWeekday(lastDate_); }
    int32_t middleDate() const { return middleDate_; }

  private:
    std::string root_;
    wex::installer::InstallDirs dirs_;
    std::vector<std::string> paths_;
    int32_t lastDate_ = 0;
    int32_t middleDate_ = 0;
};

GeneratedMarket& Market() {
    static GeneratedMarket market;
    return market;
}

void Report(benchmark::State& state, const wex::installer::RsetupResult& r, int wantWritten) {
    if (r.installed != 2 * kPerExchange || r.filesWritten != wantWritten)
        state.SkipWithError("the install did not go as planned");
    state.counters["files"] = 2 * kPerExchange;
}

// A new trading day after the last one: every file gets a record appended.
void BM_InstallNewDay(benchmark::State& state) {
    GeneratedMarket& m = Market();
    wex::installer::RsetupResult r;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string stk = m.WriteStk(m.NextNewDay(), 0);
        state.ResumeTiming();
        r = wex::installer::Rsetup(m.dirs(), stk);
    }
    Report(state, r, 2 * kPerExchange);
}
BENCHMARK(BM_InstallNewDay)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a new day: its 40-byte record appended to each file, nothing read or checked.
void BM_AppendNewDayFloor(benchmark::State& state) {
    GeneratedMarket& m = Market();
    std::vector<std::string> records(m.paths().size());
    for (auto _ : state) {
        state.PauseTiming();
        const int32_t date = m.NextNewDay();
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].clear();
            wex::EncodeDayRecord(Bar(date, 12000 + static_cast<int32_t>(i)), records[i]);
        }
        state.ResumeTiming();
        for (size_t i = 0; i < records.size(); ++i) {
            const int fd = ::open(m.paths()[i].c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            bool ok = fd >= 0 && ::write(fd, records[i].data(), records[i].size()) ==
                                     static_cast<ssize_t>(records[i].size());
            if (fd >= 0) ok = ::close(fd) == 0 && ok;
            if (!ok) state.SkipWithError("append failed");
        }
    }
    state.counters["files"] = static_cast<double>(m.paths().size());
}
BENCHMARK(BM_AppendNewDayFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// A vendor's correction of a day a thousand days back: found and replaced in every file.
void BM_InstallCorrectedOldDay(benchmark::State& state) {
    GeneratedMarket& m = Market();
    int32_t variant = 0;
    wex::installer::RsetupResult r;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string stk = m.WriteStk(m.middleDate(), ++variant);
        state.ResumeTiming();
        r = wex::installer::Rsetup(m.dirs(), stk);
    }
    Report(state, r, 2 * kPerExchange);
}
BENCHMARK(BM_InstallCorrectedOldDay)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file again: every file read, none written.
void BM_InstallSameFileAgain(benchmark::State& state) {
    GeneratedMarket& m = Market();
    const std::string stk = m.WriteStk(m.middleDate(), -1);
    wex::installer::Rsetup(m.dirs(), stk);
    wex::installer::RsetupResult r;
    for (auto _ : state) r = wex::installer::Rsetup(m.dirs(), stk);
    Report(state, r, 0);
}
BENCHMARK(BM_InstallSameFileAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

bool CopyFile(const std::string& from, const std::string& to, std::vector<char>& buffer) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = ::write(out, buffer.data(), static_cast<size_t>(n)) == n;
    }
    ::close(in);
    if (out >= 0) ok = ::close(out) == 0 && ok;
    return ok;
}

// The baseline: read each touched file and write it out again, as a plain copy.
void BM_PlainCopyOfTheFiles(benchmark::State& state) {
    GeneratedMarket& m = Market();
    std::vector<char> buffer(1 << 20);
    const bool viaRename = state.range(0) != 0;
    for (auto _ : state) {
        for (size_t i = 0; i < m.paths().size(); ++i) {
            const std::string to = m.root() + "/copy/" + std::to_string(i) + ".day";
            bool ok = CopyFile(m.paths()[i], viaRename ? to + ".tmp" : to, buffer);
            if (viaRename) ok = ok && std::rename((to + ".tmp").c_str(), to.c_str()) == 0;
            if (!ok) state.SkipWithError("copy failed");
        }
    }
    state.counters["files"] = static_cast<double>(m.paths().size());
}
BENCHMARK(BM_PlainCopyOfTheFiles)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopyOfTheFiles)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
