// The accuracy test: the pair rules, the result texts, the hit-rate chart, each method on one
// series, and the whole-market run giving the same table for any number of workers.
#include "forecast/accuracy_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "core/app_paths.h"
#include "data/bar_loader.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "forecast/accuracy_dialog_model.h"
#include "forecast/forecast_database.h"
#include "screening/wave_market.h"
#include "session/workspace_bars.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// The securities the selection chooses, with the window's load settings, on `jobs` workers.
RunSpec ChosenSpec(const Workspace& ws, int jobs) {
    RunSpec spec = MainWindowRunSpec(ws);
    // Turns the selection flags into positions within the list's Count.
    spec.securities = SelectedPositions(ws.selection, ws.securities.Count());
    spec.jobs = jobs;
    return spec;
}


TEST(AccuracyTest, PairRules) {
    const struct {
        float r0, r, p0, p;
        bool right;
    } pairs[] = {
        {10, 11, 10, 12, true},   // both up
        {10, 9, 10, 9.5F, true},  // both down
        {10, 11, 10, 9, false},   // opposite
        {10, 10, 10, 12, true},   // the real close did not move
        {10, 11, 10, 10, true},   // the forecast is flat
        {10, 10, 10, 10, true},   // both flat
    };
    // A direction counts as wrong only when the real and the forecast move have opposite signs. A
    // flat move on either side counts as right.
    for (const auto& c : pairs)
        EXPECT_EQ(DirectionRight(c.r0, c.r, c.p0, c.p), c.right) << c.r << " " << c.p;
    // The difference is divided by the first argument, which holds the real value: |8 - 10| / 8 =
    // 0.25 and |10 - 8| / 10 = 0.2.
    EXPECT_FLOAT_EQ(RelativeError(8.0F, 10.0F), 0.25F);
    EXPECT_FLOAT_EQ(RelativeError(10.0F, 8.0F), 0.2F);
}

TEST(AccuracyTest, TableAndResultTexts) {
    SecurityAccuracy a;
    a.tested = true;
    a.horizon = 3;
    a.error = {0, 0.1F, 0.2F, 0.0234F};
    a.right = {false, true, false, true};
    SecurityAccuracy b = a;
    b.horizon = 2;
    b.right = {false, true, true, true};
    SecurityAccuracy skipped = a;
    skipped.tested = false;
    AccuracyStats s;
    // AddSecurity ignores the untested result. Pairs add up the horizons, 3 + 2 = 5. right and
    // hits count only right[1..horizon]: a is right at 1 and 3, and b at 1 and 2, so 4 in all with
    // hits 2, 1, 1.
    for (const SecurityAccuracy* r : {&a, &skipped, &b}) AddSecurity(s, *r);
    EXPECT_EQ(s.securities, 2.0F);
    EXPECT_EQ(s.pairs, 5.0F);
    EXPECT_EQ(s.right, 4.0F) << "b's third horizon lies past its own";
    EXPECT_EQ(s.hits[1], 2.0F);
    EXPECT_EQ(s.hits[2], 1.0F);
    EXPECT_EQ(s.hits[3], 1.0F);
    // 4 right out of 5 pairs is 80 %.
    EXPECT_EQ(DirectionPercent(s), 80);
    // (0.1 + 0.2 + 0.0234 + 0.1 + 0.2) / 5 = 12.468 %: cut to one decimal.
    EXPECT_EQ(MeanErrorText(s), "12.4");
    // A mean that works out to a whole percentage is written with no decimal point.
    s.errorSum = 0.6F;
    EXPECT_EQ(MeanErrorText(s), "12");
}

TEST(AccuracyTest, ChartLinesAndBestHorizon) {
    AccuracyStats s;
    s.securities = 4;
    // N = 1: the single line stands in the middle of the picture.
    AccuracyChart one = LayoutAccuracyChart(s, 1, 201, 100);
    // With one line in a picture 201 pixels wide, the line stands at x = 100.
    EXPECT_EQ(one.x[1], 100);
    EXPECT_EQ(one.best, 1);
    EXPECT_EQ(one.top[1], 99) << "no hits: a line of height 0 (one pixel above the bottom)";
    // Equal maxima: the earliest horizon is marked; lines spread evenly across.
    s.hits[1] = 1;
    s.hits[2] = 3;
    s.hits[3] = 2;
    s.hits[4] = 3;
    const AccuracyChart four = LayoutAccuracyChart(s, 4, 410, 100);
    // Horizons 2 and 4 both have 3 hits, and the earlier one is marked. 3 of 4 securities is 75 %.
    EXPECT_EQ(four.best, 2);
    EXPECT_EQ(four.bestPercent, 75);
    // In this 100-pixel picture a top lies at 99 minus the percentage: 75 % gives 24, and horizon
    // 1's 25 % gives 74.
    EXPECT_EQ(four.top[2], 24);
    EXPECT_EQ(four.top[1], 74);
    EXPECT_EQ(four.x[2] - four.x[1], 132);  // (410 - 10 - 4) \ 3
    EXPECT_EQ(four.x[4] - four.x[3], 132);
    // The lines start 5 pixels in, and three steps of 132 reach 5 + 396 = 401.
    EXPECT_EQ(four.x[1], 5);
    EXPECT_EQ(four.x[4], 401);
    // Nothing tested: n counts as 1 and every line has height 0.
    const AccuracyChart none = LayoutAccuracyChart(AccuracyStats{}, 3, 100, 50);
    for (int h = 1; h <= 3; ++h) EXPECT_EQ(none.top[h], 49);
}

// A loaded series of 200 waving bars and a database directory holding one record.
class QuickAccuracyTest : public ::testing::Test {
  protected:
    // Builds 200 bars whose close overlays two sine waves, with a cosine volume and consecutive
    // dates from 20200102. The pattern averages are computed once over all of them, so StoreKeyOf
    // and the tests read the same keys.
    QuickAccuracyTest() {
        paths = MakeAppPaths(dir.path());
        for (int i = 1; i <= kBars; ++i) {
            const float x = static_cast<float>(i);
            bars->close[i] = 20.0F + 3.0F * std::sin(x / 7.0F) + std::sin(x / 2.0F);
            bars->open[i] = bars->close[i] - 0.1F;
            bars->high[i] = bars->close[i] + 0.3F;
            bars->low[i] = bars->close[i] - 0.3F;
            bars->volume[i] = 1000.0F + 400.0F * std::cos(x / 5.0F);
            bars->date[i] = 20200101 + i;
        }
        ComputePatternAverages(*bars, 1, kBars, params, averages);
    }

    // Stores bar b's exact key with a path rising 1 % a bar; b must be the bar found.
    void StoreKeyOf(int b) {
        const std::string name = PatternFileName(averages, b, params);
        ASSERT_FALSE(name.empty());
        PatternRecord r;
        ASSERT_TRUE(PatternKey(averages, b, params, r));
        // No later bar in the same file may share the key, or the lookup could land on a bar other
        // than b.
        for (int later = b + 1; later <= kBars; ++later) {
            PatternRecord k;
            if (PatternFileName(averages, later, params) == name &&
                PatternKey(averages, later, params, k)) {
                ASSERT_FALSE(k == r) << "bar " << later << " has the key of bar " << b;
            }
        }
        r.Field(1) = 1.0F;
        // Fields 31..50 hold 0.01 to 0.20, the stored path that rises 1 % a bar after the matched
        // bar.
        for (int i = 1; i <= 20; ++i) r.Field(30 + i) = 0.01F * static_cast<float>(i);
        std::string bytes;
        PutRecord(bytes, 1, r);
        // The record goes into dat0 under the file name given by the key, where TestQuickForecast
        // looks through paths.dat0Dir.
        dir.Write("dat0/" + name, bytes);
    }

    static constexpr int kBars = 200;
    test::TempDir dir;
    AppPaths paths;
    std::unique_ptr<BarSeries> bars = std::make_unique<BarSeries>();
    PatternParams params;
    PatternAverages averages;
    QuickScratch scratch;
};

TEST_F(QuickAccuracyTest, MatchThreeBarsBeforeTheEndShortensTheHorizonToSeventeen) {
    // With 20 hidden bars the last visible bar is t = 180. The key stored for bar 177 leaves only
    // 20 - 3 = 17 stored steps beyond t, hence horizon 17.
    const int t = kBars - 20;
    StoreKeyOf(t - 3);
    const SecurityAccuracy r =
        TestQuickForecast(*bars, 1, kBars, 20, 0, params, paths.dat0Dir, scratch);
    ASSERT_TRUE(r.tested);
    EXPECT_EQ(r.horizon, 17);
    // The forecast passes through the real close at t and rises from the matched bar's close.
    const float base = bars->close[t - 3];
    // The path is shifted by g so that at h = 0 it equals the real close at t: g + 1.03 * base =
    // close[t]. Step h then lies 3 + h steps past the matched bar.
    const float g = bars->close[t] - (1.0F + 0.03F) * base;
    for (const int h : {1, 17}) {
        const float p = g + (1.0F + 0.01F * static_cast<float>(3 + h)) * base;
        EXPECT_FLOAT_EQ(r.error[h], std::fabs(bars->close[t + h] - p) / bars->close[t + h]) << h;
        EXPECT_EQ(r.right[h],
                  DirectionRight(bars->close[t], bars->close[t + h], bars->close[t], p));
    }
    // A smaller horizon stays; too few bars or no record: not tested.
    EXPECT_EQ(TestQuickForecast(*bars, 1, kBars - 15, 5, 0, params, paths.dat0Dir, scratch).horizon,
              5);
    const int minimum = MinimumForecastBars(params);
    // minimum + 4 bars with 5 hidden leave minimum - 1 visible bars, one fewer than
    // MinimumForecastBars allows.
    EXPECT_FALSE(
        TestQuickForecast(*bars, 1, minimum + 4, 5, 0, params, paths.dat0Dir, scratch).tested);
    EXPECT_FALSE(
        TestQuickForecast(*bars, 1, kBars, 20, 0, params, dir.path() + "none/", scratch).tested)
        << "no database";
}

TEST(CycleAccuracyTest, HiddenBarsAndTooShortSeries) {
    auto bars = std::make_unique<BarSeries>();
    // A sine of period 20 bars and amplitude 4 around 20.
    for (int i = 1; i <= 300; ++i)
        bars->close[i] = 20.0F + 4.0F * std::sin(static_cast<float>(i) * 6.2832F / 20.0F);
    CloseForecast forecast;
    auto scratch = std::make_unique<CycleScratch>();
    const SecurityAccuracy r = TestCycleForecast(*bars, 1, 300, 10, 160, forecast, *scratch);
    ASSERT_TRUE(r.tested);
    EXPECT_EQ(r.horizon, 10);
    // The forecast is made from bars 1..290 only: the hidden bars cannot change it.
    auto changed = std::make_unique<BarSeries>(*bars);
    for (int i = 291; i <= 300; ++i) changed->close[i] = 1.0F;
    const FloatSeries first = forecast.forecast;
    // The second run writes into the same CloseForecast, so its values at the hidden bars can be
    // compared with the copy kept from the first run.
    TestCycleForecast(*changed, 1, 300, 10, 160, forecast, *scratch);
    for (int i = 291; i <= 300; ++i) EXPECT_EQ(forecast.forecast[i], first[i]) << i;
    // A clean wave is mostly forecast in the right direction.
    int right = 0;
    for (int h = 1; h <= 10; ++h) right += r.right[h] ? 1 : 0;
    EXPECT_GE(right, 8);
    // Bars 5..14 with 10 hidden leave 14 - 10 = 4, before the first bar 5, so nothing is visible.
    EXPECT_FALSE(TestCycleForecast(*bars, 5, 14, 10, 160, forecast, *scratch).tested)
        << "no bar left visible";
}

class AccuracyRunTest : public ::testing::Test {
  protected:
    AccuracyRunTest() {
        // Writes the market into the temporary folder and the workspace. The stat values below are
        // set before the single-worker database build, so every run in these tests reads the same
        // dat0 files.
        test::WriteWaveMarket(dir, ws, 18, 300,
                              [](int s) { return s % 5 == 3 ? 50 : 150 + 11 * s; },
                              {30, 80, 90, 150, true});
        auto& s = ws.stat.values;
        s[0] = 16;
        s[1] = 3;
        s[2] = 5;
        s[3] = 5;
        s[4] = 6;
        s[13] = 0;
        s[14] = 1;
        const std::atomic<bool> stop{false};
        RunSpec build = MainWindowRunSpec(ws);
        build.jobs = 1;
        BuildForecastDatabase(ws, build, DatabaseBuildRequest{}, stop);
    }

    // Each run gets a fresh stop flag that is never set and a fixed cycle length of 60, so only
    // method, horizon and worker count vary.
    AccuracyOutcome Run(AccuracyMethod method, int horizon, int jobs) {
        AccuracyRequest request;
        request.method = method;
        request.horizon = horizon;
        request.cycleLength = 60;
        const std::atomic<bool> stop{false};
        return RunAccuracyTest(ws, ChosenSpec(ws, jobs), request, stop);
    }

    test::TempDir dir;
    Workspace ws;
};

TEST_F(AccuracyRunTest, SameTableForAnyNumberOfWorkers) {
    for (const auto& [method, horizon] :
         {std::pair{AccuracyMethod::Quick, 20}, std::pair{AccuracyMethod::Cycle, 30}}) {
        const AccuracyOutcome serial = Run(method, horizon, 1);
        EXPECT_GE(serial.stats.securities, 5.0F);
        // No security can add more pairs than the horizon.
        EXPECT_LE(serial.stats.pairs, serial.stats.securities * static_cast<float>(horizon));
        float hits = 0;
        for (const float h : serial.stats.hits) hits += h;
        // Each right pair is counted in exactly one horizon's hits, so the hits add up to right.
        EXPECT_EQ(hits, serial.stats.right);
        for (const int jobs : {2, 4}) {
            const AccuracyOutcome parallel = Run(method, horizon, jobs);
            EXPECT_EQ(parallel.horizon, serial.horizon);
            // Float sums depend on the order of addition, so a bytewise match requires the
            // parallel runs to add the per-security results as the serial run does.
            EXPECT_EQ(std::memcmp(&parallel.stats, &serial.stats, sizeof(AccuracyStats)), 0)
                << static_cast<int>(method) << " " << jobs;
        }
    }
}

// Three stocks with the same 200 waving bars and one record keyed on bar 177: with N = 20 the
// first stock matches 3 bars before its last visible bar, so the run's horizon becomes 17; the
// later stocks are tested with 17 hidden bars (and miss the record), for any number of workers.
TEST(AccuracyHorizonTest, ShrunkHorizonHoldsForLaterSecurities) {
    test::TempDir dir;
    Workspace ws;
    test::WriteWaveMarket(dir, ws, 0, 200, [](int) { return 0; });
    std::string days;
    for (int i = 1; i <= 200; ++i) {
        const float x = static_cast<float>(i);
        DayRecord r;
        // Prices are stored in thousandths: 20000 is a close of 20.0.
        r.date = AddDays(20190101, i);
        r.close =
            static_cast<int32_t>(20000 + 3000 * std::sin(x / 7.0F) + 1000 * std::sin(x / 2.0F));
        r.open = r.close - 100;
        r.high = r.close + 300;
        r.low = r.close - 300;
        r.amount = 1000;
        r.volume = static_cast<int32_t>(1000 + 400 * std::cos(x / 5.0F));
        EncodeDayRecord(r, days);
    }
    for (int s = 0; s < 3; ++s) {
        const std::string code = std::to_string(600000 + s);
        ws.securities.entries.push_back(code + "S");
        dir.Write("day/" + code + ".day", days);
    }
    // Market 1's range is widened to cover all three stocks written here.
    ws.markets[0].lastIndex = ws.securities.Count() - 1;
    ws.securities.initials.assign(ws.securities.entries.size(), "");
    ws.selection.flags.assign(ws.securities.entries.size(), '1');

    const PatternParams params = PatternParamsOf(ws.stat);
    ws.view.startDate = 0;
    ws.view.endDate = 99999999;
    LoaderCache cache;
    // Loads the second stock with the view spanning all dates, so the key is built from the same
    // bars the run will see. All three stocks share these bars.
    const LoadRequest request = MakeLoadRequest(ws, -1, 1, ws.securities.entries[1]);
    auto bars = std::make_unique<BarSeries>();
    const LoadOutcome loaded = LoadSeries(request, cache, *bars);
    ASSERT_EQ(loaded.lastBar, 200);
    PatternAverages averages;
    ComputePatternAverages(*bars, 1, 200, params, averages);
    PatternRecord r;
    // With 20 hidden bars the last visible bar is 180, so bar 177 is the match three bars before
    // it.
    ASSERT_TRUE(PatternKey(averages, 177, params, r));
    r.Field(1) = 1.0F;
    for (int i = 1; i <= 20; ++i) r.Field(30 + i) = 0.01F * static_cast<float>(i);
    std::string bytes;
    PutRecord(bytes, 1, r);
    dir.Write("dat0/" + PatternFileName(averages, 177, params), bytes);

    QuickScratch scratch;
    const SecurityAccuracy alone =
        TestQuickForecast(*bars, 1, 200, 17, 0, params, ws.paths.dat0Dir, scratch);
    for (const int jobs : {1, 3}) {
        AccuracyRequest run;
        run.horizon = 20;
        const std::atomic<bool> stop{false};
        const AccuracyOutcome out = RunAccuracyTest(ws, ChosenSpec(ws, jobs), run, stop);
        EXPECT_EQ(out.horizon, 17) << jobs;
        // Stocks 2 and 3 count only when that standalone test was tested, and each then adds 17
        // pairs.
        const int later = alone.tested ? 2 : 0;
        EXPECT_EQ(out.stats.securities, static_cast<float>(1 + later)) << jobs;
        EXPECT_EQ(out.stats.pairs, static_cast<float>(17 * (1 + later))) << jobs;
    }
}

TEST_F(AccuracyRunTest, DialogResultTextsAndLengthBox) {
    ws.texts.dialogTexts.assign(26, "");
    ws.texts.dialogTexts[accuracy_text::kDirection] = "D:";
    ws.texts.dialogTexts[accuracy_text::kError] = "E:";
    ws.texts.dialogTexts[accuracy_text::kTooFew] = "few";
    // The cycle length box reads and writes stat value 8, as the checks of the box below confirm.
    ws.stat.values[8] = 60;
    ws.startDateText = "01-01-2019";
    ws.endDateText = "12-31-2030";
    AccuracyDialogModel model(ws);
    model.SetJobs(2);
    model.SetMethod(AccuracyMethod::Cycle);
    // For the cycle method the horizon starts at 10 and may go up to 200.
    EXPECT_EQ(model.horizon(), 10);
    EXPECT_EQ(model.horizonMax(), 200);
    // One stock, five horizons: fewer than 10 pairs show the text, the error shows anyway.
    ws.selection.flags.assign(ws.selection.flags.size(), '0');
    ws.selection.flags[1] = '1';
    model.SetHorizon(5);
    model.Run();
    ASSERT_EQ(model.stats().pairs, 5.0F);
    // Five pairs are fewer than 10, so the direction shows the "few" text, while the error is
    // shown anyway.
    EXPECT_EQ(model.directionText(), "D:few");
    EXPECT_EQ(model.errorText(), "E:" + MeanErrorText(model.stats()) + "%");
    ws.selection.flags[2] = '1';
    model.Run();
    ASSERT_EQ(model.stats().pairs, 10.0F);
    EXPECT_EQ(model.directionText(), "D:" + std::to_string(DirectionPercent(model.stats())) + "%");
    // Text1: blanks removed, five characters, rounded halves to even, kept in 10..1024.
    const struct {
        const char* text;
        int length;
    } boxes[] = {{" 1 2 0", 120},  {"12.5", 12}, {"13.5", 14},
                 {"999999", 1024}, {"abc", 10},  {"-40", 10}};
    for (const auto& b : boxes) {
        model.CommitCycleLengthText(b.text);
        EXPECT_EQ(model.cycleLength(), b.length) << b.text;
        EXPECT_EQ(ws.stat.values[8], b.length) << b.text;
    }
    // The quick method's range.
    model.SetMethod(AccuracyMethod::Quick);
    // Switching to the quick method brings the horizon to 5. The 40 asked for next is capped at
    // 20.
    EXPECT_EQ(model.horizon(), 5);
    model.SetHorizon(40);
    EXPECT_EQ(model.horizon(), 20);
}

TEST_F(AccuracyRunTest, StopEndsTheRunWithWhatWasAdded) {
    AccuracyRequest request;
    request.method = AccuracyMethod::Cycle;
    request.horizon = 10;
    request.cycleLength = 60;
    std::atomic<bool> stop{false};
    AccuracyHooks hooks;
    // Sets the stop flag once six securities are reported done. Results already added stay in the
    // outcome, so between 1 and 6 securities are counted.
    hooks.progress = [&](const RunProgress& progress, const AccuracyStats&) {
        if (progress.done >= 6) stop = true;
    };
    const AccuracyOutcome out = RunAccuracyTest(ws, ChosenSpec(ws, 2), request, stop, hooks);
    EXPECT_TRUE(out.stopped);
    EXPECT_LE(out.stats.securities, 6.0F);
    EXPECT_GE(out.stats.securities, 1.0F);
}

}  // namespace
}  // namespace wex
