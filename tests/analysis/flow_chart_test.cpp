// The flow chart: levels, colours and positions, the cells of a series, the file's layout, the
// rebuild giving the same file for any number of workers, and the dialog's spinners and marks.
#include "analysis/flow_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "analysis/flow_chart_model.h"
#include "core/file_util.h"
#include "forecast/pattern_code.h"
#include "screening/wave_market.h"
#include "session/run_choices.h"
#include "session/workspace_bars.h"
#include "support/events_ui.h"

namespace wex::test {
namespace {

TEST(FlowChart, LevelsColoursAndPositions) {
    EXPECT_EQ(QuantizeLevel(5, 5, 5.00005F, 400), 0) << "a flat stretch";
    EXPECT_EQ(QuantizeLevel(1, 1, 10, 400), 1);
    EXPECT_EQ(QuantizeLevel(10, 1, 10, 400), 400) << "401 becomes 400";
    EXPECT_EQ(QuantizeLevel(5.5F, 1, 10, 400), 201);  // 4.5 x 400 / 9 = 200
    // int() rounds, halves to even: 0.5 + 1 and 1.5 + 1.
    EXPECT_EQ(QuantizeLevel(0.5F, 0, 400, 400), 1);
    EXPECT_EQ(QuantizeLevel(1.5F, 0, 400, 400), 3);
    const struct {
        int32_t count;
        Rgb colour;
    } colours[] = {
        {0, {255, 255, 255}},  {1, {255, 255, 255}}, {2, {0, 0, 130}},   {127, {0, 0, 255}},
        {128, {1, 0, 255}},    {384, {255, 0, 255}}, {385, {1, 0, 254}}, {100000, {255, 0, 0}},
    };
    for (const auto& c : colours) EXPECT_EQ(FlowCellColour(c.count), c.colour) << c.count;
    // Volume level to the right, price level upwards.
    EXPECT_EQ(FlowCellPoint(1, 1, 400, 400).x, 1);
    EXPECT_EQ(FlowCellPoint(1, 1, 400, 400).y, 399);
    EXPECT_EQ(FlowCellPoint(400, 200, 400, 400).x, 200);
    EXPECT_EQ(FlowCellPoint(400, 200, 400, 400).y, 0);
}

std::unique_ptr<BarSeries> Rising(int n) {
    auto b = std::make_unique<BarSeries>();
    for (int j = 1; j <= n; ++j) {
        b->close[j] = static_cast<float>(j);
        b->volume[j] = static_cast<float>(100 * j);
    }
    return b;
}

TEST(FlowChart, CellsOfASeries) {
    FlowScratch scratch;
    std::vector<FlowCell> cells;
    // Exactly D + n - 1 bars: one bar counted, at the top of both ranges.
    auto b = Rising(12);
    FlowCells(*b, 1, 12, 3, 10, scratch, cells);
    ASSERT_EQ(cells.size(), 1U);
    EXPECT_EQ(cells[0].x, 400);
    EXPECT_EQ(cells[0].y, 400);
    FlowCells(*b, 1, 11, 3, 10, scratch, cells);
    EXPECT_TRUE(cells.empty());
    // A flat stretch of volume ends the security's counting there.
    b = Rising(40);
    for (int j = 20; j <= 40; ++j) b->volume[j] = 500;
    FlowCells(*b, 1, 40, 1, 10, scratch, cells);
    // Bars 10..28 have a rising volume somewhere in their 10 bars; bar 29's stretch is flat.
    EXPECT_EQ(cells.size(), 19U);
}

TEST(FlowChart, FileLayoutAndDamage) {
    TempDir dir;
    FlowGrid grid;
    grid.period = 12;
    grid.stretch = 70;
    grid.At(1, 1) = 5;
    grid.At(2, 3) = 6;
    grid.At(400, 400) = 7;
    const std::string path = dir.path() + "wexLS.dat";
    ASSERT_TRUE(WriteFlowFile(path, grid));
    const std::string bytes = *ReadWholeFile(path);
    ASSERT_EQ(bytes.size(), 8U + 640000U + 640000U);
    const auto at = [&](size_t offset) {
        int32_t v = 0;
        std::memcpy(&v, bytes.data() + offset, 4);
        return v;
    };
    EXPECT_EQ(at(0), 12);
    EXPECT_EQ(at(4), 70);
    EXPECT_EQ(at(8), 5);
    EXPECT_EQ(at(8 + 4 * (1 * 400 + 2)), 6);
    EXPECT_EQ(at(8 + 4 * (399 * 400 + 399)), 7);
    EXPECT_EQ(bytes.find_first_not_of('\0', 8 + 640000), std::string::npos);
    const auto back = ReadFlowFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->counts, grid.counts);
    // A file cut inside the counts is no flow chart; the zero bytes after them are never needed.
    dir.Write("short.dat", bytes.substr(0, 8 + 640000 - 1));
    EXPECT_FALSE(ReadFlowFile(dir.path() + "short.dat").has_value());
    dir.Write("counts.dat", bytes.substr(0, 8 + 640000));
    EXPECT_TRUE(ReadFlowFile(dir.path() + "counts.dat").has_value());
    EXPECT_FALSE(ReadFlowFile(dir.path() + "missing.dat").has_value());
}

class FlowRunTest : public ::testing::Test {
  protected:
    FlowRunTest() {
        WriteWaveMarket(dir, ws, 25, 200, [](int s) { return s % 6 == 2 ? 40 : 120 + 7 * s; },
                        {30, 80, 90, 150, true});
    }
    TempDir dir;
    Workspace ws;
};

TEST_F(FlowRunTest, SameFileForAnyNumberOfWorkers) {
    FlowBuildRequest request;
    request.period = 5;
    request.stretch = 40;
    RunSpec spec = MainWindowRunSpec(ws);
    spec.securities = AllPositions(ws);
    const std::atomic<bool> stop{false};
    std::string serial;
    for (const int jobs : {1, 2, 4}) {
        spec.jobs = jobs;
        FlowGrid grid;
        const FlowBuildOutcome out = RebuildFlowChart(ws, spec, request, grid, stop);
        ASSERT_TRUE(out.written);
        EXPECT_FALSE(out.stopped);
        // Stocks with fewer than D + n - 1 = 44 bars do not count; the index is no stock.
        EXPECT_EQ(out.securities, 25 - 4);
        int64_t total = 0;
        for (const int32_t c : grid.counts) total += c;
        EXPECT_EQ(total, out.countedBars);
        const std::string bytes = *ReadWholeFile(FlowFilePath(ws));
        if (jobs == 1) {
            serial = bytes;
            continue;
        }
        EXPECT_EQ(bytes, serial) << jobs;
    }
}

TEST_F(FlowRunTest, DialogSpinnersReadAndMarks) {
    FlowChartModel model(ws);
    EXPECT_FALSE(model.Read()) << "no file yet: nothing changes";
    EXPECT_EQ(model.period(), kFlowPeriodStart);
    model.SetPeriod(300);
    EXPECT_EQ(model.period(), kFlowPeriodMax);
    model.SetStretch(5);
    EXPECT_EQ(model.stretch(), kFlowStretchMin);
    // A file built with n = 300: drawn, but the spinner keeps its value.
    FlowGrid grid;
    grid.period = 300;
    grid.stretch = 50;
    grid.At(3, 4) = 9;
    ASSERT_TRUE(WriteFlowFile(FlowFilePath(ws), grid));
    model.SetPeriod(11);
    EXPECT_TRUE(model.Read());
    EXPECT_EQ(model.grid().At(3, 4), 9);
    EXPECT_EQ(model.period(), 11);
    EXPECT_EQ(model.stretch(), 50);

    // The newest ten bars of the main window's series, with averages of 11 \ 2 = 5 bars.
    const auto b = Rising(80);
    ws.bars = *b;
    ws.view.firstBar = 1;
    ws.view.lastBar = 80;
    model.MarkCurrentSecurity();
    ASSERT_EQ(model.marks().size(), 10U);
    EXPECT_EQ(model.marks().front().green, 103);
    EXPECT_EQ(model.marks().back().green, 247);
    EXPECT_EQ(model.marks().back().cell.x, 400);
}

// The dialog is not modal: while its rebuild runs on weeks, the user clicks a security in the
// main window, then picks month data there. The click loads the window's day data, the window
// keeps what the user set, and the chart counted is the one a rebuild without the user's changes
// counts: the run reads only its own copies, made as it started.
TEST_F(FlowRunTest, MainWindowChangedDuringARebuildStaysAsTheUserSetIt) {
    EventsUi ui;
    ws.ui = &ui;
    ws.texts.dialogTexts.assign(15, "");
    for (size_t e = 1; e < 15; ++e) ws.texts.dialogTexts[e] = "F" + std::to_string(e);
    ws.startDateText = "01-01-2019";
    ws.endDateText = "12-31-2019";
    ws.selection.periodOption = 1;
    ws.selection.adjustChecked = true;
    ws.view.dataPeriod = DataPeriod::Day;
    ws.view.adjustMode = false;
    ws.view.startDate = 20190101;
    ws.view.endDate = 20191231;
    ws.securities.position = 1;

    // Security 7 as the main window loads it: days, and months from February.
    std::string status;
    const auto load = [&](DataPeriod period, int32_t from) {
        ws.view.dataPeriod = period;
        ws.view.startDate = from;
        LoadBarSeries(ws, -1, 1, status, ws.securities.entries[7]);
        return ws.view.lastBar;
    };
    const int months = load(DataPeriod::Month, 20190201);
    const int days = load(DataPeriod::Day, 20190101);
    ASSERT_GT(months, 1);
    ASSERT_LT(months, days);

    FlowChartModel model(ws);
    model.SetPeriod(3);
    model.SetStretch(12);
    ASSERT_TRUE(model.Rebuild());
    ASSERT_TRUE(model.hasGrid());
    const FlowGrid alone = model.grid();
    const std::string aloneFile = *ReadWholeFile(FlowFilePath(ws));
    EXPECT_EQ(model.status(), model.Text(flow_text::kIdle));
    EXPECT_GT(
        std::count_if(alone.counts.begin(), alone.counts.end(), [](int32_t c) { return c > 0; }),
        0);

    int reports = 0;
    int clicked = 0;
    ui.onEvents = [&] {
        ++reports;
        if (reports == 3) {
            EXPECT_TRUE(model.running());
            ws.securities.position = 7;
            LoadBarSeries(ws, -1, 1, status);
            clicked = ws.view.lastBar;
        } else if (reports == 5) {
            ws.view.dataPeriod = DataPeriod::Month;
            ws.view.startDate = 20190201;
            ws.selection.periodOption = 0;  // gform1 changed too: the run took its copy
            LoadBarSeries(ws, -1, 1, status);
        }
    };
    ASSERT_TRUE(model.Rebuild());
    EXPECT_GT(reports, 5);
    EXPECT_FALSE(model.running());
    EXPECT_EQ(clicked, days);
    EXPECT_EQ(ws.view.dataPeriod, DataPeriod::Month);
    EXPECT_FALSE(ws.view.adjustMode);
    EXPECT_EQ(ws.view.startDate, 20190201);
    EXPECT_EQ(ws.view.endDate, 20191231);
    EXPECT_EQ(ws.securities.position, 7);
    EXPECT_EQ(ws.view.lastBar, months);
    EXPECT_EQ(model.grid().counts, alone.counts);
    EXPECT_EQ(*ReadWholeFile(FlowFilePath(ws)), aloneFile);
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace wex::test
