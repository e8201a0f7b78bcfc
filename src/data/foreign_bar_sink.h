#pragma once
// What the foreign readers share: opening a user's file, positioned reads, and storing one bar
// the way every reader stores it.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/bar_loader.h"
#include "data/date_text.h"

namespace wex::foreign {

// Opens for reading, looking the path up case-insensitively when it is not found as given;
// -1 when it cannot be opened or is not a regular file. Sets `size` to the file length.
int OpenRegularFile(const std::string& path, uint64_t& size);

// Reads up to `size` bytes at `offset`; the number read (short only at the end of the file),
// or -1 on an error.
ssize_t ReadAt(int fd, char* out, size_t size, uint64_t offset);

inline int32_t Int32At(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<int32_t>(static_cast<uint32_t>(u[0]) | (static_cast<uint32_t>(u[1]) << 8) |
                                (static_cast<uint32_t>(u[2]) << 16) |
                                (static_cast<uint32_t>(u[3]) << 24));
}

inline uint32_t Uint32At(const char* p) {
    return static_cast<uint32_t>(Int32At(p));
}

inline uint16_t Uint16At(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(u[0] | (u[1] << 8));
}

inline int16_t Int16At(const char* p) {
    return static_cast<int16_t>(Uint16At(p));
}

inline float FloatAt(const char* p) {
    const auto bits = static_cast<uint32_t>(Int32At(p));
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The date of a time in seconds since 1 January 1970; whole days, cut towards zero.
inline int32_t DateOfSeconds(int32_t seconds) {
    return DateOfDayNumber(seconds / 86400);
}

struct Bar {
    int32_t date = 0;
    float open = 0, high = 0, low = 0, close = 0, amount = 0, volume = 0;
};

// Fills bars 1..count; the limit is maxBars, never past the arrays.
class BarSink {
  public:
    BarSink(const ReadWindow& window, const BarTarget& target);
    bool Full() const { return count_ >= limit_; }
    bool InRange(int32_t date) const { return date >= startDate_ && date <= endDate_; }
    // Stores the bar as the next one; a bar whose close is absurd is taken back, so the next
    // kept bar overwrites it. Call only when InRange and not Full.
    void Store(const Bar& bar);
    // firstBar := 1, lastBar := the bars kept.
    void Finish();

  private:
    BarTarget target_;
    int limit_;
    int32_t startDate_;
    int32_t endDate_;
    int count_ = 0;
};

}  // namespace wex::foreign
