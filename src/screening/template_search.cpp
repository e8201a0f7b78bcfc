/*
 * Ranks stocks by how closely their recent closes, and optionally volumes, follow a saved
 * template. TemplateSimilarity finds, for one stock, the best template prefix correlating with its
 * last bars. SearchTemplates loads each requested template and builds run items with that
 * template's period. MarketRun workers then load each stock and compute its match, and merge
 * inserts the matches into one descending ranked list. CommitRankedRows copies that list's columns
 * into a workspace slot, and FinishSearchSlot rebuilds the slot's visible rows and texts from its
 * security indexes.
 */
#include "screening/template_search.h"

#include <algorithm>
#include <memory>

#include "data/bar_loader.h"
#include "data/loader_cache.h"
#include "indicators/primitives.h"
#include "screening/result_lists.h"
#include "session/market_catalog.h"
#include "session/workspace.h"

namespace wex {

TemplateMatch TemplateSimilarity(const LoadedTemplate& pattern, const float* closes,
                                 const float* volumes, int lastBar, bool withVolume,
                                 SimilarityScratch& scratch) {
    // The match starts at similarity 0.4 with end bar -1, which is what is returned when the input
    // is too short.
    TemplateMatch match;
    const CurrentTemplate& t = pattern.marks;
    const int t0 = t.trendStartBar;
    // Example: trendStartBar 10 and endBar 29 give a longest window of 20 bars.
    const int longest = t.endBar - t0 + 1;
    // Bars run 1..lastBar, so lastBar 20 with a 20-bar window passes and that window starts at bar
    // 1.
    if (longest < 1 || lastBar < longest) return match;
    // The scratch only grows and is reused across the stocks a worker handles.
    if (scratch.x.size() < static_cast<size_t>(longest)) {
        scratch.x.resize(static_cast<size_t>(longest));
        scratch.y.resize(static_cast<size_t>(longest));
    }
    float* x = scratch.x.data();
    float* y = scratch.y.data();
    const float* tc = pattern.bars.close.Bar0();
    const float* tv = pattern.bars.volume.Bar0();
    // The longest window is tried first; because only a strictly greater similarity replaces the
    // best, a tie keeps the longer window.
    for (int j = t.endBar; j >= t.shortStartBar; --j) {
        const int m = j - t0 + 1;
        // Example: lastBar 100 and m 20 compare stock bars 81..100 with template bars t0..j.
        const int from = lastBar - m + 1;
        // Both buffers are refilled on every pass, since the previous correlation call changed
        // them.
        std::copy(tc + t0, tc + j + 1, x);
        std::copy(closes + from, closes + lastBar + 1, y);
        const float pc = Correlation(x, y, 0, m - 1);
        float similarity = pc;
        // Example: pc 0.8 and vc 0.5 give 0.56 + 0.15 = 0.71; a price correlation of zero or less
        // stays price-only.
        if (withVolume && pc > 0.0F) {
            std::copy(tv + t0, tv + j + 1, x);
            std::copy(volumes + from, volumes + lastBar + 1, y);
            const float vc = Correlation(x, y, 0, m - 1);
            const float price = 0.7F * pc;
            const float volume = 0.3F * vc;
            similarity = price + volume;
        }
        if (similarity > match.similarity) {
            match.similarity = similarity;
            match.endBar = j;
        }
    }
    return match;
}

namespace {

// What a security's comparison gave.
struct SearchResult {
    TemplateMatch match;
    // The date of the stock's last loaded bar.
    int32_t tag = 0;
};

}  // namespace

TemplateSearchOutcome SearchTemplates(const MarketCatalog& catalog, const RunSpec& spec,
                                      const TemplateSearchRequest& request,
                                      const std::atomic<bool>& stop,
                                      const TemplateSearchHooks& hooks) {
    TemplateSearchOutcome outcome;
    ResultList& list = outcome.ranked;
    const int count = static_cast<int>(spec.securities.size());
    // The total counts every requested template, including ones that fail to load; their share is
    // added to doneBefore, so progress still reaches the total.
    const int total = count * static_cast<int>(request.templates.size());
    int doneBefore = 0;
    // The templates are read with a cache of the run's own.
    LoaderCache templateCache;

    for (const int n : request.templates) {
        auto pattern = std::make_unique<LoadedTemplate>();
        if (LoadTemplateSeries(catalog.paths.templetDir, n, spec.maxBars, templateCache,
                               *pattern) != TemplateLoad::Loaded) {
            doneBefore += count;
            continue;
        }
        ++outcome.templatesSearched;
        // Worker progress is offset by the templates already searched. Example: 500 securities,
        // the second template, 20 done reports 520 of 1000 for two templates.
        const auto report = [&](RunProgress progress) {
            if (!hooks.progress) return;
            progress.done += doneBefore;
            progress.total = total;
            hooks.progress(progress, n);
        };
        // An initial report marks the start of this template's turn.
        report({0, 0, -1});

        // Each template with the period it was saved with.
        RunSpec searched = spec;
        // Only the period is replaced; the other run settings are kept.
        searched.period = static_cast<DataPeriod>(pattern->info.period);
        const std::vector<RunItem> items = MakeRunItems(catalog, searched);
        MarketRun<SearchResult, SimilarityScratch> run(items, spec.jobs);
        const LoadedTemplate& t = *pattern;
        const auto visit = [&](MarketRun<SearchResult, SimilarityScratch>::Worker& worker,
                               const RunItem& item, SearchResult& out) {
            // Non-stock items leave the default result, whose end bar of -1 is never ranked.
            if (!item.stock) return;
            const LoadOutcome loaded = worker.Load(item.request);
            // The stock must reach the template's end bar; TemplateSimilarity also needs lastBar
            // to be at least the window length.
            if (!loaded.loaded || loaded.lastBar < t.marks.endBar) return;
            const BarSeries& bars = *worker.bars;
            out.match = TemplateSimilarity(t, bars.close.Bar0(), bars.volume.Bar0(), loaded.lastBar,
                                           request.withVolume, worker.scratch);
            out.tag = bars.date[loaded.lastBar];
        };
        const auto merge = [&](const RunItem& item, SearchResult& out) {
            // Similarity, matched end bar and template number go in as the ranking keys, with the
            // date tag.
            if (out.match.endBar > 0) {
                InsertRanked(list, item.position, out.match.similarity,
                             static_cast<float>(out.match.endBar), static_cast<float>(n), out.tag,
                             RankOrder::Descending);
            }
            // The merge never ends the run itself; only `stop` does.
            return true;
        };
        const OrderedRunOutcome ran = run.Run(visit, merge, report, stop);
        doneBefore += count;
        // Stop is checked again after the run so that a stop arriving between templates also ends
        // the loop.
        if (ran.stopped || stop.load()) {
            outcome.stopped = true;
            break;
        }
    }
    return outcome;
}

void CommitRankedRows(Workspace& ws, int slot, const ResultList& ranked,
                      const std::string& fromText, const std::string& toText) {
    // An out-of-range slot is ignored.
    if (slot < 0 || slot >= kListSlotCount) return;
    ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    // The slot is cleared before the ranked columns replace its own.
    ClearResultList(list);
    list.key1 = ranked.key1;
    list.key2 = ranked.key2;
    list.key3 = ranked.key3;
    list.securityIndex = ranked.securityIndex;
    list.tag = ranked.tag;
    FinishSearchSlot(ws, slot, fromText, toText);
}

void FinishSearchSlot(Workspace& ws, int slot, const std::string& fromText,
                      const std::string& toText) {
    if (slot < 0 || slot >= kListSlotCount) return;
    ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    list.rows.clear();
    // Indexes outside the current securities are skipped, so there may be fewer rows than indexes.
    for (const int32_t index : list.securityIndex) {
        if (index < 0 || index >= ws.securities.Count()) continue;
        list.rows.push_back(ws.securities.entries[static_cast<size_t>(index)]);
    }
    list.dateText = ws.endDateText;
    list.fromText = fromText;
    list.toText = toText;
    list.spareText.clear();
    list.params = list.editedParams;
    list.dirty = 1;
}

}  // namespace wex
