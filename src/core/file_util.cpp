#include "core/file_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
    auto same = [](char a, char b) { return EqualsNoCase(std::string_view(&a, 1), std::string_view(&b, 1)); };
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

std::optional<std::string> ReadWholeFile(std::string_view path) {
    const auto resolved = ResolvePath(path);
    if (!resolved) return std::nullopt;
    std::ifstream in(*resolved, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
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

bool WriteFileAtomic(std::string_view path, std::string_view contents) {
    const std::string target = ResolveForWrite(path);
    static thread_local std::mt19937 rng{std::random_device{}()};
    const std::string temp = target + ".tmp" + std::to_string(rng() % 1000000);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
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
