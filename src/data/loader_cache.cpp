#include "data/loader_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/file_util.h"

namespace fs = std::filesystem;

namespace wex {

namespace {

// A directory changed within this time of its listing may change again without its mtime
// moving (coarse clocks; FAT keeps two-second times), so such a listing is not trusted.
constexpr int64_t kSettleNs = 2'000'000'000;
constexpr size_t kMaxListings = 64;

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

int64_t MtimeNs(const struct stat& st) {
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::string DirectoryListingCache::Key(std::string_view dir) {
    std::string key = NativeSeparators(dir);
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

bool DirectoryListingCache::Refresh(std::string_view dir, Listing& listing) {
    const auto resolved = ResolvePath(dir);
    if (!resolved) return false;
    struct stat st {};
    if (::stat(resolved->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // The time is taken before reading, so a change made while reading shows up next time.
    listing.resolvedDir = *resolved;
    listing.mtimeNs = MtimeNs(st);
    listing.settled = NowNs() - listing.mtimeNs >= kSettleNs;
    listing.names.clear();
    std::error_code ec;
    for (fs::directory_iterator it(*resolved, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        std::string name = it->path().filename().string();
        listing.names.push_back({LowerAscii(name), std::move(name)});
    }
    std::sort(listing.names.begin(), listing.names.end(),
              [](const Name& a, const Name& b) { return a.lower < b.lower; });
    return true;
}

std::optional<std::string> DirectoryListingCache::FindFirst(std::string_view dir,
                                                            std::string_view pattern) {
    const std::string key = Key(dir);
    if (key.empty()) return std::nullopt;
    auto found = listings_.find(key);
    bool current = found != listings_.end() && snapshots_ && found->second.snapshot;
    if (!current && found != listings_.end() && found->second.settled) {
        struct stat st {};
        current = ::stat(found->second.resolvedDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                  MtimeNs(st) == found->second.mtimeNs;
    }
    if (!current) {
        if (found == listings_.end()) {
            if (listings_.size() >= kMaxListings) listings_.clear();
            found = listings_.emplace(key, Listing{}).first;
        }
        if (!Refresh(key, found->second)) {
            listings_.erase(found);
            return std::nullopt;
        }
        found->second.snapshot = snapshots_;
    }
    const Listing& listing = found->second;

    // Only names beginning with the pattern's literal head can match; they sit together. A
    // final "." may match nothing ("600000.*" finds "600000"), so it is no part of the head.
    const size_t wild = pattern.find_first_of("*?");
    std::string_view literal = pattern.substr(0, wild);
    if ((wild == std::string_view::npos ||
         pattern.find_first_not_of('*', wild) == std::string_view::npos) &&
        !literal.empty() && literal.back() == '.')
        literal.remove_suffix(1);
    const std::string head = LowerAscii(literal);
    auto it = std::lower_bound(listing.names.begin(), listing.names.end(), head,
                               [](const Name& n, const std::string& h) { return n.lower < h; });
    const std::string* best = nullptr;
    for (; it != listing.names.end() && it->lower.compare(0, head.size(), head) == 0; ++it) {
        // Among several matches the first in byte order wins, as ListDirectory would give.
        if (WildcardMatch(pattern, it->name) && (best == nullptr || it->name < *best))
            best = &it->name;
    }
    if (best == nullptr) return std::nullopt;
    std::string path = listing.resolvedDir;
    if (path.back() != '/') path.push_back('/');
    return path + *best;
}

void DirectoryListingCache::Forget(std::string_view dir) {
    listings_.erase(Key(dir));
}

}  // namespace wex
