/*
 * Turns a universe and its bars into the demo market's files under the program directory.
 * WriteDemoMarket first builds every file in memory. For each market that means a day file per
 * security, a fundamentals text per stock and a names file, plus one ".STK" file for each of the
 * two future calendar days. It then creates the directories, deletes files of demo codes that this
 * run does not produce, and writes with eight threads, skipping files whose bytes are already on
 * disk. Fundamentals come from a stream forked per code, so each text is independent of the other
 * stocks and of the writing order.
 */
#include "demo_writers.h"

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "core/encoding.h"
#include "core/file_util.h"
#include "demo_random.h"

namespace wex::demo {

namespace {

// Codes at which the installer switches every following record to Shenzhen.
const std::set<std::string> kSwitchCodes = {"2A01",   "2A02",   "2A03",   "2A04",   "2A05",
                                            "000001", "000002", "000003", "000004", "000005",
                                            "399001", "399002", "399003"};

// vsnprintf cuts the text to 511 bytes plus the terminator.
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// The date is a yyyymmdd integer, split by division into year, month and day.
std::string DateText(int32_t date) {
    return Format("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
}

// The GBK bytes of a text, cut or padded with blanks to `width`.
std::string GbkField(const std::string& utf8, size_t width) {
    // The width counts GBK bytes, and a Chinese character takes two, so a four-character name
    // fills eight bytes and a 9-byte field adds one blank.
    std::string bytes = Utf8ToGbk(utf8);
    bytes.resize(width, ' ');
    return bytes;
}

// Writes little-endian over four existing bytes at `at`, so `out` must already be that long.
void PutLe32(std::string& out, size_t at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The 48 bytes hold the market digit at 0, the code at 1–6 and the GBK name at 7–15. Bytes 16–43
// take the first 28 bytes of the bar's day-file encoding, and 44–47 stay zero. The code must be
// six characters, because replace(1, 6, ...) inserts it whole.
std::string StkRecord(const Security& s, const DayRecord& bar) {
    std::string record(48, '\0');
    record[0] = s.market == kShanghai ? '1' : '2';
    record.replace(1, 6, s.code);
    record.replace(7, 9, GbkField(s.name, 9));
    std::string values;
    EncodeDayRecord(bar, values);
    record.replace(16, 28, values, 0, 28);
    return record;
}

// Searches from the newest bar, since the dates asked for lie at the end of the series. It returns
// null when the series has no bar of that date.
const DayRecord* BarOn(const std::vector<DayRecord>& series, int32_t date) {
    for (auto it = series.rbegin(); it != series.rend(); ++it)
        if (it->date == date) return &*it;
    return nullptr;
}

// Float shares after every bonus event: 10,000 with factors 1.5 and 2.0 gives 30,000.
double EndShares(const Security& s) {
    double shares = s.floatShares;
    for (const auto& ex : s.exRights) shares *= ex.factor;
    return shares;
}

// Opening at the end gives the size, so a missing file or a different size returns false without
// reading.
bool SameContents(const std::string& path, const std::string& contents) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || static_cast<size_t>(in.tellg()) != contents.size()) return false;
    std::string existing(contents.size(), '\0');
    in.seekg(0);
    in.read(existing.data(), static_cast<std::streamsize>(existing.size()));
    return in && existing == contents;
}

// Removes files of the demo codes that this run does not write (other extensions or case, left
// by an earlier run or by hand): the program takes the first file a listing of code.* returns.
void RemoveStaleFiles(const std::string& dir, const std::set<std::string>& codes,
                      const std::set<std::string>& ours) {
    // The text before the first dot is taken as the code; names without a dot or with another
    // prefix are left alone. Paths are compared as strings built the same way as in
    // WriteDemoMarket, so "000001.DAY" is removed while "000001.day" stays. Removal errors are
    // ignored.
    for (const auto& name : ListDirectory(dir, "*")) {
        const size_t dot = name.find('.');
        if (dot == std::string::npos || !codes.count(name.substr(0, dot))) continue;
        std::error_code ignored;
        if (!ours.count(dir + "/" + name)) std::filesystem::remove(dir + "/" + name, ignored);
    }
}

}  // namespace

std::string MarketDir(MarketId market) {
    return market == kShanghai ? "data/shase" : "data/sznse";
}

// 6 + 8 + 10 = 24 bytes, provided the code has six characters.
std::string NameRecord(const Security& security) {
    return security.code + GbkField(security.name, 8) + std::string(10, ' ');
}

std::string FundamentalsText(const Universe& universe, const Security& s, uint64_t seed) {
    Random rng = Random(seed).Fork("f10" + s.code);
    const Sector& sector = Sectors()[s.sector];
    // An ST name drops its two-byte "ST". Other names keep their first six UTF-8 bytes, which is
    // the two-character place word at three bytes per character. An ST company is named from the
    // place word and the sector's first word.
    const std::string place = s.st ? s.name.substr(2) : s.name.substr(0, 6);
    const std::string company = (s.st ? place + sector.words[0] : s.name) + "股份有限公司";
    int32_t listed = universe.calendar.dates[s.listDay];
    // New issues show the calendar date of their first bar. Old stocks have listDay 0, the first
    // calendar day, and get a listing date 60 to 1200 days earlier (codes 300/603) or up to 5000
    // days earlier, moved forward to a weekday.
    if (!s.newIssue) {
        const bool young = s.code.starts_with("300") || s.code.starts_with("603");
        int64_t day = DayNumber(listed) - rng.Int(60, young ? 1200 : 5000);
        while (!IsWeekday(DateOfDayNumber(day))) ++day;
        listed = DateOfDayNumber(day);
    }
    // The share counts are the float after all bonus events, and restricted shares are total minus
    // tradable. Earnings per share is book value times ROE: 5.00 yuan at 10 % gives 0.500.
    const double tradable = EndShares(s);
    const double total = tradable * s.totalShareRatio;
    const double bookValue = rng.Uniform(2.0, 9.0) * (s.st ? 0.3 : 1.0);
    const double roe = s.st ? -rng.Uniform(5, 40) : rng.Uniform(-2, 22);
    const double equityRatio = s.sector == 0 ? rng.Uniform(6, 9) : rng.Uniform(25, 75);

    // The stream's draws follow the order of the lines below, so a draw added above shifts only
    // this stock's later values.
    std::string t;
    auto line = [&t](const std::string& text) { t += text + "\r\n"; };
    line(s.name + "（" + s.code + "）公司基本资料");
    line("==============================================");
    line("【公司概况】");
    line("公司名称：" + company);
    line("所属行业：" + std::string(sector.name));
    line("上市日期：" + DateText(listed));
    line("经营范围：" + std::string(sector.business));
    line("");
    line("【股本结构】");
    line(Format("总股本：%.2f万股", total));
    line(Format("流通A股：%.2f万股", tradable));
    line(Format("限售股份：%.2f万股", total - tradable));
    line("");
    line("【主要财务指标】");
    line(Format("每股收益：%.3f元", bookValue * roe / 100));
    line(Format("每股净资产：%.2f元", bookValue));
    line(Format("每股资本公积金：%.2f元", rng.Uniform(0.05, 3.0)));
    line(Format("每股未分配利润：%.2f元", bookValue * rng.Uniform(-0.2, 0.5)));
    line(Format("净资产收益率：%.2f%%", roe));
    line(Format("股东权益比率：%.2f%%", equityRatio));
    line("");
    line("【股东情况】");
    line(Format("股东户数：%d户", rng.Int(8000, 400000)));
    line("第一大股东：" + place + (rng.Chance(0.5) ? "投资控股" : "实业集团") + "有限公司");
    line(Format("第一大股东持股比例：%.2f%%", rng.Uniform(8, 68)));
    line("");
    line("【分红送配】");
    if (s.exRights.empty()) line("近年无送股及转增。");
    for (const auto& ex : s.exRights) {
        const int32_t date = universe.calendar.dates[ex.day];
        // The report year is the year before the ex-rights date's year.
        line(Format("%d年度：", date / 10000 - 1) + ex.text + "，除权日" + DateText(date) + "。");
    }
    line("");
    if (s.st) {
        line("【特别提示】");
        line("公司股票实行特别处理，简称前冠以“ST”，日涨跌幅限制为百分之五。");
        line("");
    }
    line("本资料为演示数据，公司均为虚构，仅供熟悉软件之用。");
    return t;
}

// The header starts as 48 zero bytes; the record count and date are patched into bytes 0–3 and 4–7
// once all records are appended. Securities without a bar on the day are left out.
std::string StkFile(const Universe& universe, const MarketBars& bars, int day, bool corrections) {
    const int32_t date = universe.calendar.dates[day];
    std::string out(48, '\0');  // header record, not read by the installer
    int records = 0, stocksSeen[2] = {0, 0};
    for (size_t i = 0; i < universe.securities.size(); ++i) {
        const Security& s = universe.securities[i];
        // For example, Shanghai's index 000001 is a switch code and is not written.
        if (s.market == kShanghai && kSwitchCodes.count(s.code)) continue;
        const DayRecord* bar = BarOn(bars[i], date);
        if (!bar) continue;
        // A vendor's correction of an older day: same date, revised volume and amount. It goes
        // before the new day: the installer scans a day file onwards from its last merged record.
        if (corrections && !s.isIndex && ++stocksSeen[s.market] % 40 == 2) {
            const int32_t older = universe.calendar.dates[universe.historyDays() - 8];
            if (const DayRecord* old = BarOn(bars[i], older)) {
                DayRecord revised = *old;
                revised.volume = static_cast<int32_t>(revised.volume * 1.08);
                revised.amount = static_cast<int32_t>(revised.amount * 1.08);
                out += StkRecord(s, revised);
                ++records;
            }
        }
        out += StkRecord(s, *bar);
        ++records;
    }
    PutLe32(out, 0, records);
    PutLe32(out, 4, date);
    return out;
}

// Trailing slashes are stripped, but a lone "/" is kept. Day files hold only bars up to the last
// history date; the future days reach the installer only through the two ".STK" files.
WriteResult WriteDemoMarket(const std::string& outDir, const Universe& universe,
                            const MarketBars& bars, uint64_t seed) {
    WriteResult result;
    std::string out = outDir;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    std::error_code ec;
    std::vector<std::pair<std::string, std::string>> files;  // path, contents
    const int32_t lastDate = universe.calendar.lastHistoryDate();
    for (const MarketId market : {kShanghai, kShenzhen}) {
        const std::string root = out + "/" + MarketDir(market);
        std::string names;
        for (size_t i = 0; i < universe.securities.size(); ++i) {
            const Security& s = universe.securities[i];
            if (s.market != market) continue;
            names += NameRecord(s);
            std::string day;
            for (const DayRecord& r : bars[i])
                if (r.date <= lastDate) EncodeDayRecord(r, day);
            files.emplace_back(root + "/day/" + s.code + ".day", std::move(day));
            if (!s.isIndex)
                files.emplace_back(root + "/base/" + s.code + ".txt",
                                   Utf8ToGbk(FundamentalsText(universe, s, seed)));
        }
        files.emplace_back(root + "/names.dat", std::move(names));
    }
    // next is the calendar index of the first future day: demo1 carries it without corrections,
    // and demo2 carries the day after with corrections.
    const int next = universe.historyDays();
    files.emplace_back(out + "/stk/demo1.STK", StkFile(universe, bars, next, false));
    files.emplace_back(out + "/stk/demo2.STK", StkFile(universe, bars, next + 1, true));

    std::set<std::string> ours;
    for (const auto& file : files) ours.insert(file.first);
    for (const MarketId market : {kShanghai, kShenzhen}) {
        std::set<std::string> codes;
        for (const Security& s : universe.securities)
            if (s.market == market) codes.insert(s.code);
        // The week and month directories are created and cleaned too; no file there is ours, so
        // every file of a demo code in them is removed. Cleaning happens before any write, and a
        // directory that cannot be created returns with ok false.
        for (const char* sub : {"day", "week", "month", "base"}) {
            const std::string dir = out + "/" + MarketDir(market) + "/" + sub;
            std::filesystem::create_directories(dir, ec);
            if (ec) {
                result.error = "cannot create " + dir + ": " + ec.message();
                return result;
            }
            RemoveStaleFiles(dir, codes, ours);
        }
    }
    std::filesystem::create_directories(out + "/stk", ec);
    if (ec) {
        result.error = "cannot create " + out + "/stk: " + ec.message();
        return result;
    }

    // Every file is flushed to disk before its rename; a few writers at once keep that quick.
    std::atomic<size_t> nextFile{0};
    // Workers take indices from nextFile, so each file is handled by exactly one thread. `written`
    // counts the files actually replaced, and `failed` keeps one failing path.
    std::atomic<int> written{0};
    std::mutex failedLock;
    std::string failed;
    auto worker = [&] {
        for (size_t k; (k = nextFile++) < files.size();) {
            const auto& [path, contents] = files[k];
            if (SameContents(path, contents)) continue;  // unchanged since the last run
            if (WriteFileAtomic(path, contents)) {
                ++written;
            } else {
                const std::lock_guard lock(failedLock);
                failed = path;
            }
        }
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w) workers.emplace_back(worker);
    for (auto& w : workers) w.join();
    // Any failed write fails the whole run, while files that other workers wrote stay on disk.
    if (!failed.empty()) {
        result.error = "cannot write " + failed;
        return result;
    }
    // files counts every demo file; written counts only the changed ones.
    result.files = static_cast<int>(files.size());
    result.written = written;
    result.ok = true;
    return result;
}

}  // namespace wex::demo
