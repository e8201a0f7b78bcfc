// The table of indicators, and the calculators as workers use them: on their own input, lines
// and scratch, without the main window's view, also two at a time.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <thread>
#include <vector>

#include "indicator_fixture.h"
#include "indicators/indicator_table.h"
#include "indicators/indicators.h"

namespace wex {
namespace {

using test::SameBits;

bool SameLines(const IndicatorLines& a, const IndicatorLines& b) {
    if (a.lineCount != b.lineCount || a.firstValid != b.firstValid || a.styleCode != b.styleCode)
        return false;
    for (int i = BarSeries::kFirstSlot; i <= BarSeries::kLastSlot; ++i) {
        if (!SameBits(a.line1[i], b.line1[i]) || !SameBits(a.line2[i], b.line2[i]) ||
            !SameBits(a.line3[i], b.line3[i]))
            return false;
    }
    return true;
}

TEST(IndicatorTableTest, EntriesTellWhatTheCalculatorsDo) {
    auto rig = std::make_unique<test::IndicatorRig>();
    rig->LoadRandomWalk(2288, 3);
    auto lines = std::make_unique<IndicatorLines>();
    auto scratch = std::make_unique<IndicatorScratch>();
    const IndicatorInput in{rig->bars, 0};
    ASSERT_EQ(IndicatorTable().size(), 18U);
    EXPECT_EQ(FindIndicator(0), nullptr);
    EXPECT_EQ(FindIndicator(19), nullptr);

    // Defaults, small and odd periods, and values the calculators cut to 1..100000.
    std::vector<IndicatorParamSlot> slots = {
        {3, 7, 2}, {1, 1, 1}, {0, -5, 2}, {INT_MAX, 4, INT_MIN}};
    const IndicatorParams defaults = test::DefaultParams();
    for (const auto& slot : defaults.p) slots.push_back(slot);
    for (const IndicatorInfo& info : IndicatorTable()) {
        EXPECT_EQ(FindIndicator(info.id), &info);
        for (const int first : {1, 40}) {
            for (const IndicatorParamSlot& p : slots) {
                lines->firstValid = -7;
                info.calc(in, p, first, 2000, *lines, *scratch);
                EXPECT_EQ(lines->lineCount, info.lineCount) << info.id;
                EXPECT_EQ(lines->styleCode, info.styleCode) << info.id;
                const int warmUp = info.warmUp(p);
                if (info.lineCount == 0) {
                    EXPECT_EQ(lines->firstValid, -7) << info.id;  // left as it was
                } else if (info.id == 9) {
                    EXPECT_GE(lines->firstValid, first + warmUp) << p[0];  // SAR: at least
                } else {
                    EXPECT_EQ(lines->firstValid, first + warmUp)
                        << info.id << " " << p[0] << "," << p[1] << "," << p[2];
                }
            }
        }
    }
}

TEST(IndicatorTableTest, MainWindowKeepsTheWindowFieldsOfTheLastSearch) {
    // The ten-bar series: highs are close + 1, lows close - 1.
    auto rig = std::make_unique<test::IndicatorRig>();
    ViewState& view = rig->view;
    view.winMaxIndex = view.winMinIndex = 77;
    CalcKdj(rig->cx, 1, 10, 3, 3, 3);  // window 8..10: closes 14 15 14
    EXPECT_EQ(view.winFirst, 8);
    EXPECT_EQ(view.winLast, 10);
    EXPECT_EQ(view.winMaxIndex, 9);
    EXPECT_EQ(view.winMinIndex, 8);
    EXPECT_FALSE(view.winEmpty);

    // Zwn searches only the highs: the smallest-value index stays.
    rig->LoadRandomWalk(60, 4);
    view.winMinIndex = 77;
    CalcZwn(rig->cx, 1, 60);
    EXPECT_EQ(view.winFirst, 21);
    EXPECT_EQ(view.winLast, 60);
    EXPECT_EQ(view.winMinIndex, 77);
    // A calculation without window search leaves the fields alone.
    CalcRsi(rig->cx, 1, 60, 5, 10);
    EXPECT_EQ(view.winFirst, 21);
}

// What one worker computes: every indicator, in turn, on its own lines and scratch.
struct Worker {
    std::unique_ptr<test::IndicatorRig> rig = std::make_unique<test::IndicatorRig>();
    std::unique_ptr<IndicatorLines> lines = std::make_unique<IndicatorLines>();
    std::unique_ptr<IndicatorScratch> scratch = std::make_unique<IndicatorScratch>();
    std::vector<std::unique_ptr<IndicatorLines>> results;
    int last = 0;

    Worker(int bars, unsigned seed) {
        rig->params = test::DefaultParams();
        rig->LoadRandomWalk(bars, seed);
        last = bars;
        rig->view.cursorBar = bars - 100;  // Zwo looks from inside the range
    }
    void Run() {
        const IndicatorInput in{rig->bars, rig->view.cursorBar};
        for (int id = 1; id <= 18; ++id) {
            ASSERT_TRUE(ComputeIndicator(in, rig->params, id, 1, last, *lines, *scratch));
            results.push_back(std::make_unique<IndicatorLines>(*lines));
        }
    }
};

TEST(IndicatorWorkersTest, TwoThreadsGetTheSerialResults) {
    // Run under ThreadSanitizer (WEX_TSAN): any state the calculators share is reported.
    Worker a(2288, 5);
    Worker b(1500, 6);
    // The reference: the main window's form, one series after the other.
    std::vector<std::unique_ptr<IndicatorLines>> expected[2];
    for (int w = 0; w < 2; ++w) {
        test::IndicatorRig& rig = *(w == 0 ? a : b).rig;
        const int last = (w == 0 ? a : b).last;
        for (int id = 1; id <= 18; ++id) {
            ASSERT_TRUE(ComputeIndicator(rig.cx, id, 1, last));
            expected[w].push_back(std::make_unique<IndicatorLines>(rig.lines));
        }
    }
    for (int round = 0; round < 3; ++round) {
        std::thread ta([&a] { a.Run(); });
        std::thread tb([&b] { b.Run(); });
        ta.join();
        tb.join();
    }
    for (int w = 0; w < 2; ++w) {
        const Worker& worker = w == 0 ? a : b;
        ASSERT_EQ(worker.results.size(), 3U * 18U);
        for (size_t k = 0; k < worker.results.size(); ++k) {
            EXPECT_TRUE(SameLines(*worker.results[k], *expected[w][k % 18]))
                << "worker " << w << " id " << k % 18 + 1 << " round " << k / 18;
        }
    }
}

}  // namespace
}  // namespace wex
