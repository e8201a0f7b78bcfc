/*
 * Builds the starting states of a condition set, converts a set to and from the byte layout of its
 * "Build<nn>.dat" file, reads and writes those files, and composes captions and the text listing.
 * DesignConditionSet and ClearedConditionSet take their parameter values from the catalogue
 * through ParamAt. EncodeConditionSet and DecodeConditionSet must walk the fields in the same
 * order, because the file has no field tags and a change in one must be matched in the other. The
 * caption and listing functions take their texts from the dialog text table by entry number and
 * put in the current parameter values.
 */
#include "screening/condition_set.h"

#include <algorithm>

#include "core/binary_record.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "screening/list_titles.h"

namespace wex {

namespace {

// The number is first wrapped into 0..99, negative values included: -1 gives "99", 105 gives "05"
// and 7 gives "07".
std::string TwoDigits(int n) {
    n = ((n % 100) + 100) % 100;
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// Entry 0, negative numbers and numbers past the end of the table all give an empty string, so a
// missing text shows as an empty caption and never indexes outside the table.
const std::string& Entry(const std::vector<std::string>& texts, int n) {
    static const std::string empty;
    return n > 0 && static_cast<size_t>(n) < texts.size() ? texts[static_cast<size_t>(n)] : empty;
}

// The row count comes first as a 32-bit value and then each row as a counted text;
// DecodeConditionSet reads these fields back with in.Texts.
void PutTexts(std::string& out, const std::vector<std::string>& rows) {
    AppendLe32(out, static_cast<int32_t>(rows.size()));
    for (const std::string& row : rows) AppendCountedText(out, row);
}

}  // namespace

// Every parameter gets its catalogue design value; every other field keeps its member default.
ConditionSet DesignConditionSet() {
    ConditionSet set;
    for (int p = 0; p < kParamCount; ++p)
        set.params[static_cast<size_t>(p)] = ParamAt(p).designValue;
    return set;
}

// A parameter whose clearValue is kKeptOnClear keeps its value from `from`. The statistics,
// occurrence rows, market numbers and listing are also copied from `from` without change.
ConditionSet ClearedConditionSet(const ConditionSet& from, std::string name) {
    ConditionSet set = from;
    for (int p = 0; p < kParamCount; ++p) {
        const int32_t clear = ParamAt(p).clearValue;
        if (clear != kKeptOnClear) set.params[static_cast<size_t>(p)] = clear;
    }
    set.adjustMode = 1;
    set.periodOption = 0;
    set.enabled.fill(0);
    set.patternUsed = 0;
    set.name = std::move(name);
    return set;
}

// For number 12 this gives the default-name text followed by "12".
std::string DefaultSetName(const std::vector<std::string>& dialogTexts, int number) {
    return Entry(dialogTexts, cond_text::kDefaultName) + TwoDigits(number);
}

std::string EncodeConditionSet(const ConditionSet& set) {
    std::string out;
    // The name padded and cut to 40 characters before conversion: a double-byte character
    // takes two bytes, so the fields after it move.
    std::string name = Utf8Left(set.name, kSetNameCharacters);
    name.append(kSetNameCharacters - Utf8Length(name), ' ');
    out += Utf8ToGbk(name);
    // The period is stored as three flags with -1 on the chosen one, so periodOption 1 writes 0,
    // -1, 0.
    for (int k = 0; k < 3; ++k) AppendLe32(out, set.periodOption == k ? -1 : 0);
    AppendLe32(out, set.adjustMode);
    AppendLe32(out, set.patternUsed);
    for (const int32_t p : set.params) AppendLe32(out, p);
    // Any nonzero switch byte is written as 1.
    for (const uint8_t e : set.enabled) AppendLe32(out, e != 0 ? 1 : 0);
    // The histograms go in the fixed order average close, maximum high, minimum low, range, and
    // the decoder reads them in that same order.
    for (const auto* hist : {&set.stats.avgCloseHist, &set.stats.maxHighHist, &set.stats.minLowHist,
                             &set.stats.rangeHist}) {
        for (const int32_t v : *hist) AppendLe32(out, v);
    }
    for (const int32_t m : set.rowMarket) AppendLe32(out, m);
    PutTexts(out, set.occurrenceRows);
    PutTexts(out, set.conditionText);
    return out;
}

std::optional<ConditionSet> DecodeConditionSet(std::string_view bytes) {
    RecordReader in(bytes);
    ConditionSet set;
    // The name is read as 40 characters, and the spaces that encoding padded it with are trimmed
    // from the end.
    set.name = TrimRight(in.Text(kSetNameCharacters));
    int32_t period = -1;
    for (int k = 0; k < 3; ++k) {
        // Only the first nonzero flag counts. When no flag is set, period stays -1 and the next
        // line turns it into 0, which is day data.
        if (in.Int() != 0 && period < 0) period = k;
    }
    set.periodOption = std::max(period, 0);
    set.adjustMode = in.Int() != 0 ? 1 : 0;
    // Only a positive pattern flag reads as 1, so a stored -1 reads as 0.
    set.patternUsed = in.Int() > 0 ? 1 : 0;
    for (int p = 0; p < kParamCount; ++p) {
        const ParamEntry& entry = ParamAt(p);
        // Each value is clamped to its catalogue range, so a damaged or edited file cannot put a
        // spinner outside its limits.
        set.params[static_cast<size_t>(p)] = std::clamp(in.Int(), entry.min, entry.max);
    }
    for (uint8_t& e : set.enabled) e = in.Int() != 0 ? 1 : 0;
    for (auto* hist : {&set.stats.avgCloseHist, &set.stats.maxHighHist, &set.stats.minLowHist,
                       &set.stats.rangeHist}) {
        for (int32_t& v : *hist) v = in.Int();
    }
    for (int32_t& m : set.rowMarket) m = in.Int();
    // The occurrence rows are limited to kOccurrenceRowLimit, while the condition listing has no
    // limit of its own beyond INT32_MAX.
    in.Texts(set.occurrenceRows, kOccurrenceRowLimit);
    in.Texts(set.conditionText, INT32_MAX);
    // There is one check after all the reads: if any read on the way failed, the whole set is
    // dropped and none of its partly filled fields are returned.
    if (!in.ok()) return std::nullopt;
    return set;
}

std::string ConditionSetPath(std::string_view builderDir, int number) {
    // The directory is put in front exactly as given, with no separator added, so for set 3 the
    // name ends in "Build03.dat".
    return std::string(builderDir) + "Build" + TwoDigits(number) + ".dat";
}

std::string ConditionSetInfoPath(std::string_view builderDir, int number) {
    return std::string(builderDir) + "Build" + TwoDigits(number) + ".inf";
}

std::optional<ConditionSet> ReadConditionSetFile(std::string_view builderDir, int number) {
    const std::string path = ConditionSetPath(builderDir, number);
    // A missing file and a file that cannot be read both give std::nullopt, and so does a file
    // whose bytes do not decode.
    if (!FileExists(path)) return std::nullopt;
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return DecodeConditionSet(*bytes);
}

bool WriteConditionSetFile(std::string_view builderDir, int number, const ConditionSet& set) {
    return WriteFileAtomic(ResolveForWrite(ConditionSetPath(builderDir, number)),
                           EncodeConditionSet(set));
}

std::vector<std::string> ReadConditionSetDescription(std::string_view builderDir, int number) {
    std::vector<std::string> lines;
    const auto bytes = ReadWholeFile(ConditionSetInfoPath(builderDir, number));
    if (!bytes) return lines;
    std::string text = GbkToUtf8(*bytes);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Lines are split at LF and a trailing CR is removed, so CRLF and LF files give the same
        // lines. For example, "a\r\nb\n" gives "a" and "b" with no empty last line. An empty line
        // in the middle of the text is kept.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> ConditionSetNames(std::string_view builderDir, int count,
                                           const std::vector<std::string>& dialogTexts) {
    return FillNameListFromFiles(count, std::string(builderDir) + "Build",
                                 Entry(dialogTexts, cond_text::kDefaultName));
}

std::string ConditionCaptionText(const std::vector<std::string>& dialogTexts,
                                 const ConditionSet& set, int id) {
    const ConditionEntry& entry = ConditionAt(id);
    // A caption with no pieces is a single fixed text entry.
    if (entry.pieceCount == 0) return Entry(dialogTexts, entry.captionEntry);
    std::string caption;
    for (int k = 0; k < entry.pieceCount; ++k) {
        const CaptionPiece& piece = entry.pieces[static_cast<size_t>(k)];
        // A piece that names a parameter adds that parameter's current value as digits, and any
        // other piece adds its text entry. For example, a text piece, a parameter piece whose
        // parameter is 10 and another text piece give the first text, "10", then the second text.
        caption += piece.param >= 0 ? std::to_string(set.params[static_cast<size_t>(piece.param)])
                                    : Entry(dialogTexts, piece.entry);
    }
    return caption;
}

std::string ParamLabelText(const std::vector<std::string>& dialogTexts, int id) {
    return Entry(dialogTexts, ParamAt(id).labelEntry);
}

std::vector<std::string> BuildConditionText(const std::vector<std::string>& texts,
                                            const ConditionSet& set,
                                            const ConditionTextContext& context) {
    const auto value = [&set](int p) { return std::to_string(set.params[static_cast<size_t>(p)]); };
    // " label=value"; a label that ends in "=" takes the value directly, and a parameter the
    // caption already names shows its value alone.
    const auto param = [&](int p) {
        const std::string label = ParamLabelText(texts, p);
        if (label.empty()) return " " + value(p);
        return " " + label + (label.ends_with('=') ? "" : "=") + value(p);
    };
    std::vector<std::string> lines;
    lines.push_back(Entry(texts, cond_text::kTimeLabel) + context.endDateText);
    lines.push_back(Entry(texts, cond_text::kTabCaption + static_cast<int>(ConditionTab::Basic)));
    // Parameters 46 and 0 are listed every time, even when no condition is ticked, as a label, a
    // space and the value.
    for (const int p : {46, 0}) lines.push_back("    " + ParamLabelText(texts, p) + " " + value(p));
    for (const std::string& t : context.periodTexts) lines.push_back(t);
    for (const ConditionTab tab : ListedTabs()) {
        bool any = false;
        for (int id = 0; id < kConditionCount; ++id) {
            // A tab is listed only when at least one of its conditions is ticked; otherwise it is
            // skipped completely, caption included.
            any = any || (ConditionAt(id).tab == tab && set.enabled[static_cast<size_t>(id)] != 0);
        }
        if (!any) continue;
        lines.push_back(Entry(texts, cond_text::kTabCaption + static_cast<int>(tab)));
        // The pattern tab puts the loaded pattern's description and span under its caption, before
        // its conditions.
        if (tab == ConditionTab::Pattern) {
            lines.push_back("    " + context.patternDescription);
            lines.push_back("    " + context.patternSpan);
        }
        for (int id = 0; id < kConditionCount; ++id) {
            const ConditionEntry& entry = ConditionAt(id);
            if (entry.tab != tab || set.enabled[static_cast<size_t>(id)] == 0) continue;
            std::string line = "    " + ConditionCaptionText(texts, set, id);
            // A pattern condition shows only the minimum-required text with its first parameter,
            // not the usual label=value pairs.
            if (entry.pattern) {
                line += Entry(texts, cond_text::kMinimumRequired) + "=" + value(entry.params[0]);
            } else {
                for (int k = 0; k < entry.paramCount; ++k)
                    line += param(entry.params[static_cast<size_t>(k)]);
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

}  // namespace wex
