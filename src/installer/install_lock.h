#pragma once
// One install at a time per program directory: two installs that read, merge and write the same
// day files at once would each write back what the other did not see, and each would take the
// other's temporary files for ones left by a stopped install.
#include <string>

namespace wex::installer {

// An exclusive lock (flock) on the file ".wexnet.lock" in the program directory, created when
// missing (hidden: it is nothing the user chooses or opens). The system drops the lock when the
// holder closes the file or ends in any way, so a stopped install never leaves the data locked.
class InstallLock {
  public:
    static constexpr char kFileName[] = ".wexnet.lock";

    explicit InstallLock(const std::string& installDir);
    ~InstallLock();
    InstallLock(const InstallLock&) = delete;
    InstallLock& operator=(const InstallLock&) = delete;

    // Takes the lock when no other holds it, without waiting.
    bool TryLock();
    // Takes the lock, waiting while another holds it.
    bool Lock();

    bool held() const { return held_; }
    // The lock cannot be taken at all: the file cannot be opened or locked.
    bool failed() const { return failed_; }
    const std::string& path() const { return path_; }

  private:
    bool Take(bool wait);

    std::string path_;
    int fd_ = -1;
    bool held_ = false;
    bool failed_ = false;
};

}  // namespace wex::installer
