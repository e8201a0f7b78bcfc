/*
 * ChartRig puts a chart in the state a finished candlestick draw leaves, so panel and header code
 * can run against a RecordingCanvas without the renderer. It owns a Workspace and a ChartState on
 * the heap and binds a ChartContext over them and the canvas. The constructor fills, in order,
 * colours, caption texts, indicator parameters, layout, 200 bars, the draw extremes and the
 * overlay records, then builds the panel tables. Tests then choose panels with ShowPanels, plant
 * line values with PlantLines, and find recorded calls by the distinct colour each role is given.
 */
#pragma once
// A drawn chart without the renderer: a workspace with 200 bars, the layout, draw state and
// crosshair records a candlestick draw leaves, and a recording canvas.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "chart/chart_state.h"
#include "chart/panels.h"
#include "chart/recording_canvas.h"

namespace wex::test {

struct ChartRig {
    std::unique_ptr<Workspace> wsOwner = std::make_unique<Workspace>();
    std::unique_ptr<ChartState> stateOwner = std::make_unique<ChartState>();
    // Members initialise in declaration order, so ws and state must stay below the owners they
    // dereference, and cx must stay below all three objects it binds.
    Workspace& ws = *wsOwner;
    ChartState& state = *stateOwner;
    RecordingCanvas canvas;  // 15 twips per pixel, "A" 105 x 180
    ChartContext cx{ws, state, canvas};

    // Frame 1000 x 600 pixels; zoom 6 (6-pixel slots): 155 slots, bars 46..200 visible.
    static constexpr int kPlotLeft = 1050;
    static constexpr int kAxisX = 990;
    static constexpr int kPlotRight = 15000;
    static constexpr int kPriceTop = 180;
    static constexpr int kPaneBottom = 8790;
    // One 6-pixel slot at 15 twips per pixel is 90 twips. (15000 - 1050) / 90 gives 155 slots, and
    // 200 - 155 + 1 gives 46 as the first visible bar.
    static constexpr int kSlotWidth = 90;

    ChartRig() {
        // Each role gets its own red value starting at 1, so no two roles share a colour and none
        // is black. This is what lets a test pick out a role's drawing by colour alone.
        for (size_t i = 0; i < ColorScheme::kCount; ++i)
            ws.colors.colors[i] = Rgb{static_cast<uint8_t>(i + 1), 0, 0};
        auto& caption = ws.texts.captionTexts;
        auto& message = ws.texts.messageTexts;
        // Caption 201 gives the decimal count that price formatting uses; the price format tests
        // change it to "3" and "0" to show this.
        caption[201] = "2";
        message[51] = "--";
        // Ids 1..12 go to captions 211..222 and ids 13..18 to 226..231. For example, id 13 lands
        // at 213 + 13 = 226, the entry TablesHoldScalesAndTitles reads back.
        for (int id = 1; id <= 18; ++id)
            caption[static_cast<size_t>(id <= 12 ? 210 + id : 213 + id)] = "I" + std::to_string(id);
        // Each of these entries holds its own number as its text, so any caption drawn from them
        // names the entry it came from.
        for (int k = 191; k <= 196; ++k) caption[static_cast<size_t>(k)] = "C" + std::to_string(k);

        ws.indicatorParams.p[0] = {6, 12, 24};  // RSI
        ws.indicatorParams.p[3] = {12, 26, 9};  // MACD
        ws.indicatorParams.p[11] = {20, 2, 2};  // BOLL

        ViewState& v = ws.view;
        v.chartLeft = 0;
        v.chartTop = 0;
        v.chartRight = 15000;
        v.chartBottom = 9000;
        ChartLayout& l = v.layout;
        l.plotLeft = kPlotLeft;
        l.axisX = kAxisX;
        l.plotRight = kPlotRight;
        l.cumulativeRight = kPlotRight;
        l.dateStripBottom = 9000;
        l.paneBottom = kPaneBottom;
        l.priceTop = kPriceTop;
        // The price pane ends where the panel band starts (3510), and the band runs down to 7470,
        // above the volume pane at 7650.
        l.priceBottom = 3510;
        l.volumeTop = 7650;
        l.volumeBottom = kPaneBottom;
        l.panelsTop = 3510;
        l.panelsBottom = 7470;
        v.zoomLevel = 6;
        v.maPeriod1 = 5;
        v.maPeriod2 = 10;
        v.maPeriod3 = 30;
        // LoadBars sets firstBar and lastBar, so the visible range and cursor are set after it.
        LoadBars(200);
        v.firstVisible = 46;
        v.lastVisible = 200;
        v.lastDisplayBar = 200;
        v.cursorBar = 200;

        DrawState& d = state.draw;
        d.lastDrawn = 200;
        d.slotWidth = kSlotWidth;
        d.bodyGap = 30;
        // High starts at 0 and low at 1e9, so the first visible bar replaces both. The loop then
        // takes the extremes over bars 46..200 only, as a draw of that view would.
        d.priceHigh = 0.0F;
        d.priceLow = 1e9F;
        d.volumeMax = 0.0F;
        for (int i = 46; i <= 200; ++i) {
            d.priceHigh = std::max(d.priceHigh, ws.bars.high[i]);
            d.priceLow = std::min(d.priceLow, ws.bars.low[i]);
            d.volumeMax = std::max(d.volumeMax, ws.bars.volume[i]);
        }
        d.priceRange = d.priceHigh - d.priceLow;

        Overlay& o = state.overlay;
        // Record 0 spans the whole plot, record 1 carries the price scale and record 2 the volume
        // scale. Panel records follow from index 3, which is why the tests read paneRecords[slot +
        // 2].
        o.paneRecords[0] = {kPriceTop, kPaneBottom, 0.0F, 0.0F, 1, kPlotLeft, kPlotRight};
        o.paneRecords[1] = {kPriceTop, l.priceBottom, d.priceHigh, d.priceLow, 1, 0, 0};
        o.paneRecords[2] = {l.volumeTop, l.volumeBottom, d.volumeMax, 0.0F, 2, 0, 0};
        // The two crosshair lines start hidden. One spans the plot width and the other the pane
        // height.
        o.line4[0] = {kPlotLeft, 0, kPlotRight, 0, false, {}};
        o.line4[1] = {0, kPriceTop, 0, kPaneBottom, false, {}};
        LineSlots& s = o.lineSlots;
        s.areaLeft = kPlotLeft;
        s.areaTop = kPriceTop;
        s.areaRight = v.chartRight;
        s.areaBottom = kPaneBottom;
        ApplyColours(o, ws.colors);  // as the start-up does

        // This must come after the captions are filled, because the panel titles are read from
        // them.
        BuildPanelTables(cx);
    }

    // Bars 1..n: a slow wave, high/low one above and below the close, open half a step off.
    void LoadBars(int n) {
        BarSeries& b = ws.bars;
        for (int i = 1; i <= n; ++i) {
            // The closes range over roughly 15..25, and every bar's high and low are exactly 1
            // apart from its close.
            const float c = 20.0F + 5.0F * static_cast<float>(std::sin(i / 9.0));
            // The day runs 1..28 and the month is i / 28 + 1. For example, bar 27 gives 20230128
            // and bar 28 gives 20230201.
            b.date[i] = 20230000 + (i / 28 + 1) * 100 + i % 28 + 1;
            b.close[i] = c;
            b.open[i] = c + (i % 2 == 0 ? 0.5F : -0.5F);
            b.high[i] = c + 1.0F;
            b.low[i] = c - 1.0F;
            // Volume cycles through 1000..1592 in steps of 37 with period 17.
            b.volume[i] = 1000.0F + 37.0F * static_cast<float>(i % 17);
            b.amount[i] = b.volume[i] * c;
        }
        ws.view.firstBar = 1;
        ws.view.lastBar = n;
    }

    // Sets panels to the given ids (slots 1..3).
    void ShowPanels(std::initializer_list<int> ids) {
        // The list and count are emptied first, so AddPanelIndicator fills slots from the first
        // one. As ListFillsReplacesTheLastAndCompacts shows, a fourth id replaces the third.
        state.panels.list = {};
        ws.view.panelCount = 0;
        for (const int id : ids) AddPanelIndicator(cx, id);
    }

    // Plants a panel's line copy so that a draw with reuse = 1 shows exactly these values.
    void PlantLines(int slot, int id, int lineCount, int styleCode,
                    float (*value)(int bar, int k)) {
        PanelLines& p = state.panels.lines[static_cast<size_t>(slot)];
        p.id = id;
        p.lines.lineCount = lineCount;
        p.lines.styleCode = styleCode;
        p.lines.firstValid = 1;
        // All three lines are filled for every loaded bar whatever lineCount says, and firstValid
        // is 1. A test that wants a later start sets firstValid afterwards, as
        // SarDotsOverThePriceBars does. The callback is a plain function pointer, so only
        // captureless lambdas fit.
        for (int i = 1; i <= ws.view.lastBar; ++i) {
            p.lines.line1[i] = value(i, 1);
            p.lines.line2[i] = value(i, 2);
            p.lines.line3[i] = value(i, 3);
        }
    }

    Rgb Color(ColorScheme::Role role) const { return ws.colors[role]; }
};

}  // namespace wex::test
