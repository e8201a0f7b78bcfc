#include "installer/stk_install.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/app_paths.h"
#include "core/file_util.h"
#include "installer/day_merge.h"

namespace fs = std::filesystem;

namespace wex::installer {

namespace {

constexpr size_t kStkRecordSize = 48;
constexpr uint64_t kSmallestStk = 96;  // 95 bytes or less: nothing to install
// What a temporary day file ends with; one left by a stopped install is removed by the next.
constexpr std::string_view kTempSuffix = ".wexnet";

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The contents of a regular file; nullopt when it cannot be opened or read, or is no file.
std::optional<std::string> ReadRegularFile(const std::string& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> contents;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        contents.emplace();
        char chunk[65536];
        while (true) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) contents.reset();
            if (n <= 0) break;
            contents->append(chunk, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return contents;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the contents to a temporary file beside the target and renames it over the target:
// a reader, or an install stopped half-way, sees the old file or the complete new one. There is
// no fsync per file: at about 4 ms each it would cost more than the whole install, and the
// rename already orders the replacement after the data on the usual Linux file systems.
bool ReplaceFile(const std::string& dir, const std::string& name,
                 std::pair<std::string_view, std::string_view> contents, mode_t mode) {
    const std::string temp =
        dir + "/." + name + "." + std::to_string(::getpid()) + std::string(kTempSuffix);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Locked until renamed, through a second descriptor that outlives the checked close: a
    // temporary file that nobody holds a lock on was left by a stopped install.
    const int hold = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    bool ok = mode == 0644 || ::fchmod(fd, mode) == 0;
    ok = ok && WriteAll(fd, contents.first) && WriteAll(fd, contents.second);
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), (dir + "/" + name).c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    if (hold >= 0) ::close(hold);
    return ok;
}

// Reads a day file into the merge buffer. False when it is there but cannot be read (or is no
// file); a missing file reads as empty.
bool ReadDayFile(const std::string& path, DayMergeBuffer& buffer, mode_t& mode) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        buffer.Assign({});
        return errno == ENOENT;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        mode = st.st_mode & 07777;
        // Read what fstat announced; a file that changes meanwhile is read up to that length.
        const auto size = static_cast<size_t>(st.st_size);
        char* out = buffer.PrepareAssign(size);
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd, out + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        buffer.Assigned(done);
    }
    ::close(fd);
    return ok;
}

int32_t DateOf(const char* bytes) {
    const auto* u = reinterpret_cast<const unsigned char*>(bytes);
    return static_cast<int32_t>(static_cast<uint32_t>(u[0]) | (static_cast<uint32_t>(u[1]) << 8) |
                                (static_cast<uint32_t>(u[2]) << 16) |
                                (static_cast<uint32_t>(u[3]) << 24));
}

bool WriteAllAt(int fd, std::string_view bytes, off_t at) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

enum class Append { NotApplicable, Appended, Failed };

// A new trading day only adds records after the last one; rewriting the whole file for that
// costs far more than writing the new records at its end. So when every record is later than
// the one before it and than the file's last record, they are written at the end of the file
// in place. A stop half-way leaves a tail shorter than the next whole record, which no reader
// reads; a tail like that is cut back first, so the records appended stay in step.
// Anything else (a new or empty file, a day that goes in before or replaces another) is left
// to the merge and its replacement of the whole file.
Append AppendInPlace(const std::string& path, std::string_view records) {
    const size_t count = records.size() / sizeof(DayBytes);
    for (size_t k = 1; k < count; ++k) {
        if (DateOf(records.data() + (k - 1) * sizeof(DayBytes)) >=
            DateOf(records.data() + k * sizeof(DayBytes)))
            return Append::NotApplicable;
    }
    // Non-blocking, so that no special file can hold the install up here.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Append::NotApplicable;
    Append outcome = Append::NotApplicable;
    struct stat st {};
    char last[4];
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size >= static_cast<off_t>(sizeof(DayBytes))) {
        const off_t whole = st.st_size / static_cast<off_t>(sizeof(DayBytes)) *
                            static_cast<off_t>(sizeof(DayBytes));
        if (::pread(fd, last, sizeof last, whole - static_cast<off_t>(sizeof(DayBytes))) ==
                static_cast<ssize_t>(sizeof last) &&
            DateOf(last) < DateOf(records.data()) &&
            (whole == st.st_size || ::ftruncate(fd, whole) == 0)) {
            outcome = Append::Appended;
            if (!WriteAllAt(fd, records, whole)) {
                outcome = Append::Failed;
                // Take back what went in, as far as that goes.
                const int undone = ::ftruncate(fd, whole);
                static_cast<void>(undone);
            }
        }
    }
    if (::close(fd) != 0 && outcome == Append::Appended) outcome = Append::Failed;
    return outcome;
}

// Removes a temporary day file unless an install is still writing it (it holds a lock on it).
void RemoveIfLeftOver(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    ::unlink(path.c_str());
    if (fd >= 0) ::close(fd);
}

// The names of one day directory, listed once per ".STK" file, so a day file is found in any
// letter case without a directory scan per security.
class DayDirectory {
  public:
    explicit DayDirectory(std::string dir) : dir_(std::move(dir)) {}

    const std::string& dir() const { return dir_; }

    // The name on disk of `name` looked up case-insensitively (an exact match first), or
    // `name` itself for a new file.
    std::string NameOf(const std::string& name) {
        if (!listed_) List();
        if (exact_.contains(name)) return name;
        const auto it = folded_.find(LowerAscii(name));
        return it == folded_.end() ? name : it->second;
    }

    void Added(const std::string& name) {
        if (exact_.insert(name).second) folded_.emplace(LowerAscii(name), name);
    }

  private:
    void List() {
        listed_ = true;
        std::error_code ec;
        for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.size() > kTempSuffix.size() && name[0] == '.' &&
                name.compare(name.size() - kTempSuffix.size(), kTempSuffix.size(), kTempSuffix) ==
                    0) {
                RemoveIfLeftOver(dir_ + "/" + name);
                continue;
            }
            exact_.insert(name);
            auto [slot, added] = folded_.emplace(LowerAscii(name), name);
            if (!added && name < slot->second) slot->second = name;  // as ResolvePath picks
        }
    }

    std::string dir_;
    bool listed_ = false;
    std::unordered_set<std::string> exact_;
    std::unordered_map<std::string, std::string> folded_;
};

// The records of one day file, in ".STK" order. `restart` marks a record whose code differs
// from the record before it: the file would have been read afresh there.
struct Entry {
    uint32_t record;
    bool restart;
};
struct Group {
    bool shenzhen;
    std::string code;  // the first spelling: the name of a new file
    std::vector<Entry> entries;
};

// Merges the records into the day file through the buffer and replaces the file when that
// changed it. False when the file could not be read or written.
bool MergeAndReplace(DayDirectory& dir, const std::string& name, const std::vector<Entry>& entries,
                     std::string_view records, DayMergeBuffer& buffer, RsetupResult& result) {
    mode_t mode = 0644;
    // Never replace what cannot be read: its records would be lost.
    if (!ReadDayFile(dir.dir() + "/" + name, buffer, mode)) return false;
    for (size_t k = 0; k < entries.size(); ++k) {
        if (k > 0 && entries[k].restart) buffer.RestartScan();
        DayBytes record;
        std::copy_n(records.data() + k * sizeof(DayBytes), record.size(), record.data());
        buffer.Merge(record);
    }
    if (!buffer.changed()) return true;
    if (!ReplaceFile(dir.dir(), name, buffer.Parts(), mode)) return false;
    ++result.filesWritten;
    dir.Added(name);
    return true;
}

// One day file's records (one entry each, in their order) into the file: appended in place or
// merged and replaced. False when the file could not be read or written.
bool PutDayRecords(DayDirectory& dir, const std::string& name, const std::vector<Entry>& entries,
                   std::string_view records, DayMergeBuffer& buffer, RsetupResult& result) {
    switch (AppendInPlace(dir.dir() + "/" + name, records)) {
        case Append::Appended:
            ++result.filesWritten;
            return true;
        case Append::Failed:
            return false;
        case Append::NotApplicable:
            break;
    }
    return MergeAndReplace(dir, name, entries, records, buffer, result);
}

}  // namespace

bool mmmdata(const std::string& installDir, InstallDirs& dirs) {
    std::string root = NativeSeparators(installDir);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root.empty()) root = ".";
    const std::string base = root == "/" ? std::string() : root;
    bool ok = true;
    for (const char* sub : {"/data", "/data/shase", "/data/shase/day", "/data/shase/base",
                            "/data/sznse", "/data/sznse/day", "/data/sznse/base"}) {
        ok = EnsureDirectory(base + sub) && ok;
    }
    dirs.installDir = root;
    dirs.shDayDir = ResolvePath(base + "/data/shase/day").value_or(base + "/data/shase/day");
    dirs.szDayDir = ResolvePath(base + "/data/sznse/day").value_or(base + "/data/sznse/day");
    return ok;
}

std::string no32(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

bool IsExchangeSwitchCode(std::string_view code) {
    static constexpr std::string_view kCodes[] = {"2A01",   "2A02",   "2A03",   "2A04",   "2A05",
                                                  "000001", "000002", "000003", "000004", "000005",
                                                  "399001", "399002", "399003"};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

bool IsInstallableCode(std::string_view code) {
    if (code.empty() || code.size() > 6) return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

RsetupResult Rsetup(const InstallDirs& dirs, const std::string& path, const ProgressFn& progress,
                    const std::atomic<bool>* stop) {
    RsetupResult result;
    std::optional<std::string> stk = ReadRegularFile(path);
    if (!stk) {
        // A file picked from a listing, or typed in another letter case.
        if (const auto resolved = ResolvePath(path)) stk = ReadRegularFile(*resolved);
    }
    if (!stk || stk->size() < kSmallestStk) return result;
    result.read = true;
    const std::string_view data = *stk;
    const size_t n = std::min<size_t>(data.size() / kStkRecordSize - 1, INT32_MAX);
    result.records = static_cast<int>(n);
    const int total = result.records;
    if (progress) progress(0, total);

    // Pass 1: the records of each day file, in file order. The exchange switches for good at
    // the first switch code; the same code then names another file.
    std::vector<Group> groups;
    std::unordered_map<std::string, size_t> groupOf;  // exchange + code in lower case
    bool shenzhen = false;
    std::string previous;
    int unused = 0;  // records with no code or a code that cannot name a file
    for (size_t i = 1; i <= n; ++i) {
        const std::string code = no32(data.substr(kStkRecordSize * i + 1, 6));
        if (code.empty()) {
            ++unused;
            continue;
        }
        if (IsExchangeSwitchCode(code)) shenzhen = true;
        if (!IsInstallableCode(code)) {
            ++result.skippedCodes;
            ++unused;
            continue;
        }
        const bool restart = code != previous;
        previous = code;
        // File names are compared case-insensitively, as the day directories are searched.
        const std::string key = (shenzhen ? "z" : "h") + LowerAscii(code);
        auto [slot, added] = groupOf.emplace(key, groups.size());
        if (added) groups.push_back({shenzhen, code, {}});
        groups[slot->second].entries.push_back({static_cast<uint32_t>(i), restart});
    }

    // Pass 2: each day file appended to in place, or read once, merged in memory and written
    // once.
    DayDirectory sh(dirs.shDayDir);
    DayDirectory sz(dirs.szDayDir);
    int done = unused;
    DayMergeBuffer buffer;
    for (const Group& group : groups) {
        if (stop != nullptr && stop->load()) break;
        DayDirectory& dir = group.shenzhen ? sz : sh;
        const std::string name = dir.NameOf(group.code + ".day");
        std::string records;  // the group's day records, in ".STK" order
        records.reserve(group.entries.size() * sizeof(DayBytes));
        for (const Entry& e : group.entries) {
            records.append(data.data() + kStkRecordSize * e.record + 16, 28);
            records.append(sizeof(DayBytes) - 28, '\0');
        }
        if (PutDayRecords(dir, name, group.entries, records, buffer, result)) {
            result.installed += static_cast<int>(group.entries.size());
        } else {
            ++result.failedFiles;
        }
        done += static_cast<int>(group.entries.size());
        if (progress) progress(done, total);
    }
    return result;
}

bool InstallDayRecords(const std::string& dayDir, const std::string& code, std::string_view records,
                       bool& written) {
    written = false;
    if (!IsInstallableCode(code)) return false;
    DayDirectory dir(dayDir);
    const std::string name = dir.NameOf(code + ".day");
    // The records of one security in one go: the scan never starts afresh in between.
    const std::vector<Entry> entries(records.size() / sizeof(DayBytes), Entry{0, false});
    DayMergeBuffer buffer;
    RsetupResult result;
    const bool ok = PutDayRecords(
        dir, name, entries, records.substr(0, entries.size() * sizeof(DayBytes)), buffer, result);
    written = result.filesWritten > 0;
    return ok;
}

}  // namespace wex::installer
