#pragma once
// Things that lie where the program expects a file: a directory, a FIFO, a device. Reading a
// FIFO can wait for ever, so the code under test runs with a watchdog that wakes such a reader.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace wex::test {

enum class BadFile { Directory, Fifo, Device };

inline const char* BadFileName(BadFile kind) {
    switch (kind) {
        case BadFile::Directory:
            return "directory";
        case BadFile::Fifo:
            return "FIFO";
        case BadFile::Device:
            return "device";
    }
    return "?";
}

inline constexpr BadFile kBadFiles[] = {BadFile::Directory, BadFile::Fifo, BadFile::Device};

// Replaces `path` (whatever is there) by a directory, a FIFO or a link to /dev/null.
inline bool MakeBadFile(const std::string& path, BadFile kind) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(path, ec);
    switch (kind) {
        case BadFile::Directory:
            return fs::create_directory(path, ec);
        case BadFile::Fifo:
            return ::mkfifo(path.c_str(), 0644) == 0;
        case BadFile::Device:
            fs::create_symlink("/dev/null", path, ec);
            return !ec;
    }
    return false;
}

// Runs `work` and waits up to `seconds` for it. False when it did not finish in time: it was
// blocked, and any FIFO among `fifos` is then opened for writing and closed again until it
// finishes, so the test ends (and fails) instead of hanging.
inline bool FinishesWithoutBlocking(const std::function<void()>& work,
                                    const std::vector<std::string>& fifos, double seconds = 10) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready) {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        for (const auto& fifo : fifos) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
    }
    done.get();
    return false;
}

}  // namespace wex::test
