#pragma once
// The template search: ranks the selected stocks by how closely their latest closes (and
// volumes) follow the beginning of a template, into the template-search list (slot 17). A
// whole-market run: the securities are loaded and compared by workers and merged in list order,
// so the list is the same for any number of workers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ordered_run.h"
#include "data/template_file.h"

namespace wex {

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
    int32_t startDate = 0;       // the range loaded for every security
    int32_t endDate = 99999999;
    int jobs = DefaultJobs();
};

struct TemplateSearchHooks {
    // A template's turn begins (the dialog marks its box).
    std::function<void(int templateNumber)> templateStarted;
    // After each security and while waiting: securities done of the whole run (all templates),
    // and the SecurityList index of the last one merged (-1 before the first).
    std::function<void(int done, int total, int32_t securityIndex)> progress;
};

struct TemplateSearchOutcome {
    int templatesSearched = 0;  // existing templates whose turn began
    bool stopped = false;
};

// Clears slot 17 and searches each existing template of the request over the securities the
// selection flags choose (stocks only; others and failed loads are skipped), each with the data
// period it was saved with and the view's ex-rights choice. The slot's rows are left for
// FinishSearchSlot; nothing is saved. Setting `stop` ends the run after the security being
// merged, keeping the rows so far.
TemplateSearchOutcome SearchTemplates(Workspace& ws, const TemplateSearchRequest& request,
                                      const std::atomic<bool>& stop,
                                      const TemplateSearchHooks& hooks = {});

// After a search: the slot's visible list from its rows, the end-date text of the main window,
// the searched span texts, the parameters the rows were computed with; marked dirty.
void FinishSearchSlot(Workspace& ws, int slot, const std::string& fromText,
                      const std::string& toText);

}  // namespace wex
