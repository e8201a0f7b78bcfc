// Hand-checked values of the twelve standard indicators on the ten-bar series of
// indicator_fixture.h. Where a value is not exact in binary, the expectation is written as the
// float operations that produce it, in the calculator's order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "indicator_fixture.h"
#include "indicators/indicators.h"

namespace wex {
namespace {

using test::ExpectLine;

constexpr float N = NoValue;

class StandardIndicatorTest : public ::testing::Test {
  protected:
    std::unique_ptr<test::IndicatorRig> rig = std::make_unique<test::IndicatorRig>();
    IndicatorContext& cx = rig->cx;
    IndicatorLines& lines = rig->lines;

    void ExpectResult(int lineCount, int firstValid, int styleCode) {
        EXPECT_EQ(lines.lineCount, lineCount);
        EXPECT_EQ(lines.firstValid, firstValid);
        EXPECT_EQ(lines.styleCode, styleCode);
        EXPECT_EQ(rig->view.calcLineCount, lineCount);
        EXPECT_EQ(rig->view.calcFirstValid, firstValid);
        EXPECT_EQ(rig->view.calcStyle, styleCode);
    }
};

TEST_F(StandardIndicatorTest, Rsi) {
    // Changes from bar 2: +1 -1 +2 0 +1 -2 +3 +1 -1.
    CalcRsi(cx, 1, 10, 2, 3);
    // RSI(3), bars 3..7: windows (0,+1,-1) (+1,-1,+2) (-1,+2,0) (+2,0,+1) (0,+1,-2).
    ExpectLine(lines.line2, 1, {N, N, 50, 75, 200.0F / 3.0F, 100, 100.0F / 3.0F}, "rsi3");
    // RSI(2) from bar 3 (bar 2 is inside the longer period): (+1,-1) (-1,+2) (+2,0) (0,+1) (+1,-2).
    ExpectLine(lines.line1, 1, {N, N, 50, 200.0F / 3.0F, 100, 100, 100.0F / 3.0F}, "rsi2");
    ExpectResult(2, 3, 1);
}

TEST_F(StandardIndicatorTest, RsiRepeatsThePreviousValueOverAFlatStretch) {
    rig->Load({10, 11, 11, 11, 11, 10});
    CalcRsi(cx, 1, 6, 2, 2);
    // Bars 2-3: (0, +1) and (+1, 0) = 100; bars 4-5 have no move and repeat it; bar 6: 0.
    ExpectLine(lines.line1, 1, {N, 100, 100, 100, 100, 0}, "rsi");
    // Flat from the start: no earlier value to repeat, the neutral 50.
    rig->Load({10, 10, 10, 10});
    CalcRsi(cx, 1, 4, 2, 3);
    ExpectLine(lines.line1, 1, {N, N, 50, 50}, "flat rsi2");
    ExpectLine(lines.line2, 1, {N, N, 50, 50}, "flat rsi3");
}

TEST_F(StandardIndicatorTest, ObvSubtractsOnAnUnchangedClose) {
    CalcObv(cx, 1, 10, 2);
    // Volume / 10000 = bar number. Bar 5 closes unchanged (12) and subtracts.
    ExpectLine(lines.line1, 1, {0, 2, -1, 3, -2, 4, -3, 5, 14, 4}, "obv");
    ExpectLine(lines.line2, 1, {N, 1, 0.5F, 1, 0.5F, 1, 0.5F, 1, 9.5F, 9}, "obv ma2");
    ExpectResult(2, 2, 1);
}

TEST_F(StandardIndicatorTest, Kdj) {
    CalcKdj(cx, 1, 10, 3, 3, 3);
    // RSV bar 3: high 12, low 9, close 10; bar 4: high 13, low 9, close 12.
    const float rsv3 = 1.0F * 100.0F / 3.0F;
    const float rsv4 = 3.0F * 100.0F / 4.0F;
    const float k3 = 50.0F * 2.0F / 3.0F + rsv3 / 3.0F;  // seeds K = D = 50 at bar 2
    const float d3 = 50.0F * 2.0F / 3.0F + k3 / 3.0F;
    const float k4 = k3 * 2.0F / 3.0F + rsv4 / 3.0F;
    const float d4 = d3 * 2.0F / 3.0F + k4 / 3.0F;
    // Bars 1..4 have no value (N + M2 - 2 = 4); bar 5 is built on the hidden bars 3 and 4.
    const float rsv5 = 3.0F * 100.0F / 4.0F;  // high 13, low 9 (bars 3-5), close 12
    const float k5 = k4 * 2.0F / 3.0F + rsv5 / 3.0F;
    const float d5 = d4 * 2.0F / 3.0F + k5 / 3.0F;
    const float j5 = 3.0F * k5 - 2.0F * d5;
    ExpectLine(lines.line1, 1, {N, N, N, N, k5}, "K");
    ExpectLine(lines.line2, 1, {N, N, N, N, d5}, "D");
    ExpectLine(lines.line3, 1, {N, N, N, N, j5}, "J");
    ExpectResult(3, 5, 1);
}

TEST_F(StandardIndicatorTest, KdjOnAFlatWindowDecaysAndClampsJ) {
    rig->Load({10, 10, 10, 10, 10, 10, 10, 10});
    for (int i = 2; i <= 8; ++i) rig->bars.high[i] = rig->bars.low[i] = 10;  // flat after bar 1
    CalcKdj(cx, 1, 8, 2, 3, 3);
    for (int i = 4; i <= 8; ++i) {
        EXPECT_LT(lines.line1[i], lines.line1[i - 1]) << i;  // K decays towards 0
        EXPECT_GE(lines.line3[i], 0.0F) << i;
        EXPECT_LE(lines.line3[i], 100.0F) << i;
    }
    EXPECT_EQ(lines.line3[8], 0.0F);  // 3K - 2D < 0 once K falls below D
}

TEST_F(StandardIndicatorTest, MacdStartsFromZeroAndDoublesTheHistogram) {
    // Periods 1, 3, 3 make the factors 1 and 0.5: every value is exact.
    CalcMacd(cx, 1, 10, 1, 3, 3);
    // price = close; long EMA: 0, 5.5, 7.75, 9.875; DIF = close - EMA; DEA halves towards DIF.
    // Bars 1..3 are hidden (signal period 3); bar 4: DIF 2.125, DEA 2.3125.
    ExpectLine(lines.line1, 1, {N, N, N, 2.125F}, "dif");
    ExpectLine(lines.line2, 1, {N, N, N, 2.3125F}, "dea");
    ExpectLine(lines.line3, 1, {N, N, N, (2.125F - 2.3125F) * 2.0F}, "histogram");
    ExpectResult(3, 4, 0);
}

TEST_F(StandardIndicatorTest, WilliamsR) {
    CalcWr(cx, 1, 10, 3);
    // Bar 3: high 12, low 9, close 10. Bar 4: high 13, low 9, close 12.
    ExpectLine(lines.line1, 1, {N, N, 1.0F * 100.0F / 3.0F, 75}, "wr");
    ExpectResult(1, 3, 1);

    rig->Load({10, 10, 10, 10});
    for (int i = 1; i <= 4; ++i) rig->bars.high[i] = rig->bars.low[i] = 10;
    CalcWr(cx, 1, 4, 2);
    ExpectLine(lines.line1, 1, {N, 50, 50, 50}, "flat wr");
}

TEST_F(StandardIndicatorTest, Bias) {
    CalcBias(cx, 1, 10, 2, 3);
    const float ma2 = 10.5F;                      // bars 2-3
    const float ma3 = (0.0F + 10 + 11 + 10) / 3;  // bars 1-3, summed from bar 3 down
    const float ma3At4 = (0.0F + 12 + 10 + 11) / 3;
    ExpectLine(lines.line1, 1, {N, N, (10 - ma2) * 100.0F / ma2}, "bias2");
    ExpectLine(lines.line2, 1, {N, N, (10 - ma3) * 100.0F / ma3, (12 - ma3At4) * 100.0F / ma3At4},
               "bias3");
    ExpectResult(2, 3, 1);
}

TEST_F(StandardIndicatorTest, Dmi) {
    // +DM 0 1 1 2 2 1 1 3 1 1, -DM 0 0 1 1 1 1 2 2 2 1 (bar 5 is an inside bar: both kept),
    // TR 0 2 2 3 2 2 3 4 2 2.
    CalcDmi(cx, 1, 10, 2);
    // Averages of 2 at bar 4: +DM 1.5, -DM 1, TR 2.5; bar 5: 2, 1, 2.5; bar 8: 2, 2, 3.5.
    ExpectLine(lines.line1, 1, {N, N, N, 60, 80}, "+di");
    ExpectLine(lines.line2, 1, {N, N, N, 40, 40}, "-di");
    EXPECT_EQ(lines.line1[8], 200.0F / 3.5F);
    EXPECT_EQ(lines.line2[8], 200.0F / 3.5F);
    ExpectResult(2, 4, 1);
}

TEST_F(StandardIndicatorTest, Mtm) {
    CalcMtm(cx, 1, 10, 2, 2);
    // close[i] - close[i-2] from bar 3: 0 1 2 1 -1 1 4 0; its average of 2 from bar 4.
    ExpectLine(lines.line1, 1, {N, N, N, 1, 2, 1, -1, 1, 4, 0}, "mtm");
    ExpectLine(lines.line2, 3, {N, 0.5F, 1.5F, 1.5F, 0, 0, 2.5F, 2}, "mtm ma");
    ExpectResult(2, 4, 1);
}

TEST_F(StandardIndicatorTest, SarStartAndReversal) {
    // Lows come first in the start window 3..8 (low 7 at bar 3, high 15 at bar 6): rising.
    const float high[] = {10, 10, 9, 11, 13, 15, 12, 10};
    const float low[] = {9, 8, 7, 9, 11, 13, 8, 7};
    rig->Load({9, 9, 8, 10, 12, 14, 10, 8});
    for (int i = 1; i <= 8; ++i) {
        rig->bars.high[i] = high[i - 1];
        rig->bars.low[i] = low[i - 1];
    }
    CalcSar(cx, 1, 8, 2, 5, 2);  // look-back 2, restart 0.05, step 0.02
    EXPECT_EQ(lines.line1[1], N);
    EXPECT_EQ(lines.line1[2], N);
    EXPECT_EQ(lines.line1[3], 7.0F - 0.1F * (9.0F - 7.0F));
    for (int i = 4; i <= 6; ++i) EXPECT_LT(lines.line1[i], low[i - 1]) << "below the lows " << i;
    // Bar 7's low (8) touches the SAR: it turns to the highest high of bars 5..7.
    EXPECT_EQ(lines.line1[7], 15.0F);
    // Then it falls with the restart factor plus one step, towards the previous low.
    EXPECT_EQ(lines.line1[8], 15.0F + (5.0F * 0.01F + 2.0F * 0.01F) * (8.0F - 15.0F));
    ExpectResult(1, 3, 9);
}

TEST_F(StandardIndicatorTest, SarOnASeriesEndingBeforeItsStartWindow) {
    rig->Load({10, 11, 12});
    CalcSar(cx, 1, 3, 4, 1, 1);  // start window would begin at bar 5
    ExpectLine(lines.line1, 1, {N, N, N}, "sar");
    ExpectResult(1, 5, 9);
    // A series ending inside the window searches only the loaded bars.
    rig->Load({10, 11, 12, 11, 13, 12});
    rig->bars.high[7] = 1000;  // not loaded: must not become the start
    CalcSar(cx, 1, 6, 4, 1, 1);
    EXPECT_EQ(lines.firstValid, 5);
    // Window 5..6: high 14 at bar 5 comes before low 11 at bar 6: falling from bar 5.
    EXPECT_EQ(lines.line1[5], 14.0F + 0.1F * (14.0F - 12.0F));
}

TEST_F(StandardIndicatorTest, Vr) {
    CalcVr(cx, 1, 10, 3);
    // Amount 100 x bar; bar 5 is unchanged and splits its 500.
    // Bar 4: up 200+400, down 300. Bar 5: up 400+250, down 300+250. Bar 6: up 1250, down 250.
    ExpectLine(lines.line1, 1, {N, N, N, 200, 650.0F / 550.0F * 100.0F, 500}, "vr");
    ExpectResult(1, 4, 1);
}

TEST_F(StandardIndicatorTest, VrWithoutFallingBarsRepeatsTheSeed) {
    rig->Load({10, 11, 12, 13, 14, 15});
    CalcVr(cx, 1, 6, 2);
    ExpectLine(lines.line1, 1, {N, N, 50, 50, 50, 50}, "vr");
}

TEST_F(StandardIndicatorTest, Arbr) {
    CalcArbr(cx, 1, 10, 3);
    // AR terms high-open / open-low from bar 2: (1.5,.5) (0,2) (2.5,-.5) (1,1) (1.5,.5) (-1,3).
    ExpectLine(lines.line1, 1, {N, N, N, 200, 350.0F / 2.5F, 500, 150.0F / 4.5F}, "ar");
    // BR terms against the previous close: (2,0) (0,2) (3,-1) (1,1) (2,0) (-1,3); bar 6 has
    // Y = 0 and repeats bar 5.
    ExpectLine(lines.line2, 1, {N, N, N, 500, 200, 200, 50}, "br");
    ExpectResult(2, 4, 1);
}

TEST_F(StandardIndicatorTest, BollingerBands) {
    CalcBoll(cx, 1, 10, 2, 2, 3);
    // Middle = average of 2 closes; deviation = root of the average of 2 squared distances.
    // Bar 3: middle 10.5, deviation 0.5. Bar 10: middle 14.5, deviation 0.5.
    ExpectLine(lines.line1, 1, {N, N, 11.5F}, "upper");
    ExpectLine(lines.line2, 1, {N, N, 10.5F}, "middle");
    ExpectLine(lines.line3, 1, {N, N, 9.0F}, "lower");
    ExpectLine(lines.line1, 10, {15.5F}, "upper");
    ExpectLine(lines.line3, 10, {13.0F}, "lower");
    // Bar 4: middle 11, squared distances 0.25 and 1.
    EXPECT_EQ(lines.line1[4], 11.0F + 2.0F * std::sqrt(0.625F));
    EXPECT_EQ(lines.line3[4], 11.0F - 3.0F * std::sqrt(0.625F));
    ExpectResult(3, 3, 7);
}

}  // namespace
}  // namespace wex
