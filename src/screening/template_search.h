#pragma once
// The template search: ranks the chosen stocks by how closely their latest closes (and volumes)
// follow the beginning of a template, for the template-search list (slot 17). A whole-market
// run: the securities are loaded and compared by workers and merged in list order, so the rows
// are the same for any number of workers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/list_records.h"
#include "data/template_file.h"
#include "session/market_run.h"

namespace wex {

struct MarketCatalog;
struct Workspace;

// Per worker: the windows compared, copied because the correlation standardizes in place.
struct SimilarityScratch {
    std::vector<float> x, y;
};

struct TemplateMatch {
    float similarity = 0.4F;  // only a larger value is a match
    int32_t endBar = -1;      // the template bar where the best window ends; -1 for no match
};

// Compares the last bars of `closes`/`volumes` (bars 1..lastBar) with the template's bars
// trendStart..j for every candidate end j from the template's end down to its short-term start.
// Price only, or with `withVolume` 70 % price and 30 % volume where the price correlation is
// positive. A tie keeps the longer window.
TemplateMatch TemplateSimilarity(const LoadedTemplate& pattern, const float* closes,
                                 const float* volumes, int lastBar, bool withVolume,
                                 SimilarityScratch& scratch);

struct TemplateSearchRequest {
    std::vector<int> templates;  // searched in this order (0..9 as ticked)
    bool withVolume = false;     // "price 70 % / volume 30 %"
};

struct TemplateSearchHooks {
    // As a template's turn begins, after each security merged and while waiting: securities
    // done of the whole run (all templates) and the template being searched.
    std::function<void(const RunProgress& progress, int templateNumber)> progress;
};

struct TemplateSearchOutcome {
    // The ranked rows (indexes, keys and tags); no texts and no visible rows.
    ResultList ranked;
    int templatesSearched = 0;  // existing templates whose turn began
    bool stopped = false;
};

// Searches each existing template of the request over the run's securities (stocks only;
// others, failed loads and series shorter than the template are skipped), each with the data
// period it was saved with and the run's adjustment, span and load settings. Setting `stop`
// ends the run after the security being merged, keeping the rows so far.
TemplateSearchOutcome SearchTemplates(const MarketCatalog& catalog, const RunSpec& spec,
                                      const TemplateSearchRequest& request,
                                      const std::atomic<bool>& stop,
                                      const TemplateSearchHooks& hooks = {});

// A search's ranked rows into list slot `slot`, which they replace; then FinishSearchSlot.
void CommitRankedRows(Workspace& ws, int slot, const ResultList& ranked,
                      const std::string& fromText, const std::string& toText);

// After a search: the slot's visible list from its rows, the end-date text of the main window,
// the searched span texts, the parameters the rows were computed with; marked dirty.
void FinishSearchSlot(Workspace& ws, int slot, const std::string& fromText,
                      const std::string& toText);

}  // namespace wex
