/*
 * Reads, writes, deletes and loads saved templates, each a pair of files named from the template
 * number. The .inf record is 20 GBK name bytes followed by seven little-endian 32-bit values. The
 * .dat file holds bars as day records with prices scaled by 1000. Loading checks the record, asks
 * the bar loader for the series between its dates, then moves the marks onto bar numbers of that
 * series.
 */
#include "data/template_file.h"

#include <algorithm>
#include <cstdio>

#include "core/binary_record.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "core/numeric.h"
#include "data/bar_loader.h"
#include "data/day_file.h"
#include "data/loader_cache.h"

namespace wex {
namespace {

// The first 20 bytes of a GBK text without splitting a double-byte character, blank-padded.
std::string GbkField(std::string_view gbk) {
    std::string out;
    size_t i = 0;
    while (i < gbk.size()) {
        // A byte of 0x81 or more with a byte after it counts as a two-byte character; the loop
        // stops before a character would pass 20 bytes, so 19 single bytes followed by a pair give
        // those 19 and one blank.
        const bool lead = static_cast<unsigned char>(gbk[i]) >= 0x81 && i + 1 < gbk.size();
        const size_t width = lead ? 2 : 1;
        if (out.size() + width > kTemplateNameBytes) break;
        out.append(gbk.substr(i, width));
        i += width;
    }
    out.resize(kTemplateNameBytes, ' ');
    return out;
}

int32_t Scaled(float price) {
    // The multiplication happens in float, then rounds half to even, e.g. 1.5 gives 1500.
    return RoundHalfEven(static_cast<double>(price * 1000.0F));
}

}  // namespace

TemplatePaths TemplatePathsOf(std::string_view templetDir, int n) {
    // The directory is joined without a separator, so it must end with one; n = 3 gives names
    // ending in Temp3.dat and Temp3.inf.
    const std::string stem = std::string(templetDir) + "Temp" + std::to_string(n);
    return {stem + ".dat", stem + ".inf"};
}

bool TemplateFilesExist(std::string_view templetDir, int n) {
    const TemplatePaths paths = TemplatePathsOf(templetDir, n);
    return FileExists(paths.dat) && FileExists(paths.inf);
}

std::string EncodeTemplateInfo(const TemplateInfo& info) {
    std::string out = GbkField(Utf8ToGbk(Utf8Left(info.name, kTemplateNameBytes)));
    // Seven values of four bytes after the 20 name bytes make up the 48 bytes of a record.
    for (const int32_t v : {info.period, info.trendStart, info.shortStart, info.end, info.afterEnd,
                            info.fromDate, info.toDate})
        AppendLe32(out, v);
    return out;
}

std::optional<TemplateInfo> DecodeTemplateInfo(std::string_view bytes) {
    if (bytes.size() < kTemplateInfoSize) return std::nullopt;
    TemplateInfo info;
    // The name keeps its blank padding, and bytes past 48 are ignored.
    info.name = GbkToUtf8(bytes.substr(0, kTemplateNameBytes));
    info.period = ReadLe32(bytes.data() + 20);
    info.trendStart = ReadLe32(bytes.data() + 24);
    info.shortStart = ReadLe32(bytes.data() + 28);
    info.end = ReadLe32(bytes.data() + 32);
    info.afterEnd = ReadLe32(bytes.data() + 36);
    info.fromDate = ReadLe32(bytes.data() + 40);
    info.toDate = ReadLe32(bytes.data() + 44);
    return info;
}

bool TemplateInfoUsable(const TemplateInfo& info) {
    // The span afterEnd - trendStart must stay under BarSeries::kLastSlot, so every mark fits in
    // the loaded arrays.
    return info.period >= 1 && info.period <= 3 && info.trendStart >= 1 &&
           info.trendStart <= info.shortStart && info.shortStart <= info.end &&
           info.end <= info.afterEnd && info.afterEnd - info.trendStart < BarSeries::kLastSlot &&
           info.fromDate <= info.toDate;
}

std::optional<TemplateInfo> ReadTemplateInfoFile(std::string_view templetDir, int n) {
    if (!TemplateFilesExist(templetDir, n)) return std::nullopt;
    const auto bytes = ReadWholeFile(TemplatePathsOf(templetDir, n).inf);
    if (!bytes) return std::nullopt;
    return DecodeTemplateInfo(*bytes);
}

bool WriteTemplateFiles(std::string_view templetDir, int n, const TemplateInfo& info,
                        const BarSeries& bars, int first, int last) {
    first = std::max(first, 1);
    last = std::min(last, BarSeries::kLastSlot);
    std::string dat;
    // An empty or inverted range reserves nothing and writes an empty series.
    dat.reserve(static_cast<size_t>(std::max(last - first + 1, 0)) * kDayRecordSize);
    for (int k = first; k <= last; ++k) {
        DayRecord r;
        r.date = bars.date[k];
        r.open = Scaled(bars.open[k]);
        r.high = Scaled(bars.high[k]);
        r.low = Scaled(bars.low[k]);
        r.close = Scaled(bars.close[k]);
        // Quantities are rounded as they are, without the price scaling.
        r.amount = RoundHalfEven(static_cast<double>(bars.amount[k]));
        r.volume = RoundHalfEven(static_cast<double>(bars.volume[k]));
        EncodeDayRecord(r, dat);
    }
    const TemplatePaths paths = TemplatePathsOf(templetDir, n);
    // The series first: a record without its bars would name a template that cannot load.
    return WriteFileAtomic(ResolveForWrite(paths.dat), dat) &&
           WriteFileAtomic(ResolveForWrite(paths.inf), EncodeTemplateInfo(info));
}

void DeleteTemplateFiles(std::string_view templetDir, int n) {
    const TemplatePaths paths = TemplatePathsOf(templetDir, n);
    for (const std::string& path : {paths.inf, paths.dat}) {
        // Only files the resolver finds are removed, and the result of each removal is not
        // checked.
        if (const auto found = ResolvePath(path)) std::remove(found->c_str());
    }
}

TemplateLoad LoadTemplateSeries(std::string_view templetDir, int n, int32_t maxBars,
                                LoaderCache& cache, LoadedTemplate& out) {
    const auto info = ReadTemplateInfoFile(templetDir, n);
    if (!info) {
        // If both files are there but the record cannot be read or is too short, the template
        // counts as damaged; if a file is absent, it counts as missing.
        return TemplateFilesExist(templetDir, n) ? TemplateLoad::Damaged : TemplateLoad::Missing;
    }
    if (!TemplateInfoUsable(*info)) return TemplateLoad::Damaged;
    LoadRequest request;
    request.slot = n;
    request.templetDir = std::string(templetDir);
    request.window = {info->fromDate, info->toDate, maxBars};
    const LoadOutcome outcome = LoadSeries(request, cache, out.bars);
    if (!outcome.loaded) return TemplateLoad::Damaged;
    out.info = *info;
    out.firstBar = outcome.firstBar;
    out.lastBar = outcome.lastBar;
    out.lastClose = outcome.lastClose;
    CurrentTemplate& m = out.marks;
    m.number = n;
    m.name = info->name;
    m.period = info->period;
    // The marks all move by the same amount, so the trend start lands on the first loaded bar.
    // With trendStart 1, shortStart 40, end 60, afterEnd 80 and firstBar 5, base is 4 and the
    // marks become 5, 44, 64 and 84, so the series needs at least 84 bars.
    const int32_t base = outcome.firstBar - info->trendStart;
    m.trendStartBar = outcome.firstBar;
    m.shortStartBar = info->shortStart + base;
    m.endBar = info->end + base;
    m.afterEndBar = info->afterEnd + base;
    // Condition-set and current-chart patterns have no bars after their end: three marks.
    out.markCount = n > 100 ? 3 : 4;
    // A record that names more bars than the series holds cannot be compared or shown.
    if (outcome.lastBar < 1 || m.afterEndBar > outcome.lastBar) return TemplateLoad::Damaged;
    return TemplateLoad::Loaded;
}

}  // namespace wex
