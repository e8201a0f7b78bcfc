#include "installer/stk_install.h"

#include <fcntl.h>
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
    bool ok = mode == 0644 || ::fchmod(fd, mode) == 0;
    ok = ok && WriteAll(fd, contents.first) && WriteAll(fd, contents.second);
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), (dir + "/" + name).c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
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
                ::unlink((dir_ + "/" + name).c_str());  // left by a stopped install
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

RsetupResult Rsetup(const InstallDirs& dirs, const std::string& path, const ProgressFn& progress) {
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

    // Pass 2: each day file read once, merged in memory, written once.
    DayDirectory sh(dirs.shDayDir);
    DayDirectory sz(dirs.szDayDir);
    int done = unused;
    DayMergeBuffer buffer;
    for (const Group& group : groups) {
        DayDirectory& dir = group.shenzhen ? sz : sh;
        const std::string name = dir.NameOf(group.code + ".day");
        const std::string filePath = dir.dir() + "/" + name;
        mode_t mode = 0644;
        // Never replace what cannot be read: its records would be lost.
        bool ok = ReadDayFile(filePath, buffer, mode);
        if (ok) {
            for (size_t k = 0; k < group.entries.size(); ++k) {
                const Entry& e = group.entries[k];
                if (k > 0 && e.restart) buffer.RestartScan();
                DayBytes record{};
                std::copy_n(data.data() + kStkRecordSize * e.record + 16, 28, record.data());
                buffer.Merge(record);
            }
            if (buffer.changed()) {
                ok = ReplaceFile(dir.dir(), name, buffer.Parts(), mode);
                if (ok) {
                    ++result.filesWritten;
                    dir.Added(name);
                }
            }
        }
        if (ok) {
            result.installed += static_cast<int>(group.entries.size());
        } else {
            ++result.failedFiles;
        }
        done += static_cast<int>(group.entries.size());
        if (progress) progress(done, total);
    }
    return result;
}

}  // namespace wex::installer
