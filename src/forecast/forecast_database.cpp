#include "forecast/forecast_database.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "core/app_paths.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "data/bar_loader.h"
#include "data/periods.h"
#include "session/market_catalog.h"

namespace wex {

int MinimumCodedBars(const PatternParams& params) {
    return params.longerAverage + params.longWindow + kQuickHorizon;
}

void CodeSecurityBars(BarSeries& bars, int firstBar, int lastBar, int32_t limitPercent,
                      const PatternParams& params, CodingScratch& scratch,
                      std::vector<CodedBar>& out) {
    out.clear();
    AdjustExRights(bars, firstBar, lastBar, limitPercent);
    ComputePatternAverages(bars, firstBar, lastBar, params, scratch.averages);
    const int step = std::max(1, params.step);
    const int lowest = firstBar + params.longWindow + params.longerAverage;
    out.reserve(static_cast<size_t>(std::max(0, (lastBar - kQuickHorizon - lowest) / step + 1)));
    const CodedBar* previous = nullptr;
    for (int q = lastBar - kQuickHorizon; q >= lowest; q -= step) {
        CodedBar coded;
        coded.file = PatternFileName(scratch.averages, q, params);
        if (coded.file.empty() || !PatternKey(scratch.averages, q, params, coded.record)) continue;
        if (previous != nullptr && previous->file == coded.file) {
            bool same = true;
            for (int f = 2; f <= 10 && same; ++f)
                same = previous->record.Field(f) == coded.record.Field(f);
            if (same) continue;
        }
        SetOutcomeFields(bars, q, coded.record);
        out.push_back(std::move(coded));
        previous = &out.back();
    }
}

namespace {

// The files of a build are first written beside the old ones with this suffix; the journal then
// names them and holds the marker to store once they are in place.
constexpr char kStagedSuffix[] = ".new";
constexpr char kCommitJournal[] = "commit.ini";

std::string DirWithSlash(const std::string& dir) {
    std::string d = ResolvePath(dir).value_or(dir);
    if (d.empty() || d.back() != '/') d.push_back('/');
    return d;
}

void RemoveStagedFiles(const std::string& dir) {
    for (const std::string& name : ListDirectory(dir, std::string("*") + kStagedSuffix))
        std::remove((dir + name).c_str());
}

// The renames reach the disk before the marker that counts on them.
void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void RecoverInterruptedWrite(const std::string& programDir, const std::string& dat0Dir) {
    if (!DirectoryExists(dat0Dir)) return;
    const std::string dir = DirWithSlash(dat0Dir);
    if (const auto journal = ReadWholeFile(dir + kCommitJournal)) {
        // The journal is written whole after every staged file: all of them are there.
        size_t end = journal->find('\n');
        const BuildMarker marker = DecodeBuildMarker(std::string_view(*journal).substr(0, end));
        while (end != std::string::npos) {
            const size_t from = end + 1;
            end = journal->find('\n', from);
            const std::string name = journal->substr(from, end == std::string::npos ? end : end - from);
            const std::string staged = dir + name + kStagedSuffix;
            // Only plain names inside dat0; one already moved has no staged file left.
            if (!IsPlainFileName(name) || !FileExists(staged)) continue;
            std::rename(staged.c_str(), (dir + name).c_str());
        }
        SyncDirectory(dir);
        if (!WriteBuildMarker(programDir, marker)) return;
        std::remove((dir + kCommitJournal).c_str());
    }
    RemoveStagedFiles(dir);
}

void ClearForecastDatabase(const std::string& dat0Dir) {
    EnsureDirectory(dat0Dir);
    const std::string dir = DirWithSlash(dat0Dir);
    RemoveStaleTempFiles(dir);
    std::remove((dir + kCommitJournal).c_str());
    RemoveStagedFiles(dir);
    for (const std::string& name : ListDirectory(dir, "*.dat")) std::remove((dir + name).c_str());
}

namespace {

// What coding one list position gave.
struct BuildResult {
    bool failed = false;  // the load failed: a line of "ERROR.TXT"
    int32_t statusMessage = 0;
    bool coded = false;
    std::vector<CodedBar> bars;
};

std::string ErrorLine(const MarketCatalog& catalog, int32_t position, int32_t statusMessage) {
    std::string line = catalog.securities.entries[static_cast<size_t>(position)] + " " +
                       catalog.texts.Message(statusMessage);
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return line;
}

}  // namespace

DatabaseBuildOutcome BuildForecastDatabase(const MarketCatalog& catalog, const RunSpec& spec,
                                           const DatabaseBuildRequest& request,
                                           const std::atomic<bool>& stop,
                                           const DatabaseBuildHooks& hooks) {
    DatabaseBuildOutcome outcome;
    const PatternParams params = PatternParamsOf(catalog.stat);
    const std::string& programDir = catalog.paths.programDir;
    EnsureDirectory(catalog.paths.dat0Dir);
    const std::string dat0 =
        ResolvePath(catalog.paths.dat0Dir).value_or(catalog.paths.dat0Dir) + "/";
    // What a killed build left: its write finished or dropped, then half-written temporaries.
    RecoverInterruptedWrite(programDir, dat0);
    RemoveStaleTempFiles(dat0);

    const BuildMarker marker = ReadBuildMarker(programDir);
    int start = 0;
    if (request.mode == DatabaseBuildMode::Rebuild) {
        start = std::max(0, params.startPosition);
    } else {
        start = std::max(0, marker.next);
        outcome.counters = {marker.created, marker.merged};
    }
    const int total = catalog.securities.Count();
    start = std::min(start, total);
    outcome.firstPosition = start;

    // Day data, adjusted, over the run's span: every position from the start on.
    RunSpec built = spec;
    built.period = DataPeriod::Day;
    built.adjust = true;
    built.securities.clear();
    for (int32_t i = start; i < total; ++i) built.securities.push_back(i);
    const std::vector<RunItem> items = MakeRunItems(catalog, built);
    MarketRun<BuildResult, CodingScratch> run(items, spec.jobs);
    const int minimum = MinimumCodedBars(params);

    // The files there now, by their names in capitals, listed once: a file is then read or
    // written under the name it has, without looking the directory up again.
    std::unordered_map<std::string, std::string> existing;
    for (const std::string& name : ListDirectory(dat0, "*.dat")) {
        std::string key = name;
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        existing.emplace(std::move(key), name);
    }
    auto onDisk = [&](const std::string& name) {
        const auto it = existing.find(name);
        return it == existing.end() ? name : it->second;
    };

    // The files touched, by name, as the record-by-record merge would leave them.
    std::unordered_map<std::string, DatabaseFileImage> images;
    std::string errors;

    using Worker = MarketRun<BuildResult, CodingScratch>::Worker;
    const auto visit = [&](Worker& worker, const RunItem& item, BuildResult& out) {
        if (!item.stock) return;
        const LoadOutcome loaded = worker.Load(item.request);
        if (!loaded.loaded) {
            out.failed = true;
            out.statusMessage = loaded.statusMessage;
            return;
        }
        if (loaded.lastBar - loaded.firstBar + 1 < minimum) return;
        out.coded = true;
        CodeSecurityBars(*worker.bars, loaded.firstBar, loaded.lastBar, spec.limitPercent, params,
                         worker.scratch, out.bars);
    };
    const auto merge = [&](const RunItem& item, BuildResult& out) {
        if (out.failed) {
            errors += Utf8ToGbk(ErrorLine(catalog, item.position, out.statusMessage));
            errors += "\r\n";
            ++outcome.failedLoads;
        }
        if (out.coded) ++outcome.securities;
        for (CodedBar& coded : out.bars) {
            auto it = images.find(coded.file);
            if (it == images.end()) {
                std::string bytes;
                if (existing.count(coded.file) != 0)
                    bytes = ReadWholeFile(dat0 + onDisk(coded.file)).value_or(std::string());
                it = images.emplace(coded.file, DatabaseFileImage(std::move(bytes))).first;
            }
            it->second.Merge(coded.record, outcome.counters);
            ++outcome.codedBars;
        }
        return true;
    };
    // Positions before the start count as done.
    RunProgress last{start, total, -1};
    const auto progress = [&](const RunProgress& p) {
        last = {start + p.done, total, p.position};
        if (hooks.progress) hooks.progress(last);
    };
    const OrderedRunOutcome ran = run.Run(visit, merge, progress, stop);
    outcome.stopped = ran.stopped;
    if (hooks.writing) hooks.writing(last);

    // Each file touched is staged once beside the old one, then a journal names the staged files
    // and the marker; only then do they replace the old files and the marker is stored. A kill at
    // any point leaves all of this run's merges or none of them (see RecoverInterruptedWrite).
    std::vector<std::pair<std::string, std::string>> files;
    files.reserve(images.size());
    std::string journal;
    for (auto& [name, image] : images) {
        outcome.records += image.records();
        files.emplace_back(dat0 + onDisk(name) + kStagedSuffix, image.TakeBytes());
    }
    // In name order, so the files are written the same way every time.
    std::sort(files.begin(), files.end());
    images.clear();
    outcome.filesWritten = WriteFilesAtomic(files);
    outcome.writeFailed = outcome.filesWritten != static_cast<int>(files.size());
    WriteFileAtomic(programDir + "ERROR.TXT", errors);
    const int next = start + ran.merged;
    outcome.nextPosition = next >= total ? 0 : next;
    if (!outcome.writeFailed) {
        journal = EncodeBuildMarker({outcome.nextPosition,
                                     static_cast<int32_t>(outcome.counters.created),
                                     static_cast<int32_t>(outcome.counters.merged)});
        while (!journal.empty() && (journal.back() == '\n' || journal.back() == '\r'))
            journal.pop_back();
        const size_t prefix = dat0.size();
        const size_t suffix = sizeof(kStagedSuffix) - 1;
        for (const auto& file : files)
            journal += "\n" + file.first.substr(prefix, file.first.size() - prefix - suffix);
        outcome.writeFailed = !WriteFileAtomic(dat0 + kCommitJournal, journal);
    }
    if (outcome.writeFailed) {
        // The old database stays as it was, and so does the marker.
        RemoveStagedFiles(dat0);
        return outcome;
    }
    if (hooks.beforeCommit && !hooks.beforeCommit()) return outcome;
    RecoverInterruptedWrite(programDir, dat0);
    return outcome;
}

}  // namespace wex
