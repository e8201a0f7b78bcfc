/*
 * Runs RunCycleForecast over a fixed workspace and checks what lands past the last bar and what
 * must stay untouched. The fixture loads 300 bars of swinging prices ending on a Friday, sets
 * three moving-average periods and a window length in stat.values[8], and gives two panels the
 * same rising line. Panel 1 is scaled 0..100 and panel 2 is not. Each test optionally changes the
 * window, the marks, the mode or the closes, and then calls Run.
 */
#include "forecast/cycle_forecast.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/date_text.h"

namespace wex {
namespace {

// Bars 1..kBars hold real data, and the run writes its forecast from kBars+1 up to
// kForecastLastBar.
constexpr int kBars = 300;
constexpr int32_t kLastDate = 20240315;  // a Friday

// A loaded security of swinging prices with an RSI panel (fixed range 0..100) and an OBV panel
// (no fixed range), both holding a steeply rising line.
class CycleForecastTest : public ::testing::Test {
  protected:
    CycleForecastTest() {
        ViewState& v = ws.view;
        v.maPeriod1 = 5;
        v.maPeriod2 = 10;
        v.maPeriod3 = 20;
        v.cyclePasses = kDefaultCyclePasses;
        // This is the window length the run reads. With 100 bars of 300, the first 200 bars lie
        // before the window, and a value of kBars+1 makes every series too short.
        ws.stat.values[8] = 100;
        Load(kBars);
        v.panelCount = 2;
        state.panels.list = {0, 1, 2, 0};
        state.panels.scales[1].low = 0.0F;
        state.panels.scales[1].high = 100.0F;
        state.panels.scales[2].low = -9999.0F;
        for (int slot = 1; slot <= 2; ++slot) {
            PanelLines& panel = state.panels.lines[static_cast<size_t>(slot)];
            panel.id = slot;
            panel.lines.lineCount = 1;
            panel.lines.firstValid = 1;
            // The line rises by 0.25 per bar and reaches 95 at bar 300, so its continuation passes
            // 100 at bar 320. That lets the fixed 0..100 panel show its clipping.
            for (int i = 1; i <= kBars; ++i)
                panel.lines.line1[i] = 20.0F + 0.25F * static_cast<float>(i);
        }
    }

    void Load(int n) {
        BarSeries& b = ws.bars;
        for (int i = 1; i <= n; ++i) {
            const float x = static_cast<float>(i);
            // The close is a slow rise with two sines of periods 2π·6 ≈ 38 and 2π·2.5 ≈ 16 bars,
            // so the close has swings to model.
            const float close =
                30.0F + 0.02F * x + 6.0F * std::sin(x / 6.0F) + 2.0F * std::sin(x / 2.5F);
            // Dates count back from kLastDate so that bar n falls on it.
            b.date[i] = AddDays(kLastDate, i - n);
            b.open[i] = b.close[i] = close;
            b.high[i] = close + 0.5F;
            b.low[i] = close - 0.5F;
            // Volume swings ±1000 around 5000 with a period of about 25 bars, which the full run
            // must continue.
            b.volume[i] = 5000.0F + 1000.0F * std::sin(x / 4.0F);
            b.amount[i] = b.volume[i] * close;
        }
        ws.view.firstBar = 1;
        ws.view.lastBar = n;
    }

    // The run returns 0 on success and 1 when a series cannot be modelled and is continued flat.
    int Run(CycleMode mode = CycleMode::Full) {
        return RunCycleForecast(ws, state, ws.stat.cycleDataLength(), mode);
    }

    Workspace ws;
    ChartState state;
};

TEST_F(CycleForecastTest, TheFullRunContinuesEverySeriesAfterTheLastBar) {
    // The closes are copied before the run so the test can prove afterwards that the real bars
    // were not rewritten.
    const FloatSeries realClose = ws.bars.close;
    ASSERT_EQ(Run(), 0);
    const BarSeries& b = ws.bars;
    const FloatSeries& f = state.forecastSeries;
    // Slot 0 is never a bar and holds NoValue.
    EXPECT_EQ(f[0], NoValue);
    // Bars before the 100-bar window are copied verbatim into the forecast.
    for (int i = 1; i <= kBars - 100; ++i) ASSERT_EQ(f[i], realClose[i]) << i;
    // Friday's next bar is Monday; the week after runs Monday to Friday again.
    EXPECT_EQ(b.date[kBars + 1], 20240318);
    EXPECT_EQ(b.date[kBars + 5], 20240322);
    EXPECT_EQ(b.date[kBars + 6], 20240325);
    // Forecast dates skip the weekend, as Friday to Monday above shows.
    for (int i = kBars + 1; i <= kForecastLastBar; ++i) {
        ASSERT_TRUE(IsValidDate(b.date[i])) << i;
        ASSERT_NE(Weekday(b.date[i]), 1) << i;
        ASSERT_NE(Weekday(b.date[i]), 7) << i;
        // Each forecast bar is flat: open, high, low and close all equal the forecast close.
        ASSERT_EQ(b.open[i], f[i]);
        ASSERT_EQ(b.high[i], f[i]);
        ASSERT_EQ(b.low[i], f[i]);
        ASSERT_EQ(b.close[i], f[i]);
        ASSERT_TRUE(f[i] >= 0.01F && f[i] <= 1000000.0F) << i;
        ASSERT_TRUE(b.volume[i] >= 1.0F && b.volume[i] <= 999999995904.0F) << i;
        ASSERT_TRUE(b.amount[i] >= 1.0F && b.amount[i] <= 999999995904.0F) << i;
    }
    for (int i = 1; i <= kBars; ++i) ASSERT_EQ(b.close[i], realClose[i]) << i;
    // The volume swings on as it did.
    float low = b.volume[kBars + 1];
    float high = low;
    for (int i = kBars + 1; i <= kBars + 60; ++i) {
        low = std::min(low, b.volume[i]);
        high = std::max(high, b.volume[i]);
    }
    // A spread above 1000 within 60 bars shows the volume is not continued flat.
    EXPECT_GT(high - low, 1000.0F);
}

TEST_F(CycleForecastTest, PanelsContinueWithinTheirFixedRangeOnly) {
    // This copy shows that the run leaves panel values on real bars alone.
    const IndicatorLines before = state.panels.lines[1].lines;
    ASSERT_EQ(Run(), 0);
    const FloatSeries& rsi = state.panels.lines[1].lines.line1;
    const FloatSeries& obv = state.panels.lines[2].lines.line1;
    for (int i = 1; i <= kBars; ++i) ASSERT_EQ(rsi[i], before.line1[i]) << i;
    // The unbounded panel follows its line: 20 + 0.25 · 301 = 95.25.
    EXPECT_NEAR(obv[kBars + 1], 20.0F + 0.25F * (kBars + 1), 0.1);
    EXPECT_GT(obv[kForecastLastBar], 100.0F);
    for (int i = kBars + 1; i <= kForecastLastBar; ++i) {
        ASSERT_TRUE(rsi[i] >= 0.0F && rsi[i] <= 100.0F) << i;
        // Both panels hold the same line, so the fixed-range one is the unbounded one clipped at
        // 100.
        ASSERT_EQ(rsi[i], std::min(obv[i], 100.0F)) << i;
    }
}

TEST_F(CycleForecastTest, ThePriceAveragesEndAtTheLastBarAndTheVolumeAveragesRunOn) {
    ASSERT_EQ(Run(), 0);
    // Columns 0..2 are the price averages (periods 5, 10, 20), which stop at kBars. Columns 3..5
    // are the volume averages, which run to kForecastLastBar.
    const MaTable& ma = state.maTable;
    for (size_t n = 0; n < 3; ++n) {
        EXPECT_LT(ma.column[n][kBars], NoValue) << n;
        EXPECT_EQ(ma.column[n][kBars + 1], NoValue) << n;
        EXPECT_LT(ma.column[3 + n][kForecastLastBar], NoValue) << n;
    }
    float sum = 0.0F;
    for (int i = kBars + 1; i <= kBars + 5; ++i) sum += ws.bars.volume[i];
    // The 5-bar volume average at kBars+5 matches the mean of the five forecast volumes within 1%.
    EXPECT_NEAR(ma.column[3][kBars + 5], sum / 5.0F, 0.01F * sum);
}

// Ending the window at a marked bar models the real bars after it, so that model and prices
// can be compared; the bars after lastBar are filled all the same.
TEST_F(CycleForecastTest, AWindowEndingAtAMarkRunsOverTheRealBarsAfterIt) {
    // One mark at bar 220 ends the 100-bar window there, so it spans bars 121..220 and only bars
    // 1..120 are copied.
    ws.view.markBars = {0, 220, 0, 0};
    ws.view.markCount = 1;
    const FloatSeries realClose = ws.bars.close;
    ASSERT_EQ(Run(), 0);
    const FloatSeries& f = state.forecastSeries;
    for (int i = 1; i <= 120; ++i) ASSERT_EQ(f[i], realClose[i]) << i;
    int differing = 0;
    for (int i = 221; i <= kBars; ++i) differing += f[i] != realClose[i] ? 1 : 0;
    // Every real bar after the mark is modelled, and none equals its real close.
    EXPECT_EQ(differing, kBars - 220);
    for (int i = 221; i <= kBars; ++i) ASSERT_EQ(ws.bars.close[i], realClose[i]) << i;
    EXPECT_EQ(ws.bars.date[kBars + 1], 20240318);
    // Bars past lastBar still take the forecast.
    EXPECT_EQ(ws.bars.close[kBars + 1], f[kBars + 1]);
}

TEST_F(CycleForecastTest, ASeriesShorterThanTheWindowContinuesFlatAndFails) {
    // A window of 301 bars over 300 makes every series repeat its last value and the run return 1.
    ws.stat.values[8] = kBars + 1;
    const float lastVolume = ws.bars.volume[kBars];
    EXPECT_EQ(Run(), 1);
    for (int i = kBars; i <= kForecastLastBar; ++i) {
        ASSERT_EQ(state.forecastSeries[i], ws.bars.close[kBars]) << i;
        ASSERT_EQ(ws.bars.volume[i], lastVolume) << i;
        ASSERT_EQ(state.panels.lines[1].lines.line1[i], state.panels.lines[1].lines.line1[kBars]);
    }
}

TEST_F(CycleForecastTest, TheCloseOnlyModeLeavesEverythingElseAlone) {
    // Close-only fills only forecastSeries. Dates, bars and panels past kBars keep their zero
    // start.
    EXPECT_EQ(Run(CycleMode::CloseOnly), 0);
    EXPECT_LT(state.forecastSeries[kBars + 1], NoValue);
    EXPECT_EQ(ws.bars.close[kBars + 1], 0.0F);
    EXPECT_EQ(ws.bars.volume[kBars + 1], 0.0F);
    EXPECT_EQ(ws.bars.date[kBars + 1], 0);
    EXPECT_EQ(state.panels.lines[1].lines.line1[kBars + 1], 0.0F);
    // Too short for the close: the close-only mode reports it.
    ws.stat.values[8] = kBars + 1;
    EXPECT_EQ(Run(CycleMode::CloseOnly), 1);
}

// A close without swings is continued flat, yet the run succeeds when the volume does.
TEST_F(CycleForecastTest, AFlatCloseDoesNotFailTheRun) {
    // A constant close has no swings, so the full run still succeeds on the volume, while
    // close-only reports 1.
    for (int i = 1; i <= kBars; ++i) ws.bars.close[i] = 12.5F;
    EXPECT_EQ(Run(), 0);
    for (int i = kBars; i <= kForecastLastBar; ++i) ASSERT_EQ(state.forecastSeries[i], 12.5F);
    EXPECT_EQ(Run(CycleMode::CloseOnly), 1);
}

}  // namespace
}  // namespace wex
