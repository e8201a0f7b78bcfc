#include "data/bar_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

#include "core/binary_record.h"
#include "core/file_util.h"
#include "core/numeric.h"
#include "data/day_decoder.h"
#include "data/day_file.h"
#include "data/foreign_readers.h"
#include "data/loader_cache.h"
#include "data/periods.h"

namespace wex {

namespace {

// Records read per system call; a usual day file fits in one.
constexpr size_t kChunkRecords = 8192;

// The directory of a market the request names, with a final separator; "" when unset.
std::string MarketDirectory(const LoadRequest& request) {
    std::string dir = NativeSeparators(request.directory);
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// Reads up to `size` bytes at `offset` from a descriptor that may still be non-blocking; the
// number read, or -1 on an error.
ssize_t ReadAt(int fd, char* out, size_t size, off_t offset) {
    size_t done = 0;
    bool blocking = false;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !blocking) {
            // A file system that honours the flag on regular files: wait for the data after all.
            if (::fcntl(fd, F_SETFL, 0) != 0) return -1;
            blocking = true;
            continue;
        }
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

bool ReadsOwnDayRecords(int dataFormat) {
    return dataFormat == 0 || dataFormat == 1 || dataFormat == 6 || dataFormat == 7;
}

std::string DayFilePattern(int dataFormat, std::string_view fileCode) {
    if (dataFormat == 10) {
        const double value = Val(fileCode);
        const long long whole =
            std::isfinite(value) && std::fabs(value) < 1e18 ? static_cast<long long>(value) : 0;
        return std::to_string(whole) + ".*";
    }
    // The file names of these formats start with a two-letter market.
    if (dataFormat == 4 || dataFormat == 5 || dataFormat == 11)
        return "??" + std::string(fileCode) + ".*";
    return std::string(fileCode) + ".*";
}

namespace {

// ReadOwnDayFile, optionally cleaning the kept bars as CleanBarSeries does, in the same pass
// (when nothing changes the bars before they would be cleaned).
bool ReadOwnDays(const std::string& path, const ReadWindow& window, const BarTarget& target,
                 std::vector<char>& buffer, bool clean, LoadResult* seen) {
    // Only a regular file opens; its size comes with the check.
    uint64_t size = 0;
    const int fd = OpenRegularFileNoCase(path, &size, true);
    if (fd < 0) return false;
    BarSeries& bars = target.bars;
    // A bad maxBars must not write past the arrays.
    const KeepRule rule{window.startDate, window.endDate,
                        std::clamp(window.maxBars, 0, BarSeries::kLastSlot), clean};
    KeptBars kept{bars.date.Bar0(),  bars.open.Bar0(),   bars.high.Bar0(),  bars.low.Bar0(),
                  bars.close.Bar0(), bars.amount.Bar0(), bars.volume.Bar0()};
    const uint64_t records = size / kDayRecordSize;
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(records, kChunkRecords));
    if (buffer.size() < chunk * kDayRecordSize) buffer.resize(chunk * kDayRecordSize);

    int32_t lastDate = 0;
    uint64_t r = 0;
    bool ok = true;
    while (r < records && !kept.capped) {
        const size_t want =
            static_cast<size_t>(std::min<uint64_t>(records - r, chunk)) * kDayRecordSize;
        const ssize_t got = ReadAt(fd, buffer.data(), want, static_cast<off_t>(r * kDayRecordSize));
        if (got < 0) {
            ok = false;
            break;
        }
        const size_t inChunk = static_cast<size_t>(got) / kDayRecordSize;
        KeepDayRecords(buffer.data(), inChunk, rule, kept);
        if (inChunk > 0) lastDate = ReadLe32(buffer.data() + (inChunk - 1) * kDayRecordSize);
        r += inChunk;
        if (static_cast<size_t>(got) < want) break;  // the file shrank while being read
    }
    ::close(fd);
    if (!ok) return false;
    target.firstBar = 1;
    target.lastBar = kept.count;
    if (seen != nullptr) {
        seen->capped = kept.capped;
        // Every record was read when none was kept.
        seen->lastDate = kept.count == 0 && !kept.capped ? lastDate : 0;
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
    const bool adjust = request.adjustMode;
    const bool aggregate = request.autoPeriods && request.dataPeriod != DataPeriod::Day;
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
            case 11:
                read = ReadCentDayFile(*path, window, target);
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
