/*
 * Draws the demo market's securities from one seed. BuildUniverse forks a "universe" stream and
 * passes the same Random and NamePool to MakeStocks, first for Shanghai and then for Shenzhen.
 * MakeStocks walks the boards of its market, picks distinct codes and draws each stock's
 * attributes around the board's medians. It then marks a few old stocks special-treatment and
 * gives some of them bonus-share events and suspension runs. Indices are added afterwards, and
 * their member lists are filled with universe positions. Every draw comes from the one stream in a
 * fixed order, so adding, removing or reordering a draw changes every value drawn after it.
 */
#include "demo_universe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "demo_random.h"

namespace wex::demo {

// The position in this list is the sector number stored in Security::sector, and it follows the
// order of Board::sectorWeights. Sector 0 is treated apart elsewhere (doubled float, lower beta,
// low equity ratio), so the entries must not be reordered. The static is built once, on the first
// call.
const std::vector<Sector>& Sectors() {
    static const std::vector<Sector> sectors = {
        {"金融业",
         {"银行", "证券", "保险", "信托"},
         "吸收公众存款；发放贷款；办理结算；证券经纪与承销；资产管理"},
        {"房地产业",
         {"地产", "置业", "城建", "建设"},
         "房地产开发经营；物业管理；市政工程施工；建筑材料销售"},
        {"钢铁有色",
         {"钢铁", "有色", "矿业", "煤业"},
         "黑色金属冶炼及压延加工；有色金属采选；煤炭开采与洗选"},
        {"电力能源",
         {"电力", "能源", "燃气", "水务"},
         "火力及水力发电；电力供应；城市燃气与自来水的生产和供应"},
        {"医药生物",
         {"药业", "医药", "生物", "医疗"},
         "化学原料药及制剂、中成药、生物制品的研发、生产与销售；医疗器械"},
        {"电子信息",
         {"电子", "科技", "软件", "通信"},
         "电子元器件、通信设备的研发与制造；计算机软件开发；系统集成服务"},
        {"机械制造",
         {"机械", "重工", "汽车", "电气"},
         "工程机械、汽车及零部件、输变电设备的设计、制造与销售"},
        {"日用消费",
         {"食品", "酒业", "乳业", "家电"},
         "食品、饮料及乳制品的生产与销售；白酒酿造；家用电器制造"},
        {"化工材料",
         {"化工", "石化", "化纤", "新材"},
         "基础化工原料、化学纤维、工程塑料及新型材料的生产与销售"},
        {"交通运输",
         {"物流", "港口", "航运", "高速"},
         "港口装卸与仓储；沿海及远洋货物运输；收费公路的投资与经营"},
        {"商业贸易",
         {"商业", "百货", "纺织", "旅游"},
         "百货零售；批发贸易；纺织品生产与出口；旅游景区开发与酒店经营"},
    };
    return sectors;
}

// Runs are inclusive at both ends; a stock without runs is never suspended.
bool Security::suspendedOn(int day) const {
    for (const auto& s : suspensions)
        if (day >= s.first && day <= s.last) return true;
    return false;
}

namespace {

// These are the first halves of company names. NamePool draws over the whole array via std::size,
// so a longer list widens the pool of distinct names.
const char* const kPlaceWords[] = {
    "东方", "南方", "北方", "西部", "华东", "华北", "华南", "华中", "中原", "江南", "长江",
    "黄河", "珠江", "泰山", "金山", "银河", "天元", "宏达", "恒通", "永安", "新城", "大成",
    "联合", "海天", "山河", "春江", "明珠", "远东", "星辰", "东海", "南海", "北海", "西湖",
    "太湖", "洞庭", "昆仑", "天山", "峨眉", "南岭", "燕山", "秦岭", "长城", "宝华", "瑞丰",
    "鼎盛", "安泰", "富源", "汇通", "嘉禾", "盛达", "鸿运", "金桥", "龙江", "凤凰", "青松",
    "红旗", "光明", "朝阳", "神州", "九州", "四海", "中天", "万通", "同心", "华夏", "开元",
};

// One board of the exchange: the code range, how many stocks, and what kind of companies.
struct Board {
    MarketId market;
    // firstCode..lastCode is inclusive; `count` stocks are drawn from it, and the `newIssues`
    // highest of their codes list inside the history.
    int firstCode, lastCode, count, newIssues;
    double sharesMedian;  // tradable shares, 10,000 shares
    double priceMedian, beta, idioVol, turnover;
    double sectorWeights[11];
};

// clang-format off
const Board kBoards[] = {
    // market, codes, count, new issues, shares, price, beta, own volatility, turnover,
    // weights of the sectors (in the order of Sectors())
    {kShanghai, 600000, 600999, 90, 0, 60000, 10, 1, .015, .012,
     {1, 1, 1.2, 1.2, 1, 1, 1.2, 1, 1, 1, 1}},
    {kShanghai, 601000, 601999, 40, 3, 500000, 7, .9, .011, .005,
     {4, 1, 1, 1.5, .3, .3, 1, .3, .6, 1.5, .3}},
    {kShanghai, 603000, 603999, 30, 5, 20000, 18, 1.1, .019, .022,
     {0, .3, .3, .3, 1, 1, 1.5, 1.5, 1.2, .5, .8}},
    {kShenzhen, 0, 999, 70, 0, 50000, 10, 1, .016, .014,
     {.6, 1.2, 1, 1, 1, 1, 1, 1, 1, .8, 1}},
    {kShenzhen, 2000, 2999, 50, 3, 25000, 16, 1.1, .019, .022,
     {0, .3, .5, .3, 1, 1.5, 1.5, 1.2, 1.2, .3, .8}},
    {kShenzhen, 300000, 300999, 40, 5, 15000, 24, 1.25, .022, .03,
     {0, 0, 0, 0, 2.5, 4.5, 2, .3, 1, 0, 0}},
};
// clang-format on

// Index codes that stocks do not take. Shenzhen's stocks 000001 and 000002 are always listed,
// as in the real market: they share their codes with Shanghai's indices.
const std::set<int> kReservedCodes = {3, 4, 5, 16, 300, 399001, 399006};
// These codes go into the first Shenzhen board before any code is drawn, so they count towards
// that board's `count`.
const int kSharedCodes[] = {1, 2};

// Weighted draw: x falls in [0, total), and each weight is subtracted in turn until x goes
// negative. With the 601000 board's weights (total 11.8), a uniform of 0.2 gives x = 2.36, and
// 2.36 - 4 < 0 picks sector 0. A zero weight can never take x below zero, so such sectors are
// never picked. The final return catches rounding that leaves x at or above zero.
int PickSector(Random& rng, const double (&weights)[11]) {
    double total = 0;
    for (const double w : weights) total += w;
    double x = rng.Uniform() * total;
    for (int i = 0; i < 11; ++i) {
        x -= weights[i];
        if (x < 0) return i;
    }
    return 10;
}

// The code is zero-padded to six digits, e.g. 2000 becomes "002000"; the buffer holds the six
// digits and the terminator.
std::string CodeText(int code) {
    char text[8];
    std::snprintf(text, sizeof text, "%06d", code);
    return text;
}

// Keeps every name handed out by either method for the whole universe, so no two securities share
// a name. Each method retries until it draws an unused name, so the words must allow more names
// than are asked for.
class NamePool {
  public:
    std::string Company(Random& rng, int sector) {
        for (;;) {
            std::string name = std::string(kPlaceWords[rng.Int(0, std::size(kPlaceWords) - 1)]) +
                               Sectors()[sector].words[rng.Int(0, 3)];
            if (used_.insert(name).second) return name;
        }
    }
    std::string Special(Random& rng) {
        for (;;) {
            // Special names are "ST" plus a place word with no sector word, so they can never
            // equal a company name.
            std::string name =
                "ST" + std::string(kPlaceWords[rng.Int(0, std::size(kPlaceWords) - 1)]);
            if (used_.insert(name).second) return name;
        }
    }

  private:
    std::set<std::string> used_;
};

// One event, or two with a chance of 0.3, each on a day drawn in [120, historyDays - 30]. A second
// event within 200 days of the first is dropped, and the events are kept sorted by day.
void AddExRights(Security& s, Random& rng, int historyDays) {
    static const struct {
        double factor;
        const char* text;
    } kPlans[] = {{1.5, "10送5股"}, {2.0, "10转增10股"}, {1.3, "10送3股"}, {1.4, "10送2股转增2股"}};
    const int events = rng.Chance(0.3) ? 2 : 1;
    for (int e = 0; e < events; ++e) {
        const int day = rng.Int(120, historyDays - 30);
        bool near = false;
        for (const auto& other : s.exRights) near = near || std::abs(other.day - day) < 200;
        if (near) continue;
        const auto& plan = kPlans[rng.Int(0, std::size(kPlans) - 1)];
        s.exRights.push_back({day, plan.factor, plan.text});
    }
    std::sort(s.exRights.begin(), s.exRights.end(),
              [](const ExRightsEvent& a, const ExRightsEvent& b) { return a.day < b.day; });
}

// One to three runs. Each run lasts 1–5 days with a chance of 0.65, 6–25 days with 0.28, and
// otherwise 26–60. A run is dropped if it comes within five days of an earlier one: with {100,
// 110} kept, {114, 120} fails because 114 <= 115 and 100 <= 125.
void AddSuspensions(Security& s, Random& rng, int historyDays) {
    const int runs = rng.Int(1, 3);
    for (int r = 0; r < runs; ++r) {
        const double kind = rng.Uniform();
        const int length = kind < 0.65   ? rng.Int(1, 5)
                           : kind < 0.93 ? rng.Int(6, 25)
                                         : rng.Int(26, 60);
        // Never near the end: the ".STK" files carry a day for every security.
        const int first = rng.Int(5, historyDays - 15 - length);
        // Since first <= historyDays - 15 - length, last = first + length - 1 <= historyDays - 16,
        // so every run ends at least 15 days before the last history day.
        const Suspension run{first, first + length - 1};
        bool overlaps = false;
        for (const auto& o : s.suspensions)
            overlaps = overlaps || (run.first <= o.last + 5 && o.first <= run.last + 5);
        if (!overlaps) s.suspensions.push_back(run);
    }
    std::sort(s.suspensions.begin(), s.suspensions.end(),
              [](const Suspension& a, const Suspension& b) { return a.first < b.first; });
}

std::vector<Security> MakeStocks(MarketId market, Random& rng, NamePool& names, int historyDays) {
    std::vector<Security> stocks;
    for (const Board& board : kBoards) {
        if (board.market != market) continue;
        std::set<int> codes;
        if (market == kShenzhen && board.firstCode == 0)
            codes.insert(std::begin(kSharedCodes), std::end(kSharedCodes));
        // Collecting the codes in a std::set yields exactly `count` distinct codes, visited in
        // ascending order. Reserved index codes and the board's first code are never taken.
        while (static_cast<int>(codes.size()) < board.count) {
            const int code = rng.Int(board.firstCode, board.lastCode);
            if (!kReservedCodes.count(code) && code != board.firstCode) codes.insert(code);
        }
        // position counts stocks in ascending code order; with count 30 and newIssues 5, positions
        // 25 to 29 are new issues.
        int position = 0;
        for (const int code : codes) {
            Security s;
            s.code = CodeText(code);
            s.market = market;
            s.sector = PickSector(rng, board.sectorWeights);
            // The highest codes of a board are its latest listings.
            s.newIssue = position++ >= board.count - board.newIssues;
            // spread is lognormal around 1 and scales the board's median float, which sector 0
            // then doubles. Turnover is divided by sqrt(spread), so a larger float trades a
            // smaller share of itself. The end price is clamped to [2.6, 160].
            const double spread = std::exp(0.7 * rng.Normal());
            s.floatShares = board.sharesMedian * spread * (s.sector == 0 ? 2.0 : 1.0);
            s.totalShareRatio = rng.Uniform(1.0, 1.8);
            s.endPrice = std::clamp(board.priceMedian * std::exp(0.55 * rng.Normal()), 2.6, 160.0);
            s.beta = board.beta * rng.Uniform(0.8, 1.2) * (s.sector == 0 ? 0.85 : 1.0);
            s.sectorLoad = rng.Uniform(0.7, 1.3);
            s.idioVol = board.idioVol * rng.Uniform(0.8, 1.25);
            s.turnover = board.turnover * std::exp(0.35 * rng.Normal()) / std::sqrt(spread);
            // A new issue lists 30–300 days before the end of history, with an issue price rounded
            // to the fen and a float that replaces the drawn one. Other stocks keep listDay 0, the
            // first calendar day.
            if (s.newIssue) {
                s.listDay = historyDays - rng.Int(30, 300);
                s.ipoPrice = std::round(rng.Uniform(6, 30) * 100) / 100;
                s.floatShares = rng.Uniform(2500, 8000);
                s.totalShareRatio = rng.Uniform(3.0, 4.0);
                s.idioVol *= 1.3;
                s.turnover *= 2;
            }
            s.name = names.Company(rng, s.sector);
            stocks.push_back(std::move(s));
        }
    }
    // A few special-treatment names among the old companies, a few dozen with bonus shares, some
    // with suspended days.
    std::vector<int> old;
    // Only stocks listed before the history take part in what follows.
    for (int i = 0; i < static_cast<int>(stocks.size()); ++i)
        if (!stocks[i].newIssue) old.push_back(i);
    // Three draws may hit the same stock, which is then skipped, so there are one to three
    // special-treatment stocks. Each gets a name of its own, a low end price, more volatility and
    // a float capped at 40,000.
    for (int k = 0; k < 3; ++k) {
        Security& s = stocks[old[rng.Int(0, old.size() - 1)]];
        if (s.st) continue;
        s.st = true;
        s.name = names.Special(rng);
        s.endPrice = rng.Uniform(1.6, 4.5);
        s.idioVol *= 1.3;
        s.floatShares = std::min(s.floatShares, 40000.0);
    }
    // Twelve draws; special-treatment stocks and stocks that already have events are skipped, so
    // at most twelve stocks get bonus events.
    for (int k = 0; k < 12; ++k) {
        Security& s = stocks[old[rng.Int(0, old.size() - 1)]];
        if (!s.st && s.exRights.empty()) AddExRights(s, rng, historyDays);
    }
    // Each old stock gets suspension runs with a chance of 0.14.
    for (const int i : old)
        if (rng.Chance(0.14)) AddSuspensions(stocks[i], rng, historyDays);
    return stocks;
}

// The `count` largest old companies of the list, by market value at the end.
std::vector<int> Largest(const std::vector<Security>& all, MarketId market, size_t count) {
    // The candidates are the market's old stocks, ranked by float shares times end price, largest
    // first, and stable_sort keeps universe order on ties. After cutting to `count`, the positions
    // are sorted back into ascending universe order.
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
        if (!all[i].isIndex && !all[i].newIssue && all[i].market == market) candidates.push_back(i);
    std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
        return all[a].floatShares * all[a].endPrice > all[b].floatShares * all[b].endPrice;
    });
    if (candidates.size() > count) candidates.resize(count);
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

// Only the index fields are set here; BuildUniverse fills in the members.
Security MakeIndex(const char* code, const char* name, MarketId market, double endLevel) {
    Security s;
    s.code = code;
    s.name = name;
    s.market = market;
    s.isIndex = true;
    s.endLevel = endLevel;
    return s;
}

}  // namespace

// The layout is three Shanghai indices, the Shanghai stocks, two Shenzhen indices and the Shenzhen
// stocks. The indices are then addressed by position (0, 1, 2, szIndexFirst, szIndexFirst + 1), so
// the push order below must stay as it is. Shenzhen's block opens with index 399001, one of the
// writers' switch codes.
Universe BuildUniverse(const TradingCalendar& calendar, uint64_t seed) {
    Universe u;
    u.calendar = calendar;
    Random rng = Random(seed).Fork("universe");
    NamePool names;
    const int history = calendar.historyDays;

    auto shStocks = MakeStocks(kShanghai, rng, names, history);
    auto szStocks = MakeStocks(kShenzhen, rng, names, history);
    // Index levels are drawn after both markets' stocks, from the same stream.
    const double shLevel = 3000 * rng.Uniform(0.96, 1.06);
    const double szLevel = 10000 * rng.Uniform(0.95, 1.06);

    auto& all = u.securities;
    all.push_back(MakeIndex("000001", "上证指数", kShanghai, shLevel));
    all.push_back(MakeIndex("000016", "上证50", kShanghai, shLevel * 0.88));
    all.push_back(MakeIndex("000300", "沪深300", kShanghai, shLevel * 1.3));
    const int shFirst = static_cast<int>(all.size());
    for (auto& s : shStocks) all.push_back(std::move(s));
    const int szIndexFirst = static_cast<int>(all.size());
    all.push_back(MakeIndex("399001", "深证成指", kShenzhen, szLevel));
    all.push_back(MakeIndex("399006", "创业板指", kShenzhen, szLevel * 0.21));
    const int szFirst = static_cast<int>(all.size());
    for (auto& s : szStocks) all.push_back(std::move(s));

    // The first index holds all Shanghai stocks, the second the 50 largest, and the third the 80
    // largest of each market, Shanghai positions first. The first Shenzhen index holds all
    // Shenzhen stocks, and the second holds those whose codes start with "300".
    for (int i = shFirst; i < szIndexFirst; ++i) all[0].members.push_back(i);
    all[1].members = Largest(all, kShanghai, 50);
    all[2].members = Largest(all, kShanghai, 80);
    for (const int i : Largest(all, kShenzhen, 80)) all[2].members.push_back(i);
    for (int i = szFirst; i < static_cast<int>(all.size()); ++i) {
        all[szIndexFirst].members.push_back(i);
        if (all[i].code.starts_with("300")) all[szIndexFirst + 1].members.push_back(i);
    }
    return u;
}

}  // namespace wex::demo
