#pragma once
// Template files: "Temp<n>.inf" (48 bytes: name and marks) and "Temp<n>.dat" (the saved bars in
// the own day format) in the templet directory. A template exists only when both are there.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/bar_series.h"

namespace wex {

struct LoaderCache;

inline constexpr size_t kTemplateInfoSize = 48;
inline constexpr int kTemplateNameBytes = 20;
inline constexpr int kCurrentPatternTemplate = 999;
inline constexpr int kFirstSetTemplate = 201;  // 200 + condition set number

// The ".inf" record, also kept for the template read last.
struct TemplateInfo {
    std::string name = std::string(kTemplateNameBytes, ' ');  // UTF-8, blank-padded
    int32_t period = 0;                                       // 1 day, 2 week, 3 month
    int32_t trendStart = 0;
    int32_t shortStart = 0;
    int32_t end = 0;
    int32_t afterEnd = 0;
    int32_t fromDate = 0;
    int32_t toDate = 0;
};

// The template loaded last: its name and period, and its marks as bars of the loaded series.
struct CurrentTemplate {
    int32_t number = -1;
    std::string name;
    int32_t period = 0;
    int32_t trendStartBar = 0;
    int32_t shortStartBar = 0;
    int32_t endBar = 0;
    int32_t afterEndBar = 0;
};

struct TemplatePaths {
    std::string dat;
    std::string inf;
};
TemplatePaths TemplatePathsOf(std::string_view templetDir, int n);

// Both files found by a listing of the templet directory (names compared case-insensitively).
bool TemplateFilesExist(std::string_view templetDir, int n);

// The 48 bytes of an ".inf" file: the name's first 20 characters in GBK, cut (never inside a
// double-byte character) or blank-padded to 20 bytes, then the six numbers.
std::string EncodeTemplateInfo(const TemplateInfo& info);
// std::nullopt for fewer than 48 bytes.
std::optional<TemplateInfo> DecodeTemplateInfo(std::string_view bytes);

// Marks in order with a trend that is not empty and a period of 1..3: what a search or a chart
// can use. A file that fails this is damaged.
bool TemplateInfoUsable(const TemplateInfo& info);

// Reads template n's record; std::nullopt when the template does not exist or its ".inf" file is
// shorter than a record.
std::optional<TemplateInfo> ReadTemplateInfoFile(std::string_view templetDir, int n);

// Writes template n: bars first..last of `bars` into ".dat" (prices x 1000 and quantities
// rounded to the nearest integer, halves to even), then the record into ".inf", each atomically.
// False when either could not be written.
bool WriteTemplateFiles(std::string_view templetDir, int n, const TemplateInfo& info,
                        const BarSeries& bars, int first, int last);
// Removes both files (those that are there).
void DeleteTemplateFiles(std::string_view templetDir, int n);

// Template n loaded as a value: its record, its bars (1..lastBar) and its marks translated to
// them. Templates above 100 are shown with three marks (no bars after the end).
struct LoadedTemplate {
    TemplateInfo info;
    CurrentTemplate marks;
    BarSeries bars;
    int32_t firstBar = 0;
    int32_t lastBar = 0;
    int32_t markCount = 0;
    float lastClose = 100.0F;
};
enum class TemplateLoad { Loaded, Missing, Damaged };
// Reads template n into `out` with at most `maxBars` bars. Damaged: the record is short or not
// usable, or its marks fall outside the bars read back.
TemplateLoad LoadTemplateSeries(std::string_view templetDir, int n, int32_t maxBars,
                                LoaderCache& cache, LoadedTemplate& out);

}  // namespace wex
