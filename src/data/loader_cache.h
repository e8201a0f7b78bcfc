#pragma once
// What the loader keeps between loads: whole-market runs load thousands of files from the same
// few directories, so each directory is listed once and read again only when it changes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wex {

class DirectoryListingCache {
  public:
    // Full path of the first file (by name) in `dir` matching the DOS wildcard `pattern`,
    // compared case-insensitively as ListDirectory does; std::nullopt when there is none or
    // the directory is missing. `dir` may use "\" and need not end with a separator.
    std::optional<std::string> FindFirst(std::string_view dir, std::string_view pattern);

    // With snapshots on, a listing taken is used as it is, without asking the file system
    // whether the directory changed: a whole-market run works on the market as it found it (a
    // file that has gone since is noticed when it cannot be opened, and listed again).
    void SetSnapshots(bool on) { snapshots_ = on; }

    // Forgets the listing of `dir`, e.g. after a file it named could not be opened.
    void Forget(std::string_view dir);
    void Clear() { listings_.clear(); }

  private:
    struct Name {
        std::string lower;  // ASCII lower-cased, the sort key
        std::string name;   // as on disk
    };
    struct Listing {
        std::string resolvedDir;  // as on disk, no final separator
        int64_t mtimeNs = 0;      // of the directory when it was listed
        bool settled = false;     // mtime old enough that a later change must move it
        bool snapshot = false;    // taken with snapshots on
        std::vector<Name> names;
    };

    static std::string Key(std::string_view dir);
    static bool Refresh(std::string_view dir, Listing& listing);

    std::unordered_map<std::string, Listing> listings_;
    bool snapshots_ = false;
};

// One per thread that loads (the main window has the workspace's): nothing in it is locked. A
// lock would make every worker wait on every other's look-up, and the read buffer is scratch
// space for one load at a time; a worker's own cache costs only one listing per directory.
struct LoaderCache {
    DirectoryListingCache listings;
    std::vector<char> readBuffer;  // reused so a load allocates nothing
};

}  // namespace wex
