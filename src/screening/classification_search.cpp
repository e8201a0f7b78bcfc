/*
 * Computes the classification measures and runs them over a whole market. ClassificationMeasure
 * dispatches on k to one measure, which appends ClassRow values carrying a slot, two keys and a
 * rank order. RunClassificationSearch first loads one reference index per market for 15 and 16.
 * Its MarketRun workers then load each stock, once for the main span and once for the request's
 * span, run every ticked measure, and tag each row with that load's last close and last date. The
 * merge step, on the calling thread, inserts the rows into per-slot ranked lists, and
 * CommitClassification writes the ticked slots and saves them.
 */
#include "screening/classification_search.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "chart/reference_index.h"
#include "core/numeric.h"
#include "data/bar_loader.h"
#include "data/loader_cache.h"
#include "indicators/primitives.h"
#include "screening/template_search.h"
#include "session/market_catalog.h"
#include "session/workspace.h"

namespace wex {

namespace {

constexpr float kNoValue = 1e32F;
// Values at or above kNoValue count as undefined; RisingOrder skips average bars that hold one.
inline bool Defined(float x) {
    return x < kNoValue;
}

// Sum of series[from..to] from the oldest bar, divided by the bar count.
float MeanOf(const float* series, int from, int to) {
    // Callers keep from <= to. With from=8 and to=10, the three values are summed and divided by
    // 3.
    float sum = 0;
    for (int m = from; m <= to; ++m) sum += series[m];
    return sum / static_cast<float>(to - from + 1);
}

// Bars passed from lastBar down before a close that breaks the run.
template <typename Breaks>
int RunLength(const float* c, int firstBar, int lastBar, Breaks breaks) {
    int count = 0;
    // For case 6, closes 12, 11, 13 with 13 last give 1. The step 13 against 11 does not break the
    // run, but 11 against 12 does.
    for (int i = lastBar; i >= firstBar + 1 && !breaks(c[i], c[i - 1]); --i) ++count;
    return count;
}

// Classification 12: the averages turned into rising order within the window.
std::optional<float> RisingOrder(const std::array<int32_t, 5>& p, const ClassSeries& s,
                                 ClassScratch& scratch) {
    const BarSeries& b = s.bars;
    const int last = s.lastBar;
    const int from = last - p[1] + 1;
    const int hi = *WindowMax(b.high.Bar0(), from, last);
    const int lo = *WindowMin(b.low.Bar0(), from, last);
    // This is 0 when the last close sits at the window high and 1 at the low. With high 20, low 10
    // and close 18, it is 0.2.
    const float position = (b.high[hi] - b.close[last]) / (b.high[hi] - b.low[lo]);
    MovingAverage(b.close, s.firstBar, last, p[2], scratch.a2);
    MovingAverage(b.close, s.firstBar, last, p[3], scratch.a3);
    MovingAverage(b.close, s.firstBar, last, p[4], scratch.a4);
    const FloatSeries& a2 = scratch.a2;
    const FloatSeries& a3 = scratch.a3;
    const FloatSeries& a4 = scratch.a4;
    // Finds the latest window bar where both averages are defined and a2 <= a3.
    int o = -1;
    for (int j = last; j >= from; --j) {
        if (Defined(a2[j]) && Defined(a3[j]) && a2[j] <= a3[j]) {
            o = j;
            break;
        }
    }
    // At that bar the third average must also be in order, a2 <= a3 <= a4; otherwise there is no
    // row.
    if (o < 0 || !Defined(a4[o]) || !(a3[o] <= a4[o])) return std::nullopt;
    const FloatSeries* pairs[3][2] = {{&a2, &a3}, {&a2, &a4}, {&a3, &a4}};
    // For each pair, starting from o, the first bar with first >= second must come before the end,
    // and the relation must then hold on every bar to last. If a2 only reaches a3 at o+2 and stays
    // there, the pair passes.
    for (const auto& pair : pairs) {
        const FloatSeries& first = *pair[0];
        const FloatSeries& second = *pair[1];
        int j = o;
        while (j <= last && !(first[j] >= second[j])) ++j;
        if (j > last) return std::nullopt;
        for (; j <= last; ++j) {
            if (!(first[j] >= second[j])) return std::nullopt;
        }
    }
    return position;
}

// Classification 14: the p2-bar average crossing the p3-bar one.
void AverageCross(const std::array<int32_t, 5>& p, const ClassSeries& s, ClassScratch& scratch,
                  std::vector<ClassRow>& rows) {
    const BarSeries& b = s.bars;
    const int last = s.lastBar;
    const int n = last - s.firstBar + 1;
    // With p1=5, p2=5 and p3=10, need is 15 bars. A p1 of -1 selects the expected-cross mode, and
    // any other non-positive p1 yields nothing.
    const int longer = std::max(p[2], p[3]);
    const int need = p[1] > 0 ? p[1] + longer : longer;
    if (p[1] <= 0 && p[1] != -1) return;
    if (n < need || p[2] < 1 || p[3] < 1) return;
    // The averages are computed only over the last need bars.
    MovingAverage(b.close, last - need + 1, last, p[2], scratch.a2);
    MovingAverage(b.close, last - need + 1, last, p[3], scratch.a3);
    const FloatSeries& x = scratch.a2;
    const FloatSeries& y = scratch.a3;
    if (p[1] > 0) {
        bool below = false;
        // At least one of the p1+1 bars up to last must have x below y, and x must be at or above
        // y at last: an upward cross inside the window.
        for (int j = last - p[1]; j <= last && !below; ++j) below = x[j] < y[j];
        if (!below) return;
        const float gap = x[last] - y[last];
        if (gap < 0) return;
        rows.push_back({14, gap / y[last], 0, RankOrder::Descending});
        return;
    }
    const float p2 = static_cast<float>(p[2]);
    const float p3 = static_cast<float>(p[3]);
    // This projects the next average as if the next close repeated the last one. With p2=5, x=10,
    // close[last-4]=9 and close[last]=11, it gives 10-1.8+2.2=10.4.
    const float nextX = x[last] - b.close[last - p[2] + 1] / p2 + b.close[last] / p2;
    const float nextY = y[last] - b.close[last - p[3] + 1] / p3 + b.close[last] / p3;
    // x must still be below y and be projected to reach it; the row goes to slot 13, not 14.
    if (x[last] >= y[last] || nextX - nextY < 0) return;
    rows.push_back({kCrossExpectedSlot, (nextX - nextY) / nextY, 0, RankOrder::Descending});
}

// Classifications 15 and 16: the last p closes against the index's last p closes.
std::optional<float> IndexCorrelation(int p, const ClassSeries& s, const ReferenceIndex* index,
                                      ClassScratch& scratch) {
    if (index == nullptr || p < 1) return std::nullopt;
    if (s.lastBar - p + 1 < s.firstBar || index->refLast - p + 1 < index->refFirst)
        return std::nullopt;
    // The last p closes of each series are copied into scratch and paired by position from each
    // one's own last bar.
    scratch.u.assign(s.bars.close.Bar0() + s.lastBar - p + 1, s.bars.close.Bar0() + s.lastBar + 1);
    scratch.w.assign(index->refClose.Bar0() + index->refLast - p + 1,
                     index->refClose.Bar0() + index->refLast + 1);
    return Correlation(scratch.u.data(), scratch.w.data(), 0, p - 1);
}

}  // namespace

void ClassificationMeasure(int k, const std::array<int32_t, 5>& p, const ClassSeries& s,
                           const ReferenceIndex* index, ClassScratch& scratch,
                           std::vector<ClassRow>& rows) {
    const BarSeries& b = s.bars;
    const int first = s.firstBar;
    const int last = s.lastBar;
    const int n = last - first + 1;
    const float* c = b.close.Bar0();
    switch (k) {
        case 3: {
            if (p[1] < 1 || n < p[1]) return;
            int count = 0;
            // Counts the bars that close at or above their open and at or above the midpoint of
            // their range. With high 12, low 8, open 9 and close 10, the bar counts.
            for (int m = last - p[1] + 1; m <= last; ++m) {
                const float span = b.high[m] + b.low[m];
                if (b.close[m] >= b.open[m] && span <= 2.0F * b.close[m]) ++count;
            }
            if (count > 0) rows.push_back({3, static_cast<float>(count), 0, RankOrder::Descending});
            return;
        }
        case 4: {
            if (p[1] < 1 || n < p[1]) return;
            float sum = 0;
            // The mean of the ranges as a fraction of each close.
            for (int m = last - p[1] + 1; m <= last; ++m) sum += (b.high[m] - b.low[m]) / b.close[m];
            rows.push_back({4, sum / static_cast<float>(p[1]), 0, RankOrder::Descending});
            return;
        }
        case 6:
            rows.push_back({6, static_cast<float>(RunLength(c, first, last, [](float now, float before) {
                                return now < before;
                            })),
                            0, RankOrder::Descending});
            return;
        case 7:
            rows.push_back({7, static_cast<float>(RunLength(c, first, last, [](float now, float before) {
                                return now > before;
                            })),
                            0, RankOrder::Descending});
            return;
        case 8:
        case 9: {
            if (last <= 1 || last < first) return;
            // The change from the first loaded close to the last, shared by 8 and 9 as key1.
            const float change = (c[last] - c[first]) / c[first];
            if (k == 8) {
                // Case 8 takes the lowest low, then the highest high at or after it, and uses the
                // rise between them as key2.
                const int lo = *WindowMin(b.low.Bar0(), first, last);
                const int hi = *WindowMax(b.high.Bar0(), lo, last);
                rows.push_back({8, change, (b.high[hi] - b.low[lo]) / b.low[lo], RankOrder::Descending});
            } else {
                // Case 9 takes the highest high, then the lowest low at or after it. The fall is
                // negative and ranked ascending, so the deepest falls come first.
                const int hi = *WindowMax(b.high.Bar0(), first, last);
                const int lo = *WindowMin(b.low.Bar0(), hi, last);
                rows.push_back({9, change, (b.low[lo] - b.high[hi]) / b.high[hi], RankOrder::Ascending});
            }
            return;
        }
        case 10:
        case 11: {
            if (p[1] < 1 || p[2] < 1 || n < p[1] || n < p[2]) return;
            const float* v = b.volume.Bar0();
            const float shortMean = MeanOf(v, last - p[1] + 1, last);
            const float longMean = MeanOf(v, last - p[2] + 1, last);
            // The short mean volume over the long one; 10 ranks high ratios first, 11 low ones.
            // key2 holds the long mean.
            rows.push_back({k, shortMean / longMean, longMean,
                            k == 10 ? RankOrder::Descending : RankOrder::Ascending});
            return;
        }
        case 12: {
            if (p[1] < 1 || n < p[1] || n < std::max({p[2], p[3], p[4]})) return;
            if (const auto position = RisingOrder(p, s, scratch))
                rows.push_back({12, *position, 0, RankOrder::Descending});
            return;
        }
        case 14:
            AverageCross(p, s, scratch, rows);
            return;
        case 15:
        case 16: {
            const auto r = IndexCorrelation(p[1], s, index, scratch);
            if (!r) return;
            // 16 keeps non-positive correlations negated, so both slots list the strongest
            // relation first.
            if (k == 15 && *r >= 0) rows.push_back({15, *r, 0, RankOrder::Descending});
            if (k == 16 && *r <= 0) rows.push_back({16, -*r, 0, RankOrder::Descending});
            return;
        }
        default:  // 5 and 13 compute nothing
            return;
    }
}

void ParseNextNumber(std::string& text, int32_t& value) {
    // The added trailing blank means find always stops within the text.
    if (text.empty() || text.back() != ' ') text += ' ';
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) {
        text.clear();
        return;
    }
    const size_t end = text.find(' ', start);
    const std::string token = text.substr(start, end - start);
    const std::string padded = std::string(6, ' ') + token;
    // For text "12 30", the token "12" is read as 12. The token "12345678" keeps only its last 7
    // characters and reads as 2345678.
    const double read = Val(std::string_view(padded).substr(padded.size() - 7));
    const int32_t result = RoundHalfEven(read);
    if (result > 0 && result <= 9999999) value = result;
    // Removes any leading blanks, the token and one blank after it.
    text.erase(0, end + 1);
}

namespace {

// A security's rows, each with the last close (key3) and the date of the last bar (tag) of the
// load it was computed on.
struct ClassResult {
    std::vector<ClassRow> rows;
    // keys[r] belongs to rows[r].
    std::vector<std::pair<float, int32_t>> keys;
};

struct ClassWorkerScratch {
    std::unique_ptr<ClassScratch> measures = std::make_unique<ClassScratch>();
};

// The measures of the main span, in their order.
constexpr int kMainSpanMeasures[] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16};

// Markets 1 to 4 can have an index; market 0 never gets one.
constexpr int kMarkets = 5;

}  // namespace

ClassificationOutcome RunClassificationSearch(const MarketCatalog& catalog, const RunSpec& spec,
                                              const ClassificationRequest& request,
                                              const std::atomic<bool>& stop,
                                              const RunProgressHook& progress) {
    ClassificationOutcome outcome;
    bool mainSpan = false;
    // Also set when only 5 or 13 is ticked, although they compute nothing; the main load still
    // happens.
    for (const int k : kMainSpanMeasures) mainSpan |= request.ticked[static_cast<size_t>(k)];
    const bool span = request.ticked[8] || request.ticked[9];
    const auto& params = request.params;

    const std::vector<RunItem> items = MakeRunItems(catalog, spec);
    // 8 and 9 load the request's span as well.
    RunSpec spanSpec = spec;
    spanSpec.startDate = request.spanStart;
    spanSpec.endDate = request.spanEnd;

    // The indexes 15 and 16 compare with, loaded once, before the workers start.
    auto refs = std::make_unique<std::array<ReferenceIndex, kMarkets>>();
    std::array<const ReferenceIndex*, kMarkets> indexes{};
    if (request.ticked[15] || request.ticked[16]) {
        LoaderCache cache;
        for (const RunItem& item : items) {
            if (!item.stock || item.market < 1 || item.market >= kMarkets) continue;
            const auto m = static_cast<size_t>(item.market);
            if (indexes[m] != nullptr) continue;
            // The pointer is set even when the load reports an error, so that market is not tried
            // again.
            if (auto error = LoadRunReferenceIndex(catalog, spec, cache, (*refs)[m], item.market, 0,
                                                   0, 0))
                outcome.indexErrors.push_back(std::move(*error));
            indexes[m] = &(*refs)[m];
        }
    }

    using Run = MarketRun<ClassResult, ClassWorkerScratch>;
    Run run(items, spec.jobs);
    const auto visit = [&](Run::Worker& worker, const RunItem& item, ClassResult& out) {
        if (!item.stock) return;
        BarSeries& bars = *worker.bars;
        // Each row the call adds is tagged with the last close and last date of the load it came
        // from.
        const auto measure = [&](const LoadOutcome& loaded, int c) {
            const size_t before = out.rows.size();
            ClassificationMeasure(
                c, params[static_cast<size_t>(c)], {bars, loaded.firstBar, loaded.lastBar},
                indexes[static_cast<size_t>(std::clamp(item.market, 0, kMarkets - 1))],
                *worker.scratch.measures, out.rows);
            for (size_t r = before; r < out.rows.size(); ++r)
                out.keys.emplace_back(loaded.lastClose, bars.date[loaded.lastBar]);
        };
        if (mainSpan) {
            const LoadOutcome loaded = worker.Load(item.request);
            // A failed main-span load skips 8 and 9 as well.
            if (!loaded.loaded || loaded.lastBar == 0) return;
            for (const int c : kMainSpanMeasures) {
                if (request.ticked[static_cast<size_t>(c)]) measure(loaded, c);
            }
        }
        if (span) {
            // The span load reuses the worker's bars; the main measures have already read them.
            const LoadOutcome loaded = worker.Load(
                MakeRunLoadRequest(catalog, spanSpec, item.market,
                                   catalog.securities.entries[static_cast<size_t>(item.position)]));
            if (!loaded.loaded || loaded.lastBar == 0) return;
            for (const int c : {8, 9}) {
                if (request.ticked[static_cast<size_t>(c)]) measure(loaded, c);
            }
        }
    };
    const auto merge = [&](const RunItem& item, ClassResult& out) {
        // For example, classification 14 with p1 = -1 writes to slot 13, so those rows are dropped
        // when 13 is not ticked.
        for (size_t r = 0; r < out.rows.size(); ++r) {
            const ClassRow& row = out.rows[r];
            // Rows of an unticked slot would change a list nobody asked for.
            if (!request.ticked[static_cast<size_t>(row.slot)]) continue;
            InsertRanked(outcome.ranked[static_cast<size_t>(row.slot)], item.position, row.key1,
                         row.key2, out.keys[r].first, out.keys[r].second, row.order);
        }
        return true;
    };
    // After a stop the outcome still holds every row merged so far.
    outcome.stopped = run.Run(visit, merge, progress, stop).stopped;
    return outcome;
}

bool CommitClassification(Workspace& ws, const ClassificationRequest& request,
                          const ClassificationOutcome& outcome, const std::string& fromText,
                          const std::string& toText) {
    for (int k = kFirstClassification; k <= kLastClassification; ++k) {
        if (request.ticked[static_cast<size_t>(k)])
            CommitRankedRows(ws, k, outcome.ranked[static_cast<size_t>(k)], fromText, toText);
    }
    // Only the ticked slots were marked; false when writing a list file fails.
    return SaveDirtyResultLists(ws);
}

}  // namespace wex
