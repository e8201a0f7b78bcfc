#include "core/file_util.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace wex {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::string cur;
    for (const char c : path) {
        if (c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Resolves as many leading components as exist; returns the resolved prefix and the index of
// the first component that could not be found.
std::pair<std::string, size_t> ResolvePrefix(std::string_view rawPath) {
    const std::string path = NativeSeparators(rawPath);
    const bool absolute = !path.empty() && path[0] == '/';
    const auto parts = SplitComponents(path);
    std::string current = absolute ? "/" : "";
    std::error_code ec;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const std::string base = current.empty() ? "." : current;
        std::string next = current;
        if (!next.empty() && next.back() != '/') next.push_back('/');
        if (part == "." || part == "..") {
            current = next + part;
            continue;
        }
        if (fs::exists(fs::path(next + part), ec)) {
            current = next + part;
            continue;
        }
        std::string found;
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (EqualsNoCase(name, part) && (found.empty() || name < found)) found = name;
        }
        if (found.empty()) return {current, i};
        current = next + found;
    }
    return {current, parts.size()};
}

}  // namespace

std::string NativeSeparators(std::string_view path) {
    std::string s(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::optional<std::string> ResolvePath(std::string_view path) {
    if (path.empty()) return std::nullopt;
    auto [resolved, missing] = ResolvePrefix(path);
    if (missing != SplitComponents(NativeSeparators(path)).size()) return std::nullopt;
    if (resolved.empty()) resolved = ".";
    return resolved;
}

std::string ResolveForWrite(std::string_view path) {
    const std::string native = NativeSeparators(path);
    auto [resolved, missing] = ResolvePrefix(native);
    const auto parts = SplitComponents(native);
    for (size_t i = missing; i < parts.size(); ++i) {
        if (!resolved.empty() && resolved.back() != '/') resolved.push_back('/');
        resolved += parts[i];
    }
    return resolved;
}

bool FileExists(std::string_view path) {
    const auto p = ResolvePath(path);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

bool DirectoryExists(std::string_view path) {
    const auto p = ResolvePath(path);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

namespace {

// "?" one character, "*" any run. Iterative, back-tracking on the last "*".
bool MatchStars(std::string_view pattern, std::string_view name) {
    size_t p = 0;
    size_t n = 0;
    size_t starP = std::string_view::npos;
    size_t starN = 0;
    auto same = [](char a, char b) {
        return EqualsNoCase(std::string_view(&a, 1), std::string_view(&b, 1));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (MatchStars(pattern, name)) return true;
    // As in DOS, a final "." or ".*" also matches a name without an extension: "600000.*"
    // finds a day file called "600000".
    size_t end = pattern.size();
    while (end > 0 && pattern[end - 1] == '*') --end;
    if (end == 0 || pattern[end - 1] != '.' || name.find('.') != std::string_view::npos)
        return false;
    return MatchStars(pattern.substr(0, end - 1), name);
}

std::vector<std::string> ListDirectory(std::string_view dir, std::string_view pattern) {
    std::vector<std::string> names;
    const auto resolved = ResolvePath(dir);
    if (!resolved) return names;
    std::error_code ec;
    for (fs::directory_iterator it(*resolved, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        const std::string name = it->path().filename().string();
        if (WildcardMatch(pattern, name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int OpenRegularFile(const std::string& path, uint64_t* size, bool leaveNonBlocking) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    // Reads of a regular file never wait; the flag goes for file systems that pass it on.
    if (!leaveNonBlocking) ::fcntl(fd, F_SETFL, 0);
    if (size != nullptr) *size = static_cast<uint64_t>(st.st_size);
    return fd;
}

int OpenRegularFileNoCase(std::string_view path, uint64_t* size, bool leaveNonBlocking) {
    const std::string exact(path);
    const int fd = OpenRegularFile(exact, size, leaveNonBlocking);
    if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR)) return fd;
    // Users' folders differ from configured paths in letter case.
    const auto resolved = ResolvePath(path);
    if (!resolved || *resolved == exact) {
        errno = ENOENT;
        return -1;
    }
    return OpenRegularFile(*resolved, size, leaveNonBlocking);
}

std::optional<std::string> ReadWholeFile(std::string_view path) {
    uint64_t size = 0;
    const int fd = OpenRegularFileNoCase(path, &size);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> data(std::in_place);
    data->reserve(static_cast<size_t>(std::min<uint64_t>(size, uint64_t{1} << 30)));
    char chunk[65536];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) data.reset();
        if (n <= 0) break;
        data->append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

std::optional<uint64_t> FileLength(std::string_view path) {
    const auto resolved = ResolvePath(path);
    if (!resolved) return std::nullopt;
    std::error_code ec;
    const auto size = fs::file_size(*resolved, ec);
    if (ec) return std::nullopt;
    return size;
}

namespace {

constexpr std::string_view kTempInfix = ".tmp";
constexpr size_t kTempDigits = 6;

// "<name>.tmp" followed by up to six digits, as WriteFileAtomic names its temporary files
// (earlier versions did not pad the number).
bool IsTempFileName(std::string_view name) {
    const size_t at = name.rfind(kTempInfix);
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view digits = name.substr(at + kTempInfix.size());
    return !digits.empty() && digits.size() <= kTempDigits &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Creates a new temporary file beside `target` and locks it for the whole write; -1 when
// none can be made.
int CreateLockedTemp(const std::string& target, std::string& temp) {
    static thread_local std::mt19937 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char digits[kTempDigits + 1];
        std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(rng() % 1000000));
        temp = target + std::string(kTempInfix) + digits;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;  // another writer's, or one a killed run left
            return -1;
        }
        int locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR) locked = ::flock(fd, LOCK_EX);
        // Where flock is not supported the sweep cannot lock the file either, so it stays.
        if (locked != 0) return fd;
        // A sweep may have removed the file between its creation and the lock.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    return -1;
}

}  // namespace

bool WriteFileAtomic(std::string_view path, std::string_view contents) {
    const std::string target = ResolveForWrite(path);
    std::string temp;
    const int fd = CreateLockedTemp(target, temp);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // Renamed while still locked: a sweep never sees an unlocked temporary file of a live write.
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    ok = (::close(fd) == 0) && ok;
    return ok;
}

int WriteFilesAtomic(const std::vector<std::pair<std::string, std::string>>& files) {
    // Batches of files stay open and locked until they are renamed; one file-system sync per
    // batch instead of one per file. A batch takes at most half the descriptors allowed.
    struct rlimit limit {};
    size_t batchSize = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        batchSize = std::clamp<size_t>(static_cast<size_t>(limit.rlim_cur / 2), 16, 1024);
    int written = 0;
    for (size_t from = 0; from < files.size(); from += batchSize) {
        const size_t to = std::min(files.size(), from + batchSize);
        struct Pending {
            std::string target, temp;
            int fd = -1;
            bool ok = false;
        };
        std::vector<Pending> batch;
        batch.reserve(to - from);
        for (size_t k = from; k < to; ++k) {
            Pending p;
            p.target = files[k].first;
            p.fd = CreateLockedTemp(p.target, p.temp);
            if (p.fd >= 0) {
                const std::string& contents = files[k].second;
                size_t done = 0;
                p.ok = true;
                while (done < contents.size()) {
                    const ssize_t n = ::write(p.fd, contents.data() + done, contents.size() - done);
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) {
                        p.ok = false;
                        break;
                    }
                    done += static_cast<size_t>(n);
                }
            }
            batch.push_back(std::move(p));
        }
        bool synced = false;
        for (const Pending& p : batch) {
            if (p.fd >= 0 && p.ok) {
                synced = ::syncfs(p.fd) == 0;
                break;
            }
        }
        for (Pending& p : batch) {
            if (p.fd < 0) continue;
            bool ok = p.ok && synced && std::rename(p.temp.c_str(), p.target.c_str()) == 0;
            if (!ok) ::unlink(p.temp.c_str());
            ok = (::close(p.fd) == 0) && ok;
            written += ok ? 1 : 0;
        }
    }
    return written;
}

bool WriteFileIfChanged(std::string_view path, std::string_view contents) {
    const auto current = ReadWholeFile(path);
    if (current && *current == contents) return true;
    return WriteFileAtomic(path, contents);
}

int RemoveStaleTempFiles(std::string_view dir) {
    const auto resolved = ResolvePath(dir);
    if (!resolved) return 0;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(*resolved, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsTempFileName(it->path().filename().string())) continue;
        const std::string path = it->path().string();
        const int fd =
            ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        // A writer holds its lock until the file is renamed: a file that is still under its
        // name and can be locked has no writer any more.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev &&
            ::unlink(path.c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    if (name.find("..") != std::string_view::npos) return false;
    // Nor a wildcard: codes also become search patterns, which must name only their own file.
    if (name.find_first_of("*?") != std::string_view::npos) return false;
    return name.find('\0') == std::string_view::npos;
}

}  // namespace wex
