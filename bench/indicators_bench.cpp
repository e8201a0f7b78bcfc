// Indicator calculators on a 2048-bar random walk: each one, the twelve standard ones in a
// row, all eighteen in a row, and the moving average primitive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "indicators/context.h"
#include "indicators/indicators.h"
#include "indicators/primitives.h"

namespace {

constexpr int kBars = 2048;

// The context holds references to the members above it. Because members are built in declaration
// order, cx must stay declared last.
struct Rig {
    wex::BarSeries bars;
    wex::ViewState view;
    wex::IndicatorParams params;
    wex::IndicatorLines lines;
    wex::IndicatorScratch scratch;
    wex::IndicatorContext cx{bars, view, params, lines, scratch};

    Rig() {
        // Daily returns of about 2%, opens near the previous close, ranges up to 1% beyond the
        // body, volumes varying threefold.
        std::mt19937 rng(20240601);
        // Fixed seed, so every run sees the same bars.
        std::normal_distribution<float> ret(0.0F, 0.02F);
        std::uniform_real_distribution<float> unit(0.0F, 1.0F);
        float close = 12.0F;
        // Bars fill indices 1..kBars; index 0 is left as constructed.
        for (int i = 1; i <= kBars; ++i) {
            const float open = close * (1.0F + ret(rng) / 4);
            // The close is floored at 0.5 so the walk never reaches zero or goes negative.
            close = std::max(0.5F, close * (1.0F + ret(rng)));
            // The dates are just increasing numbers, 20000001 to 20002048.
            bars.date[i] = 20000000 + i;
            // Prices are rounded to cents, so 12.3456 becomes 12.35.
            bars.open[i] = std::round(open * 100) / 100;
            bars.close[i] = std::round(close * 100) / 100;
            bars.high[i] = std::max(bars.open[i], bars.close[i]) * (1.0F + unit(rng) * 0.01F);
            bars.low[i] = std::min(bars.open[i], bars.close[i]) * (1.0F - unit(rng) * 0.01F);
            // The volume factor 0.5..1.5 gives roughly 250000 to 750000, the threefold range.
            bars.volume[i] = std::round(500000.0F * (0.5F + unit(rng)));
            bars.amount[i] = bars.volume[i] * bars.close[i];
        }
        view.firstBar = 1;
        view.lastBar = kBars;
        view.cursorBar = kBars;
        // One row of three parameters for each of the 18 indicators, copied in row order into
        // params.p.
        const int defaults[18][3] = {
            {5, 10, 0},    {5, 0, 0},    {9, 3, 3}, {12, 26, 9}, {5, 0, 0},    {5, 10, 0},
            {5, 0, 0},     {5, 5, 0},    {4, 1, 1}, {26, 0, 0},  {26, 0, 0},   {10, 2, 3},
            {10, 60, 120}, {40, 40, 60}, {9, 3, 3}, {21, 0, 0},  {90, 60, 30}, {0, 0, 0}};
        for (size_t i = 0; i < 18; ++i) {
            for (size_t k = 0; k < 3; ++k) params.p[i][k] = defaults[i][k];
        }
    }
};

// Allocated on first use and never deleted, so it stays valid until the process ends.
Rig& SharedRig() {
    static auto* rig = new Rig();
    return *rig;
}

void BM_Indicator(benchmark::State& state) {
    Rig& rig = SharedRig();
    // The id comes from DenseRange, one run per indicator from 1 to 18.
    const int id = static_cast<int>(state.range(0));
    for (auto _ : state) {
        wex::ComputeIndicator(rig.cx, id, 1, kBars);
        // Reading the last output value and clobbering memory keeps the compiler from dropping the
        // computation.
        benchmark::DoNotOptimize(rig.lines.line1[kBars]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Indicator)->DenseRange(1, 18)->Unit(benchmark::kMicrosecond);

void BM_StandardTwelve(benchmark::State& state) {
    Rig& rig = SharedRig();
    for (auto _ : state) {
        // Each call writes into the same lines and scratch, so only the last indicator's output
        // stays in line1.
        for (int id = 1; id <= 12; ++id) wex::ComputeIndicator(rig.cx, id, 1, kBars);
        benchmark::DoNotOptimize(rig.lines.line1[kBars]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StandardTwelve)->Unit(benchmark::kMicrosecond);

void BM_AllEighteen(benchmark::State& state) {
    Rig& rig = SharedRig();
    for (auto _ : state) {
        for (int id = 1; id <= 18; ++id) wex::ComputeIndicator(rig.cx, id, 1, kBars);
        benchmark::DoNotOptimize(rig.lines.line1[kBars]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AllEighteen)->Unit(benchmark::kMicrosecond);

void BM_MovingAverage30(benchmark::State& state) {
    Rig& rig = SharedRig();
    for (auto _ : state) {
        // A 30-bar average of the closes over bars 1..kBars, written into scratch.ma.
        wex::MovingAverage(rig.bars.close, 1, kBars, 30, rig.scratch.ma);
        benchmark::DoNotOptimize(rig.scratch.ma[kBars]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MovingAverage30)->Unit(benchmark::kMicrosecond);

void BM_RollingMax120(benchmark::State& state) {
    Rig& rig = SharedRig();
    for (auto _ : state) {
        // A 120-bar rolling maximum of the closes, written into scratch.ext1; this call also takes
        // the view.
        wex::RollingMax(rig.view, 1, kBars, 120, rig.bars.close, rig.scratch.ext1);
        benchmark::DoNotOptimize(rig.scratch.ext1[kBars]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RollingMax120)->Unit(benchmark::kMicrosecond);

}  // namespace
