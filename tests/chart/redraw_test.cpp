/*
 * Checks ReloadAndRedraw against a temporary market holding the same 60-day file for an index and
 * a stock. The first test switches between derived chart types 11..14 and candles and compares the
 * loaded bars with a snapshot of the real series. The second counts the busy indicator's calls and
 * records whether it was up while each message box showed.
 */
#include "chart/redraw.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chart/candle_fixture.h"
#include "data/day_file.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// 60 daily records from 2 January 2020, a slow zig-zag around 10.
std::string DayFile(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        DayRecord r;
        r.date = AddDays(20200102, i);
        // The closes cycle from 9880 to 12400 on a period of 36 records.
        r.close = 10000 + 300 * (i % 9) - 40 * (i % 4);
        r.open = r.close + (i % 2 == 0 ? 150 : -150);
        r.high = r.close + 250;
        r.low = r.close - 250;
        r.amount = 90000;
        r.volume = 1000 + i;
        EncodeDayRecord(r, out);
    }
    return out;
}

class RedrawTest : public test::CandleChartTest {
  protected:
    RedrawTest() {
        Market& m = ws.markets[0];
        m.enabled = 1;
        m.codeLength = 6;
        m.dayDir = dir.path() + "day\\";
        m.firstIndex = 0;
        m.lastIndex = 1;
        ws.securities.entries = {"000001 INDEX", "600000 STOCK"};
        ws.securities.position = 1;
        dir.Write("day/000001.DAY", DayFile(kBars));
        dir.Write("day/600000.DAY", DayFile(kBars));
        // The date span covers all 60 records, which start on 2 January 2020.
        ws.startDateText = "01-01-2019";
        ws.endDateText = "12-31-2021";
    }
    static constexpr int kBars = 60;
    test::TempDir dir;
};

// Every derived chart leaves the reload flag set: the next reload brings the real series
// back, whatever the builder did to it.
TEST_F(RedrawTest, DerivedChartsLeaveTheReloadFlagSet) {
    ws.view.redrawFlag = true;
    ReloadAndRedraw(cx);
    ASSERT_EQ(ws.view.lastBar, kBars);
    // The snapshot taken after a plain candle reload is the reference that same() compares
    // against.
    const auto real = std::make_unique<BarSeries>(ws.bars);
    auto same = [&] {
        for (int i = 1; i <= kBars; ++i) {
            const BarSeries& b = ws.bars;
            if (b.date[i] != real->date[i] || b.open[i] != real->open[i] ||
                b.high[i] != real->high[i] || b.low[i] != real->low[i] ||
                b.close[i] != real->close[i] || b.volume[i] != real->volume[i])
                return false;
        }
        return ws.view.lastBar == kBars;
    };

    for (const int type : {11, 12, 13, 14}) {
        ws.view.chartType = static_cast<ChartType>(type);
        ReloadAndRedraw(cx);
        EXPECT_TRUE(ws.view.redrawFlag) << type;
        // Each derived type rewrites the bar series, so it no longer matches the snapshot.
        EXPECT_FALSE(same()) << type;

        ws.view.chartType = ChartType::Candles;
        ReloadAndRedraw(cx);
        // A candle reload clears the flag and restores the 60 real bars with the view ending on
        // the last one.
        EXPECT_FALSE(ws.view.redrawFlag) << type;
        EXPECT_TRUE(same()) << type;
        EXPECT_EQ(ws.view.lastVisible, kBars) << type;
    }
    EXPECT_TRUE(ui.messages.empty());
}

// The hourglass shows for the whole reload, also while the loader's error box is up, and is
// gone afterwards.
TEST_F(RedrawTest, HourglassDuringTheReload) {
    struct Case {
        const char* what;
        std::string start;
        size_t messages;
    };
    const Case cases[] = {
        {"plain reload", "01-01-2019", 0},
        {"start after end: error box", "01-01-2022", 1},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        ui.busyCalls = 0;
        ws.startDateText = c.start;
        ws.view.redrawFlag = true;
        ReloadAndRedraw(cx);
        // The busy indicator is set once per reload and is back to 0 afterwards.
        EXPECT_EQ(ui.busyCalls, 1) << c.what;
        EXPECT_EQ(ui.busy, 0) << c.what;
        ASSERT_EQ(ui.messages.size(), c.messages) << c.what;
        // Each recorded message notes whether the indicator was up when it showed, and here it
        // must be.
        for (const auto& m : ui.messages) EXPECT_EQ(m.busy, 1) << c.what;
    }
}

}  // namespace
}  // namespace wex
