// The main chart on a 1920 x 1000 QImage: a full redraw with volume, three panels and moving
// averages (averages and indicators computed again), a navigation redraw that reuses them, and
// a cursor move, which only rebuilds the header and repaints the overlay; and the cycle forecast
// menu command, which continues the series and the three panels and draws the chart with it.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

#include "chart/candle_renderer.h"
#include "chart/crosshair.h"
#include "chart/layout.h"
#include "chart/navigation.h"
#include "chart/panels.h"
#include "chart/redraw.h"
#include "data/date_text.h"
#include "forecast/cycle_forecast.h"
#include "qtcanvas/overlay_painter.h"
#include "qtcanvas/qt_canvas.h"

namespace {

constexpr int kBars = 2048;
constexpr int kWidth = 1920;
constexpr int kHeight = 1000;
constexpr int kTwips = 15;

QGuiApplication& Application() {
    static int argc = 1;
    static char name[] = "wex_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QGuiApplication(argc, argv);
    return *app;
}

struct ChartRig {
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    QImage window{kWidth, kHeight, QImage::Format_RGB32};  // the overlay's target
    QPainter painter{&image};
    wex::QtCanvas canvas{painter, kTwips, kTwips};
    wex::Workspace ws;
    wex::ChartState state;
    wex::ChartContext cx{ws, state, canvas};

    ChartRig() {
        // A 2048-bar random walk: returns of about 2%, ranges up to 1% beyond the body.
        std::mt19937 rng(20240601);
        std::normal_distribution<float> ret(0.0F, 0.02F);
        std::uniform_real_distribution<float> unit(0.0F, 1.0F);
        wex::BarSeries& bars = ws.bars;
        float close = 12.0F;
        int32_t date = 20150105;
        for (int i = 1; i <= kBars; ++i) {
            const float open = close * (1.0F + ret(rng) / 4);
            close = std::max(0.5F, close * (1.0F + ret(rng)));
            date = wex::AddDays(date, wex::Weekday(date) == 6 ? 3 : 1);
            bars.date[i] = date;
            bars.open[i] = std::round(open * 100) / 100;
            bars.close[i] = std::round(close * 100) / 100;
            bars.high[i] = std::max(bars.open[i], bars.close[i]) * (1.0F + unit(rng) * 0.01F);
            bars.low[i] = std::min(bars.open[i], bars.close[i]) * (1.0F - unit(rng) * 0.01F);
            bars.volume[i] = std::round(500000.0F * (0.5F + unit(rng)));
            bars.amount[i] = bars.volume[i] * bars.close[i];
        }
        wex::ViewState& v = ws.view;
        v.firstBar = 1;
        v.lastBar = kBars;
        v.volumePane = true;
        v.maMode = wex::MaMode::PriceAndVolume;
        v.maPeriod1 = 5;
        v.maPeriod2 = 10;
        v.maPeriod3 = 30;
        const int params[4][3] = {{5, 10, 0}, {12, 26, 9}, {9, 3, 3}, {0, 0, 0}};
        for (size_t k = 0; k < 3; ++k) {
            ws.indicatorParams.p[0][k] = params[0][k];  // RSI
            ws.indicatorParams.p[3][k] = params[1][k];  // MACD
            ws.indicatorParams.p[2][k] = params[2][k];  // KDJ
        }
        ws.texts.captionTexts[201] = "2";
        ws.texts.messageTexts[51] = "----";
        for (int i = 0; i < wex::ColorScheme::kCount; ++i)
            ws.colors.colors[static_cast<size_t>(i)] = {static_cast<uint8_t>(40 + 5 * i),
                                                        static_cast<uint8_t>(200 - 3 * i), 120};

        wex::MeasureScreen(ws, canvas);
        wex::SetFullWindowFrame(ws, kWidth, kHeight);
        wex::BuildPanelTables(cx);
        ws.viewSettings.panelIndicators = {4, 1, 3};
        v.panelCount = 3;
        for (size_t slot = 1; slot <= 3; ++slot)
            state.panels.list[slot] = ws.viewSettings.panelIndicators[slot - 1];
        state.showNewestPending = true;
        wex::RedrawChart(cx);
    }

    // What the window paints over the chart image: the cursor layer and the overlay.
    void PaintOverlay() {
        QPainter p(&window);
        wex::PaintCursorLayer(p, state.cursorLayer, canvas);
        wex::PaintOverlay(p, state.overlay, kTwips, kTwips);
    }
};

ChartRig& Rig() {
    Application();
    static auto* rig = new ChartRig();
    return *rig;
}

// Everything computed again: averages, gaps, the three panels' indicators.
void BM_ChartFullRedraw(benchmark::State& s) {
    ChartRig& rig = Rig();
    for (auto _ : s) {
        wex::DrawCandleChart(rig.cx, 0);
        rig.PaintOverlay();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartFullRedraw)->Unit(benchmark::kMillisecond);

// The same over a background picture: every clear draws the picture's part instead of a fill.
void BM_ChartFullRedrawOverPicture(benchmark::State& s) {
    ChartRig& rig = Rig();
    const std::string file =
        (std::filesystem::temp_directory_path() / "wex_bench_backdrop.jpg").string();
    QImage picture(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(10 + x % 17, 20 + y % 23, 60 + (x + y) % 31));
    if (!picture.save(QString::fromStdString(file))) {
        s.SkipWithError("cannot write the picture");
        return;
    }
    rig.canvas.SetBackgroundPicture(file);
    for (auto _ : s) {
        wex::DrawCandleChart(rig.cx, 0);
        rig.PaintOverlay();
        benchmark::ClobberMemory();
    }
    rig.canvas.SetBackgroundPicture("");
    std::filesystem::remove(file);
}
BENCHMARK(BM_ChartFullRedrawOverPicture)->Unit(benchmark::kMillisecond);

// A zoom or scroll step: the same picture from the kept averages and panel lines.
void BM_ChartNavigationRedraw(benchmark::State& s) {
    ChartRig& rig = Rig();
    for (auto _ : s) {
        wex::DrawCandleChart(rig.cx, 1);
        rig.PaintOverlay();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartNavigationRedraw)->Unit(benchmark::kMillisecond);

// The cursor one bar left or right: header, crosshair and overlay only.
void BM_ChartCursorMove(benchmark::State& s) {
    ChartRig& rig = Rig();
    bool left = true;
    for (auto _ : s) {
        const wex::RedrawNeed need =
            wex::HandleNavigationKey(rig.cx, left ? wex::kKeyLeft : wex::kKeyRight, 0);
        if (need != wex::RedrawNeed::Header) s.SkipWithError("not a header-only step");
        rig.PaintOverlay();
        left = !left;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartCursorMove)->Unit(benchmark::kMicrosecond);

// The same with the cumulative-volume column, which follows the cursor bar.
void BM_ChartCursorMoveCumulative(benchmark::State& s) {
    ChartRig& rig = Rig();
    rig.ws.menu.cumulative = true;
    wex::DrawCandleChart(rig.cx, 1);
    bool left = true;
    for (auto _ : s) {
        wex::HandleNavigationKey(rig.cx, left ? wex::kKeyLeft : wex::kKeyRight, 0);
        rig.PaintOverlay();
        left = !left;
        benchmark::ClobberMemory();
    }
    rig.ws.menu.cumulative = false;
    wex::DrawCandleChart(rig.cx, 1);
}
BENCHMARK(BM_ChartCursorMoveCumulative)->Unit(benchmark::kMicrosecond);

// The mouse swept over the plot with the cumulative-volume column and a Zwo panel, whose
// columns both follow the cursor bar (Zwo in the third panel), at zoom level Arg; the chart is
// redrawn first, which is also measured on its own.
struct CursorHeaders {
    explicit CursorHeaders(ChartRig& rig, int zoom) : rig_(rig) {
        rig_.ws.menu.cumulative = true;
        rig_.state.panels.list[3] = 18;
        rig_.ws.view.zoomLevel = zoom;
        wex::DrawCandleChart(rig_.cx, 0);
    }
    ~CursorHeaders() {
        rig_.ws.menu.cumulative = false;
        rig_.state.panels.list[3] = rig_.ws.viewSettings.panelIndicators[2];
        rig_.ws.view.zoomLevel = 6;
        wex::DrawCandleChart(rig_.cx, 0);
    }
    ChartRig& rig_;
};

void BM_ChartMouseMoveCursorHeaders(benchmark::State& s) {
    ChartRig& rig = Rig();
    const CursorHeaders headers(rig, static_cast<int>(s.range(0)));
    const wex::ChartLayout& l = rig.ws.view.layout;
    int k = 0;
    for (auto _ : s) {
        const int x = l.plotLeft + (l.plotRight - l.plotLeft) * (k * 37 % 100) / 100;
        wex::MouseMove(rig.cx, 0, x, l.priceTop + 300);
        rig.PaintOverlay();
        ++k;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartMouseMoveCursorHeaders)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_ChartFullRedrawCursorHeaders(benchmark::State& s) {
    ChartRig& rig = Rig();
    const CursorHeaders headers(rig, static_cast<int>(s.range(0)));
    for (auto _ : s) {
        wex::DrawCandleChart(rig.cx, 0);
        rig.PaintOverlay();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartFullRedrawCursorHeaders)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

// The menu command on the 2048-bar security with three panels: the close, the panels' lines,
// the amount and the volume modelled over a window of Arg bars (250 as shipped, 1024 the most the
// accuracy test's dialog allows), then the chart drawn with the forecast.
void BM_CycleForecastCommand(benchmark::State& s) {
    ChartRig& rig = Rig();
    rig.ws.stat.values[8] = static_cast<int32_t>(s.range(0));
    for (auto _ : s) {
        if (!wex::ShowCycleForecast(rig.cx)) s.SkipWithError("no forecast");
        rig.PaintOverlay();
        benchmark::ClobberMemory();
    }
    rig.state.showNewestPending = true;
    wex::RedrawChart(rig.cx);
}
BENCHMARK(BM_CycleForecastCommand)->Arg(250)->Arg(1024)->Unit(benchmark::kMillisecond);

// The model alone, without the draw.
void BM_CycleForecastModel(benchmark::State& s) {
    ChartRig& rig = Rig();
    rig.ws.view.cyclePasses = wex::kDefaultCyclePasses;
    for (auto _ : s) {
        const int status = wex::RunCycleForecast(rig.ws, rig.state, static_cast<int>(s.range(0)),
                                                 wex::CycleMode::Full);
        if (status != 0) s.SkipWithError("no forecast");
        benchmark::ClobberMemory();
    }
    rig.state.showNewestPending = true;
    wex::RedrawChart(rig.cx);
}
BENCHMARK(BM_CycleForecastModel)->Arg(250)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
