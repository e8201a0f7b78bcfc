/*
 * Stores chart templates in the template directory and brings them back into the workspace. A
 * template is a marked window of bars plus a record of its name, period, mark bars and dates.
 * WriteMarkedTemplate sorts the view's marks and writes the record and bars. SaveTemplate chooses
 * the name and asks before overwriting. LoadTemplate copies a template's bars, marks and dates
 * into the workspace and view, changing the shown period only when asked. Marks live in
 * view.markBars with markCount: AutomaticMarks and DefaultMarks place three, and
 * CaptureCurrentPattern saves them as the current-pattern template. Further helpers turn a
 * condition choice into a template and describe it, and build list captions.
 */
#include "chart/templates.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/encoding.h"
#include "core/file_util.h"
#include "core/numeric.h"
#include "data/loader_cache.h"
#include "indicators/primitives.h"
#include "session/workspace.h"
#include "session/workspace_texts.h"

namespace wex {
namespace {

void ClearMarks(ViewState& v) {
    v.markBars.fill(0);
    v.markCount = 0;
}

// The earlier of the highest and the lowest close of first..last; `fallback` for an empty window.
int EarlierExtreme(const BarSeries& bars, int first, int last, int fallback) {
    // Uses whichever of the highest and lowest close comes first. If either search finds nothing,
    // fallback is returned.
    const auto high = WindowMax(bars.close, first, last);
    const auto low = WindowMin(bars.close, first, last);
    if (!high || !low) return fallback;
    return std::min(*high, *low);
}

std::string PeriodText(const TextTables& texts, int32_t period) {
    // Periods 1..3 take messages 25..27; any other period adds nothing.
    return period >= 1 && period <= 3 ? texts.Message(24 + period) : std::string();
}

}  // namespace

std::string TemplateLabel(const TextTables& texts, int n) {
    return texts.Message(22) + " " + std::to_string(n);
}

bool TemplateExists(const Workspace& ws, int n) {
    return TemplateFilesExist(ws.paths.templetDir, n);
}

bool ReadTemplateInfo(Workspace& ws, int n) {
    // Reset first so a failed read leaves an empty record, never the previous template's.
    ws.templateInfo = TemplateInfo{};
    const auto info = ReadTemplateInfoFile(ws.paths.templetDir, n);
    if (!info) return false;
    ws.templateInfo = *info;
    return true;
}

std::string TemplateNameField(const std::string& text) {
    // Padding with spaces and then cutting at kTemplateNameBytes gives a field of that size: a
    // short name is filled out and a long one cut.
    return Utf8Left(text + std::string(kTemplateNameBytes, ' '), kTemplateNameBytes);
}

TemplateWrite WriteMarkedTemplate(std::string_view templetDir, int n, const BarSeries& bars,
                                  int firstBar, int lastBar, std::array<int32_t, 4>& marks,
                                  const std::string& name, int32_t period) {
    // The marks are sorted ascending and written back to the caller. Unused marks are 0 and sort
    // first, so s[0] != 0 only when all four are set. With three marks the end and the bar after
    // it coincide; for example, {30,0,10,20} sorts to {0,10,20,30}, giving trend 10, short 20, end
    // 30 and after-end 30.
    std::array<int32_t, 4> s = marks;
    std::sort(s.begin(), s.end());
    marks = s;
    const bool four = s[0] != 0;
    const int32_t trendStart = four ? s[0] : s[1];
    const int32_t shortStart = four ? s[1] : s[2];
    const int32_t end = four ? s[2] : s[3];
    const int32_t afterEnd = s[3];
    // Marks are only ever placed on loaded bars; anything else is no pattern to store.
    if (trendStart < std::max(firstBar, 1) || afterEnd > lastBar ||
        afterEnd > BarSeries::kLastSlot)
        return TemplateWrite::NoPattern;

    TemplateInfo info;
    info.name = name;
    info.period = period;
    info.trendStart = trendStart;
    info.shortStart = shortStart;
    info.end = end;
    info.afterEnd = afterEnd;
    // Both dates come from the bars being saved, so the record states the window's own span.
    info.fromDate = bars.date[trendStart];
    info.toDate = bars.date[afterEnd];

    // Without its record the old template no longer counts, so a failed write never leaves the
    // new bars under the old record.
    std::remove(ResolveForWrite(TemplatePathsOf(templetDir, n).inf).c_str());
    if (!WriteTemplateFiles(templetDir, n, info, bars, trendStart, afterEnd))
        return TemplateWrite::Failed;
    return TemplateWrite::Written;
}

bool SaveTemplate(Workspace& ws, int n, TemplateSaveMode mode) {
    const TextTables& texts = ws.texts;
    // The overwrite question is asked only in Ask mode, for an existing template, with a user
    // interface. Cancel returns false before anything is written; without an interface the write
    // goes ahead.
    if (mode == TemplateSaveMode::Ask && TemplateExists(ws, n) && ws.ui != nullptr &&
        !ws.ui->AskOkCancel(TemplateLabel(texts, n) + texts.Message(23), texts.Message(2), true))
        return false;

    ViewState& v = ws.view;
    std::string name;
    // An overlay takes the name in message 24. A chart of a security takes the security's name. A
    // chart of a template keeps that template's name.
    if (mode == TemplateSaveMode::Overlay) {
        name = TemplateNameField(texts.Message(24));
    } else if (v.selectedScore < 0) {
        name = TemplateNameField(ws.securities.Current());
    } else {
        name = ws.currentTemplate.name;
    }
    const std::string& dir = ws.paths.templetDir;
    const TemplateWrite written = WriteMarkedTemplate(dir, n, ws.bars, v.firstBar, v.lastBar,
                                                      v.markBars, name,
                                                      static_cast<int32_t>(v.dataPeriod));
    // Only a failed write is reported. A window with no pattern returns false silently.
    if (written == TemplateWrite::Failed) ShowFileMessage(ws, TemplatePathsOf(dir, n).inf, 1);
    return written == TemplateWrite::Written;
}

TemplateLoad LoadTemplate(Workspace& ws, int n, bool show) {
    auto loaded = std::make_unique<LoadedTemplate>();
    ViewState& v = ws.view;
    const TemplateLoad result =
        LoadTemplateSeries(ws.paths.templetDir, n, v.maxBars, ws.loaderCache, *loaded);
    // On any failure the workspace is left exactly as it was.
    if (result != TemplateLoad::Loaded) return result;
    ws.templateInfo = loaded->info;
    v.startDate = loaded->info.fromDate;
    v.endDate = loaded->info.toDate;
    ws.bars = loaded->bars;
    ws.lastClose = loaded->lastClose;
    v.firstBar = loaded->firstBar;
    v.lastBar = loaded->lastBar;
    // The view opens at the template's last bar.
    v.lastDisplayBar = v.lastVisible = v.cursorBar = v.lastBar;
    v.loadingFlag = false;
    const CurrentTemplate& m = loaded->marks;
    v.markBars = {m.trendStartBar, m.shortStartBar, m.endBar, m.afterEndBar};
    v.markCount = loaded->markCount;
    // With three marks the fourth slot is cleared, whatever the loaded marks held there.
    if (v.markCount == 3) v.markBars[3] = 0;
    ws.currentTemplate = m;
    // Only when shown does the template set the data period and clear adjustMode and redrawFlag.
    // Without show the bars and marks are still replaced, but the period stays the chart's.
    if (show) {
        v.dataPeriod = static_cast<DataPeriod>(loaded->info.period);
        v.adjustMode = false;
        v.redrawFlag = false;
    }
    return result;
}

void WarnTemplateUnusable(Workspace& ws, int n, TemplateLoad why) {
    if (ws.ui == nullptr || why == TemplateLoad::Loaded) return;
    // Missing gives message 30 and any other failure message 31. Nothing is shown for a success or
    // without a user interface.
    const int message = why == TemplateLoad::Missing ? 30 : 31;
    ws.ui->ShowMessage(TemplateLabel(ws.texts, n) + ws.texts.Message(message), ws.texts.Message(2),
                       MessageKind::Warning);
}

void DefaultMarks(Workspace& ws, int recentLength, int earlierLength, int minBars) {
    ViewState& v = ws.view;
    // A window shorter than minBars loses all its marks.
    if (v.lastBar - v.firstBar + 1 < minBars) {
        ClearMarks(v);
        return;
    }
    // Two or more marks already placed are kept; only zero or one mark is replaced by the
    // automatic three.
    if (v.markCount > 1) return;
    const auto marks =
        AutomaticMarks(ws.bars, v.firstBar, v.lastBar, recentLength, earlierLength, minBars);
    v.markBars = {marks[0], marks[1], marks[2], 0};
    v.markCount = 3;
}

std::array<int32_t, 3> AutomaticMarks(const BarSeries& bars, int firstBar, int lastBar,
                                      int recentLength, int earlierLength, int minBars) {
    // Bar numbers are absolute. For last 200, recentLength 20 and earlierLength 60: the short
    // window is 181..199, and the trend window is 121..180, raised to firstBar if that is later.
    // For last 50 with the same lengths, the short window starts at round(50 / 2) = 25.
    if (lastBar - firstBar + 1 < minBars) return {0, 0, 0};
    const int last = lastBar;
    const int shortFirst = last < recentLength + earlierLength
                               ? RoundHalfEven(static_cast<double>(last) / 2.0)
                               : last - recentLength + 1;
    // An empty window leaves the previous search's result: the short window's is the only one.
    const int shortStart = EarlierExtreme(bars, shortFirst, last - 1, last);
    const int trendLast = shortFirst - 1;
    const int trendFirst = std::max(trendLast - earlierLength + 1, firstBar);
    const int trendStart = EarlierExtreme(bars, trendFirst, trendLast, shortStart);
    return {trendStart, shortStart, last};
}

bool CaptureCurrentPattern(Workspace& ws) {
    ViewState& v = ws.view;
    // With two marks, the last bar becomes the third unless it is already marked; it fills the
    // first unused slot.
    if (v.markCount == 2 &&
        std::find(v.markBars.begin(), v.markBars.end(), v.lastBar) == v.markBars.end()) {
        *std::find(v.markBars.begin(), v.markBars.end(), 0) = v.lastBar;
        v.markCount = 3;
    }
    // Cleared first so a failed save leaves the pattern unusable.
    ws.currentPatternUsable = false;
    if (v.markCount == 3) {
        ws.currentPatternUsable =
            SaveTemplate(ws, kCurrentPatternTemplate, TemplateSaveMode::Overwrite);
        return ws.currentPatternUsable;
    }
    // Any count other than three after the step above clears the marks.
    ClearMarks(v);
    return false;
}

int ConditionPatternTemplate(PatternChoice choice, int setRow) {
    if (choice == PatternChoice::CurrentChart) return kCurrentPatternTemplate;
    // A set template needs a row of 0 or more; 0 means no template.
    if (choice == PatternChoice::SavedWithSet && setRow >= 0) return kFirstSetTemplate + setRow;
    return 0;
}

namespace {

ConditionPattern DescribeConditionPattern(const TextTables& texts, const TemplateInfo& info) {
    ConditionPattern p;
    // Lengths count both ends: trendStart 10 and end 30 give 21 bars.
    p.trendLength = info.end - info.trendStart + 1;
    p.shortLength = info.end - info.shortStart + 1;
    // Period texts are messages 73 + period; blanks are removed from the joined text.
    p.description = RemoveBlanks(texts.Message(73 + info.period) + info.name);
    p.span = RemoveBlanks(texts.Message(77) + std::to_string(info.fromDate) + texts.Message(78) +
                          std::to_string(info.toDate) + texts.Message(79));
    p.ok = true;
    return p;
}

}  // namespace

ConditionPattern LoadConditionPattern(Workspace& ws, PatternChoice choice, int setRow) {
    if (choice == PatternChoice::None) {
        // With no pattern chosen, the marks are cleared and an empty pattern is returned.
        ClearMarks(ws.view);
        return {};
    }
    const int n = ConditionPatternTemplate(choice, setRow);
    // LoadTemplate without show still replaces the workspace's bars, marks and template record.
    if (n == 0 || LoadTemplate(ws, n, false) != TemplateLoad::Loaded) return {};
    return DescribeConditionPattern(ws.texts, ws.templateInfo);
}

ConditionPattern ReadConditionPattern(const Workspace& ws, PatternChoice choice, int setRow,
                                      LoadedTemplate* loaded) {
    const int n = ConditionPatternTemplate(choice, setRow);
    if (n == 0) return {};
    // A caller passing loaded receives the template's series; otherwise it goes into a local copy
    // that is freed on return.
    std::unique_ptr<LoadedTemplate> local;
    if (loaded == nullptr) {
        local = std::make_unique<LoadedTemplate>();
        loaded = local.get();
    }
    // A fresh cache per call, since the workspace and its cache are only read here.
    LoaderCache cache;
    if (LoadTemplateSeries(ws.paths.templetDir, n, ws.view.maxBars, cache, *loaded) !=
        TemplateLoad::Loaded)
        return {};
    return DescribeConditionPattern(ws.texts, loaded->info);
}

namespace {

// "Template n <name><period>", with "(from <date> to <date>)" for the lists; a missing template
// says so instead.
std::string TemplateCaption(const Workspace& ws, int n, bool withDates, bool* exists) {
    const TextTables& texts = ws.texts;
    const auto info = ReadTemplateInfoFile(ws.paths.templetDir, n);
    // Whether the template exists is reported whenever a pointer is given, even for a missing one.
    if (exists != nullptr) *exists = info.has_value();
    // A missing template's caption is its label followed by message 21.
    if (!info) return TemplateLabel(texts, n) + " " + texts.Message(21);
    std::string caption =
        TemplateLabel(texts, n) + " " + RemoveBlanks(info->name) + PeriodText(texts, info->period);
    if (withDates) {
        // Dates are inserted as their stored integers, between messages 28 and 29.
        caption += "(" + texts.Message(28) + std::to_string(info->fromDate) + texts.Message(29) +
                   std::to_string(info->toDate) + ")";
    }
    return caption;
}

}  // namespace

std::string TemplateListEntry(const Workspace& ws, int n, bool* exists) {
    return TemplateCaption(ws, n, true, exists);
}

std::string TemplateCheckCaption(const Workspace& ws, int n, bool* exists) {
    return TemplateCaption(ws, n, false, exists);
}

}  // namespace wex
