// The demo-market generator: its trading calendar, the soundness of the generated market and the
// files it lays out for the program and the installer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/encoding.h"
#include "core/file_util.h"
#include "data/day_file.h"
#include "demo_calendar.h"
#include "demo_prices.h"
#include "demo_universe.h"
#include "demo_writers.h"
#include "support/temp_dir.h"

namespace wex::demo {
namespace {

TEST(DemoCalendar, EndsOnTheLastWeekdayBeforeTheBuildDate) {
    // Expected days worked out by hand from a wall calendar.
    struct Case {
        int32_t build, last, next1, next2;
    } cases[] = {
        {20250614, 20250613, 20250616, 20250617},  // Saturday build
        {20250616, 20250613, 20250616, 20250617},  // Monday build: the build day is not history
        {20240101, 20231229, 20240102, 20240103},  // New Year's Day skipped
        {20251003, 20251002, 20251008, 20251009},  // inside the National Day week
        {20260218, 20260217, 20260223, 20260224},  // Spring Festival 2026 (17 February)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build);
        const TradingCalendar cal = MakeTradingCalendar(c.build, kHistoryDays, kFutureDays);
        // The calendar holds kHistoryDays history dates followed by kFutureDays future dates, so
        // index kHistoryDays is the first future trading day.
        ASSERT_EQ(cal.dates.size(), static_cast<size_t>(kHistoryDays + kFutureDays));
        EXPECT_EQ(cal.lastHistoryDate(), c.last);
        EXPECT_EQ(cal.dates[kHistoryDays], c.next1);
        EXPECT_EQ(cal.dates[kHistoryDays + 1], c.next2);
        for (size_t i = 0; i < cal.dates.size(); ++i) {
            ASSERT_TRUE(IsWeekday(cal.dates[i])) << cal.dates[i];
            if (i > 0) {
                ASSERT_LT(cal.dates[i - 1], cal.dates[i]);
            }
            // The last history date is the one date the holiday check excuses.
            if (cal.dates[i] != c.last) {
                ASSERT_FALSE(IsHoliday(cal.dates[i])) << cal.dates[i];
            }
        }
    }
    EXPECT_TRUE(IsHoliday(20250129));  // Spring Festival 2025
    EXPECT_TRUE(IsHoliday(20251001));
    EXPECT_FALSE(IsHoliday(20250303));
}

class DemoMarket : public ::testing::Test {
  protected:
    // Builds the universe and prices once per suite from build date 20250614 and kDemoSeed.
    // TearDownTestSuite frees both.
    static void SetUpTestSuite() {
        universe_ = new Universe(
            BuildUniverse(MakeTradingCalendar(20250614, kHistoryDays, kFutureDays), kDemoSeed));
        bars_ = new MarketBars(GeneratePrices(*universe_, kDemoSeed));
    }
    static void TearDownTestSuite() {
        delete bars_;
        delete universe_;
    }
    static Universe* universe_;
    static MarketBars* bars_;
};
Universe* DemoMarket::universe_ = nullptr;
MarketBars* DemoMarket::bars_ = nullptr;

TEST_F(DemoMarket, BarsAreSoundAndLookLikeTheMarket) {
    const auto faults = CheckMarket(*universe_, *bars_);
    // gtest evaluates the streamed front() only when the expectation fails, so an empty fault list
    // is never indexed.
    EXPECT_TRUE(faults.empty()) << faults.front();
    // The check itself must see a bar beyond the limit and a low above the close.
    for (const auto breakBar : {+[](DayRecord& r) { r.high = r.close * 12 / 10 / 10 * 10; },
                                +[](DayRecord& r) { r.low = r.close + 10; }}) {
        MarketBars broken = *bars_;
        // Breaks bar 100 of security 5 in a copy, leaving the shared bars untouched.
        breakBar(broken[5][100]);
        EXPECT_FALSE(CheckMarket(*universe_, broken).empty());
    }

    const auto& all = universe_->securities;
    const std::set<int32_t> calendar(universe_->calendar.dates.begin(),
                                     universe_->calendar.dates.end());
    int bonusDrops = 0, suspended = 0, shortHistories = 0, limitUps = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& series = (*bars_)[i];
        if (all[i].isIndex) {
            const DayRecord& last = series[universe_->historyDays() - 1];
            // Prices are stored times 1000, so a close of 3000000 compares as level 3000.
            EXPECT_NEAR(last.close / 1000.0, all[i].endLevel, 0.01) << all[i].code;
            continue;
        }
        for (size_t k = 1; k < series.size(); ++k) {
            // A close below 80 % of the previous close counts as a bonus drop.
            bonusDrops += series[k].close < series[k - 1].close * 0.8 ? 1 : 0;
            // The price is divided by ten before LimitPrice and multiplied back after, and a close
            // equal to the result counts as a limit-up.
            limitUps += series[k].close == LimitPrice(series[k - 1].close / 10, 10) * 10 ? 1 : 0;
        }
        // A series shorter than the calendar days from its listing day on is missing days, which
        // is counted as a suspension.
        suspended += series.size() + all[i].listDay < calendar.size() ? 1 : 0;
        // Exactly 16 securities have fewer than 310 bars.
        shortHistories += series.size() < 310 ? 1 : 0;
        // A new issue's first bar is the listing day: up 44 % on the issue price.
        if (all[i].newIssue) {
            // Worked example: an issue price of 10.00 gives llround(1440) * 10 = 14400, which is
            // 14.40 in prices times 1000.
            EXPECT_EQ(series.front().close, std::llround(all[i].ipoPrice * 144) * 10)
                << all[i].code;
        }
    }
    EXPECT_GE(bonusDrops, 15);
    EXPECT_GE(suspended, 15);
    EXPECT_EQ(shortHistories, 16);
    EXPECT_GE(limitUps, 300);
    EXPECT_NEAR(all[0].endLevel, 3000, 200);
}

TEST_F(DemoMarket, ListsIndicesFirstAndStocksOfTheRightBoards) {
    // Securities are grouped by market in list order, so front() is each market's first entry.
    std::map<MarketId, std::vector<const Security*>> markets;
    std::set<std::string> names, codes;
    for (const auto& s : universe_->securities) {
        markets[s.market].push_back(&s);
        EXPECT_TRUE(names.insert(s.name).second) << s.name;
        EXPECT_TRUE(codes.insert(std::to_string(s.market) + s.code).second) << s.code;
        // The name must fit the 8-byte name field of names.dat once in GBK and must survive the
        // round trip unchanged.
        EXPECT_LE(Utf8ToGbk(s.name).size(), 8u) << s.code;
        EXPECT_EQ(GbkToUtf8(Utf8ToGbk(s.name)), s.name);
    }
    EXPECT_EQ(markets[kShanghai].front()->code, "000001");
    EXPECT_EQ(markets[kShenzhen].front()->code, "399001");
    // Like the real market, Shenzhen's stock 000001 shares its code with Shanghai's index.
    EXPECT_EQ(markets[kShenzhen][2]->code, "000001");
    // Each string packs a market's three 3-character stock prefixes, read with substr at offsets
    // 0, 3 and 6.
    const std::string prefixes[] = {"600601603", "000002300"};
    for (const MarketId m : {kShanghai, kShenzhen}) {
        int stocks = 0;
        for (const Security* s : markets[m]) {
            if (s->isIndex) continue;
            ++stocks;
            const std::string& p = prefixes[m];
            EXPECT_TRUE(std::set<std::string>({p.substr(0, 3), p.substr(3, 3), p.substr(6, 3)})
                            .count(s->code.substr(0, 3)))
                << s->code;
        }
        EXPECT_GE(stocks, 150);
    }
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the records of an ".STK" file: code and the day record.
std::vector<std::pair<std::string, DayRecord>> ReadStk(const std::string& bytes) {
    // Skips a 48-byte header and then reads 48-byte records. The code sits at offset 1. The 28
    // record bytes at offset 16 are padded with twelve zero bytes before decoding.
    std::vector<std::pair<std::string, DayRecord>> records;
    for (size_t at = 48; at + 48 <= bytes.size(); at += 48)
        records.emplace_back(
            bytes.substr(at + 1, 6),
            DecodeDayRecord((bytes.substr(at + 16, 28) + std::string(12, '\0')).data()));
    return records;
}

TEST_F(DemoMarket, WritesTheProgramDirectoryAndInstallableStkFiles) {
    test::TempDir dir;
    const std::string out = dir.path() + "home";
    // Leftovers of an earlier run or an install under other extensions; a foreign file stays.
    const auto& sh = universe_->securities[3];
    // Same code under other extensions. Only the .day file may remain after the write.
    dir.Write("home/data/shase/day/" + sh.code + ".DAY", "old");
    dir.Write("home/data/shase/day/" + sh.code + ".bak", "old");
    dir.Write("home/data/shase/day/999999.day", "keep");

    const WriteResult first = WriteDemoMarket(out, *universe_, *bars_, kDemoSeed);
    ASSERT_TRUE(first.ok) << first.error;
    // The leftover .DAY and .bak files are gone, while 999999.day, which no security owns, keeps
    // its contents.
    EXPECT_EQ(ListDirectory(out + "/data/shase/day", sh.code + ".*"),
              std::vector<std::string>{sh.code + ".day"});
    EXPECT_EQ(Contents(out + "/data/shase/day/999999.day"), "keep");
    for (const char* sub : {"week", "month"})
        EXPECT_TRUE(std::filesystem::is_empty(out + "/data/sznse/" + sub));

    // Name files: 24-byte records in list order; day files: the history bars.
    for (const MarketId m : {kShanghai, kShenzhen}) {
        // Each names.dat record is 24 bytes: a 6-byte code, an 8-byte GBK name and 10 spaces.
        const std::string names = Contents(out + "/" + MarketDir(m) + "/names.dat");
        size_t at = 0;
        for (size_t i = 0; i < universe_->securities.size(); ++i) {
            const Security& s = universe_->securities[i];
            if (s.market != m) continue;
            ASSERT_LE(at + 24, names.size());
            EXPECT_EQ(names.substr(at, 6), s.code);
            EXPECT_EQ(TrimRight(GbkToUtf8(names.substr(at + 6, 8))), s.name);
            EXPECT_EQ(names.substr(at + 14, 10), std::string(10, ' '));
            at += 24;
            const auto day =
                DecodeDayFile(Contents(out + "/" + MarketDir(m) + "/day/" + s.code + ".day"));
            ASSERT_FALSE(day.empty()) << s.code;
            EXPECT_EQ(day.back().date, universe_->calendar.lastHistoryDate());
            // The day file's last close must equal the generated bar at the same index, so history
            // is written from the series' start.
            EXPECT_EQ(day.back().close, (*bars_)[i][day.size() - 1].close);
            if (!s.isIndex) {
                const auto text =
                    GbkToUtf8(Contents(out + "/" + MarketDir(m) + "/base/" + s.code + ".txt"));
                EXPECT_NE(text.find("总股本："), std::string::npos) << s.code;
                EXPECT_NE(text.find("每股收益："), std::string::npos) << s.code;
            }
        }
        EXPECT_EQ(at, names.size());
    }

    // The installer sends every record from the first switch code on to Shenzhen: that must be
    // 399001, with only Shanghai codes before it.
    const std::set<std::string> switchCodes = {"000001", "000002", "000003", "000004",
                                               "000005", "399001", "399002", "399003"};
    std::set<std::string> shanghai;
    for (const auto& s : universe_->securities)
        if (s.market == kShanghai) shanghai.insert(s.code);
    // File n must carry the nth future trading day, which is the date that file's new records are
    // checked against.
    for (const int file : {1, 2}) {
        SCOPED_TRACE(file);
        const std::string bytes = Contents(out + "/stk/demo" + std::to_string(file) + ".STK");
        ASSERT_EQ(bytes.size() % 48, 0u);
        const auto records = ReadStk(bytes);
        const int32_t day = universe_->calendar.dates[universe_->historyDays() + file - 1];
        size_t k = 0;
        // Every record before the first switch code must be a Shanghai code.
        for (; k < records.size() && !switchCodes.count(records[k].first); ++k)
            EXPECT_TRUE(shanghai.count(records[k].first)) << records[k].first;
        ASSERT_LT(k, records.size());
        EXPECT_EQ(records[k].first, "399001");
        std::set<std::string> withDay;
        int corrections = 0;
        for (size_t r = 0; r < records.size(); ++r) {
            if (records[r].second.date == day) withDay.insert(records[r].first);
            // A record dated before the file's day is a correction, and it must come right before
            // the same code's new-day record.
            if (records[r].second.date < day) {
                ++corrections;
                // Before the new day of the same code: the installer scans onwards only.
                ASSERT_LT(r + 1, records.size());
                EXPECT_EQ(records[r + 1].first, records[r].first);
                EXPECT_EQ(records[r + 1].second.date, day);
            }
        }
        // Codes: the Shanghai index 000001 is left out, and its code is counted once anyway
        // through Shenzhen's stock 000001.
        EXPECT_EQ(withDay.size(), universe_->securities.size() - 1);
        // Only the second file carries corrections.
        EXPECT_EQ(corrections > 0, file == 2);
    }

    // A second run changes nothing.
    const WriteResult again = WriteDemoMarket(out, *universe_, *bars_, kDemoSeed);
    ASSERT_TRUE(again.ok) << again.error;
    // A second write lists the same files but writes none of them, so unchanged output is not
    // rewritten.
    EXPECT_EQ(again.files, first.files);
    EXPECT_EQ(again.written, 0);
}

TEST_F(DemoMarket, SameBuildDateGivesSameBars) {
    // The same build date and seed are rebuilt from scratch, and the encoded bytes are compared
    // security by security.
    const MarketBars again = GeneratePrices(
        BuildUniverse(MakeTradingCalendar(20250614, kHistoryDays, kFutureDays), kDemoSeed),
        kDemoSeed);
    ASSERT_EQ(again.size(), bars_->size());
    for (size_t i = 0; i < again.size(); ++i) {
        std::string x, y;
        for (const auto& r : again[i]) EncodeDayRecord(r, x);
        for (const auto& r : (*bars_)[i]) EncodeDayRecord(r, y);
        ASSERT_EQ(x, y) << universe_->securities[i].code;
    }
}

}  // namespace
}  // namespace wex::demo
