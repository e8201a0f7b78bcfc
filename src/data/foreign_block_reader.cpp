// Format 3: one file per market. A 24-byte header, an index of 4096 entries of 64 bytes, then
// data blocks of 256 records of 32 bytes from byte 266240 on.
#include <unistd.h>

#include <array>
#include <cstring>

#include "data/foreign_bar_sink.h"
#include "data/foreign_readers.h"

namespace wex {

namespace {

constexpr uint64_t kIndexStart = 24;
constexpr size_t kIndexEntries = 4096;
constexpr size_t kIndexChunk = 256;  // entries per read
constexpr size_t kEntrySize = 64;
constexpr uint64_t kDataStart = 266240;
constexpr size_t kRecordSize = 32;
constexpr size_t kBlockRecords = 256;
constexpr size_t kBlockSize = kRecordSize * kBlockRecords;  // 8192
constexpr size_t kMaxBlocks = 25;                           // the longest block list

foreign::Bar DecodeRecord(const char* p) {
    foreign::Bar b;
    b.date = foreign::DateOfSeconds(foreign::Int32At(p));
    b.open = foreign::FloatAt(p + 4);
    b.high = foreign::FloatAt(p + 8);
    b.low = foreign::FloatAt(p + 12);
    b.close = foreign::FloatAt(p + 16);
    b.volume = foreign::FloatAt(p + 20);
    b.amount = static_cast<float>(static_cast<double>(foreign::FloatAt(p + 24)) / 1000);
    return b;
}

}  // namespace

bool ReadBlockFile(const std::string& path, std::string_view code, const ReadWindow& window,
                   const BarTarget& target) {
    uint64_t size = 0;
    const int fd = foreign::OpenRegularFile(path, size);
    if (fd < 0) return false;
    foreign::BarSink sink(window, target);

    // The index is read a few hundred entries at a time: most codes are found early. Past the
    // end of a short file the entries read as zeros and match no code.
    std::array<char, kIndexChunk * kEntrySize> chunk{};
    std::array<char, kEntrySize> entry{};
    bool found = false;
    // The code field is compared over the length of the code looked for, at most the 10 bytes
    // before the count.
    const bool searchable = !code.empty() && code.size() <= 10;
    for (size_t first = 0; searchable && !found && first < kIndexEntries; first += kIndexChunk) {
        const ssize_t got =
            foreign::ReadAt(fd, chunk.data(), chunk.size(), kIndexStart + first * kEntrySize);
        if (got < 0) {
            ::close(fd);
            return false;
        }
        std::memset(chunk.data() + got, 0, chunk.size() - static_cast<size_t>(got));
        const size_t entries = (static_cast<size_t>(got) + kEntrySize - 1) / kEntrySize;
        for (size_t e = 0; e < entries; ++e) {
            const char* candidate = chunk.data() + e * kEntrySize;
            if (candidate[0] == code[0] && std::memcmp(candidate, code.data(), code.size()) == 0) {
                std::memcpy(entry.data(), candidate, kEntrySize);
                found = true;
                break;
            }
        }
        if (static_cast<size_t>(got) < chunk.size()) break;  // the end of the file
    }
    if (!found) {
        ::close(fd);
        sink.Finish();
        return true;
    }

    int remaining = foreign::Int16At(entry.data() + 10);
    std::array<char, kBlockSize> block{};
    bool ok = true;
    for (size_t i = 0; i < kMaxBlocks && remaining > 0 && !sink.Full(); ++i) {
        const int16_t number = foreign::Int16At(entry.data() + 14 + 2 * i);
        // The list ends at -1; any other negative number cannot name a block either.
        if (number < 0) break;
        const uint64_t offset = kDataStart + kBlockSize * static_cast<uint64_t>(number);
        const ssize_t n = foreign::ReadAt(fd, block.data(), block.size(), offset);
        if (n < 0) {
            ok = false;
            break;
        }
        // Past the end of the file a block reads as zeros: those records still use up the
        // count, and their zero close drops them.
        std::memset(block.data() + n, 0, block.size() - static_cast<size_t>(n));
        for (size_t r = 0; r < kBlockRecords && remaining > 0 && !sink.Full(); ++r) {
            --remaining;
            const foreign::Bar bar = DecodeRecord(block.data() + r * kRecordSize);
            if (sink.InRange(bar.date)) sink.Store(bar);
        }
    }
    ::close(fd);
    if (!ok) return false;
    sink.Finish();
    return true;
}

}  // namespace wex
