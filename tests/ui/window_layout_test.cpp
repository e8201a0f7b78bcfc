#include "ui/window_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chart/recording_canvas.h"
#include "core/app_paths.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "support/day_series.h"
#include "support/temp_dir.h"
#include "ui/custom_size_model.h"
#include "ui/main_window_model.h"

namespace wex {
namespace {

constexpr int kPx = 15;
constexpr int kScreenWidth = 1000;  // pixels
constexpr int kFrameRight = (kScreenWidth - 1) * kPx;
constexpr int kFrameBottom = 650 * kPx;
constexpr Rgb kBackground{1, 2, 3};

// The main window on a 1000-pixel screen with the side panel not kept open, so the frame is
// the whole width: frameRight 999 pixels, frameBottom 650 pixels, top 0.
class WindowLayoutTest : public ::testing::Test {
  protected:
    WindowLayoutTest() {
        ws.paths = MakeAppPaths(dir.path());
        EnsureWorkingDirectories(ws.paths);
        ws.ui = &ui;
        ws.viewSettings.wizardStaysOpen = false;
        ws.colors.colors[ColorScheme::backgroundColor] = kBackground;
        Market& m = ws.markets[0];
        m.enabled = 1;
        m.codeLength = 6;
        m.dayDir = dir.path() + "day\\";
        m.firstIndex = 0;
        m.lastIndex = 1;
        ws.securities.entries = {"600000AAAA", "600004BBBB"};
        ws.securities.initials = {"AAAA", "BBBB"};
        ws.securities.position = 0;
        dir.Write("day/600000.DAY", test::RisingDayFile(120, 10000));
        dir.Write("day/600004.DAY", test::RisingDayFile(120, 20000));
        ws.startDateText = "01-01-2019";
        ws.endDateText = "12-31-2021";
        ws.view.maPeriod1 = 5;
        ws.view.maPeriod2 = 10;
        ws.view.maPeriod3 = 30;

        model = std::make_unique<MainWindowModel>(ws);
        model->SetCanvas(&canvas);
        model->SetScreenSize(kScreenWidth * kPx, 700 * kPx);
        model->SetSidePanelWidth(200 * kPx);
        model->SetFrame(0, 0, kFrameRight, kFrameBottom);
        model->Start();
    }

    Overlay& overlay() { return model->Chart().overlay; }

    test::TempDir dir;
    std::unique_ptr<Workspace> wsOwner = std::make_unique<Workspace>();
    Workspace& ws = *wsOwner;
    RecordingUserInterface ui;
    RecordingCanvas canvas;
    std::unique_ptr<MainWindowModel> model;
};

// Each half: the window is cleared before the chart draws into its half; the chart rectangle
// follows the half-window rules (left half less one pixel, upper half with integer halving);
// choosing the layout in use again does nothing.
TEST_F(WindowLayoutTest, HalfLayoutsClearTheWindowAndDrawOnlyTheirHalf) {
    const struct {
        const char* item;
        const char* copyItem;
        const char* otherCopy;
        int chartRight, chartBottom;
    } cases[] = {
        // 14985 - 15000 / 2 - 15
        {"hfscreen", "zuoyi", "zuoyi1", 7470, kFrameBottom},
        // 9750 - 9750 / 2 - 15 (integer halving)
        {"hfscreen1", "zuoyi1", "zuoyi", kFrameRight, 4860},
    };
    for (const auto& c : cases) {
        model->RunCommand("allscreen");
        overlay().line5[9].visible = true;  // a copy left from before
        canvas.calls.clear();
        EXPECT_EQ(model->RunCommand(c.item), RedrawNeed::Full) << c.item;
        ASSERT_FALSE(canvas.calls.empty());
        EXPECT_EQ(canvas.calls[0].op, RecordingCanvas::Op::Clear) << c.item;
        EXPECT_EQ(canvas.calls[0].color, kBackground) << c.item;
        EXPECT_EQ(ws.view.chartRight, c.chartRight) << c.item;
        EXPECT_EQ(ws.view.chartBottom, c.chartBottom) << c.item;
        EXPECT_FALSE(overlay().line5[9].visible) << c.item;
        // Only the first call clears; the rest fills stay inside the chart rectangle.
        for (size_t i = 1; i < canvas.calls.size(); ++i) {
            const RecordingCanvas::Call& call = canvas.calls[i];
            EXPECT_NE(call.op, RecordingCanvas::Op::Clear) << c.item;
            if (call.op != RecordingCanvas::Op::FillRectangle) continue;
            EXPECT_LE(std::max(call.x1, call.x2), c.chartRight) << c.item;
            EXPECT_LE(std::max(call.y1, call.y2), c.chartBottom) << c.item;
        }
        const MenuState& menu = model->Menu();
        EXPECT_TRUE(menu.Checked(c.item)) << c.item;
        EXPECT_FALSE(menu.Checked("allscreen")) << c.item;
        EXPECT_TRUE(menu.Enabled(c.copyItem)) << c.item;
        EXPECT_FALSE(menu.Enabled(c.otherCopy)) << c.item;

        canvas.calls.clear();
        EXPECT_EQ(model->RunCommand(c.item), RedrawNeed::Nothing) << c.item;
        EXPECT_TRUE(canvas.calls.empty()) << c.item;
    }
    EXPECT_EQ(model->RunCommand("allscreen"), RedrawNeed::Full);
    EXPECT_EQ(ws.view.chartRight, kFrameRight);
    EXPECT_EQ(ws.view.chartBottom, kFrameBottom);
    EXPECT_FALSE(model->Menu().Enabled("zuoyi"));
    canvas.calls.clear();
    EXPECT_EQ(model->RunCommand("allscreen"), RedrawNeed::Nothing);
    EXPECT_TRUE(canvas.calls.empty());
}

// The copy rectangles, worked out by hand from the chart rectangle: left = chartLeft / px + 1,
// top = chartTop / py, width = (chartRight - chartLeft) / px,
// height = (py + chartBottom - chartTop) / py, landing at chartRight / px + left (right) or
// chartBottom / py + top (down).
TEST(ChartCopyTest, RectanglesFollowTheChart) {
    const struct {
        const char* name;
        bool down;
        int left, top, right, bottom, px, py;
        PixelRect source;
        int toX, toY;
    } cases[] = {
        {"left half", false, 0, 0, 7470, 9750, 15, 15, {1, 0, 498, 651}, 499, 0},
        {"upper half", true, 0, 0, 14985, 4860, 15, 15, {1, 0, 999, 325}, 1, 324},
        // The full window: the copy lands past the right edge of a 1000-pixel window.
        {"full window", false, 0, 0, 14985, 9750, 15, 15, {1, 0, 999, 651}, 1000, 0},
        {"offset chart", false, 150, 300, 7470, 9750, 15, 15, {11, 20, 488, 631}, 509, 20},
        // Twips that are not whole pixels: every division cuts.
        {"12 twips", true, 0, 0, 7475, 4861, 12, 12, {1, 0, 622, 406}, 1, 405},
    };
    for (const auto& c : cases) {
        ViewState v;
        v.chartLeft = c.left;
        v.chartTop = c.top;
        v.chartRight = c.right;
        v.chartBottom = c.bottom;
        const ChartCopy copy =
            c.down ? ChartCopyDown(v, c.px, c.py) : ChartCopyRight(v, c.px, c.py);
        EXPECT_EQ(copy.source.left, c.source.left) << c.name;
        EXPECT_EQ(copy.source.top, c.source.top) << c.name;
        EXPECT_EQ(copy.source.width, c.source.width) << c.name;
        EXPECT_EQ(copy.source.height, c.source.height) << c.name;
        EXPECT_EQ(copy.toX, c.toX) << c.name;
        EXPECT_EQ(copy.toY, c.toY) << c.name;
        // Marking lines move by the distance of the copy, in twips.
        EXPECT_EQ(copy.shiftX, (c.toX - c.source.left) * c.px) << c.name;
        EXPECT_EQ(copy.shiftY, (c.toY - c.source.top) * c.py) << c.name;
    }
}

// zuoyi / zuoyi1: the canvas copies the chart's pixels; lines 7..13 are lines 0..6 moved by
// the copy's distance and shown or hidden as those are.
TEST_F(WindowLayoutTest, CopiesTakeTheMarkingLinesAlong) {
    const struct {
        const char* layout;
        const char* item;
        int shiftX, shiftY;
    } cases[] = {{"hfscreen", "zuoyi", 498 * kPx, 0}, {"hfscreen1", "zuoyi1", 0, 324 * kPx}};
    for (const auto& c : cases) {
        model->RunCommand(c.layout);
        auto& lines = overlay().line5;
        for (size_t k = 0; k < 7; ++k) {
            lines[k] = OverlayLine{1000 + 300 * static_cast<int>(k),  600, 1000, 9000, k % 2 == 0,
                                   Rgb{static_cast<uint8_t>(k), 0, 0}};
            lines[k + 7].visible = true;  // left from an earlier copy
        }
        canvas.copies.clear();
        EXPECT_EQ(model->RunCommand(c.item), RedrawNeed::Header) << c.item;
        ASSERT_EQ(canvas.copies.size(), 1U) << c.item;
        const ChartCopy expected =
            c.shiftX != 0 ? ChartCopyRight(ws.view, kPx, kPx) : ChartCopyDown(ws.view, kPx, kPx);
        EXPECT_EQ(canvas.copies[0].toX, expected.toX) << c.item;
        EXPECT_EQ(canvas.copies[0].toY, expected.toY) << c.item;
        EXPECT_EQ(canvas.copies[0].from.width, expected.source.width) << c.item;
        for (size_t k = 0; k < 7; ++k) {
            const OverlayLine& copy = lines[k + 7];
            EXPECT_EQ(copy.x1, lines[k].x1 + c.shiftX) << c.item << k;
            EXPECT_EQ(copy.x2, lines[k].x2 + c.shiftX) << c.item << k;
            EXPECT_EQ(copy.y1, lines[k].y1 + c.shiftY) << c.item << k;
            EXPECT_EQ(copy.y2, lines[k].y2 + c.shiftY) << c.item << k;
            EXPECT_EQ(copy.visible, k % 2 == 0) << c.item << k;
            EXPECT_EQ(copy.color, lines[k].color) << c.item << k;
        }
        // The next security is drawn in the first half; the copy and its lines stay.
        canvas.calls.clear();
        model->RunCommand("tnext");
        EXPECT_EQ(ws.securities.position, 1) << c.item;
        for (const RecordingCanvas::Call& call : canvas.calls)
            EXPECT_NE(call.op, RecordingCanvas::Op::Clear) << c.item;
        EXPECT_TRUE(lines[7].visible) << c.item;
        model->RunCommand("tbefor");
    }
}

// Closing gform9: the chart takes the chosen size and keeps it through the redraw; the full
// size is the full layout, not a custom one.
TEST_F(WindowLayoutTest, CustomSizeDialogClosing) {
    model->RunCommand("hfscreen");
    EXPECT_EQ(model->RunCommand("dx400"), RedrawNeed::Nothing);
    EXPECT_EQ(model->TakeDialogRequest(), DialogRequest::CustomSize);

    CustomSizeModel dialog(ws);
    EXPECT_EQ(dialog.Maximum(CustomSizeModel::kWidth), 999);
    EXPECT_EQ(dialog.Maximum(CustomSizeModel::kHeight), 650);
    dialog.TextLeft(CustomSizeModel::kWidth, "800");
    dialog.TextLeft(CustomSizeModel::kHeight, "500");
    overlay().line5[7].visible = true;
    canvas.calls.clear();
    EXPECT_EQ(model->CustomSizeClosed(dialog), RedrawNeed::Full);
    EXPECT_EQ(ws.view.chartRight, 800 * kPx);
    EXPECT_EQ(ws.view.chartBottom, 500 * kPx);
    EXPECT_LE(ws.view.layout.plotRight, 800 * kPx);
    EXPECT_EQ(ws.view.layout.dateStripBottom, 500 * kPx);
    EXPECT_FALSE(overlay().line5[7].visible);
    const MenuState& menu = model->Menu();
    EXPECT_TRUE(menu.Checked("dx400"));
    EXPECT_FALSE(menu.Checked("allscreen"));
    EXPECT_FALSE(menu.Checked("hfscreen"));
    EXPECT_FALSE(menu.Enabled("zuoyi"));
    // The rest of the window is cleared, not left with the old half chart.
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls[0].op, RecordingCanvas::Op::Clear);

    // The docked side panel narrows the frame: the custom chart stays inside it.
    model->RunCommand("jldk");
    EXPECT_LT(ws.view.frameRight, 800 * kPx);
    EXPECT_EQ(ws.view.chartRight, ws.view.frameRight);
    EXPECT_EQ(ws.view.chartBottom, 500 * kPx);
    EXPECT_TRUE(model->Menu().Checked("dx400"));

    CustomSizeModel full(ws);
    full.TextLeft(CustomSizeModel::kWidth, "100");
    full.FullSize();
    model->CustomSizeClosed(full);
    EXPECT_TRUE(model->Menu().Checked("allscreen"));
    EXPECT_FALSE(model->Menu().Checked("dx400"));
    EXPECT_EQ(ws.view.chartRight, ws.view.frameRight);
    EXPECT_EQ(ws.view.chartBottom, kFrameBottom);
}

}  // namespace
}  // namespace wex
