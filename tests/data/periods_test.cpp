/*
 * Tests ex-rights price adjustment and week/month aggregation on a Workspace's bar arrays, then
 * the loader applying both to files on disk. Put writes sample days into bars 1..n and sets the
 * view range, and Get reads a bar back. Weekdays builds trading days with shifting prices.
 * ByCalendar folds those days into the expected periods by its own calendar rule, and ExpectSeries
 * compares them with what AggregatePeriods left behind. The PeriodLoadTest fixture writes encoded
 * day records into a temporary directory and runs LoadBarSeries on market 0 with settings fixed in
 * SetUp.
 */
#include "data/periods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/bar_loader.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// One daily bar: date as a yyyymmdd integer, then prices, amount and volume, in the order that
// brace lists and Get fill them.
struct Day {
    int32_t date;
    float open, high, low, close, amount, volume;
};

// Bars are 1-based: days[i] goes to index i + 1 and index 0 is left untouched. An empty vector
// sets lastBar to 0 with firstBar still 1.
void Put(Workspace& ws, const std::vector<Day>& days) {
    for (size_t i = 0; i < days.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const Day& d = days[i];
        ws.bars.date[k] = d.date;
        ws.bars.open[k] = d.open;
        ws.bars.high[k] = d.high;
        ws.bars.low[k] = d.low;
        ws.bars.close[k] = d.close;
        ws.bars.amount[k] = d.amount;
        ws.bars.volume[k] = d.volume;
    }
    ws.view.firstBar = 1;
    ws.view.lastBar = static_cast<int>(days.size());
}

// Reads bar k back in Day field order, so results compare field by field with the input.
Day Get(const Workspace& ws, int k) {
    const BarSeries& b = ws.bars;
    return {b.date[k], b.open[k], b.high[k], b.low[k], b.close[k], b.amount[k], b.volume[k]};
}

// Monday to Friday from `from` to `to`, with varied prices so that extremes fall on any day.
std::vector<Day> Weekdays(int32_t from, int32_t to) {
    std::vector<Day> days;
    int i = 0;
    for (int32_t d = from; d <= to; d = AddDays(d, 1)) {
        if (Weekday(d) == 1 || Weekday(d) == 7) continue;
        // base cycles through 10, 10.25 … 11.25 every six days, and high and low move by different
        // residues of i. For example, i = 3 gives base 10.75, high 10.75 + 1 * 0.5 = 11.25 and low
        // 10.75 - 1 * 0.25 = 10.5. Amount and volume grow with i, so every period's sums differ.
        const float base = 10.0F + static_cast<float>(i % 6) * 0.25F;
        days.push_back({d, base, base + static_cast<float>(i * 7 % 5) * 0.5F,
                        base - static_cast<float>(i * 3 % 4) * 0.25F, base + 0.125F,
                        1000.0F + static_cast<float>(10 * i), 100.0F + static_cast<float>(i)});
        ++i;
    }
    return days;
}

// The periods of a calendar: bars grouped by Sunday-to-Saturday week or by month, folded as a
// chart reader expects (first open, last close, extremes, tenth of the sums, last date).
std::vector<Day> ByCalendar(const std::vector<Day>& days, int period) {
    // Period 2 keys a day by its day number shifted by 4 and divided by 7, which is the week split
    // the comment above describes. Any other period keys by yyyymm, so 20240110 gives 202401.
    const auto group = [period](int32_t date) {
        return period == 2 ? (DayNumber(date) + 4) / 7 : int64_t{date / 100};
    };
    std::vector<Day> out;
    // Sums run in double and are divided by 10 only once each period is complete.
    std::vector<double> amount, volume;
    for (size_t i = 0; i < days.size(); ++i) {
        const Day& d = days[i];
        // A period only starts where the key changes, so this reference serves only for unbroken
        // runs of weekdays. It would split the gapped cases below, which AggregatePeriods joins.
        if (i == 0 || group(d.date) != group(days[i - 1].date)) {
            out.push_back(d);
            amount.push_back(0);
            volume.push_back(0);
        }
        Day& p = out.back();
        // Date and close follow the newest day, while open stays from the day that opened the
        // period.
        p.date = d.date;
        p.close = d.close;
        p.high = std::max(p.high, d.high);
        p.low = std::min(p.low, d.low);
        amount.back() += d.amount;
        volume.back() += d.volume;
    }
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].amount = static_cast<float>(amount[i] / 10);
        out[i].volume = static_cast<float>(volume[i] / 10);
    }
    return out;
}

// Counts are checked first, so a short series fails before bars past lastBar are read. Prices come
// from copies, max and min, so they must match exactly. Amount and volume are divided sums and are
// compared with float tolerance.
void ExpectSeries(const Workspace& ws, const std::vector<Day>& want) {
    ASSERT_EQ(ws.view.lastBar, static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        const Day got = Get(ws, static_cast<int>(i) + 1);
        SCOPED_TRACE("period " + std::to_string(i + 1));
        EXPECT_EQ(got.date, want[i].date);
        EXPECT_EQ(got.open, want[i].open);
        EXPECT_EQ(got.high, want[i].high);
        EXPECT_EQ(got.low, want[i].low);
        EXPECT_EQ(got.close, want[i].close);
        EXPECT_FLOAT_EQ(got.amount, want[i].amount);
        EXPECT_FLOAT_EQ(got.volume, want[i].volume);
    }
}

// ---- approximate ex-rights adjustment

struct GapCase {
    const char* name;
    int limitPercent;
    float low;  // of the day after a close of 25
    bool adjusted;
};

TEST(AdjustExRightsTest, TakesAFallOfTheLimitPlusOnePercentAsExRights) {
    // Every case has a previous close of 25, so the fall is (25 - low) / 25. A low of 22.25 is
    // exactly 11 %, which is limit + 1 and counts, while 22.275 is 10.9 % and does not. A low of
    // 23.5 is 6 %, which meets a 5 % limit plus one. Limits of 0 or less turn the adjustment off.
    const GapCase cases[] = {
        {"12 % under the previous close", 10, 22.0F, true},
        {"11 %, to the bit the threshold", 10, 22.25F, true},
        {"10.9 %, a limit-down day", 10, 22.275F, false},
        {"6 % with a 5 % limit", 5, 23.5F, true},
        {"a third down, but the limit is 0", 0, 16.5F, false},
        {"a third down, a negative limit", -3, 16.5F, false},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        ws.view.limitPercent = c.limitPercent;
        // The open sits 0.1 above the low, so the ratio is 25 / open; for example, 25 / 22.1 in
        // the first case.
        const float open = c.low + 0.1F;
        const std::vector<Day> days = {
            {20010102, 24.5F, 25.5F, 24.2F, 25.0F, 500, 50},
            {20010103, open, open + 0.3F, c.low, open + 0.2F, 400, 40},
            {20010104, open + 0.2F, open + 0.5F, open, open + 0.4F, 300, 30},
        };
        Put(ws, days);
        AdjustExRights(ws);
        // Bars from the gap onward are scaled up by previous close over gap-day open, and the bar
        // before keeps its prices. Volume, amount and date are never touched.
        const double ratio = c.adjusted ? 25.0 / open : 1.0;
        const Day first = Get(ws, 1);
        EXPECT_EQ(first.open, days[0].open);
        EXPECT_EQ(first.close, days[0].close);
        for (int k = 2; k <= 3; ++k) {
            const Day got = Get(ws, k);
            const Day& was = days[static_cast<size_t>(k - 1)];
            EXPECT_FLOAT_EQ(got.open, static_cast<float>(was.open * ratio));
            EXPECT_FLOAT_EQ(got.high, static_cast<float>(was.high * ratio));
            EXPECT_FLOAT_EQ(got.low, static_cast<float>(was.low * ratio));
            EXPECT_FLOAT_EQ(got.close, static_cast<float>(was.close * ratio));
            EXPECT_EQ(got.volume, was.volume);
            EXPECT_EQ(got.amount, was.amount);
            EXPECT_EQ(got.date, was.date);
        }
        if (c.adjusted) {
            EXPECT_FLOAT_EQ(Get(ws, 2).open, 25.0F);  // opens at the previous close
        }
    }
}

TEST(AdjustExRightsTest, LaterGapsAreFoundOnTheScaledPrices) {
    // Two bonus issues (2 for 1, then 1 for 1) of a stock that otherwise stays at 12: the
    // adjusted series is flat.
    Workspace ws;
    ws.view.limitPercent = 10;
    // 12 to 4 gives a ratio of 3, so bars 2 to 5 become 12, 12, 6, 6. Bar 4's fall from 12 to 6 is
    // then found on those scaled prices, and a ratio of 2 brings it back to 12. Volumes stay 50
    // down to 10, which is 60 - 10k.
    Put(ws, {{20010102, 12, 12, 12, 12, 500, 50},
             {20010103, 4, 4, 4, 4, 400, 40},
             {20010104, 4, 4, 4, 4, 300, 30},
             {20010105, 2, 2, 2, 2, 200, 20},
             {20010108, 2, 2, 2, 2, 100, 10}});
    AdjustExRights(ws);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(ws.bars.open[k], 12.0F) << k;
        EXPECT_EQ(ws.bars.low[k], 12.0F) << k;
        EXPECT_EQ(ws.bars.close[k], 12.0F) << k;
        EXPECT_EQ(ws.bars.volume[k], static_cast<float>(60 - 10 * k)) << k;
    }
}

TEST(AdjustExRightsTest, AnExRightsDayWithoutOpenScalesByItsClose) {
    Workspace ws;
    ws.view.limitPercent = 10;
    // With an open of 0 the ratio comes from the close: 12 / 8 = 1.5. High 8.5 becomes 12.75, and
    // so does bar 3's close of 8.5.
    Put(ws, {{20010102, 12, 12, 12, 12, 500, 50},
             {20010103, 0, 8.5F, 7.5F, 8, 400, 40},
             {20010104, 8, 9, 8, 8.5F, 300, 30}});
    AdjustExRights(ws);
    // The ratio is 12 / 8; the missing open stays for the cleaning to fill in.
    EXPECT_EQ(ws.bars.open[2], 0.0F);
    EXPECT_EQ(ws.bars.close[2], 12.0F);
    EXPECT_EQ(ws.bars.high[2], 12.75F);
    EXPECT_EQ(ws.bars.close[3], 12.75F);
    // Cleaning then gives the bar an open of 12, the same as its adjusted close and the close
    // before it.
    CleanBarSeries(ws);
    EXPECT_EQ(ws.bars.open[2], 12.0F);
}

TEST(AdjustExRightsTest, ABarWithNeitherOpenNorCloseIsNotScaled) {
    // Prices no reader of the own format stores, but nothing may divide by zero.
    Workspace ws;
    ws.view.limitPercent = 10;
    // Bar 2 falls to 0 from 12 but has neither open nor close to divide by, so it keeps its zeros.
    // Bar 4 gets 8.5 / 4 = 2.125, which brings its close back to 8.5.
    Put(ws, {{20010102, 12, 12, 12, 12, 500, 50},
             {20010103, 0, 0, 0, 0, 400, 40},
             {20010104, 8, 9, 8, 8.5F, 300, 30},
             {20010105, 4, 4, 4, 4, 200, 20}});
    AdjustExRights(ws);
    // Bar 3 follows a close of 0: no fall to measure. Bar 4 is a real gap (8.5 -> 4).
    EXPECT_EQ(ws.bars.close[2], 0.0F);
    EXPECT_EQ(ws.bars.close[3], 8.5F);
    EXPECT_EQ(ws.bars.close[4], 8.5F);
    for (int k = 1; k <= 4; ++k) {
        for (const float p : {ws.bars.open[k], ws.bars.high[k], ws.bars.low[k], ws.bars.close[k]})
            EXPECT_TRUE(std::isfinite(p)) << k;
    }
}

TEST(AdjustExRightsTest, AHugeCloseOnAGapStopsTheWholeAdjustment) {
    Workspace ws;
    ws.view.limitPercent = 10;
    // Bar 2 and every later bar are scaled by 12 / 6 = 2. Bar 3's gap then ends the pass, so bar 4
    // keeps only that first factor: 2 * 2 = 4.
    Put(ws, {{20010102, 12, 12, 12, 12, 500, 50},
             {20010103, 6, 6, 6, 6, 400, 40},          // scaled by 2
             {20010104, 6, 6, 1, 200000000, 300, 30},  // falls, close above 1e8: stop
             {20010105, 2, 2, 2, 2, 200, 20}});        // its own fall is not looked at
    AdjustExRights(ws);
    EXPECT_EQ(ws.bars.close[2], 12.0F);
    EXPECT_EQ(ws.bars.open[3], 12.0F);
    EXPECT_EQ(ws.bars.close[4], 4.0F);
}

// ---- week and month bars

TEST(AggregatePeriodsTest, ThreeFullWeeksGiveThreeBarsDatedOnTheFridays) {
    Workspace ws;
    // Fifteen weekdays make three Monday-to-Friday groups, each dated on its Friday.
    const std::vector<Day> days = Weekdays(20240108, 20240126);  // Monday .. Friday
    Put(ws, days);
    ws.view.dataPeriod = DataPeriod::Week;
    AggregatePeriods(ws);
    ExpectSeries(ws, ByCalendar(days, 2));
    EXPECT_EQ(ws.bars.date[1], 20240112);
    EXPECT_EQ(ws.bars.date[2], 20240119);
    EXPECT_EQ(ws.bars.date[3], 20240126);
}

TEST(AggregatePeriodsTest, WeeksAndMonthsFollowTheCalendarOverYearEndsAndLeapDays) {
    for (const int period : {2, 3}) {
        SCOPED_TRACE(period);
        Workspace ws;
        // Both period numbers are cast to DataPeriod and run against the same days, which cross a
        // year end and a leap day.
        const std::vector<Day> days = Weekdays(20231120, 20240412);  // 29 February on a Thursday
        Put(ws, days);
        ws.view.dataPeriod = static_cast<DataPeriod>(period);
        AggregatePeriods(ws);
        ExpectSeries(ws, ByCalendar(days, period));
    }
}

TEST(AggregatePeriodsTest, AWeekOfOneWednesdayIsThatDayWithATenthOfItsVolume) {
    Workspace ws;
    std::vector<Day> days = Weekdays(20240108, 20240112);
    // A lone day in its week keeps its prices, and the division by ten still applies: 7000 becomes
    // 700 and 700 becomes 70.
    const Day wednesday{20240117, 11, 12, 10, 11.5F, 7000, 700};
    days.push_back(wednesday);
    for (const Day& d : Weekdays(20240122, 20240126)) days.push_back(d);
    Put(ws, days);
    ws.view.dataPeriod = DataPeriod::Week;
    AggregatePeriods(ws);
    ASSERT_EQ(ws.view.lastBar, 3);
    const Day got = Get(ws, 2);
    EXPECT_EQ(got.date, wednesday.date);
    EXPECT_EQ(got.open, wednesday.open);
    EXPECT_EQ(got.high, wednesday.high);
    EXPECT_EQ(got.low, wednesday.low);
    EXPECT_EQ(got.close, wednesday.close);
    EXPECT_EQ(got.amount, 700.0F);
    EXPECT_EQ(got.volume, 70.0F);
    ExpectSeries(ws, ByCalendar(days, 2));
}

TEST(AggregatePeriodsTest, ABarWhoseKeyDidNotFallAcrossAGapJoinsThePeriodBefore) {
    struct Case {
        const char* name;
        int period;
        int32_t first, second;
    };
    // In each case the second weekday (for weeks) or day of month (for months) is not below the
    // first. So despite the calendar gap both bars fold into one period: sums 400 and 40 become 40
    // and 4, dated on the second day.
    const Case cases[] = {
        {"Wednesday, two empty weeks, Thursday", 2, 20240110, 20240125},
        {"10 January, then 15 March", 3, 20240110, 20240315},
        // The key only has to stay, not grow.
        {"Wednesday, then the next Wednesday", 2, 20240110, 20240117},
        {"10 January, then 10 February", 3, 20240110, 20240210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        Put(ws, {{c.first, 10, 11, 9, 10.5F, 100, 10}, {c.second, 10.5F, 13, 8, 12, 300, 30}});
        ws.view.dataPeriod = static_cast<DataPeriod>(c.period);
        AggregatePeriods(ws);
        ASSERT_EQ(ws.view.lastBar, 1);
        const Day got = Get(ws, 1);
        EXPECT_EQ(got.date, c.second);
        EXPECT_EQ(got.open, 10.0F);
        EXPECT_EQ(got.high, 13.0F);
        EXPECT_EQ(got.low, 8.0F);
        EXPECT_EQ(got.close, 12.0F);
        EXPECT_EQ(got.amount, 40.0F);
        EXPECT_EQ(got.volume, 4.0F);
    }
}

TEST(AggregatePeriodsTest, MonthsOf1999AreDatedOnTheirLastTradingDays) {
    Workspace ws;
    const std::vector<Day> days = Weekdays(19990104, 19990331);
    Put(ws, days);
    ws.view.dataPeriod = DataPeriod::Month;
    AggregatePeriods(ws);
    ExpectSeries(ws, ByCalendar(days, 3));
    EXPECT_EQ(ws.bars.date[1], 19990129);
    EXPECT_EQ(ws.bars.date[2], 19990226);
    EXPECT_EQ(ws.bars.date[3], 19990331);
}

TEST(AggregatePeriodsTest, OneBarStaysOneBarWithATenthOfItsAmountAndVolume) {
    for (const int period : {2, 3}) {
        Workspace ws;
        // Amount and volume are divided by ten even with nothing to sum: 1234 gives 123.4 and 55
        // gives 5.5.
        Put(ws, {{20240110, 10, 11, 9, 10.5F, 1234, 55}});
        ws.view.dataPeriod = static_cast<DataPeriod>(period);
        AggregatePeriods(ws);
        EXPECT_EQ(ws.view.lastBar, 1) << period;
        EXPECT_EQ(ws.bars.close[1], 10.5F) << period;
        EXPECT_EQ(ws.bars.amount[1], 123.4F) << period;
        EXPECT_EQ(ws.bars.volume[1], 5.5F) << period;
    }
}

TEST(AggregatePeriodsTest, DaysAndEmptySeriesAreLeftAlone) {
    Workspace ws;
    const std::vector<Day> days = Weekdays(20240108, 20240119);
    Put(ws, days);
    ws.view.dataPeriod = DataPeriod::Day;
    AggregatePeriods(ws);
    // Day data passes through unchanged: ten bars, first volume untouched.
    EXPECT_EQ(ws.view.lastBar, 10);
    EXPECT_EQ(ws.bars.volume[1], days[0].volume);

    // No bars: no period may be made up from what the arrays still hold.
    ws.view.dataPeriod = DataPeriod::Week;
    // The arrays still hold the ten days, but lastBar 0 marks them empty, and aggregation must
    // neither read them nor rewrite bar 1.
    ws.view.firstBar = 1;
    ws.view.lastBar = 0;
    AggregatePeriods(ws);
    EXPECT_EQ(ws.view.lastBar, 0);
    EXPECT_EQ(ws.bars.volume[1], days[0].volume);
}

// ---- as the loader applies them

class PeriodLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Market 0 takes six-digit codes. The directory paths end in a backslash, which the
        // listing cache accepts in place of a slash. The date range covers every sample day, and
        // autoPeriods makes week loads build on day files.
        Market& m = ws.markets[0];
        m.enabled = 1;
        m.codeLength = 6;
        m.dayDir = dir.path() + "day\\";
        m.weekDir = dir.path() + "week\\";
        ws.paths.templetDir = dir.path() + "templet/";
        ws.securities.entries = {"600000 浦发银行"};
        ws.securities.initials = {"PFYH"};
        ws.view.startDate = 19000101;
        ws.view.endDate = 20991231;
        ws.view.limitPercent = 10;
        ws.view.adjustMode = true;
        ws.view.autoPeriods = true;
        ws.view.dataPeriod = DataPeriod::Week;
    }

    // Two weeks at 12 yuan, with a 2-for-1 bonus issue on the Wednesday of the second.
    static std::string TwoWeeks() {
        std::string out;
        for (int32_t d = 20240108; d <= 20240119; d = AddDays(d, 1)) {
            if (Weekday(d) == 1 || Weekday(d) == 7) continue;
            // Prices are stored as thousandths, so 12000 and 4000 read back as 12 and 4. The drop
            // falls on Wednesday 17 January.
            const int32_t price = d >= 20240117 ? 4000 : 12000;
            DayRecord r;
            r.date = d;
            r.open = r.high = r.low = r.close = price;
            r.amount = 1000;
            r.volume = 100;
            EncodeDayRecord(r, out);
        }
        return out;
    }

    void Load(int slot = -1) {
        std::string status;
        // A negative slot loads the named security from the market directories. A slot number is
        // passed with an empty name, and the template test writes Temp2.dat for slot 2.
        LoadBarSeries(ws, slot, 1, status, slot < 0 ? "600000 浦发银行" : "");
    }

    test::TempDir dir;
    Workspace ws;
};

// The last three days are scaled by 12 / 4 = 3 before grouping. Week 2 is dated 19 January with
// volume 5 * 100 / 10 = 50.
TEST_F(PeriodLoadTest, AdjustsTheDaysBeforeBuildingWeeks) {
    dir.Write("day/600000.day", TwoWeeks());
    Load();
    EXPECT_FALSE(ws.view.loadingFlag);
    ASSERT_EQ(ws.view.lastBar, 2);
    // Built from unadjusted days the second week would reach down to 4.
    EXPECT_EQ(ws.bars.low[2], 12.0F);
    EXPECT_EQ(ws.bars.close[2], 12.0F);
    EXPECT_EQ(ws.bars.date[2], 20240119);
    EXPECT_EQ(ws.bars.volume[2], 50.0F);
    // lastClose keeps the raw 4, taken before the scaling.
    EXPECT_EQ(ws.lastClose, 4.0F);  // taken before the adjustment
}

TEST_F(PeriodLoadTest, TemplateSeriesFilesStayAsWritten) {
    dir.Write("templet/Temp2.dat", TwoWeeks());
    Load(2);
    // Ten records give ten bars at their stored prices: no adjustment and no grouping.
    ASSERT_EQ(ws.view.lastBar, 10);
    EXPECT_EQ(ws.bars.close[10], 4.0F);
}

TEST_F(PeriodLoadTest, WeekFilesAreReadAsTheyAreWhenNotBuiltFromDays) {
    dir.Write("week/600000.wk", TwoWeeks());
    ws.view.autoPeriods = false;
    ws.view.adjustMode = false;
    Load();
    // With autoPeriods off the week file's ten records are read as ten bars, unscaled.
    ASSERT_EQ(ws.view.lastBar, 10);
    EXPECT_EQ(ws.bars.close[10], 4.0F);
}

TEST_F(PeriodLoadTest, AWeekLoadWithoutBarsInRangeStaysEmpty) {
    dir.Write("day/600000.day", TwoWeeks());
    ws.view.startDate = 20250101;
    Load();
    EXPECT_FALSE(ws.view.loadingFlag);
    // A start date after every record leaves nothing to group, and both bounds of the view are set
    // to 0.
    EXPECT_EQ(ws.view.lastBar, 0);
    EXPECT_EQ(ws.view.firstBar, 0);
}

}  // namespace
}  // namespace wex
