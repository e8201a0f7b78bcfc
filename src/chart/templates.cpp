#include "chart/templates.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/encoding.h"
#include "core/file_util.h"
#include "core/numeric.h"
#include "indicators/primitives.h"
#include "session/workspace.h"
#include "session/workspace_texts.h"

namespace wex {
namespace {

// The text followed by 20 blanks, cut to 20 characters.
std::string NameField(const std::string& text) {
    return Utf8Left(text + std::string(kTemplateNameBytes, ' '), kTemplateNameBytes);
}

void ClearMarks(ViewState& v) {
    v.markBars.fill(0);
    v.markCount = 0;
}

// The earlier of the highest and the lowest close of first..last; `fallback` for an empty window.
int EarlierExtreme(const BarSeries& bars, int first, int last, int fallback) {
    const auto high = WindowMax(bars.close, first, last);
    const auto low = WindowMin(bars.close, first, last);
    if (!high || !low) return fallback;
    return std::min(*high, *low);
}

std::string PeriodText(const TextTables& texts, int32_t period) {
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
    ws.templateInfo = TemplateInfo{};
    const auto info = ReadTemplateInfoFile(ws.paths.templetDir, n);
    if (!info) return false;
    ws.templateInfo = *info;
    return true;
}

bool SaveTemplate(Workspace& ws, int n, TemplateSaveMode mode) {
    const TextTables& texts = ws.texts;
    if (mode == TemplateSaveMode::Ask && TemplateExists(ws, n) && ws.ui != nullptr &&
        !ws.ui->AskOkCancel(TemplateLabel(texts, n) + texts.Message(23), texts.Message(2), true))
        return false;

    ViewState& v = ws.view;
    std::array<int32_t, 4> s = v.markBars;
    std::sort(s.begin(), s.end());
    v.markBars = s;
    const bool four = s[0] != 0;
    const int32_t trendStart = four ? s[0] : s[1];
    const int32_t shortStart = four ? s[1] : s[2];
    const int32_t end = four ? s[2] : s[3];
    const int32_t afterEnd = s[3];
    // Marks are only ever placed on loaded bars; anything else is no pattern to store.
    if (trendStart < std::max(v.firstBar, 1) || afterEnd > v.lastBar ||
        afterEnd > BarSeries::kLastSlot)
        return false;

    TemplateInfo info;
    if (mode == TemplateSaveMode::Overlay) {
        info.name = NameField(texts.Message(24));
    } else if (v.selectedScore < 0) {
        info.name = NameField(ws.securities.Current());
    } else {
        info.name = ws.currentTemplate.name;
    }
    info.period = static_cast<int32_t>(v.dataPeriod);
    info.trendStart = trendStart;
    info.shortStart = shortStart;
    info.end = end;
    info.afterEnd = afterEnd;
    info.fromDate = ws.bars.date[trendStart];
    info.toDate = ws.bars.date[afterEnd];

    const std::string& dir = ws.paths.templetDir;
    // Without its record the old template no longer counts, so a failed write never leaves the
    // new bars under the old record.
    std::remove(ResolveForWrite(TemplatePathsOf(dir, n).inf).c_str());
    if (!WriteTemplateFiles(dir, n, info, ws.bars, trendStart, afterEnd)) {
        ShowFileMessage(ws, TemplatePathsOf(dir, n).inf, 1);
        return false;
    }
    return true;
}

TemplateLoad LoadTemplate(Workspace& ws, int n, bool show) {
    auto loaded = std::make_unique<LoadedTemplate>();
    ViewState& v = ws.view;
    const TemplateLoad result =
        LoadTemplateSeries(ws.paths.templetDir, n, v.maxBars, ws.loaderCache, *loaded);
    if (result != TemplateLoad::Loaded) return result;
    ws.templateInfo = loaded->info;
    v.startDate = loaded->info.fromDate;
    v.endDate = loaded->info.toDate;
    ws.bars = loaded->bars;
    ws.lastClose = loaded->lastClose;
    v.firstBar = loaded->firstBar;
    v.lastBar = loaded->lastBar;
    v.lastDisplayBar = v.lastVisible = v.cursorBar = v.lastBar;
    v.loadingFlag = false;
    const CurrentTemplate& m = loaded->marks;
    v.markBars = {m.trendStartBar, m.shortStartBar, m.endBar, m.afterEndBar};
    v.markCount = loaded->markCount;
    if (v.markCount == 3) v.markBars[3] = 0;
    ws.currentTemplate = m;
    if (show) {
        v.dataPeriod = static_cast<DataPeriod>(loaded->info.period);
        v.adjustMode = false;
        v.redrawFlag = false;
    }
    return result;
}

void WarnTemplateUnusable(Workspace& ws, int n, TemplateLoad why) {
    if (ws.ui == nullptr || why == TemplateLoad::Loaded) return;
    const int message = why == TemplateLoad::Missing ? 30 : 31;
    ws.ui->ShowMessage(TemplateLabel(ws.texts, n) + ws.texts.Message(message), ws.texts.Message(2),
                       MessageKind::Warning);
}

void DefaultMarks(Workspace& ws, int recentLength, int earlierLength, int minBars) {
    ViewState& v = ws.view;
    if (v.lastBar - v.firstBar + 1 < minBars) {
        ClearMarks(v);
        return;
    }
    if (v.markCount > 1) return;
    const auto marks =
        AutomaticMarks(ws.bars, v.firstBar, v.lastBar, recentLength, earlierLength, minBars);
    v.markBars = {marks[0], marks[1], marks[2], 0};
    v.markCount = 3;
}

std::array<int32_t, 3> AutomaticMarks(const BarSeries& bars, int firstBar, int lastBar,
                                      int recentLength, int earlierLength, int minBars) {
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
    if (v.markCount == 2 &&
        std::find(v.markBars.begin(), v.markBars.end(), v.lastBar) == v.markBars.end()) {
        *std::find(v.markBars.begin(), v.markBars.end(), 0) = v.lastBar;
        v.markCount = 3;
    }
    ws.currentPatternUsable = false;
    if (v.markCount == 3) {
        ws.currentPatternUsable =
            SaveTemplate(ws, kCurrentPatternTemplate, TemplateSaveMode::Overwrite);
        return ws.currentPatternUsable;
    }
    ClearMarks(v);
    return false;
}

ConditionPattern LoadConditionPattern(Workspace& ws, PatternChoice choice, int setRow) {
    ConditionPattern p;
    int n = 0;
    if (choice == PatternChoice::CurrentChart) {
        n = kCurrentPatternTemplate;
    } else if (choice == PatternChoice::SavedWithSet) {
        n = kFirstSetTemplate + setRow;
    } else {
        ClearMarks(ws.view);
        return p;
    }
    if (setRow < 0 && choice == PatternChoice::SavedWithSet) return p;
    if (LoadTemplate(ws, n, false) != TemplateLoad::Loaded) return p;
    const TemplateInfo& info = ws.templateInfo;
    const TextTables& texts = ws.texts;
    p.trendLength = info.end - info.trendStart + 1;
    p.shortLength = info.end - info.shortStart + 1;
    p.description = RemoveBlanks(texts.Message(73 + info.period) + info.name);
    p.span = RemoveBlanks(texts.Message(77) + std::to_string(info.fromDate) + texts.Message(78) +
                          std::to_string(info.toDate) + texts.Message(79));
    p.ok = true;
    return p;
}

namespace {

// "Template n <name><period>", with "(from <date> to <date>)" for the lists; a missing template
// says so instead.
std::string TemplateCaption(const Workspace& ws, int n, bool withDates, bool* exists) {
    const TextTables& texts = ws.texts;
    const auto info = ReadTemplateInfoFile(ws.paths.templetDir, n);
    if (exists != nullptr) *exists = info.has_value();
    if (!info) return TemplateLabel(texts, n) + " " + texts.Message(21);
    std::string caption =
        TemplateLabel(texts, n) + " " + RemoveBlanks(info->name) + PeriodText(texts, info->period);
    if (withDates) {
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
