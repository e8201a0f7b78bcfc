#include "forecast/quick_forecast_chart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/layout.h"
#include "chart/recording_canvas.h"
#include "core/app_paths.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// A loaded security of 200 waving bars, the default windows, and a database directory that
// holds what each test puts there.
class QuickForecastChartTest : public ::testing::Test {
  protected:
    QuickForecastChartTest() {
        ws.paths = MakeAppPaths(dir.path());
        BarSeries& b = ws.bars;
        for (int i = 1; i <= kBars; ++i) {
            const float x = static_cast<float>(i);
            b.close[i] = 20.0F + 3.0F * std::sin(x / 7.0F) + std::sin(x / 2.0F);
            b.open[i] = b.close[i] - 0.1F;
            b.high[i] = b.close[i] + 0.3F;
            b.low[i] = b.close[i] - 0.3F;
            b.volume[i] = 1000.0F + 400.0F * std::cos(x / 5.0F);
            b.date[i] = 20200101 + i;
        }
        ws.view.firstBar = 1;
        ws.view.lastBar = kBars;
        ws.view.maPeriod1 = 5;
        ws.view.chartType = ChartType::QuickForecast;
        MeasureScreen(ws, canvas);
        SetFullWindowFrame(ws, 1200, 800);
        params = PatternParamsOf(ws.stat);
        ComputePatternAverages(b, 1, kBars, params, averages);
    }

    // Stores the exact key of bar b with a rising path; false when a later bar has the same
    // file and key (the test needs b to be the one found).
    void StoreKeyOf(int b) {
        const std::string name = PatternFileName(averages, b, params);
        ASSERT_FALSE(name.empty());
        PatternRecord r;
        ASSERT_TRUE(PatternKey(averages, b, params, r));
        for (int later = b + 1; later <= kBars; ++later) {
            PatternRecord k;
            if (PatternFileName(averages, later, params) == name &&
                PatternKey(averages, later, params, k)) {
                ASSERT_FALSE(k == r) << "bar " << later << " has the key of bar " << b;
            }
        }
        r.Field(1) = 5.0F;
        for (int i = 1; i <= 20; ++i) {
            r.Field(30 + i) = 0.01F * static_cast<float>(i);
            r.Field(10 + i) = r.Field(30 + i) - 0.005F;
            r.Field(50 + i) = r.Field(30 + i) + 0.01F;
            r.Field(70 + i) = r.Field(30 + i) - 0.01F;
        }
        r.Field(91 + 10 * 4 + 8) = 3.0F;  // day 5: three rises of 4 %
        std::string bytes;
        PutRecord(bytes, 1, r);
        dir.Write("dat0/" + name, bytes);
    }

    // Lays the chart out, then draws it on the recording canvas.
    QuickForecastRenderData Draw() {
        ChartContext cx{ws, state, canvas};
        QuickForecastRenderData chart = ComputeQuickForecastChart(ViewOf(cx));
        RenderQuickForecastChart(canvas, chart);
        return chart;
    }

    int Texts() const {
        int n = 0;
        for (const auto& c : canvas.calls) n += c.op == RecordingCanvas::Op::Text;
        return n;
    }

    static constexpr int kBars = 200;
    test::TempDir dir;
    Workspace ws;
    ChartState state;
    RecordingCanvas canvas;
    PatternParams params;
    PatternAverages averages;
};

TEST_F(QuickForecastChartTest, NoDatabaseShowsTheRealBarsOnly) {
    const QuickForecastRenderData chart = Draw();
    const QuickForecast& f = chart.forecast;
    EXPECT_TRUE(f.usable);
    EXPECT_FALSE(f.match.found);
    EXPECT_EQ(f.horizon(), 0);
    EXPECT_FALSE(chart.tableShown);
    EXPECT_EQ(chart.candles.size(), 60U);
    // The price scale is that of the last 60 real bars.
    float high = ws.bars.high[141];
    for (int i = 141; i <= kBars; ++i) high = std::max(high, ws.bars.high[i]);
    EXPECT_EQ(state.overlay.paneRecords[1].high, high);
    EXPECT_EQ(ws.view.lastBar, kBars);
    EXPECT_EQ(ws.bars.close[kBars + 1], 0.0F);
}

TEST_F(QuickForecastChartTest, FourHiddenBarsGiveSixteenBarsAndOneTableRow) {
    StoreKeyOf(kBars - 4);
    const QuickForecastRenderData chart = Draw();
    const QuickForecast& f = chart.forecast;
    const QuickTableGeometry& table = chart.table.geometry;
    ASSERT_TRUE(f.match.found);
    EXPECT_EQ(f.match.offset, 4);
    EXPECT_EQ(f.horizon(), 16);
    ASSERT_TRUE(chart.tableShown);
    EXPECT_EQ(table.rows, 1);
    // Projected after the last bar, shifted through the real last close: the first step is the
    // record's step from field 34 to field 35 on the close of bar 196.
    const float base = ws.bars.close[kBars - 4];
    const float shift = ws.bars.close[kBars] - (1.0F + 0.04F) * base;
    EXPECT_EQ(f.projected.close[1], shift + (1.0F + 0.05F) * base);
    // They are drawn from the render data, in the forecast's colours after the 60 real candles;
    // the loaded series keeps nothing after its last bar.
    ASSERT_EQ(chart.candles.size(), 60U + 16U);
    for (size_t k = 60; k < chart.candles.size(); ++k) {
        const Rgb color = chart.candles[k].shadow.color;
        EXPECT_TRUE(color == ws.colors[ColorScheme::quickBarColor1] ||
                    color == ws.colors[ColorScheme::quickBarColor2])
            << k;
    }
    EXPECT_EQ(ws.bars.close[kBars + 1], 0.0F);
    EXPECT_EQ(ws.bars.high[kBars + 1], 0.0F);
    // The header row and one day: 11 texts each, 10 counts of record day 5 (three in bucket 8).
    int threes = 0;
    for (const auto& c : canvas.calls) {
        if (c.op == RecordingCanvas::Op::Text && c.x1 >= table.left && c.x1 <= table.right &&
            c.y1 >= table.top && c.y1 <= table.bottom)
            threes += c.text == "3";
    }
    EXPECT_EQ(threes, 1);
    // Its leaning is a rise: a circle filled with the rising colour.
    bool risingCircle = false;
    for (const auto& c : canvas.calls)
        risingCircle |= c.op == RecordingCanvas::Op::FillCircle &&
                        c.color == ws.colors[ColorScheme::upColor] && c.x1 > table.left &&
                        c.x1 < table.right;
    EXPECT_TRUE(risingCircle);
    // The price scale takes the projected bars in.
    float high = ws.bars.high[141];
    for (int i = 141; i <= kBars; ++i) high = std::max(high, ws.bars.high[i]);
    for (size_t k = 1; k <= 16; ++k) high = std::max(high, f.projected.high[k]);
    EXPECT_EQ(state.overlay.paneRecords[1].high, high);
}

TEST_F(QuickForecastChartTest, TooFewBarsDrawNoForecast) {
    ws.view.lastBar = params.longerAverage + params.longWindow + 4;
    StoreKeyOf(kBars - 4);
    const QuickForecast f = Draw().forecast;
    EXPECT_FALSE(f.usable);
    EXPECT_EQ(f.horizon(), 0);
    EXPECT_GT(Texts(), 0);  // the scale is still drawn
}

}  // namespace
}  // namespace wex
