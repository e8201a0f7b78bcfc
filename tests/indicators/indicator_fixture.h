#pragma once
// A private set of series, view, parameters, lines and scratch for indicator tests, and the
// ten-bar series the hand-checked values are computed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

#include "indicators/context.h"
#include "indicators/indicators.h"

namespace wex::test {

// Bars 1..10. high = close + 1, low = close - 1, so a bar's typical price is its close.
//   bar     1     2   3     4   5     6   7     8   9  10
//   close  10    11  10    12  12    13  11    14  15  14
//   open   10  10.5  11  10.5  12  12.5  13  11.5  14  15
//   volume = 10000 x bar, amount = 100 x bar
inline constexpr float kCloses[] = {10, 11, 10, 12, 12, 13, 11, 14, 15, 14};
inline constexpr float kOpens[] = {10, 10.5F, 11, 10.5F, 12, 12.5F, 13, 11.5F, 14, 15};

struct IndicatorRig {
    BarSeries bars;
    ViewState view;
    IndicatorParams params;
    IndicatorLines lines;
    IndicatorScratch scratch;
    IndicatorContext cx{bars, view, params, lines, scratch};

    IndicatorRig() { LoadSample(); }

    // The ten-bar series above.
    void LoadSample() {
        std::vector<float> close(std::begin(kCloses), std::end(kCloses));
        std::vector<float> open(std::begin(kOpens), std::end(kOpens));
        Load(close, open);
    }

    // Bars 1..n with the given closes; open = close unless given; high/low = close +/- 1;
    // volume 10000 x bar; amount 100 x bar.
    void Load(const std::vector<float>& close, const std::vector<float>& open = {}) {
        const int n = static_cast<int>(close.size());
        for (int i = 1; i <= n; ++i) {
            const float c = close[static_cast<size_t>(i - 1)];
            bars.date[i] = 20240100 + i;
            bars.close[i] = c;
            bars.open[i] = open.empty() ? c : open[static_cast<size_t>(i - 1)];
            bars.high[i] = c + 1;
            bars.low[i] = c - 1;
            bars.volume[i] = 10000.0F * static_cast<float>(i);
            bars.amount[i] = 100.0F * static_cast<float>(i);
        }
        view.firstBar = 1;
        view.lastBar = n;
    }

    // A random walk of n bars around 10 with intraday ranges and volumes.
    void LoadRandomWalk(int n, unsigned seed) {
        std::mt19937 rng(seed);
        std::normal_distribution<float> step(0.0F, 0.02F);
        std::uniform_real_distribution<float> unit(0.0F, 1.0F);
        float close = 10.0F;
        for (int i = 1; i <= n; ++i) {
            const float open = close * (1.0F + step(rng) / 4);
            close = close * (1.0F + step(rng));
            bars.date[i] = 20000000 + i;
            bars.open[i] = open;
            bars.close[i] = close;
            bars.high[i] = std::max(open, close) * (1.0F + unit(rng) * 0.01F);
            bars.low[i] = std::min(open, close) * (1.0F - unit(rng) * 0.01F);
            bars.volume[i] = std::round(100000.0F * (0.5F + unit(rng)));
            bars.amount[i] = bars.volume[i] * close;
        }
        view.firstBar = 1;
        view.lastBar = n;
    }
};

// The parameter defaults of the indicator table.
inline IndicatorParams DefaultParams() {
    IndicatorParams p;
    const int32_t defaults[18][3] = {
        {5, 10, 0},    {5, 0, 0},    {9, 3, 3}, {12, 26, 9}, {5, 0, 0},    {5, 10, 0},
        {5, 0, 0},     {5, 5, 0},    {4, 1, 1}, {26, 0, 0},  {26, 0, 0},   {10, 2, 3},
        {10, 60, 120}, {40, 40, 60}, {9, 3, 3}, {21, 0, 0},  {90, 60, 30}, {0, 0, 0}};
    for (size_t i = 0; i < 18; ++i) {
        for (size_t k = 0; k < 3; ++k) p.p[i][k] = defaults[i][k];
    }
    return p;
}

// Same bits (so NaN == NaN, -0 != +0).
inline bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Expects line[from..] to hold the given values, bit for bit.
inline void ExpectLine(const FloatSeries& line, int from, std::initializer_list<float> values,
                       const char* what) {
    int bar = from;
    for (const float v : values) {
        EXPECT_TRUE(SameBits(line[bar], v))
            << what << " bar " << bar << ": " << line[bar] << " expected " << v;
        ++bar;
    }
}

}  // namespace wex::test
