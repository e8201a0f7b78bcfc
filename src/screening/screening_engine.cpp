/*
 * Runs a condition set over every security of a market catalog and collects the bars where all
 * enabled conditions hold. RunScreening loads the pattern template when pattern conditions are on
 * and prepares each market's ScreenIndex, deciding the index conditions once per index bar. It
 * then hands the items to MarketRun workers. Each worker loads bars and calls EvaluateSecurity,
 * which fills s.alive with candidate bars and narrows that list group by group. The merge callback
 * turns each result into rows, hits and holding statistics, and can stop the run. Afterwards a
 * yearly occurrence estimate is stored.
 */
#include "screening/screening_engine.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "chart/reference_index.h"
#include "core/text_file.h"
#include "data/bar_loader.h"
#include "data/loader_cache.h"
#include "data/template_file.h"
#include "indicators/indicators.h"
#include "indicators/kernels.h"
#include "indicators/primitives.h"
#include "screening/screening_series.h"
#include "session/market_catalog.h"

namespace wex {

namespace {

// Values of 1e32 or more mark missing data; Valid accepts only values below that.
constexpr float kNoValue = 1e32F;
inline bool Valid(float x) {
    return x < kNoValue;
}
// Bounds are inclusive. A missing 1e32 is above any int32 bound, so a missing value fails every
// range test.
inline bool InRange(float value, int32_t lo, int32_t hi) {
    return static_cast<float>(lo) <= value && value <= static_cast<float>(hi);
}

// Indicator ids of the groups.
constexpr int kRsi = 1, kObv = 2, kKdj = 3, kMacd = 4, kBias = 6, kSar = 9, kBoll = 12, kZwc = 13,
              kZwx = 16;

// Largest (or smallest) value of the n bars ending at every bar of firstBar..lastBar; n = 0 means
// every bar from firstBar. Window searches as everywhere else: the first value is taken as it is,
// later ones of 1e32 or more never win the maximum.
void WindowHighs(const FloatSeries& src, int firstBar, int lastBar, int n, FloatSeries& dst) {
    if (lastBar < firstBar) return;
    if (n > 0) {
        RollingMax(firstBar, lastBar, n, src, dst);
        return;
    }
    // With n = 0 the maximum runs from firstBar: values 5, 1e32, 7 give 5, 5, 7.
    float best = src[firstBar];
    for (int m = firstBar; m <= lastBar; ++m) {
        if (src[m] > best && src[m] < kNoValue) best = src[m];
        dst[m] = best;
    }
}
void WindowLows(const FloatSeries& src, int firstBar, int lastBar, int n, FloatSeries& dst) {
    if (lastBar < firstBar) return;
    if (n > 0) {
        RollingMin(firstBar, lastBar, n, src, dst);
        return;
    }
    float best = src[firstBar];
    for (int m = firstBar; m <= lastBar; ++m) {
        if (src[m] < best) best = src[m];
        dst[m] = best;
    }
}

// The start of a window of n bars ending at j; n = 0 means from `first`.
inline int WindowStart(int j, int n, int first) {
    // A window of 10 bars ending at 30 starts at 21.
    return n == 0 ? first : j - n + 1;
}

// Binds the set, the bars and the shared scratch for the tests. On and P read the set by condition
// id, and Apply narrows s.alive.
struct Group {
    const ConditionSet& set;
    const BarSeries& b;
    int firstBar;
    ScreeningScratch& s;

    bool On(int id) const { return set.enabled[static_cast<size_t>(id)] != 0; }
    int32_t P(int id) const { return set.params[static_cast<size_t>(id)]; }
    bool Any(int from, int to) const {
        for (int id = from; id <= to; ++id) {
            if (On(id)) return true;
        }
        return false;
    }
    // Tests every bar not yet failed and keeps those where the group holds.
    template <typename Test>
    void Apply(Test test) const {
        std::vector<int32_t>& alive = s.alive;
        size_t kept = 0;
        for (const int32_t j : alive) {
            // Compaction in place keeps the bars in order; kept never passes the element being
            // read.
            if (test(j)) alive[kept++] = j;
        }
        alive.resize(kept);
    }
    // The indicator's lines go into s.lines, which the next Compute overwrites, so each test runs
    // right after its own Compute.
    void Compute(const ScreeningInput& in, int id, int lastBar) const {
        ComputeIndicator(IndicatorInput{b, lastBar}, in.indicatorParams, id, firstBar, lastBar,
                         s.lines, s.indicatorScratch);
    }
};

void TestZwc(const Group& g) {
    const float* fast = g.s.lines.line1.Bar0();
    const float* slow = g.s.lines.line2.Bar0();
    const int fb = g.firstBar;
    g.Apply([&](int j) {
        const int p = j - 1;
        // Conditions 141 and 142 are crossings: the fast line was at or below the slow line on the
        // previous bar and is at or above it now, or the reverse.
        const bool prevValid = j > fb && Valid(fast[p]) && Valid(slow[p]);
        if (g.On(141) && !(prevValid && fast[p] <= slow[p] && fast[j] >= slow[j])) return false;
        if (g.On(142) && !(prevValid && fast[p] >= slow[p] && fast[j] <= slow[j])) return false;
        const bool turnable = p >= fb && Valid(slow[p]);
        if (g.On(143) && !(turnable && fast[j] > fast[p])) return false;
        if (g.On(144) && !(turnable && fast[j] < fast[p])) return false;
        if (g.On(145) && !(turnable && slow[j] > slow[p])) return false;
        if (g.On(146) && !(turnable && slow[j] < slow[p])) return false;
        if (g.On(147) && !InRange(fast[j], g.P(138), g.P(139))) return false;
        // An invalid slow value fails 148 before the range test.
        if (g.On(148) && !(Valid(slow[j]) && InRange(slow[j], g.P(9), g.P(10)))) return false;
        if (g.On(149)) {
            // The window is cut to the loaded bars.
            bool low = false;
            // With P(140) = 5 and j = fb + 2, only fb..j are checked.
            for (int m = std::max(j - g.P(140) + 1, fb); m <= j && !low; ++m) {
                low = static_cast<double>(fast[m]) <= 0.0001;
            }
            if (!low) return false;
        }
        return true;
    });
}

void TestZwx(const Group& g) {
    const float* t = g.s.lines.line1.Bar0();
    const float* c = g.b.close.Bar0();
    g.Apply([&](int j) {
        const int p = j - 1;
        // Conditions 151 and 152 are crossings of the close through the line; only the previous
        // line value is checked for validity.
        if (g.On(151) && !(Valid(t[p]) && c[j] >= t[j] && c[p] <= t[p])) return false;
        if (g.On(152) && !(Valid(t[p]) && c[j] <= t[j] && c[p] >= t[p])) return false;
        if (g.On(153) && !(Valid(t[j]) && c[j] >= t[j])) return false;
        if (g.On(154) && !(Valid(t[j]) && c[j] <= t[j])) return false;
        return true;
    });
}

// The histogram turned n bars ago and kept its sign since.
bool MacdReversal(const float* h, int j, int n, int firstBar) {
    // With n = 3, h[d] must be negative, h[d+1..j] non-negative and h[j] positive. A zero h[j]
    // passes once d is in range and valid.
    const int d = j - n;
    if (d < firstBar || !Valid(h[d])) return false;
    if (h[j] > 0) {
        for (int m = d + 1; m <= j; ++m) {
            if (!(h[m] >= 0)) return false;
        }
        return h[d] < 0;
    }
    if (h[j] < 0) {
        for (int m = d + 1; m <= j; ++m) {
            if (!(h[m] <= 0)) return false;
        }
        return h[d] > 0;
    }
    return true;
}

void TestMacd(const Group& g) {
    const float* dif = g.s.lines.line1.Bar0();
    const float* dea = g.s.lines.line2.Bar0();
    const float* h = g.s.lines.line3.Bar0();
    g.Apply([&](int j) {
        const bool hv = Valid(h[j]);
        if (g.On(61) && !(hv && h[j] > 0)) return false;
        if (g.On(62) && !(hv && h[j] < 0)) return false;
        // Conditions 63 and 64 compare the histogram's size with the previous bar's.
        if (g.On(63) && !(hv && std::fabs(h[j]) > std::fabs(h[j - 1]))) return false;
        if (g.On(64) && !(hv && std::fabs(h[j]) < std::fabs(h[j - 1]))) return false;
        if (g.On(65) && !(Valid(dif[j]) && dif[j] > 0)) return false;
        if (g.On(66) && !(Valid(dif[j]) && dif[j] < 0)) return false;
        if (g.On(67) && !(Valid(dea[j]) && dea[j] > 0)) return false;
        if (g.On(68) && !(Valid(dea[j]) && dea[j] < 0)) return false;
        if (g.On(69) && !MacdReversal(h, j, g.P(11), g.firstBar)) return false;
        return true;
    });
}

// SAR changed sides n bars ago and stayed on its side since.
bool SarSideChange(const float* sar, const float* c, int j, int n, int firstBar) {
    // The side at d must be the opposite one, or equal to the close. A SAR equal to the close at j
    // passes once d is in range and valid.
    const int d = j - n;
    if (d < firstBar || !Valid(sar[d])) return false;
    if (sar[j] < c[j]) {
        for (int m = d + 1; m <= j; ++m) {
            if (sar[m] > c[m]) return false;
        }
        return sar[d] >= c[d];
    }
    if (sar[j] > c[j]) {
        for (int m = d + 1; m <= j; ++m) {
            if (!(sar[m] >= c[m])) return false;
        }
        return sar[d] <= c[d];
    }
    return true;
}

void TestSar(const Group& g) {
    const float* sar = g.s.lines.line1.Bar0();
    const float* c = g.b.close.Bar0();
    g.Apply([&](int j) {
        if (g.On(71) && !(Valid(sar[j]) && sar[j] <= c[j])) return false;
        if (g.On(72) && !(Valid(sar[j]) && sar[j] >= c[j])) return false;
        if (g.On(73) && !SarSideChange(sar, c, j, g.P(35), g.firstBar)) return false;
        return true;
    });
}

void TestKdj(const Group& g) {
    const float* k = g.s.lines.line1.Bar0();
    const float* d = g.s.lines.line2.Bar0();
    const float* jl = g.s.lines.line3.Bar0();
    g.Apply([&](int j) {
        const bool kv = Valid(k[j]);
        // Only k is checked for validity; d and jl are compared as they are.
        if (g.On(81) && !(kv && k[j] > d[j])) return false;
        if (g.On(82) && !(kv && k[j] < d[j])) return false;
        if (g.On(85) && !(kv && jl[j] > k[j])) return false;
        if (g.On(86) && !(kv && jl[j] < k[j])) return false;
        // The range tests need no validity check, since InRange already fails a missing value.
        if (g.On(83) && !InRange(k[j], g.P(36), g.P(37))) return false;
        if (g.On(84) && !InRange(d[j], g.P(38), g.P(39))) return false;
        if (g.On(87) && !InRange(jl[j], g.P(47), g.P(48))) return false;
        return true;
    });
}

void TestRsi(const Group& g) {
    const float* r1 = g.s.lines.line1.Bar0();
    const float* r2 = g.s.lines.line2.Bar0();
    g.Apply([&](int j) {
        if (g.On(91) && !(Valid(r1[j]) && r1[j] > r2[j])) return false;
        if (g.On(92) && !(Valid(r1[j]) && r1[j] < r2[j])) return false;
        if (g.On(93) && !InRange(r1[j], g.P(40), g.P(41))) return false;
        if (g.On(94) && !InRange(r2[j], g.P(42), g.P(43))) return false;
        return true;
    });
}

void TestBias(const Group& g) {
    const float* l = g.s.lines.line1.Bar0();
    g.Apply([&](int j) {
        const int p = j - 1;
        // Conditions 101 and 102 need a valid previous value, so the first bar fails them.
        const bool prev = p >= g.firstBar && Valid(l[p]);
        if (g.On(101) && !(prev && l[j] > l[p])) return false;
        if (g.On(102) && !(prev && l[j] < l[p])) return false;
        if (g.On(103) && !(Valid(l[j]) && InRange(l[j], g.P(44), g.P(45)))) return false;
        return true;
    });
}

void TestBoll(const Group& g) {
    const float* up = g.s.lines.line1.Bar0();
    const float* mid = g.s.lines.line2.Bar0();
    const float* lo = g.s.lines.line3.Bar0();
    const float* c = g.b.close.Bar0();
    // k picks the band: 0 the lower, 1 the middle, 2 the upper. Condition 105 + 2k is the close
    // crossing up through that band, and 106 + 2k crossing down.
    const float* bands[3] = {lo, mid, up};  // crossings 105/106, 107/108, 109/110
    g.Apply([&](int j) {
        const int p = j - 1;
        const bool hasPrev = p >= g.firstBar;
        for (int k = 0; k < 3; ++k) {
            const float* band = bands[k];
            const bool ok = hasPrev && Valid(band[p]);
            if (g.On(105 + 2 * k) && !(ok && c[p] < band[p] && c[j] >= band[j])) return false;
            if (g.On(106 + 2 * k) && !(ok && c[p] > band[p] && c[j] <= band[j])) return false;
        }
        // Here the order is reversed: 111/112 are above/below the upper band, 113/114 the middle
        // and 115/116 the lower.
        const float* sides[3] = {up, mid, lo};  // 111/112, 113/114, 115/116
        for (int k = 0; k < 3; ++k) {
            const float* band = sides[k];
            const bool ok = Valid(band[j]);
            if (g.On(111 + 2 * k) && !(ok && c[j] > band[j])) return false;
            if (g.On(112 + 2 * k) && !(ok && c[j] < band[j])) return false;
        }
        // Band width (upper minus lower) widening (117) or narrowing (118) against the previous
        // bar; only the previous upper value is checked for validity.
        if (g.On(117) || g.On(118)) {
            const bool ok = hasPrev && Valid(up[p]);
            const float w = up[j] - lo[j];
            const float wp = up[p] - lo[p];
            if (g.On(117) && !(ok && w > wp)) return false;
            if (g.On(118) && !(ok && w < wp)) return false;
        }
        return true;
    });
}

void TestObv(const Group& g, int lastBar) {
    const FloatSeries& obv = g.s.lines.line1;
    // n = P(58) bars form the OBV window, both for the window extremes and for the change
    // measured.
    const int n = g.P(58);
    RollingMax(g.firstBar, lastBar, n, obv, g.s.obvHigh);
    RollingMin(g.firstBar, lastBar, n, obv, g.s.obvLow);
    const float* o = obv.Bar0();
    const float* hi = g.s.obvHigh.Bar0();
    const float* lo = g.s.obvLow.Bar0();
    float riseTotal = 0;
    float fallTotal = 0;
    int riseCount = 0;
    int fallCount = 0;
    // Over all loaded bars: where OBV rose across its window, its distance above the window low is
    // added to the rise total; otherwise its distance below the window high goes to the fall
    // total.
    for (int m = g.firstBar + n - 1; m <= lastBar; ++m) {
        if (o[m] > o[m - n + 1]) {
            riseTotal += o[m] - lo[m];
            ++riseCount;
        } else {
            fallTotal += hi[m] - o[m];
            ++fallCount;
        }
    }
    // With one or no samples the average is the total itself, 0 when there were none.
    const float avgRise = riseCount > 1 ? riseTotal / static_cast<float>(riseCount) : riseTotal;
    const float avgFall = fallCount > 1 ? fallTotal / static_cast<float>(fallCount) : fallTotal;
    g.Apply([&](int j) {
        const int start = j - n + 1;
        if (start < g.firstBar) return false;
        const float delta = o[j] - o[start];
        // Condition 75 is a rise of at most the average, 77 a rise of at least it, and 76/78 the
        // same for falls. Condition 79 needs the window range within a third of the average rise.
        if (g.On(75) && !(delta >= 0 && delta <= avgRise)) return false;
        if (g.On(76) && !(delta <= 0 && -delta <= avgFall)) return false;
        if (g.On(77) && !(delta >= avgRise)) return false;
        if (g.On(78) && !(-delta >= avgFall)) return false;
        if (g.On(79) && !(hi[j] - lo[j] <= avgRise / 3.0F)) return false;
        return true;
    });
}

void TestGaps(const Group& g, int lastBar) {
    int8_t* gap = g.s.gap.Bar0();
    // The gap series is rebuilt for all loaded bars before testing.
    ComputeGapSeries(g.b, g.firstBar, lastBar, gap);
    const int fb = g.firstBar;
    g.Apply([&](int j) {
        // Conditions 47 and 48 need exact counts (parameters 7 and 8) with signs 1 and -1; 49 and
        // 50 need minimum counts (parameters 49 and 50).
        if (g.On(47) && !ExactGapCount(gap, j, g.P(7), 1, fb)) return false;
        if (g.On(48) && !ExactGapCount(gap, j, g.P(8), -1, fb)) return false;
        if (g.On(49) && !MinimumGapCount(gap, j, g.P(49), 1, fb)) return false;
        if (g.On(50) && !MinimumGapCount(gap, j, g.P(50), -1, fb)) return false;
        return true;
    });
}

void TestAmplitudes(const Group& g, int lastBar) {
    const BarSeries& b = g.b;
    const int fb = g.firstBar;
    const int n = g.P(57);
    // Only enabled kinds are computed. Kind 0 is the high-low range over the low (high 11, low 10
    // gives 10), kind 1 the body over the close, kind 2 the close change over the previous close.
    for (int k = 0; k < 3; ++k) {
        if (!g.On(51 + k)) continue;
        FloatSeries& a = g.s.amplitude[static_cast<size_t>(k)];
        for (int m = fb; m <= lastBar; ++m) {
            if (k == 0) {
                const float range = b.high[m] - b.low[m];
                a[m] = range * 100.0F / b.low[m];
            } else if (k == 1) {
                a[m] = std::fabs(b.close[m] - b.open[m]) / b.close[m] * 100.0F;
            } else {
                a[m] = m == fb ? 0.0F
                               : std::fabs(b.close[m] - b.close[m - 1]) / b.close[m - 1] * 100.0F;
            }
        }
        // Each series is smoothed in place over P(57) bars before testing.
        MovingAverage(a, fb, lastBar, n, a);
    }
    g.Apply([&](int j) {
        for (int k = 0; k < 3; ++k) {
            // Kind k is tested against parameters 51 + 2k and 52 + 2k: 51/52, 53/54, 55/56.
            if (g.On(51 + k) &&
                !InRange(g.s.amplitude[static_cast<size_t>(k)][j], g.P(51 + 2 * k), g.P(52 + 2 * k)))
                return false;
        }
        return true;
    });
}

// Conditions 21..32 and 1..12: which two series each pair compares (0 = the close, 1..3 the
// averages), its duration parameter.
struct MaComparison {
    // a and b index the compared series (0 the close, 1..3 the averages); duration is the
    // parameter id holding the condition's duration.
    int a, b, duration;
};
constexpr MaComparison kPriceMaPairs[6] = {{0, 1, 107}, {0, 2, 108}, {0, 3, 109},
                                           {1, 2, 110}, {1, 3, 111}, {2, 3, 112}};
constexpr MaComparison kIndexMaPairs[6] = {{0, 1, 101}, {0, 2, 102}, {0, 3, 103},
                                           {1, 2, 104}, {1, 3, 105}, {2, 3, 106}};

// Steps the running means down together, so that their sums overlap in time.
template <size_t N>
void StepMeans(std::array<std::optional<kernels::RunningMean>, N>& means) {
    // Means that are not set add nothing; with none set, nothing is stepped.
    int top = INT32_MIN;
    int low = INT32_MAX;
    for (const auto& m : means) {
        if (!m) continue;
        top = std::max(top, m->top);
        low = std::min(low, m->low);
    }
    if (top == INT32_MIN) return;
    for (int j = top - 1; j >= low; --j) {
        for (auto& m : means) {
            // Each mean steps only inside its own low..top range while the loop walks the union of
            // all ranges.
            if (m && j >= m->low && j < m->top) m->Step(j);
        }
    }
    for (auto& m : means) {
        if (m) m->FillLeading();
    }
}

// The MA table columns the enabled price and volume conditions compare.
std::array<bool, 6> UsedMaColumns(const Group& g) {
    std::array<bool, 6> used{};
    for (int k = 0; k < 6; ++k) {
        if (!g.On(21 + 2 * k) && !g.On(22 + 2 * k)) continue;
        // The odd and even conditions of pair k share that pair's columns. Condition 23 compares
        // the close with average 2, so column 1 is marked; side 0, the close, needs no column.
        for (const int side : {kPriceMaPairs[k].a, kPriceMaPairs[k].b}) {
            if (side > 0) used[static_cast<size_t>(side - 1)] = true;
        }
    }
    constexpr int kRatioColumns[3][2] = {{3, 4}, {3, 5}, {4, 5}};  // 41/42, 43/44, 45/46
    for (int k = 0; k < 3; ++k) {
        if (!g.On(41 + 2 * k) && !g.On(42 + 2 * k)) continue;
        // Volume ratio conditions mark the volume average columns 3..5.
        used[kRatioColumns[k][0]] = used[kRatioColumns[k][1]] = true;
    }
    return used;
}

void TestPrice(const Group& g, const MaTable& ma, int lastBar) {
    const BarSeries& b = g.b;
    const int fb = g.firstBar;
    const float* c = b.close.Bar0();
    const float* series[4] = {c, ma.column[0].Bar0(), ma.column[1].Bar0(), ma.column[2].Bar0()};
    ScreeningScratch& s = g.s;
    if (g.On(33)) {
        // The window extremes are computed once for all bars before any bar is tested.
        WindowHighs(b.high, fb, lastBar, g.P(15), s.rangeHigh[0]);
        WindowLows(b.low, fb, lastBar, g.P(15), s.rangeLow[0]);
    }
    if (g.On(37)) {
        WindowHighs(b.high, fb, lastBar, g.P(124), s.rangeHigh[1]);
        WindowLows(b.low, fb, lastBar, g.P(124), s.rangeLow[1]);
    }
    // Conditions 21..32: misses counted once, then one look-up per bar.
    int held = 0;
    std::array<int32_t, 12> durations{};
    for (int k = 0; k < 6; ++k) {
        const MaComparison& pair = kPriceMaPairs[k];
        for (int side = 0; side < 2; ++side) {
            if (!g.On(21 + 2 * k + side)) continue;
            // There is one HeldMisses slot per enabled condition. The odd id (21 + 2k) tests at
            // least and the even id at most, and each condition is later checked with its pair's
            // duration and P(114).
            s.held[static_cast<size_t>(held)].Count(series[pair.a], series[pair.b],
                                                    side == 0 ? HeldOp::AtLeast : HeldOp::AtMost,
                                                    fb, lastBar);
            durations[static_cast<size_t>(held++)] = g.P(pair.duration);
        }
    }
    g.Apply([&](int j) {
        for (int q = 0; q < held; ++q) {
            if (!s.held[static_cast<size_t>(q)].Holds(j, durations[static_cast<size_t>(q)], g.P(114)))
                return false;
        }
        if (g.On(33)) {
            if (WindowStart(j, g.P(15), fb) < fb) return false;
            const float h = s.rangeHigh[0][j];
            const float l = s.rangeLow[0][j];
            const float range = h - l;
            // A window range below 0.01 fails instead of dividing by it. With high 12, low 10 and
            // close 11 the position is 50.
            if (static_cast<double>(range) < 0.01) return false;
            const float pos = (c[j] - l) / range * 100.0F;
            if (!InRange(pos, g.P(16), g.P(17))) return false;
        }
        if (g.On(34)) {
            // P(20) = 0 measures the change from firstBar. A close going from 10 to 11 gives 10.
            const int start = g.P(20) == 0 ? fb : j - g.P(20);
            if (start < fb) return false;
            const float change = (c[j] - c[start]) / c[start] * 100.0F;
            if (!InRange(change, g.P(21), g.P(22))) return false;
        }
        if (g.On(37)) {
            if (WindowStart(j, g.P(124), fb) < fb) return false;
            const float h = s.rangeHigh[1][j];
            const float l = s.rangeLow[1][j];
            // The amplitude is relative to the window low: high 12 and low 10 give 20.
            const float amplitude = (h - l) / l * 100.0F;
            if (!InRange(amplitude, g.P(125), g.P(126))) return false;
        }
        if (g.On(35)) {
            // Condition 35 needs the close to rise strictly on each of the last P(18) bars;
            // condition 36 the same for falls with P(19).
            const int start = j - g.P(18);
            if (start < fb) return false;
            for (int m = start + 1; m <= j; ++m) {
                if (!(c[m] > c[m - 1])) return false;
            }
        }
        if (g.On(36)) {
            if (j - g.P(19) < fb) return false;
            for (int m = j - g.P(19) + 1; m <= j; ++m) {
                if (!(c[m] < c[m - 1])) return false;
            }
        }
        return true;
    });
}

void TestVolume(const Group& g, const MaTable& ma) {
    const float* v = g.b.volume.Bar0();
    const float* vma[3] = {ma.column[3].Bar0(), ma.column[4].Bar0(), ma.column[5].Bar0()};
    const int fb = g.firstBar;
    // 41/42: MA1/MA2, 43/44: MA1/MA3, 45/46: MA2/MA3.
    constexpr int kRatio[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    g.Apply([&](int j) {
        for (int k = 0; k < 3; ++k) {
            const bool atLeast = g.On(41 + 2 * k);
            const bool atMost = g.On(42 + 2 * k);
            if (!atLeast && !atMost) continue;
            // Only the divisor is checked for validity. MA1 150 over MA2 100 gives 150, tested
            // against P(26)/P(27) for 41/42, P(28)/P(29) for 43/44 and P(30)/P(31) for 45/46.
            const float divisor = vma[kRatio[k][1]][j];
            if (!Valid(divisor)) return false;
            const float ratio = vma[kRatio[k][0]][j] / divisor * 100.0F;
            if (atLeast && !(ratio >= static_cast<float>(g.P(26 + 2 * k)))) return false;
            if (atMost && !(ratio <= static_cast<float>(g.P(27 + 2 * k)))) return false;
        }
        for (int side = 0; side < 2; ++side) {
            if (!g.On(55 + side)) continue;
            // Condition 55 is volume not falling against the previous bar, 56 volume not rising.
            auto holds = [&](int m) { return side == 0 ? v[m] >= v[m - 1] : v[m] <= v[m - 1]; };
            const int d = g.P(116);
            // With P(116) below 2 only the latest bar is tested. Otherwise the percentage of
            // misses over d bars must stay within P(117): 2 misses in 10 gives 20.
            if (d < 2) {
                if (j - 1 < fb || !holds(j)) return false;
                continue;
            }
            if (j - d < fb) return false;
            int misses = 0;
            for (int m = j - d + 1; m <= j; ++m) {
                if (!holds(m)) ++misses;
            }
            if (misses * 100 / d > g.P(117)) return false;
        }
        return true;
    });
}

// IndexBarOfDate for the ascending dates of a security's bars: a walk along the index dates
// instead of a search per bar, with the search again where a date goes back.
class IndexDateCursor {
  public:
    explicit IndexDateCursor(const ScreenIndex& index) : index_(index) {}
    int32_t BarOf(int32_t date) {
        const auto& v = index_.firstBarOfDate;
        // A date earlier than the last one falls back to the binary search and leaves the walk
        // where it was.
        if (date < previous_) return IndexBarOfDate(index_, date);
        previous_ = date;
        while (at_ < v.size() && v[at_].first < date) ++at_;
        if (at_ < v.size() && v[at_].first == date) return v[at_].second;
        // A date the index lacks gives refFirst, or 0 without an index, as IndexBarOfDate does.
        return index_.ref != nullptr ? index_.ref->refFirst : 0;
    }

  private:
    const ScreenIndex& index_;
    size_t at_ = 0;
    int32_t previous_ = INT32_MIN;
};

void TestIndex(const Group& g, const ScreenIndex& index) {
    if (index.holds.empty()) {
        // No index bars: nothing to compare with.
        g.Apply([](int) { return false; });
        return;
    }
    const int32_t* dates = g.b.date.Bar0();
    const int ifb = index.ref->refFirst;
    IndexDateCursor cursor(index);
    // holds is indexed by index bar minus refFirst; a date missing from the index maps to
    // refFirst, so it reads holds[0].
    g.Apply([&](int j) { return index.holds[static_cast<size_t>(cursor.BarOf(dates[j]) - ifb)] != 0; });
}

void TestGrid(const Group& g) {
    const BarSeries& b = g.b;
    int rows = 0;
    // This group runs only when some condition 121..130 is on, so rows is at least 1.
    for (int r = 0; r < 10; ++r) rows += g.On(121 + r) ? 1 : 0;
    g.Apply([&](int j) {
        if (j - 10 < g.firstBar) return false;
        int misses = 0;
        for (int r = 0; r < 10; ++r) {
            if (!g.On(121 + r)) continue;
            const int m = j - r;
            // Row r tests bar j - r. Its close change must lie in P(61+4r)..P(62+4r) and its
            // high-low range over the close in P(63+4r)..P(64+4r); each failure is one miss.
            const float change = (b.close[m] - b.close[m - 1]) / b.close[m - 1] * 100.0F;
            if (!InRange(change, g.P(61 + 4 * r), g.P(62 + 4 * r))) ++misses;
            const float amplitude = (b.high[m] - b.low[m]) / b.close[m] * 100.0F;
            if (!InRange(amplitude, g.P(63 + 4 * r), g.P(64 + 4 * r))) ++misses;
        }
        // The share of failed tests must stay within P(115): 3 rows with 1 miss give 100 / 6 = 16.
        return misses * 100 / (2 * rows) <= g.P(115);
    });
}

// The correlation of the window ending at j with a standardized pattern of the same length.
bool Similar(const float* src, int j, const std::vector<float>& pattern, int length,
             int32_t threshold, int firstBar, std::vector<float>& window) {
    // Pattern and window are 1-based; element 0 is unused.
    if (length < 1 || static_cast<int>(pattern.size()) < length + 1) return false;
    const int start = j - length + 1;
    if (start < firstBar) return false;
    window.resize(static_cast<size_t>(length) + 1);
    std::copy(src + start, src + j + 1, window.begin() + 1);
    Standardize(window.data(), 1, length);
    float sum = 0;
    for (int t = 1; t <= length; ++t) sum += window[static_cast<size_t>(t)] * pattern[static_cast<size_t>(t)];
    const float similarity = sum / static_cast<float>(length);
    // A threshold of 80 needs a mean product of at least 0.8.
    return similarity * 100.0F >= static_cast<float>(threshold);
}

void TestPattern(const Group& g, const ScreenPattern& pattern) {
    const float* c = g.b.close.Bar0();
    const float* v = g.b.volume.Bar0();
    std::vector<float>& w = g.s.window;
    const int fb = g.firstBar;
    const int tl = pattern.trendLength;
    const int sl = pattern.shortLength;
    g.Apply([&](int j) {
        // Without a loaded pattern, every bar fails the pattern conditions.
        if (!pattern.used) return false;
        // Conditions 131 and 132 use the trend length with P(118) and P(119); 133 and 134 use the
        // short length with P(121) and P(122).
        if (g.On(131) && !Similar(c, j, pattern.trendClose, tl, g.P(118), fb, w)) return false;
        if (g.On(132) && !Similar(v, j, pattern.trendVolume, tl, g.P(119), fb, w)) return false;
        if (g.On(133) && !Similar(c, j, pattern.shortClose, sl, g.P(121), fb, w)) return false;
        if (g.On(134) && !Similar(v, j, pattern.shortVolume, sl, g.P(122), fb, w)) return false;
        return true;
    });
}

}  // namespace

ScreenPattern MakeScreenPattern(const BarSeries& bars, const CurrentTemplate& marks) {
    ScreenPattern p;
    const int end = marks.endBar;
    const int trend = marks.trendStartBar;
    const int shortStart = marks.shortStartBar;
    // The marks must satisfy 1 ≤ trend start ≤ short start ≤ end ≤ kLastSlot; otherwise the
    // pattern stays unused.
    if (trend < 1 || end < trend || shortStart < trend || shortStart > end ||
        end > BarSeries::kLastSlot)
        return p;
    auto take = [&](const FloatSeries& src, int from, std::vector<float>& dst) {
        // A trend start of 101 and an end of 160 give 60 values in positions 1..60.
        const int length = end - from + 1;
        dst.assign(static_cast<size_t>(length) + 1, 0.0F);
        for (int t = 1; t <= length; ++t) dst[static_cast<size_t>(t)] = src[from + t - 1];
        Standardize(dst.data(), 1, length);
    };
    take(bars.close, trend, p.trendClose);
    take(bars.volume, trend, p.trendVolume);
    take(bars.close, shortStart, p.shortClose);
    take(bars.volume, shortStart, p.shortVolume);
    p.trendLength = end - trend + 1;
    p.shortLength = end - shortStart + 1;
    p.used = true;
    return p;
}

void IndexDates(const ReferenceIndex& ref, ScreenIndex& index) {
    index.ref = &ref;
    index.firstBarOfDate.clear();
    // Pairs of date and index bar for every index bar, sorted by date below.
    for (int k = ref.refFirst; k <= ref.refLast; ++k) index.firstBarOfDate.emplace_back(ref.refDates[k], k);
    // Stable: of equal dates the earliest bar stays first.
    std::stable_sort(index.firstBarOfDate.begin(), index.firstBarOfDate.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

int32_t IndexBarOfDate(const ScreenIndex& index, int32_t date) {
    const auto& v = index.firstBarOfDate;
    // The first pair not before the date is taken, and only an exact date counts.
    const auto it = std::lower_bound(v.begin(), v.end(), date,
                                     [](const auto& e, int32_t d) { return e.first < d; });
    if (it != v.end() && it->first == date) return it->second;
    return index.ref != nullptr ? index.ref->refFirst : 0;
}

void PrepareIndexConditions(const ConditionSet& set, ScreenIndex& index) {
    index.holds.clear();
    const ReferenceIndex* ref = index.ref;
    // Without a usable index, holds stays empty, which makes TestIndex fail every bar.
    if (ref == nullptr || ref->refLast < ref->refFirst || ref->refLast < 1) return;
    auto on = [&](int id) { return set.enabled[static_cast<size_t>(id)] != 0; };
    auto p = [&](int id) { return set.params[static_cast<size_t>(id)]; };
    const int ifb = ref->refFirst;
    const int ilb = ref->refLast;
    const float* ic = ref->refClose.Bar0();
    for (int w = 0; w < 2; ++w) {
        // Window 0 serves condition 13 with P(12) bars; window 1 serves condition 15 with P(127)
        // bars.
        const int n = p(w == 0 ? 12 : 127);
        WindowHighs(ref->refClose, ifb, ilb, n, index.rangeHigh[static_cast<size_t>(w)]);
        WindowLows(ref->refClose, ifb, ilb, n, index.rangeLow[static_cast<size_t>(w)]);
    }
    const float* series[4] = {ic, ref->refMaTable[0].Bar0(), ref->refMaTable[1].Bar0(),
                              ref->refMaTable[2].Bar0()};
    std::vector<HeldMisses> held;
    std::vector<int32_t> durations;
    for (int q = 0; q < 6; ++q) {
        const MaComparison& pair = kIndexMaPairs[q];
        for (int side = 0; side < 2; ++side) {
            // Conditions 1..12 compare the index close and its averages in pairs, with durations
            // 101..106 and P(113).
            if (!on(1 + 2 * q + side)) continue;
            held.emplace_back().Count(series[pair.a], series[pair.b],
                                      side == 0 ? HeldOp::AtLeast : HeldOp::AtMost, ifb, ilb);
            durations.push_back(p(pair.duration));
        }
    }
    // The index conditions depend only on the index bar: decided once per bar for the run.
    auto holdsAt = [&](int k) {
        for (size_t q = 0; q < held.size(); ++q) {
            if (!held[q].Holds(k, durations[q], p(113))) return false;
        }
        if (on(13)) {
            if (WindowStart(k, p(12), ifb) < ifb) return false;
            const float mx = index.rangeHigh[0][k];
            const float mn = index.rangeLow[0][k];
            const float range = mx - mn;
            // The index window range must be at least 1.0.
            if (range < 1.0F) return false;
            const float pos = (ic[k] - mn) / range * 100.0F;
            if (!InRange(pos, p(13), p(14))) return false;
        }
        if (on(14)) {
            // Condition 14 measures like 34, with parameters 32, 33 and 34.
            const int start = p(32) == 0 ? ifb : k - p(32);
            if (start < ifb) return false;
            const float change = (ic[k] - ic[start]) / ic[start] * 100.0F;
            if (!InRange(change, p(33), p(34))) return false;
        }
        if (on(15)) {
            if (WindowStart(k, p(127), ifb) < ifb) return false;
            const float mx = index.rangeHigh[1][k];
            const float mn = index.rangeLow[1][k];
            // Condition 15 is the amplitude over the window low, tested against P(128)..P(129).
            const float amplitude = (mx - mn) / mn * 100.0F;
            if (!InRange(amplitude, p(128), p(129))) return false;
        }
        return true;
    };
    index.holds.resize(static_cast<size_t>(ilb - ifb + 1));
    for (int k = ifb; k <= ilb; ++k) index.holds[static_cast<size_t>(k - ifb)] = holdsAt(k) ? 1 : 0;
}

void EvaluateSecurity(const ScreeningInput& in, const BarSeries& bars, int firstBar, int lastBar,
                      const ScreenIndex& index, ScreeningScratch& s, SecurityResult& out) {
    out.Clear();
    out.tested = true;
    out.lastBar = lastBar;
    const ConditionSet& set = in.set;
    // h is the holding period: 0 in Select mode, otherwise P(0).
    const int h = in.mode == RunMode::Select ? 0 : set.params[0];
    int first = firstBar;
    int last = lastBar;
    if (in.mode == RunMode::Select) {
        // Select mode tests only the last bar.
        first = lastBar;
    } else {
        // Other modes keep h bars after each tested bar for its outcome. P(46) limits the test to
        // the last span bars: lastBar 500, h 10 and span 100 give 391..490.
        last = lastBar - h;
        const int span = set.params[46];
        if (span > 0) first = std::max(last - span + 1, firstBar);
    }
    if (last < first) return;
    s.alive.resize(static_cast<size_t>(last - first + 1));
    for (int j = first; j <= last; ++j) s.alive[static_cast<size_t>(j - first)] = j;
    const Group g{set, bars, firstBar, s};

    // ShortTrend with the caller's table uses its averages, and none of the table's averages are
    // computed here.
    const MaTable& ma = in.mode == RunMode::ShortTrend && in.callerMaTable != nullptr
                            ? *in.callerMaTable
                            : s.ma;
    // The averages the run needs, stepped side by side (each gives the bits of its own
    // MovingAverage): the MA table columns an enabled condition reads, the others could not
    // change a result, and the holding period's average close.
    const bool holding = in.mode != RunMode::Select;
    {
        std::array<std::optional<kernels::RunningMean>, 7> means;
        if (&ma == &s.ma) {
            // Price averages use P(4)..P(6) and volume averages P(23)..P(25).
            const int32_t periods[6] = {set.params[4], set.params[5], set.params[6],
                                        set.params[23], set.params[24], set.params[25]};
            const std::array<bool, 6> used = UsedMaColumns(g);
            for (size_t k = 0; k < 6; ++k) {
                if (used[k])
                    means[k].emplace(k < 3 ? bars.close : bars.volume, firstBar, lastBar,
                                     periods[k], s.ma.column[k]);
            }
        }
        if (holding) means[6].emplace(bars.close, firstBar, lastBar, h, s.holdAvg);
        StepMeans(means);
    }

    // A bar occurs when every enabled condition holds at it, so the order of the groups decides
    // only how much work is skipped: the cheap groups go first, and once no bar is left the
    // remaining groups (and their indicators) are not computed at all.
    auto group = [&](bool enabled, auto test) {
        // A group is skipped when none of its conditions is on or when no bar is left.
        if (enabled && !s.alive.empty()) test();
    };
    auto indicator = [&](int from, int to, int id, auto test) {
        group(g.Any(from, to), [&] {
            g.Compute(in, id, lastBar);
            test();
        });
    };
    // ShortTrend tests only the price and pattern groups.
    if (in.mode == RunMode::ShortTrend) {
        group(g.Any(21, 37), [&] { TestPrice(g, ma, lastBar); });
        group(g.Any(131, 134), [&] { TestPattern(g, in.pattern); });
    } else {
        group(g.On(54), [&] {
            // Condition 54 keeps bars whose close lies in P(59)..P(60).
            g.Apply([&](int j) { return InRange(bars.close[j], set.params[59], set.params[60]); });
        });
        group(g.Any(47, 50), [&] { TestGaps(g, lastBar); });
        group(g.Any(21, 37), [&] { TestPrice(g, ma, lastBar); });
        group(g.Any(41, 46) || g.Any(55, 56), [&] { TestVolume(g, ma); });
        group(g.Any(1, 15), [&] { TestIndex(g, index); });
        group(g.Any(121, 130), [&] { TestGrid(g); });
        group(g.Any(51, 53), [&] { TestAmplitudes(g, lastBar); });
        // Indicators by their cost.
        indicator(91, 94, kRsi, [&] { TestRsi(g); });
        indicator(151, 154, kZwx, [&] { TestZwx(g); });
        indicator(101, 103, kBias, [&] { TestBias(g); });
        indicator(75, 79, kObv, [&] { TestObv(g, lastBar); });
        indicator(71, 73, kSar, [&] { TestSar(g); });
        indicator(105, 118, kBoll, [&] { TestBoll(g); });
        indicator(61, 69, kMacd, [&] { TestMacd(g); });
        indicator(141, 149, kZwc, [&] { TestZwc(g); });
        indicator(81, 87, kKdj, [&] { TestKdj(g); });
        // Last: its cost grows with the pattern's length at every bar still in.
        group(g.Any(131, 134), [&] { TestPattern(g, in.pattern); });
    }

    if (holding && !s.alive.empty()) {
        // The extremes of h bars ending at j + h cover the bars after j: j = 490 with h = 10 spans
        // 491..500.
        RollingMax(firstBar, lastBar, h, bars.high, s.holdHigh);
        RollingMin(firstBar, lastBar, h, bars.low, s.holdLow);
    }
    for (const int32_t j : s.alive) {
        out.bars.push_back(j);
        out.dates.push_back(bars.date[j]);
        if (holding) {
            // Each outcome is the close at j with the average, high and low of the h following
            // bars.
            out.outcomes.push_back(
                {bars.close[j], s.holdAvg[j + h], s.holdHigh[j + h], s.holdLow[j + h]});
        }
    }
}

int32_t YearlyEstimate(int32_t occurrences, float tested, int32_t lastIndexBar,
                       int32_t securityCount) {
    // Occurrences per tested security per index bar are scaled to all securities and 240 bars a
    // year. For example, 120 occurrences, 60 tested, 480 bars and 2000 securities give 2000; the
    // result is capped at 999999 and rounded.
    const double perSecurity = static_cast<double>(occurrences) / std::max(tested, 1.0F);
    const double perBar = perSecurity / std::max(lastIndexBar, 1);
    const double yearly = std::min(perBar * securityCount * 240.0, 999999.0);
    return static_cast<int32_t>(std::nearbyint(yearly));
}

namespace {

// What a worker keeps: its working series (large: off the stack).
struct ScreenScratch {
    // One scratch per worker; its series are allocated on the heap.
    std::unique_ptr<ScreeningScratch> s = std::make_unique<ScreeningScratch>();
};

std::string RightAligned8(int32_t date) {
    char text[16];
    // Right-aligned to eight characters, the width that OccurrenceRowDate and StoreRunResults read
    // back after "..".
    std::snprintf(text, sizeof text, "%8d", static_cast<int>(date));
    return text;
}

}  // namespace

ScreeningOutcome RunScreening(const MarketCatalog& catalog, const RunSpec& spec, ScreeningRun& run,
                              ConditionSet& set, const ScreeningRequest& request,
                              const std::atomic<bool>& stop, const ScreeningHooks& hooks) {
    ScreeningOutcome outcome;
    const RunMode mode = run.runMode;
    const bool patternWanted = std::any_of(
        set.enabled.begin() + kFirstPatternCondition, set.enabled.begin() + kLastPatternCondition + 1,
        [](uint8_t on) { return on != 0; });
    ScreenPattern pattern;
    if (patternWanted) {
        // The template as a value of the run's own: the chart and its marks stay as they are.
        const int n = ConditionPatternTemplate(request.patternChoice, request.setRow);
        auto loaded = std::make_unique<LoadedTemplate>();
        LoaderCache cache;
        if (n == 0 || LoadTemplateSeries(catalog.paths.templetDir, n, spec.maxBars, cache,
                                         *loaded) != TemplateLoad::Loaded) {
            outcome.patternFailed = true;
            return outcome;
        }
        const TemplateInfo& info = loaded->info;
        // The set's length parameters are overwritten from the template, so the set leaves the run
        // changed.
        set.params[kTrendLengthParam] = info.end - info.trendStart + 1;
        set.params[kShortLengthParam] = info.end - info.shortStart + 1;
        pattern = MakeScreenPattern(loaded->bars, loaded->marks);
        outcome.patternOk = pattern.used;
        if (!pattern.used) {
            outcome.patternFailed = true;
            return outcome;
        }
    }

    // The index of every market is prepared here; workers only read it.
    const std::vector<RunItem> items = MakeRunItems(catalog, spec);
    constexpr int kMarkets = 5;
    // indexes hold pointers into *refs, which must outlive the workers.
    auto refs = std::make_unique<std::array<ReferenceIndex, kMarkets>>();
    std::array<ScreenIndex, kMarkets> indexes;
    const bool indexWanted = mode != RunMode::ShortTrend;
    {
        LoaderCache cache;
        for (const RunItem& item : items) {
            // Only stock items of markets 1..4 are prepared, each market from its first item.
            if (!item.stock || item.market < 1 || item.market >= kMarkets) continue;
            ScreenIndex& index = indexes[static_cast<size_t>(item.market)];
            if (index.ref != nullptr) continue;
            ReferenceIndex& ref = (*refs)[static_cast<size_t>(item.market)];
            ForgetReferenceIndex(ref);
            // ShortTrend loads no index but still builds dates and holds from the cleared one.
            if (indexWanted) {
                auto message = LoadRunReferenceIndex(catalog, spec, cache, ref, item.market,
                                                     set.params[1], set.params[2], set.params[3]);
                if (message) outcome.indexMessages.push_back(std::move(*message));
            }
            IndexDates(ref, index);
            PrepareIndexConditions(set, index);
        }
    }
    // Market 0 and markets past 4 are clamped; an unprepared index fails every index condition.
    const auto indexOf = [&](const RunItem& item) -> const ScreenIndex& {
        return indexes[static_cast<size_t>(std::clamp(item.market, 0, kMarkets - 1))];
    };

    const ScreeningInput input{set, request.indicatorParams, mode, pattern,
                               request.callerMaTable.get()};
    const int32_t holding = set.params[0];
    MarketRun<SecurityResult, ScreenScratch> runner(items, spec.jobs);
    using Worker = MarketRun<SecurityResult, ScreenScratch>::Worker;
    const auto visit = [&](Worker& worker, const RunItem& item, SecurityResult& result) {
        if (!item.stock) return;
        const LoadOutcome loaded = worker.Load(item.request);
        if (!loaded.loaded || loaded.lastBar <= 0) return;
        // Modes with a holding period need more than `holding` bars.
        if (mode != RunMode::Select && loaded.lastBar - loaded.firstBar < holding) return;
        EvaluateSecurity(input, *worker.bars, loaded.firstBar, loaded.lastBar, indexOf(item),
                         *worker.scratch.s, result);
    };
    int32_t lastIndexBar = 1;
    const std::vector<std::string>& texts =
        request.conditionTexts ? *request.conditionTexts : catalog.texts.dialogTexts;
    auto text = [&](int entry) {
        return entry < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(entry)] : std::string();
    };
    const std::string running = text(stat_text::kRunning);
    const std::string found = text(stat_text::kFound);
    const std::string times = text(stat_text::kTimes);
    const StatBinWidth width =
        mode == RunMode::ShortTrend ? StatBinWidth::OnePoint : StatBinWidth::TwoPoints;
    const auto merge = [&](const RunItem& item, SecurityResult& r) {
        // An untested result adds nothing and lets the run go on.
        if (!r.tested) return true;
        run.securitiesTested += 1.0F;
        const ScreenIndex& index = indexOf(item);
        // The last merged item decides the bar count used for the yearly estimate.
        lastIndexBar = index.ref != nullptr && index.ref->refLast >= 1 ? index.ref->refLast : r.lastBar;
        const std::string& listText = catalog.securities.entries[static_cast<size_t>(item.position)];
        bool goOn = true;
        int32_t shown = 0;
        if (mode == RunMode::Select) {
            // Select keeps one row per security, at its single bar, and stops once
            // kOccurrenceRowLimit rows are held.
            if (!r.bars.empty() && run.rows.size() < kOccurrenceRowLimit) {
                run.rows.push_back({listText + ".." + RightAligned8(r.dates.front()) + ".." + set.name,
                                    item.market});
                run.hits.push_back({item.position, item.market, r.dates.front()});
            }
            goOn = run.rows.size() < kOccurrenceRowLimit;
            shown = static_cast<int32_t>(run.rows.size());
        } else {
            for (size_t q = 0; q < r.bars.size(); ++q) {
                if (run.rows.size() < kOccurrenceRowLimit) {
                    run.rows.push_back({listText + ".." + RightAligned8(r.dates[q]), item.market});
                }
                if (run.keepHits) run.hits.push_back({item.position, item.market, r.dates[q]});
                // Each occurrence goes into the statistics with P(130); reaching occurrenceLimit
                // stops the run.
                const int32_t reached = RecordOccurrence(run.stats, r.outcomes[q], set.params[130], width);
                if (reached >= run.occurrenceLimit) {
                    goOn = false;
                    break;
                }
            }
            shown = OccurrenceCount(run.stats);
        }
        // The progress text shows the security and the running count.
        run.progressText = running + listText + found + std::to_string(shown) + times;
        if (!goOn) outcome.limitReached = true;
        return goOn;
    };
    const auto progress = [&](const RunProgress& p) {
        if (hooks.progress) hooks.progress(p, run.progressText);
    };
    outcome.stopped = runner.Run(visit, merge, progress, stop).stopped;

    if (mode != RunMode::Select) {
        run.yearly = YearlyEstimate(OccurrenceCount(run.stats), run.securitiesTested, lastIndexBar,
                                    catalog.securities.Count());
        // The statistics' extra bin holds the yearly estimate.
        StatBin(run.stats.avgCloseHist, kStatExtraBin) = run.yearly;
    }
    return outcome;
}

}  // namespace wex
