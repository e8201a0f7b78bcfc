#include "data/bar_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

#include "core/file_util.h"
#include "core/numeric.h"
#include "data/day_file.h"
#include "data/foreign_readers.h"
#include "data/loader_cache.h"
#include "data/periods.h"

namespace wex {

namespace {

constexpr float kHighestPrice = 1000000.0F;
constexpr float kHighestQuantity = 999999995904.0F;  // the float nearest to 1e12
// Records read per system call; a usual day file fits in one.
constexpr size_t kChunkRecords = 8192;

// Compared in double precision: a stored 0.01 (a float just below it) counts as too low. A
// float price of a foreign file that is not a number counts as missing too.
bool PriceTooLow(float v) {
    return !(static_cast<double>(v) >= 0.01);
}

// The cleaning rules of CleanBarSeries for one value; applied in either order they give the
// same result, as a replaced value lies inside both limits.
float CleanPrice(float price, float close) {
    return PriceTooLow(price) || price > kHighestPrice ? close : price;
}
float CleanQuantity(float q) {
    return !(q >= 1.0F) || q > kHighestQuantity ? 1.0F : q;  // also catches NaN
}

// The stored prices (x 1000) whose price is neither too low nor too high for CleanBarSeries and
// the reader: the price grows with the integer, so they form one interval.
constexpr int32_t kLowestStoredPrice = 11;
constexpr int32_t kHighestStoredPrice = 1000000031;
static_assert(!(static_cast<double>(static_cast<float>(10 * 0.001)) >= 0.01));
static_assert(static_cast<double>(static_cast<float>(11 * 0.001)) >= 0.01);
static_assert(static_cast<float>(1000000031 * 0.001) <= kHighestPrice);
static_assert(!(static_cast<float>(1000000032 * 0.001) <= kHighestPrice));

bool UsablePrice(int32_t stored) {
    return static_cast<uint32_t>(stored) - static_cast<uint32_t>(kLowestStoredPrice) <=
           static_cast<uint32_t>(kHighestStoredPrice - kLowestStoredPrice);
}

// x * 0.001 rounded to float equals x / 1000.0 rounded to float for every 32-bit x (checked
// for all of them), and a multiplication costs a fraction of a division.
float PriceOf(int32_t stored) {
    return static_cast<float>(stored * 0.001);
}

int32_t Le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<int32_t>(static_cast<uint32_t>(u[0]) | (static_cast<uint32_t>(u[1]) << 8) |
                                (static_cast<uint32_t>(u[2]) << 16) |
                                (static_cast<uint32_t>(u[3]) << 24));
}

// The directory of a market the request names, with a final separator; "" when unset.
std::string MarketDirectory(const LoadRequest& request) {
    std::string dir = NativeSeparators(request.directory);
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// Reads up to `size` bytes at `offset`; the number read, or -1 on an error.
ssize_t ReadAt(int fd, char* out, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

std::string DayFilePattern(int dataFormat, std::string_view fileCode) {
    if (dataFormat == 10) {
        const double value = Val(fileCode);
        const long long whole =
            std::isfinite(value) && std::fabs(value) < 1e18 ? static_cast<long long>(value) : 0;
        return std::to_string(whole) + ".*";
    }
    if (dataFormat == 4 || dataFormat == 5) return "??" + std::string(fileCode) + ".*";
    return std::string(fileCode) + ".*";
}

namespace {

// ReadOwnDayFile, optionally cleaning the kept bars as CleanBarSeries does, in the same pass
// (when nothing changes the bars before they would be cleaned).
bool ReadOwnDays(const std::string& path, const ReadWindow& window, const BarTarget& target,
                 std::vector<char>& buffer, bool clean, LoadResult* seen) {
    // Only a regular file opens; its size comes with the check.
    uint64_t size = 0;
    const int fd = OpenRegularFileNoCase(path, &size);
    if (fd < 0) return false;
    BarSeries& bars = target.bars;
    // A bad maxBars must not write past the arrays.
    const int limit = std::clamp(window.maxBars, 0, BarSeries::kLastSlot);
    const int32_t startDate = window.startDate;
    // startDate <= date <= endDate as one unsigned comparison.
    const bool anyDate = startDate <= window.endDate;
    const uint32_t span = static_cast<uint32_t>(window.endDate) - static_cast<uint32_t>(startDate);
    const uint64_t records = size / kDayRecordSize;
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(records, kChunkRecords));
    if (buffer.size() < chunk * kDayRecordSize) buffer.resize(chunk * kDayRecordSize);
    int32_t* date = bars.date.Bar0();
    float* open = bars.open.Bar0();
    float* high = bars.high.Bar0();
    float* low = bars.low.Bar0();
    float* close = bars.close.Bar0();
    float* amount = bars.amount.Bar0();
    float* volume = bars.volume.Bar0();

    int count = 0;
    bool capped = false;
    int32_t lastDate = 0;
    uint64_t r = 0;
    bool ok = true;
    while (r < records && !capped) {
        const size_t want =
            static_cast<size_t>(std::min<uint64_t>(records - r, chunk)) * kDayRecordSize;
        const ssize_t got = ReadAt(fd, buffer.data(), want, static_cast<off_t>(r * kDayRecordSize));
        if (got < 0) {
            ok = false;
            break;
        }
        const size_t inChunk = static_cast<size_t>(got) / kDayRecordSize;
        const char* p = buffer.data();
        for (size_t i = 0; i < inChunk; ++i, p += kDayRecordSize) {
            const int32_t d = Le32(p);
            if (!anyDate || static_cast<uint32_t>(d) - static_cast<uint32_t>(startDate) > span)
                continue;
            const int32_t rawClose = Le32(p + 16);
            if (count >= limit) {
                // One more bar of the range is enough to know that some were left out.
                if (UsablePrice(rawClose)) {
                    capped = true;
                    break;
                }
                continue;
            }
            ++count;
            const int32_t rawOpen = Le32(p + 4);
            const int32_t rawHigh = Le32(p + 8);
            const int32_t rawLow = Le32(p + 12);
            const int32_t rawAmount = Le32(p + 20);
            const int32_t rawVolume = Le32(p + 24);
            date[count] = d;
            open[count] = PriceOf(rawOpen);
            high[count] = PriceOf(rawHigh);
            low[count] = PriceOf(rawLow);
            close[count] = PriceOf(rawClose);
            amount[count] = static_cast<float>(rawAmount);
            volume[count] = static_cast<float>(rawVolume);
            // Nearly every record is usable as it is: one test, nothing to clean. (Bitwise "&"
            // keeps it one branch.)
            if (UsablePrice(rawClose) & UsablePrice(rawOpen) & UsablePrice(rawHigh) &
                UsablePrice(rawLow) & (rawAmount >= 1) & (rawVolume >= 1))
                continue;
            if (!UsablePrice(rawClose)) {
                --count;  // the next kept record takes the place of a bar with an absurd close
                continue;
            }
            if (clean) {
                const float c = close[count];
                open[count] = CleanPrice(open[count], c);
                high[count] = CleanPrice(high[count], c);
                low[count] = CleanPrice(low[count], c);
                amount[count] = CleanQuantity(amount[count]);
                volume[count] = CleanQuantity(volume[count]);
            }
        }
        if (inChunk > 0) lastDate = Le32(buffer.data() + (inChunk - 1) * kDayRecordSize);
        r += inChunk;
        if (static_cast<size_t>(got) < want) break;  // the file shrank while being read
    }
    ::close(fd);
    if (!ok) return false;
    target.firstBar = 1;
    target.lastBar = count;
    if (seen != nullptr) {
        seen->capped = capped;
        // Every record was read when none was kept.
        seen->lastDate = count == 0 && !capped ? lastDate : 0;
    }
    return true;
}

}  // namespace

bool ReadOwnDayFile(const std::string& path, const ReadWindow& window, const BarTarget& target,
                    std::vector<char>& buffer, LoadResult* seen) {
    return ReadOwnDays(path, window, target, buffer, false, seen);
}

void CleanBarSeries(BarSeries& b, int32_t firstBar, int32_t lastBar) {
    const int first = std::max(firstBar, BarSeries::kFirstSlot);
    const int last = std::min(lastBar, BarSeries::kLastSlot);
    for (int k = first; k <= last; ++k) {
        const float close = b.close[k];
        for (float* p : {&b.open[k], &b.high[k], &b.low[k]})
            if (PriceTooLow(*p)) *p = close;
        for (float* q : {&b.amount[k], &b.volume[k]})
            if (!(*q >= 1.0F)) *q = 1.0F;  // also catches NaN
        for (float* p : {&b.open[k], &b.high[k], &b.low[k]})
            if (*p > kHighestPrice) *p = close;
        for (float* q : {&b.amount[k], &b.volume[k]})
            if (*q > kHighestQuantity) *q = 1.0F;
    }
}

LoadOutcome LoadSeries(const LoadRequest& request, LoaderCache& cache, BarSeries& bars) {
    LoadOutcome out;
    bars.close[0] = 100.0F;
    bars.date.v.fill(0);

    if (request.market == -1) return out;
    const ReadWindow& window = request.window;
    if (window.endDate < window.startDate) {
        out.statusMessage = 37;
        return out;
    }

    const BarTarget target{bars, out.firstBar, out.lastBar};
    const int slot = request.slot;
    // Cleaned while read unless something changes the bars first.
    const bool adjust = request.adjustMode == 1;
    const bool aggregate = request.autoPeriods == 1 && request.dataPeriod > 1;
    const bool transformed = slot < 0 && (adjust || aggregate);
    bool cleaned = false;
    if (slot >= 0) {
        const std::string path = request.templetDir + "Temp" + std::to_string(slot) + ".dat";
        if (!ReadOwnDays(path, window, target, cache.readBuffer, true, nullptr)) return out;
        cleaned = true;
    } else {
        if (slot != -1 || request.market < 1 || request.market > 4) return out;
        const std::string dir = MarketDirectory(request);
        // An unset directory must not turn into a search of the root.
        if (dir.empty()) return out;
        const std::string& fileCode = request.fileCode;
        // The code comes from a name file: it may only ever name a file in this directory.
        if (!IsPlainFileName(fileCode)) return out;

        const int format = request.dataFormat;
        std::optional<std::string> path;
        if (format == 3) {
            // One file holds the whole market; the configured directory names it.
            const std::string marketFile = dir.substr(0, dir.size() - 1);
            if (FileExists(marketFile)) path = ResolvePath(marketFile);
        } else {
            path = cache.listings.FindFirst(dir, DayFilePattern(format, fileCode));
        }
        if (!path) return out;

        bool read = false;
        switch (format) {
            case 0:
            case 1:
            case 6:
            case 7:
                read =
                    ReadOwnDays(*path, window, target, cache.readBuffer, !transformed, &out.seen);
                cleaned = !transformed;
                break;
            case 2:
                read = ReadComplementFile(*path, window, target);
                break;
            case 3:
                read = ReadBlockFile(*path, fileCode, window, target);
                break;
            case 4:
                read = ReadHundredthsFile(*path, window, target);
                break;
            case 5:
                read = ReadFloat29File(*path, window, target);
                break;
            case 8:
                read = ReadPackedDateFile(*path, window, target);
                break;
            case 9:
                read = ReadFloat40File(*path, window, target);
                break;
            case 10:
                read = ReadSecondsFile(*path, window, target);
                break;
            default:
                return out;  // an unknown format code loads nothing
        }
        if (!read) {
            // The listing named a file that is gone or unreadable: list again next time.
            if (format != 3) cache.listings.Forget(dir);
            return out;
        }
    }

    if (out.lastBar > 0) out.lastClose = bars.close[out.lastBar];
    // Loads by code only: a template's series file is already what it should be.
    if (slot < 0) {
        if (adjust) AdjustExRights(bars, out.firstBar, out.lastBar, request.limitPercent);
        if (aggregate) AggregatePeriods(bars, out.firstBar, out.lastBar, request.dataPeriod);
    }
    if (!cleaned) CleanBarSeries(bars, out.firstBar, out.lastBar);
    if (out.lastBar == 0) out.firstBar = 0;
    out.loaded = true;
    return out;
}

LoadedSeries LoadSeries(const LoadRequest& request, LoaderCache& cache) {
    LoadedSeries series;
    series.outcome = LoadSeries(request, cache, series.bars);
    return series;
}

}  // namespace wex
