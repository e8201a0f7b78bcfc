// The foreign formats that keep one file per security: fixed records, oldest first.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "core/file_util.h"
#include "data/date_text.h"
#include "data/foreign_bar_sink.h"
#include "data/foreign_readers.h"

namespace wex {

namespace foreign {

int OpenRegularFile(const std::string& path, uint64_t& size) {
    return OpenRegularFileNoCase(path, &size);
}

ssize_t ReadAt(int fd, char* out, size_t size, uint64_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

BarSink::BarSink(const ReadWindow& window, const BarTarget& target)
    : target_(target),
      limit_(std::clamp(window.maxBars, 0, BarSeries::kLastSlot)),
      startDate_(window.startDate),
      endDate_(window.endDate) {}

void BarSink::Store(const Bar& bar) {
    BarSeries& b = target_.bars;
    ++count_;
    b.date[count_] = bar.date;
    b.open[count_] = bar.open;
    b.high[count_] = bar.high;
    b.low[count_] = bar.low;
    b.close[count_] = bar.close;
    b.amount[count_] = bar.amount;
    b.volume[count_] = bar.volume;
    // Compared in double as the own reader does; a close that is not a number goes as well.
    const double close = bar.close;
    if (!(close >= 0.01 && close <= 1000000.0)) --count_;
}

void BarSink::Finish() {
    target_.firstBar = 1;
    target_.lastBar = count_;
}

}  // namespace foreign

namespace {

using foreign::Bar;
using foreign::FloatAt;
using foreign::Int32At;

// An integer field divided in double precision, kept as float.
float Scaled(int32_t value, double divisor) {
    return static_cast<float>(value / divisor);
}

// The loop every record format shares; `decode` turns the bytes of one record into a bar.
template <typename Decode>
bool ReadRecords(const std::string& path, const ReadWindow& window, const BarTarget& target,
                 size_t recordSize, Decode decode) {
    uint64_t size = 0;
    const int fd = foreign::OpenRegularFile(path, size);
    if (fd < 0) return false;
    foreign::BarSink sink(window, target);
    const uint64_t records = size / recordSize;
    // A few hundred kilobytes per read: a whole usual file, and bounded for a huge one.
    const size_t chunkRecords = static_cast<size_t>(std::min<uint64_t>(records, 8192));
    std::vector<char> buffer(chunkRecords * recordSize);
    uint64_t r = 0;
    bool ok = true;
    while (r < records && !sink.Full()) {
        const size_t want =
            static_cast<size_t>(std::min<uint64_t>(records - r, chunkRecords)) * recordSize;
        const ssize_t got = foreign::ReadAt(fd, buffer.data(), want, r * recordSize);
        if (got < 0) {
            ok = false;
            break;
        }
        const size_t inChunk = static_cast<size_t>(got) / recordSize;
        for (size_t i = 0; i < inChunk && !sink.Full(); ++i) {
            const Bar bar = decode(buffer.data() + i * recordSize);
            if (sink.InRange(bar.date)) sink.Store(bar);
        }
        r += inChunk;
        if (static_cast<size_t>(got) < want) break;  // the file shrank while being read
    }
    ::close(fd);
    if (!ok) return false;
    sink.Finish();
    return true;
}

}  // namespace

bool ReadComplementFile(const std::string& path, const ReadWindow& window,
                        const BarTarget& target) {
    return ReadRecords(path, window, target, 40, [](const char* p) {
        const auto field = [p](int offset) { return ~Int32At(p + offset); };
        Bar b;
        b.date = field(0);
        b.open = Scaled(field(4), 1000);
        b.close = Scaled(field(8), 1000);
        b.high = Scaled(field(12), 1000);
        b.low = Scaled(field(16), 1000);
        b.amount = static_cast<float>(field(20));
        b.volume = static_cast<float>(field(24));
        return b;
    });
}

bool ReadHundredthsFile(const std::string& path, const ReadWindow& window,
                        const BarTarget& target) {
    return ReadRecords(path, window, target, 28, [](const char* p) {
        Bar b;
        b.date = Int32At(p);
        b.open = Scaled(Int32At(p + 4), 100);
        b.high = Scaled(Int32At(p + 8), 100);
        b.low = Scaled(Int32At(p + 12), 100);
        b.close = Scaled(Int32At(p + 16), 100);
        b.amount = static_cast<float>(Int32At(p + 20));
        b.volume = static_cast<float>(Int32At(p + 24));
        return b;
    });
}

bool ReadFloat29File(const std::string& path, const ReadWindow& window, const BarTarget& target) {
    return ReadRecords(path, window, target, 29, [](const char* p) {
        Bar b;
        b.date = Int32At(p);
        b.open = FloatAt(p + 4);
        b.high = FloatAt(p + 8);
        b.low = FloatAt(p + 12);
        b.close = FloatAt(p + 16);
        b.amount = Scaled(Int32At(p + 20), 100);
        b.volume = Scaled(Int32At(p + 24), 100);
        return b;
    });
}

bool ReadFloat40File(const std::string& path, const ReadWindow& window, const BarTarget& target) {
    return ReadRecords(path, window, target, 40, [](const char* p) {
        Bar b;
        b.date = Int32At(p);
        b.open = FloatAt(p + 4);
        b.high = FloatAt(p + 8);
        b.low = FloatAt(p + 12);
        b.close = FloatAt(p + 16);
        b.volume = Scaled(Int32At(p + 20), 100);
        b.amount = 0.0F;  // the format has none; cleaning makes it 1
        return b;
    });
}

bool ReadSecondsFile(const std::string& path, const ReadWindow& window, const BarTarget& target) {
    return ReadRecords(path, window, target, 28, [](const char* p) {
        Bar b;
        b.date = foreign::DateOfSeconds(Int32At(p));
        b.open = FloatAt(p + 4);
        b.close = FloatAt(p + 8);
        b.high = FloatAt(p + 12);
        b.low = FloatAt(p + 16);
        // A float divided by a whole number: the same float in single or double precision.
        b.volume = static_cast<float>(static_cast<double>(FloatAt(p + 20)) / 100);
        b.amount = static_cast<float>(static_cast<double>(FloatAt(p + 24)) / 100);
        return b;
    });
}

bool ReadPackedDateFile(const std::string& path, const ReadWindow& window,
                        const BarTarget& target) {
    return ReadRecords(path, window, target, 32, [](const char* p) {
        const uint16_t w0 = foreign::Uint16At(p);
        const uint16_t w1 = foreign::Uint16At(p + 2);
        Bar b;
        // Month 0 is December of the year before; RollDate carries that over.
        b.date = RollDate(w1 / 16, w1 % 16, w0 / 2048);
        b.close = Scaled(Int32At(p + 4), 1000);
        b.open = Scaled(Int32At(p + 8), 1000);
        b.high = Scaled(Int32At(p + 12), 1000);
        b.low = Scaled(Int32At(p + 16), 1000);
        b.volume = static_cast<float>(static_cast<double>(FloatAt(p + 20)) / 100);
        b.amount = static_cast<float>(static_cast<double>(FloatAt(p + 24)) / 1000);
        return b;
    });
}

bool ReadCentDayFile(const std::string& path, const ReadWindow& window, const BarTarget& target) {
    return ReadRecords(path, window, target, 32, [](const char* p) {
        // Prices as the own reader makes them of the same price in thousandths, so that the
        // same day gives the same bar in either format.
        const auto price = [p](int offset) {
            return static_cast<float>(static_cast<double>(foreign::Uint32At(p + offset)) * 10.0 *
                                      0.001);
        };
        // Amount and volume in the own units, whole thousands of yuan and whole lots as the own
        // files hold them (halves to the even neighbour).
        const auto whole = [](double v) { return static_cast<float>(std::nearbyint(v)); };
        Bar b;
        b.date = Int32At(p);
        b.open = price(4);
        b.high = price(8);
        b.low = price(12);
        b.close = price(16);
        b.amount = whole(static_cast<double>(FloatAt(p + 20)) / 1000);
        b.volume = whole(static_cast<double>(foreign::Uint32At(p + 24)) / 100);
        return b;
    });
}

}  // namespace wex
