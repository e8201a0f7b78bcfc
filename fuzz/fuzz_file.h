#pragma once
// An in-memory file the readers open by path, so each input costs no disk write.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace wex::fuzz {

class MemoryFile {
  public:
    MemoryFile() : fd_(::memfd_create("wexfuzz", MFD_CLOEXEC)) {
        if (fd_ < 0) std::abort();
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    const std::string& path() const { return path_; }

    // Replaces the contents; `at` places the bytes further in, leaving a hole of zeros.
    void Set(const uint8_t* data, size_t size, uint64_t at = 0) {
        if (::ftruncate(fd_, 0) != 0) std::abort();
        Append(data, size, at);
    }
    void Append(const uint8_t* data, size_t size, uint64_t at) {
        size_t done = 0;
        while (done < size) {
            const ssize_t n =
                ::pwrite(fd_, data + done, size - done, static_cast<off_t>(at + done));
            if (n <= 0) std::abort();
            done += static_cast<size_t>(n);
        }
        if (size == 0 && ::ftruncate(fd_, static_cast<off_t>(at)) != 0) std::abort();
    }

  private:
    int fd_;
    std::string path_;
};

}  // namespace wex::fuzz
