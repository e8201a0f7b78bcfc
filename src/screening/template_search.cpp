#include "screening/template_search.h"

#include <algorithm>
#include <memory>

#include "session/securities.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"
#include "data/bar_loader.h"
#include "indicators/primitives.h"
#include "screening/result_lists.h"
#include "screening/selection_dialog_model.h"

namespace wex {

TemplateMatch TemplateSimilarity(const LoadedTemplate& pattern, const float* closes,
                                 const float* volumes, int lastBar, bool withVolume,
                                 SimilarityScratch& scratch) {
    TemplateMatch match;
    const CurrentTemplate& t = pattern.marks;
    const int t0 = t.trendStartBar;
    const int longest = t.endBar - t0 + 1;
    if (longest < 1 || lastBar < longest) return match;
    if (scratch.x.size() < static_cast<size_t>(longest)) {
        scratch.x.resize(static_cast<size_t>(longest));
        scratch.y.resize(static_cast<size_t>(longest));
    }
    float* x = scratch.x.data();
    float* y = scratch.y.data();
    const float* tc = pattern.bars.close.Bar0();
    const float* tv = pattern.bars.volume.Bar0();
    for (int j = t.endBar; j >= t.shortStartBar; --j) {
        const int m = j - t0 + 1;
        const int from = lastBar - m + 1;
        std::copy(tc + t0, tc + j + 1, x);
        std::copy(closes + from, closes + lastBar + 1, y);
        const float pc = Correlation(x, y, 0, m - 1);
        float similarity = pc;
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

// One selected security: how to load it, and what the comparison gave.
struct SearchItem {
    int32_t securityIndex = -1;
    bool stock = false;
    LoadRequest request;
    TemplateMatch match;
    int32_t tag = 0;
};

// What a worker owns for the whole run.
struct SearchWorker {
    LoaderCache cache;
    std::unique_ptr<BarSeries> bars = std::make_unique<BarSeries>();
    SimilarityScratch scratch;
};

}  // namespace

TemplateSearchOutcome SearchTemplates(Workspace& ws, const TemplateSearchRequest& request,
                                      const std::atomic<bool>& stop,
                                      const TemplateSearchHooks& hooks) {
    TemplateSearchOutcome outcome;
    ResultList& list = ws.resultLists.lists[kTemplateSearchSlot];
    ClearResultList(list);

    std::vector<int32_t> selected;
    for (int32_t i = 0; i < ws.securities.Count(); ++i) {
        if (IsSelectedForRun(ws.selection, i)) selected.push_back(i);
    }
    const int count = static_cast<int>(selected.size());
    const int total = count * static_cast<int>(request.templates.size());
    int doneBefore = 0;
    int32_t lastMerged = -1;
    const int jobs = std::max(1, request.jobs);

    for (const int n : request.templates) {
        auto pattern = std::make_unique<LoadedTemplate>();
        if (LoadTemplateSeries(ws.paths.templetDir, n, ws.view.maxBars, ws.loaderCache, *pattern) !=
            TemplateLoad::Loaded) {
            doneBefore += count;
            continue;
        }
        ++outcome.templatesSearched;
        if (hooks.templateStarted) hooks.templateStarted(n);
        ws.templateInfo = pattern->info;
        ws.currentTemplate = pattern->marks;

        // The loads are prepared here, from the workspace; the workers read only these.
        ViewState& v = ws.view;
        v.dataPeriod = static_cast<DataPeriod>(pattern->info.period);
        v.startDate = request.startDate;
        v.endDate = request.endDate;
        std::vector<SearchItem> items(selected.size());
        for (size_t k = 0; k < selected.size(); ++k) {
            SearchItem& item = items[k];
            item.securityIndex = selected[k];
            const int market = FindMarketOfIndex(ws, item.securityIndex);
            item.stock = IsStockEntry(ws, item.securityIndex, market) != 0;
            if (item.stock) {
                item.request = MakeLoadRequest(
                    ws, -1, market, ws.securities.entries[static_cast<size_t>(item.securityIndex)]);
            }
        }

        std::vector<SearchWorker> workers(static_cast<size_t>(std::min(jobs, std::max(count, 1))));
        for (SearchWorker& w : workers) w.cache.listings.SetSnapshots(true);
        const LoadedTemplate& t = *pattern;
        OrderedRunHooks run;
        run.visit = [&](int w, int k) {
            SearchItem& item = items[static_cast<size_t>(k)];
            if (!item.stock) return;
            SearchWorker& worker = workers[static_cast<size_t>(w)];
            BarSeries& bars = *worker.bars;
            const LoadOutcome loaded = LoadSeries(item.request, worker.cache, bars);
            if (!loaded.loaded || loaded.lastBar < t.marks.endBar) return;
            item.match = TemplateSimilarity(t, bars.close.Bar0(), bars.volume.Bar0(),
                                            loaded.lastBar, request.withVolume, worker.scratch);
            item.tag = bars.date[loaded.lastBar];
        };
        run.merge = [&](int k) {
            const SearchItem& item = items[static_cast<size_t>(k)];
            lastMerged = item.securityIndex;
            if (item.match.endBar > 0) {
                InsertRanked(list, item.securityIndex, item.match.similarity,
                             static_cast<float>(item.match.endBar), static_cast<float>(n), item.tag,
                             RankOrder::Descending);
            }
            return true;
        };
        run.idle = [&](int merged) {
            if (hooks.progress) hooks.progress(doneBefore + merged, total, lastMerged);
        };
        const OrderedRunOutcome ran = RunInOrder(count, jobs, run, stop);
        doneBefore += count;
        if (ran.stopped || stop.load()) {
            outcome.stopped = true;
            break;
        }
    }
    return outcome;
}

void FinishSearchSlot(Workspace& ws, int slot, const std::string& fromText,
                      const std::string& toText) {
    if (slot < 0 || slot >= kListSlotCount) return;
    ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
    list.rows.clear();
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
