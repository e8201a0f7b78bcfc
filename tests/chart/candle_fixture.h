#pragma once
// A workspace for chart tests: a 1000 x 600 pixel window at 15 twips per pixel, letters of
// 105 x 180 twips, one distinct colour per role, and a generated series.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chart/chart_state.h"
#include "chart/layout.h"
#include "chart/recording_canvas.h"
#include "core/user_interface.h"
#include "data/date_text.h"

namespace wex::test {

class CandleChartTest : public ::testing::Test {
  protected:
    using Op = RecordingCanvas::Op;
    using Call = RecordingCanvas::Call;

    CandleChartTest() {
        for (int i = 0; i < ColorScheme::kCount; ++i) {
            ws.colors.colors[static_cast<size_t>(i)] = {static_cast<uint8_t>(i + 1),
                                                        static_cast<uint8_t>(2 * i + 1),
                                                        static_cast<uint8_t>(200 - i)};
        }
        ws.texts.captionTexts[188] = "Gain:";
        ws.texts.captionTexts[189] = "Loss:";
        ws.texts.captionTexts[190] = "Total:";
        ws.texts.captionTexts[200] = "Date";
        ws.texts.captionTexts[201] = "2";
        ws.texts.messageTexts[1] = "Error";
        ws.texts.messageTexts[36] = "no data found";
        ws.texts.messageTexts[51] = "----";
        ws.ui = &ui;
        ws.view.panelCount = 0;
        ws.view.maMode = MaMode::None;
        ws.view.maPeriod1 = 5;
        ws.view.maPeriod2 = 10;
        ws.view.maPeriod3 = 30;
        SetFullWindowFrame(ws, 1000, 600);
    }

    // Bars 1..n on consecutive days from `start`: a zig-zag of closes around 10 with highs and
    // lows 0.2 away and volumes 1000 + 10 i.
    void LoadBars(int n, int32_t start = 20200101, int dayStep = 1) {
        BarSeries& b = ws.bars;
        for (int i = 1; i <= n; ++i) {
            const float close = 10.0F + static_cast<float>(i % 7) * 0.1F;
            b.date[i] = AddDays(start, (i - 1) * dayStep);
            b.open[i] = close + (i % 2 == 0 ? 0.05F : -0.05F);
            b.close[i] = close;
            b.high[i] = close + 0.2F;
            b.low[i] = close - 0.2F;
            b.volume[i] = 1000.0F + 10.0F * static_cast<float>(i);
            b.amount[i] = b.volume[i] * close;
        }
        ViewState& v = ws.view;
        v.firstBar = n > 0 ? 1 : 0;
        v.lastBar = n;
        v.lastVisible = v.lastDisplayBar = v.cursorBar = n;
    }

    Rgb Color(ColorScheme::Role role) const { return ws.colors[role]; }

    // Calls of one kind in one colour.
    std::vector<Call> Calls(Op op, Rgb color) const {
        std::vector<Call> out;
        for (const Call& c : canvas.calls)
            if (c.op == op && c.color == color) out.push_back(c);
        return out;
    }

    Workspace ws;
    ChartState state;
    RecordingCanvas canvas;
    RecordingUserInterface ui;
    ChartContext cx{ws, state, canvas};
};

}  // namespace wex::test
