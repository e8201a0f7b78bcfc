#include "data/template_file.h"

#include <algorithm>
#include <cstdio>

#include "core/encoding.h"
#include "core/file_util.h"
#include "core/numeric.h"
#include "data/bar_loader.h"
#include "data/day_file.h"
#include "data/loader_cache.h"

namespace wex {
namespace {

void PutLe32(std::string& out, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

int32_t GetLe32(std::string_view bytes, size_t at) {
    uint32_t u = 0;
    for (size_t k = 0; k < 4; ++k)
        u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return static_cast<int32_t>(u);
}

// The first 20 bytes of a GBK text without splitting a double-byte character, blank-padded.
std::string GbkField(std::string_view gbk) {
    std::string out;
    size_t i = 0;
    while (i < gbk.size()) {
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
    return RoundHalfEven(static_cast<double>(price * 1000.0F));
}

}  // namespace

TemplatePaths TemplatePathsOf(std::string_view templetDir, int n) {
    const std::string stem = std::string(templetDir) + "Temp" + std::to_string(n);
    return {stem + ".dat", stem + ".inf"};
}

bool TemplateFilesExist(std::string_view templetDir, int n) {
    const TemplatePaths paths = TemplatePathsOf(templetDir, n);
    return FileExists(paths.dat) && FileExists(paths.inf);
}

std::string EncodeTemplateInfo(const TemplateInfo& info) {
    std::string out = GbkField(Utf8ToGbk(Utf8Left(info.name, kTemplateNameBytes)));
    for (const int32_t v : {info.period, info.trendStart, info.shortStart, info.end, info.afterEnd,
                            info.fromDate, info.toDate})
        PutLe32(out, v);
    return out;
}

std::optional<TemplateInfo> DecodeTemplateInfo(std::string_view bytes) {
    if (bytes.size() < kTemplateInfoSize) return std::nullopt;
    TemplateInfo info;
    info.name = GbkToUtf8(bytes.substr(0, kTemplateNameBytes));
    info.period = GetLe32(bytes, 20);
    info.trendStart = GetLe32(bytes, 24);
    info.shortStart = GetLe32(bytes, 28);
    info.end = GetLe32(bytes, 32);
    info.afterEnd = GetLe32(bytes, 36);
    info.fromDate = GetLe32(bytes, 40);
    info.toDate = GetLe32(bytes, 44);
    return info;
}

bool TemplateInfoUsable(const TemplateInfo& info) {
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
    dat.reserve(static_cast<size_t>(std::max(last - first + 1, 0)) * kDayRecordSize);
    for (int k = first; k <= last; ++k) {
        DayRecord r;
        r.date = bars.date[k];
        r.open = Scaled(bars.open[k]);
        r.high = Scaled(bars.high[k]);
        r.low = Scaled(bars.low[k]);
        r.close = Scaled(bars.close[k]);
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
        if (const auto found = ResolvePath(path)) std::remove(found->c_str());
    }
}

TemplateLoad LoadTemplateSeries(std::string_view templetDir, int n, int32_t maxBars,
                                LoaderCache& cache, LoadedTemplate& out) {
    const auto info = ReadTemplateInfoFile(templetDir, n);
    if (!info) {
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
