// The self-similarity forecast: the passes and the means against a direct count in doubles,
// exact correlations of a zigzag, the printed line, and the whole-market run giving the same
// file for any number of workers.
#include "forecast/self_similarity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "chart/price_format.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "core/text_file.h"
#include "indicators/primitives.h"
#include "screening/wave_market.h"
#include "session/run_choices.h"
#include "session/workspace_texts.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// The direct count's answer: the last threshold tried, how many stretches passed it, and the mean
// relative high, low and average of the bars after them. found is set only when at least one
// stretch passed, so a run can report a threshold with n still 0.
struct Expected {
    bool found = false;
    int threshold = 0;
    int n = 0;
    double high = 0, low = 0, average = 0;
};

// Pearson correlation, in doubles, of the values of s from index l with the pattern p; the length
// d is p's size. It returns 0 when either side's variance per value is at most 1e-4, so a flat
// stretch or pattern counts as uncorrelated rather than dividing by a near-zero spread.
double Pearson(const std::vector<double>& s, int l, const std::vector<double>& p) {
    const int d = static_cast<int>(p.size());
    double mx = 0, mp = 0;
    for (int m = 0; m < d; ++m) {
        mx += s[static_cast<size_t>(l + m)];
        mp += p[static_cast<size_t>(m)];
    }
    mx /= d;
    mp /= d;
    double sxy = 0, sxx = 0, spp = 0;
    for (int m = 0; m < d; ++m) {
        const double x = s[static_cast<size_t>(l + m)] - mx;
        const double y = p[static_cast<size_t>(m)] - mp;
        sxy += x * y;
        sxx += x * x;
        spp += y * y;
    }
    return sxx / d <= 1e-4 || spp / d <= 1e-4 ? 0.0 : sxy / std::sqrt(sxx * spp);
}

// The forecast worked out directly: every correlation in doubles, every outcome by a scan.
// Bars are 1..last of close and volume (index 0 unused).
Expected Direct(const std::vector<double>& close, const std::vector<double>& volume, int last,
                const SelfSimilarParams& p, int d) {
    Expected e;
    const int a = p.horizon;
    // The pattern is bars s..last. Candidate stretches end at k from d, the first end that fits
    // from bar 1, to last - a, so each has a full a bars of outcome after it. For example, last
    // 400, d 10 and a 5 give ends 10..395, which is 386 candidates.
    const int s = last - d + 1;
    const int j = d;
    const int end = last - a;
    // Nothing is found without room for the pattern (s below 1) or unless the candidates outnumber
    // minCount. Last 20, d 12, a 5 and minCount 4 give ends 12..15, only four, so nothing is
    // found.
    if (s < 1 || end < j + p.minCount) return e;
    const std::vector<double> pc(close.begin() + s, close.begin() + last + 1);
    const std::vector<double> pv(volume.begin() + s, volume.begin() + last + 1);
    std::vector<int> similar;
    // Each pass lowers the price threshold by 5 while it stays above 49: a start of 95 runs 95,
    // 90, ..., 50, and a start of 49 or less runs no pass and finds nothing. A pass reaching
    // minCount ends the search; otherwise the last pass's stretches are kept however few.
    for (int t = p.priceMin; t > 49; t -= 5) {
        similar.clear();
        for (int k = j; k <= end; ++k) {
            const double cp = 100 * Pearson(close, k - d + 1, pc);
            const double cv = 100 * Pearson(volume, k - d + 1, pv);
            // A correlation this close to a threshold could fall either side in floats.
            if (p.price) {
                EXPECT_GT(std::fabs(cp - t), 1e-3) << k << " " << t;
            }
            if (p.volume && (!p.price || cp >= t)) {
                EXPECT_GT(std::fabs(cv - p.volumeMin), 1e-3);
            }
            // A check that is off lets every stretch through, so with both off every candidate end
            // counts at the first pass.
            if ((!p.price || cp >= t) && (!p.volume || cv >= p.volumeMin)) similar.push_back(k);
        }
        e.threshold = t;
        if (static_cast<int>(similar.size()) >= p.minCount) break;
    }
    e.n = static_cast<int>(similar.size());
    if (e.n == 0) return e;
    e.found = true;
    for (const int k : similar) {
        // Outcomes use closes k+1..k+a only; high and low start from the first of them, not from
        // close k, so the mean high can come out below zero.
        double hi = close[static_cast<size_t>(k + 1)], lo = hi, sum = 0;
        for (int i = k + 1; i <= k + a; ++i) {
            hi = std::max(hi, close[static_cast<size_t>(i)]);
            lo = std::min(lo, close[static_cast<size_t>(i)]);
            sum += close[static_cast<size_t>(i)];
        }
        const double c = close[static_cast<size_t>(k)];
        e.high += (hi - c) / c;
        e.low += (lo - c) / c;
        e.average += (sum / a - c) / c;
    }
    // Means smaller than 0.001 in size become exactly 0, the rule the printed-line test relies on
    // for its zero high.
    for (double* m : {&e.high, &e.low, &e.average}) {
        *m /= e.n;
        if (std::fabs(*m) < 0.001) *m = 0;
    }
    return e;
}

// Every stretch's similarity, worked on blocks of stretches, has the bits of standardizing that
// stretch alone and adding its products in order: over blocks and their ragged ends, with flat
// stretches (all zeros after standardizing) and nearly flat ones among them.
TEST(StretchSimilarityTest, SameBitsAsStandardizingEachStretch) {
    // Index 0 stays unused so bars 1..500 index directly; the generator's top 23 bits spread the
    // values over 5..35.
    std::vector<float> series(501);
    uint32_t seed = 99;
    for (size_t i = 1; i < series.size(); ++i) {
        seed = seed * 1664525U + 1013904223U;
        series[i] = 5.0F + static_cast<float>(seed >> 9) / 8388608.0F * 30.0F;
    }
    for (size_t i = 100; i < 160; ++i) series[i] = 12.5F;                     // flat
    for (size_t i = 200; i < 260; ++i) series[i] = 12.5F + 0.001F * (i % 3);  // nearly flat
    for (const int d : {8, 13, 40, 97}) {
        // Pattern values come from bars 300..449 in the scrambled order 7m mod 150, so they do not
        // follow the series' own order.
        std::vector<float> pattern(static_cast<size_t>(d) + 1);
        for (int m = 1; m <= d; ++m)
            pattern[static_cast<size_t>(m)] = series[static_cast<size_t>(300 + 7 * m % 150)];
        Standardize(pattern.data(), 1, d);
        std::vector<float> got(series.size(), -1.0F);
        // Ends d + 3..480 leave entries untouched on both sides, which the two checks after the
        // loop use to show nothing outside first..last is written.
        const int first = d + 3;
        const int last = 480;
        StretchSimilarities(series.data(), first, last, d, pattern.data(), got.data());
        std::vector<float> w(static_cast<size_t>(d) + 1);
        for (int k = first; k <= last; ++k) {
            for (int m = 1; m <= d; ++m)
                w[static_cast<size_t>(m)] = series[static_cast<size_t>(k - d + m)];
            Standardize(w.data(), 1, d);
            float sum = 0.0F;
            for (int m = 1; m <= d; ++m)
                sum += w[static_cast<size_t>(m)] * pattern[static_cast<size_t>(m)];
            const float expected = 100.0F * sum / static_cast<float>(d);
            // memcmp compares bits: EXPECT_EQ on floats would accept -0 against 0 and reject NaN
            // against NaN, so it could not show the same-bits promise.
            ASSERT_EQ(std::memcmp(&got[static_cast<size_t>(k)], &expected, sizeof expected), 0)
                << "d " << d << " k " << k << ": " << got[static_cast<size_t>(k)] << " "
                << expected;
        }
        EXPECT_EQ(got[static_cast<size_t>(first - 1)], -1.0F);
        EXPECT_EQ(got[static_cast<size_t>(last + 1)], -1.0F);
    }
}

// Each series is kept twice, in doubles for Direct and in the BarSeries for the engine; Fill makes
// the doubles equal to the stored floats.
class SelfSimilarityTest : public ::testing::Test {
  protected:
    // A random walk of closes in cents and volumes, bars 1..n.
    void Walk(int n) {
        close.assign(static_cast<size_t>(n) + 1, 0);
        volume.assign(static_cast<size_t>(n) + 1, 0);
        uint32_t seed = 12345;
        int cents = 1500;
        for (int i = 1; i <= n; ++i) {
            seed = seed * 1103515245U + 12345U;
            // Each step moves between -20 and +20 cents, and closes are held to 8.00..25.00.
            cents = std::clamp(cents + static_cast<int>((seed >> 16) % 41) - 20, 800, 2500);
            close[static_cast<size_t>(i)] = cents / 100.0;
            volume[static_cast<size_t>(i)] = 1000 + static_cast<double>((seed >> 8) % 500);
        }
        Fill(n);
    }
    void Fill(int n) {
        for (int i = 1; i <= n; ++i) {
            bars->close[i] = static_cast<float>(close[static_cast<size_t>(i)]);
            bars->volume[i] = static_cast<float>(volume[static_cast<size_t>(i)]);
            close[static_cast<size_t>(i)] = bars->close[i];  // the float the engine sees
            volume[static_cast<size_t>(i)] = bars->volume[i];
        }
    }
    // The outcome series is prepared for this last bar and horizon before every analysis, so cases
    // with different a and last never share one.
    SelfSimilarResult Analyse(int last, const SelfSimilarParams& p) {
        PrepareOutcomeSeries(*bars, 1, last, p.horizon, *outcome);
        return AnalyseSelfSimilarity(*bars, 1, last, p, *outcome, scratch);
    }

    std::vector<double> close, volume;
    std::unique_ptr<BarSeries> bars = std::make_unique<BarSeries>();
    std::unique_ptr<OutcomeSeries> outcome = std::make_unique<OutcomeSeries>();
    SelfSimilarScratch scratch;
};

// The parameters read as: price check, its starting threshold, volume check, its minimum, length,
// horizon a, and minCount b. The last column is the length Direct should use.
TEST_F(SelfSimilarityTest, PassesAndMeansAgreeWithADirectCount) {
    Walk(400);
    const struct {
        const char* name;
        int last;
        SelfSimilarParams p;
        int d;  // the length the direct count uses
    } cases[] = {
        {"both checks off: every earlier stretch", 400, {false, 95, false, 40, 10, 5, 4}, 10},
        {"price from 95", 400, {true, 95, false, 40, 12, 5, 4}, 12},
        {"price from 100, falling", 400, {true, 100, false, 40, 9, 7, 30}, 9},
        {"price and volume", 400, {true, 90, true, 30, 10, 3, 5}, 10},
        {"length 3 is used as 8", 400, {true, 95, false, 40, 3, 5, 4}, 8},
        {"too few for b at 50: the last pass's stretches",
         300,
         {true, 95, false, 40, 10, 5, 250},
         10},
        {"a threshold of 49 runs no pass", 400, {true, 49, false, 40, 10, 5, 4}, 10},
        {"b + 1 candidate ends needed", 20, {false, 95, false, 40, 12, 5, 4}, 12},
        {"pattern longer than the history", 30, {true, 95, false, 40, 31, 5, 1}, 31},
        {"stretches overlap the pattern (a < d)", 400, {true, 80, false, 40, 30, 2, 4}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Expected e = Direct(close, volume, c.last, c.p, c.d);
        const SelfSimilarResult r = Analyse(c.last, c.p);
        ASSERT_EQ(r.found, e.found);
        // The length is checked even when nothing is found, so the length-3 and too-long cases
        // still report 8 and 31.
        EXPECT_EQ(r.length, c.d);
        if (!e.found) continue;
        EXPECT_EQ(r.similar, e.n);
        EXPECT_EQ(r.threshold, e.threshold);
        EXPECT_EQ(r.close, bars->close[c.last]);
        // The 2e-6 tolerance allows for the engine's float sums against the double count.
        EXPECT_NEAR(r.high, e.high, 2e-6);
        EXPECT_NEAR(r.low, e.low, 2e-6);
        EXPECT_NEAR(r.average, e.average, 2e-6);
    }
    // Both checks off finds all c.last - a - d + 1 candidate ends.
    EXPECT_EQ(Analyse(400, {false, 95, false, 40, 10, 5, 4}).similar, 400 - 5 - 10 + 1);
}

TEST_F(SelfSimilarityTest, ZigzagCorrelatesExactlyAndThresholdFallsByFive) {
    // Closes 10, 12, 10, ...: a stretch in phase with the last 8 bars correlates exactly 1, one
    // out of phase exactly -1. With a = 8 no candidate reaches into the pattern.
    const int n = 60;
    close.assign(n + 1, 0);
    volume.assign(n + 1, 1000);
    // Odd bars close at 10 and even ones at 12. The pattern, bars 53..60, starts on an odd bar, so
    // a stretch ending on an even bar is in phase.
    for (int i = 1; i <= n; ++i) close[static_cast<size_t>(i)] = i % 2 == 0 ? 12 : 10;
    Fill(n);
    const int inPhase = (n - 8 - 8) / 2 + 1;  // even ends 8..52
    const SelfSimilarResult exact = Analyse(n, {true, 100, false, 40, 8, 8, inPhase});
    ASSERT_TRUE(exact.found);
    EXPECT_EQ(exact.threshold, 100);
    EXPECT_EQ(exact.similar, inPhase);
    // One more wanted than exist: every pass down to 50 runs, and the last one's stretches count.
    const SelfSimilarResult lowered = Analyse(n, {true, 100, false, 40, 8, 8, inPhase + 1});
    ASSERT_TRUE(lowered.found);
    EXPECT_EQ(lowered.threshold, 50);
    EXPECT_EQ(lowered.similar, inPhase);
    // 97 falls to 52 at the lowest.
    EXPECT_EQ(Analyse(n, {true, 97, false, 40, 8, 8, inPhase + 1}).threshold, 52);

    // The same zigzag after a steady rise: no earlier stretch is similar at any threshold.
    for (int i = 1; i <= n - 8; ++i) close[static_cast<size_t>(i)] = 5 + 0.1 * i;
    Fill(n);
    // Every candidate now lies on the ramp 5.1..10.2. For d = 8, a straight rise against the
    // alternating pattern correlates at 4 / sqrt(42 x 8), about 0.22, far under the lowest
    // threshold of 50.
    EXPECT_FALSE(Analyse(n, {true, 95, false, 40, 8, 8, 4}).found);
    EXPECT_TRUE(Analyse(n, {false, 95, false, 40, 8, 8, 4}).found) << "both checks off";
}

TEST_F(SelfSimilarityTest, AutomaticLengthRunsFromTheNewestExtreme) {
    // A rise to bar 70 and a fall after it: the highest close of the last 40 bars is bar 70.
    const int n = 100;
    close.assign(n + 1, 0);
    volume.assign(n + 1, 1000);
    for (int i = 1; i <= n; ++i)
        close[static_cast<size_t>(i)] = i <= 70 ? 10 + 0.1 * i : 17 - 0.05 * (i - 70);
    Fill(n);
    // A length of 0 asks for the automatic length, which runs from the newest extreme close to the
    // last bar: bars 70..100 make 31.
    EXPECT_EQ(Analyse(n, {false, 95, false, 40, 0, 5, 4}).length, 31);
    // Under 40 bars the window starts half-way: a steady rise over 30 bars has its lowest close
    // of bars 15..29 at 15.
    for (int i = 1; i <= 30; ++i) close[static_cast<size_t>(i)] = 10 + 0.1 * i;
    Fill(30);
    EXPECT_EQ(Analyse(30, {false, 95, false, 40, 0, 5, 4}).length, 16);
    // Fewer than 8 bars: no marks, no result.
    const SelfSimilarResult few = Analyse(7, {false, 95, false, 40, 0, 1, 1});
    EXPECT_FALSE(few.found);
    // The reported length falls back to 8, the same floor that turns a set length of 3 into 8.
    EXPECT_EQ(few.length, 8);
}

class SelfSimilarFileTest : public ::testing::Test {
  protected:
    SelfSimilarFileTest() {
        // Fourteen securities: each with s % 4 == 1 gets 12 bars, too few for a result, and the
        // others get 120 + 13 s.
        test::WriteWaveMarket(dir, ws, 14, 300,
                              [](int s) { return s % 4 == 1 ? 12 : 120 + 13 * s; },
                              {20, 60, 70, 120, true});
        // The dialog texts come from the shipped Echines.txt, written GBK-encoded into the
        // temporary directory before the section is loaded.
        const auto source = ReadWholeFile(std::string(WEX_DIST_FILES) + "/Echines.txt");
        EXPECT_TRUE(source.has_value());
        dir.WriteGbk("Echines.txt", source.value_or(""));
        EXPECT_TRUE(LoadTextSection(ws, kSelfSimilarSection));
        texts = ws.texts.dialogTexts;
        ws.texts.captionTexts[201] = "2";
        ws.endDateText = "12-31-2019";
    }

    // Runs the whole-market forecast with price from 90, automatic length, a = 5 and b = 3. It
    // keeps the raw file bytes in runs for byte comparisons and returns the file's lines.
    std::vector<std::string> Run(int jobs, std::atomic<bool>& stop,
                                 const SelfSimilarHooks& hooks = {}) {
        SelfSimilarRequest request;
        request.params = {true, 90, false, 40, 0, 5, 3};
        request.texts = texts;
        request.endDateText = ws.endDateText;
        request.periodTexts = ws.selection.periodStatusText;
        RunSpec spec = MainWindowRunSpec(ws);
        ApplyPeriodChoice(ws.selection, spec);
        spec.securities = SelectedPositions(ws.selection, ws.securities.Count());
        spec.jobs = jobs;
        last = RunSelfSimilarity(ws, spec, request, stop, hooks);
        EXPECT_TRUE(last.written);
        const auto bytes = ReadWholeFile(SelfSimilarFilePath(ws));
        EXPECT_TRUE(bytes.has_value());
        runs.push_back(bytes.value_or(""));
        return ReadTextLines(SelfSimilarFilePath(ws)).value_or(std::vector<std::string>{});
    }

    test::TempDir dir;
    Workspace ws;
    std::vector<std::string> texts;
    SelfSimilarOutcome last;
    std::vector<std::string> runs;
};

TEST_F(SelfSimilarFileTest, SameFileForAnyNumberOfWorkers) {
    std::atomic<bool> stop{false};
    const std::vector<std::string> lines = Run(1, stop);
    ASSERT_EQ(lines.size(), 11U + 15U + 1U) << "header, index and 14 stocks, NNNN";
    EXPECT_EQ(lines[0], texts[selfsim_text::kDate] + "12-31-2019");
    EXPECT_EQ(lines[3], texts[8] + ":5");
    EXPECT_EQ(lines[4], texts[9] + ":0");
    EXPECT_EQ(lines[10], texts[19]);
    EXPECT_EQ(lines.back(), "NNNN");
    EXPECT_GE(last.results, 5);
    EXPECT_LT(last.results, last.lines) << "the 12-bar stocks have no result";
    EXPECT_EQ(lines[11].rfind(ws.securities.entries[0], 0), 0U);
    EXPECT_EQ(lines[13], ws.securities.entries[2] + texts[selfsim_text::kNoResult]);
    // Two and three workers must write the same bytes as one, so lines follow the securities'
    // order whichever worker ends first.
    for (const int jobs : {2, 3}) Run(jobs, stop);
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[2], runs[0]);
}

TEST_F(SelfSimilarFileTest, StopWritesTheLinesSoFar) {
    std::atomic<bool> stop{false};
    SelfSimilarHooks hooks;
    // Stop is raised once progress reports four done, so at least four lines are written, yet the
    // run still ends before all 15.
    hooks.progress = [&](const RunProgress& progress) {
        if (progress.done >= 4) stop = true;
    };
    const std::vector<std::string> lines = Run(2, stop, hooks);
    EXPECT_TRUE(last.stopped);
    EXPECT_GE(last.lines, 4);
    EXPECT_LT(last.lines, 15);
    // A stopped file keeps the header, the lines finished so far and the closing NNNN.
    ASSERT_EQ(lines.size(), 11U + static_cast<size_t>(last.lines) + 1U);
    EXPECT_EQ(lines.back(), "NNNN");
}

TEST_F(SelfSimilarFileTest, SmallMeansPrintAsZeroAtTheLastClose) {
    // Every bar 0.05 % (then 0.15 %) below the one before; a = 1 with both checks off averages
    // exactly that change.
    auto bars = std::make_unique<BarSeries>();
    auto outcome = std::make_unique<OutcomeSeries>();
    SelfSimilarScratch scratch;
    const SelfSimilarParams p{false, 95, false, 40, 8, 1, 4};
    // A step of 0.9995 gives mean changes of -0.0005, under 0.001 and so zeroed; 0.9985 gives
    // -0.0015, which is kept.
    for (const auto& [step, zero] : {std::pair{0.9995F, true}, std::pair{0.9985F, false}}) {
        bars->close[1] = 2000;
        for (int i = 2; i <= 100; ++i) bars->close[i] = bars->close[i - 1] * step;
        PrepareOutcomeSeries(*bars, 1, 100, 1, *outcome);
        const SelfSimilarResult r = AnalyseSelfSimilarity(*bars, 1, 100, p, *outcome, scratch);
        ASSERT_TRUE(r.found);
        const std::string line = SelfSimilarLine(ws, texts, "600000X", r);
        const std::string c = RemoveBlanks(FormatPrice(ws, bars->close[100]));
        for (const int piece : {selfsim_text::kHigh, selfsim_text::kLow, selfsim_text::kAverage}) {
            // A zeroed mean prints as the last close followed by (0.00%).
            const std::string expected =
                texts[static_cast<size_t>(piece)] + (zero ? c + "(0.00%)" : "");
            EXPECT_NE(line.find(zero ? expected : texts[static_cast<size_t>(piece)]),
                      std::string::npos)
                << line;
        }
        if (zero) {
            EXPECT_EQ(r.high, 0.0F);
        } else {
            EXPECT_NEAR(r.high, -0.0015F, 1e-6);
            // -0.0015 prints as -.15%, with no leading zero.
            EXPECT_NE(line.find("(-.15%)"), std::string::npos) << line;
        }
        // The line starts with the code, the close text and the last close with blanks removed.
        EXPECT_EQ(line.rfind("600000X" + texts[selfsim_text::kClose] + c, 0), 0U) << line;
        // The line ends with texts[25] and 95, the starting threshold of these parameters.
        EXPECT_EQ(line.substr(line.size() - texts[25].size() - 2), texts[25] + "95");
    }
}

}  // namespace
}  // namespace wex
