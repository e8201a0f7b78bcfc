#include "installer/install_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace wex::installer {

InstallLock::InstallLock(const std::string& installDir)
    : path_((installDir == "/" ? std::string() : installDir) + "/" + kFileName) {
    // Non-blocking: a special file in its place must not hold the install up. A program
    // directory that cannot be written may still hold the file: a lock needs no write access.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
    failed_ = fd_ < 0;
}

InstallLock::~InstallLock() {
    if (fd_ >= 0) ::close(fd_);  // drops the lock
}

bool InstallLock::TryLock() {
    return Take(false);
}

bool InstallLock::Lock() {
    return Take(true);
}

bool InstallLock::Take(bool wait) {
    if (held_ || failed_) return held_;
    while (::flock(fd_, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) failed_ = true;
        return false;
    }
    held_ = true;
    return true;
}

}  // namespace wex::installer
