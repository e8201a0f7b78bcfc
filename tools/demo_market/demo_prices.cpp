#include "demo_prices.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "demo_random.h"

namespace wex::demo {

namespace {

constexpr double kMarketVol = 0.0125;  // long-run daily volatility of the market factor
constexpr double kSectorVol = 0.007;
constexpr int kSectors = 11;

// The common drivers: two market factors (Shanghai, Shenzhen) and the sector factors, all daily
// log returns, with the market's volatility of the day and its recent trend.
struct Factors {
    std::vector<double> market[2];
    std::vector<double> sector[kSectors];
    std::vector<double> vol;
    std::vector<double> momentum;  // market return of the last 60 days
};

// One stock day in fen; suspended days carry the last close so the indices can weigh them.
struct DenseDay {
    bool listed = false;
    bool traded = false;
    int32_t open = 0, high = 0, low = 0, close = 0;
    int32_t volume = 0, amount = 0;
    double shares = 0;  // tradable shares (10,000)
    double factor = 1;  // ex-rights factor applied to the previous close on this day
};

Factors MakeFactors(int days, int history, Random rng) {
    Factors f;
    for (auto& m : f.market) m.assign(days, 0.0);
    for (auto& s : f.sector) s.assign(days, 0.0);
    f.vol.assign(days, kMarketVol);
    f.momentum.assign(days, 0.0);

    // GJR-GARCH(1,1): volatility clusters and rises more after falls. Drift regimes on top give
    // bull and bear phases, now and then a bubble that ends in a crash.
    const double alpha = 0.04, gamma = 0.07, beta = 0.9;
    const double omega = kMarketVol * kMarketVol * (1 - alpha - gamma / 2 - beta);
    double h = kMarketVol * kMarketVol;
    int left = 0, crashAfter = 0;
    double drift = 0, volScale = 1;
    bool bubbleSeen = false;
    for (int t = 0; t < days; ++t) {
        if (left == 0) {
            if (crashAfter > 0) {
                drift = -rng.Uniform(0.004, 0.006);
                left = crashAfter;
                crashAfter = 0;
                volScale = 1.5;
            } else if (!bubbleSeen && t > 300 && t < history - 400 && rng.Chance(0.25)) {
                bubbleSeen = true;
                drift = rng.Uniform(0.0028, 0.004);
                left = rng.Int(100, 150);
                crashAfter = rng.Int(45, 80);
                volScale = 1.2;
            } else {
                drift = 0.0011 * rng.Normal();
                left = rng.Int(40, 220);
                volScale = 1;
            }
        }
        --left;
        const double sigma = std::sqrt(h) * volScale;
        const double z1 = rng.StudentT(5);
        const double z2 = 0.85 * z1 + std::sqrt(1 - 0.85 * 0.85) * rng.StudentT(5);
        const double eps = std::sqrt(h) * z1;
        f.market[kShanghai][t] = drift + sigma * z1 - 0.5 * sigma * sigma;
        f.market[kShenzhen][t] = 1.1 * drift + 1.15 * sigma * z2 - 0.66 * sigma * sigma;
        f.vol[t] = sigma;
        h = std::min(omega + (alpha + (eps < 0 ? gamma : 0)) * eps * eps + beta * h, 0.045 * 0.045);
    }
    // Keep the whole history's rise or fall within what a decade of this market looks like.
    for (int m = 0; m < 2; ++m) {
        double total = 0;
        for (int t = 1; t < history; ++t) total += f.market[m][t];
        const double wanted = std::clamp(total, std::log(0.75), std::log(1.7));
        for (int t = 1; t < days; ++t) f.market[m][t] += (wanted - total) / (history - 1);
    }
    for (int t = 0; t < days; ++t) {
        f.momentum[t] = t == 0 ? 0 : f.momentum[t - 1] + f.market[kShanghai][t];
        if (t >= 60) f.momentum[t] -= f.market[kShanghai][t - 60];
    }
    // Sectors rotate: each has its own drift phases; its noise follows the market's volatility.
    for (int k = 0; k < kSectors; ++k) {
        Random srng = rng.Fork("sector" + std::to_string(k));
        int sleft = 0;
        double sdrift = 0;
        for (int t = 0; t < days; ++t) {
            if (sleft-- == 0) {
                sdrift = 0.0006 * srng.Normal();
                sleft = srng.Int(30, 150);
            }
            f.sector[k][t] = sdrift + kSectorVol * (f.vol[t] / kMarketVol) * srng.Normal();
        }
    }
    return f;
}

int64_t Round(double value) {
    return static_cast<int64_t>(std::llround(value));
}

int32_t ClampInt32(double value) {
    return static_cast<int32_t>(
        std::clamp(Round(value), int64_t{1}, int64_t{std::numeric_limits<int32_t>::max()}));
}

void SimulateStock(const Security& s, const Factors& f, int history, Random rng,
                   std::vector<DenseDay>& out) {
    const int days = static_cast<int>(f.vol.size());
    const int first = s.listDay;
    out.assign(days, DenseDay{});

    // Daily log returns: market and sector loadings plus the company's own GARCH noise with fat
    // tails and now and then news big enough for a run of limit days.
    std::vector<double> move(days, 0.0), sigma(days, 0.0);
    const double idio2 = s.idioVol * s.idioVol;
    double h = idio2;
    for (int t = first; t < days; ++t) {
        double e = std::sqrt(h) * rng.StudentT(4);
        if (rng.Chance(0.004)) e += 0.07 * rng.Normal();
        const double common = s.beta * f.vol[t];
        const double sector = s.sectorLoad * kSectorVol * f.vol[t] / kMarketVol;
        sigma[t] = std::sqrt(common * common + sector * sector + h);
        move[t] = s.beta * f.market[s.market][t] + s.sectorLoad * f.sector[s.sector][t] + e;
        h = std::min(idio2 * 0.03 + 0.05 * e * e + 0.92 * h, 16 * idio2);
    }
    move[first] = 0;

    // The fair value path (log yuan) the closes chase within the daily limits. Bonus shares
    // divide it. Old companies are placed so that they end near their aimed-at price without
    // starting at an implausible one; new issues start from the listing day's close plus the
    // premium the market still has to price in.
    std::vector<double> fair(days, 0.0);
    for (int t = first + 1; t < days; ++t) {
        fair[t] = fair[t - 1] + move[t];
        for (const auto& ex : s.exRights)
            if (ex.day == t) fair[t] -= std::log(ex.factor);
    }
    if (s.newIssue) {
        const double premium = rng.Uniform(0.25, 1.0);
        for (int t = first; t < days; ++t)
            fair[t] += std::log(s.ipoPrice * 1.44) + (t > first ? premium : 0);
    } else {
        const double lo = std::log(s.st ? 1.5 : 2.2), hi = std::log(s.st ? 12 : 60);
        const double end = std::log(s.endPrice);
        const double rise = fair[history - 1] - fair[first];
        double start = end - rise;
        if (start < lo) start = lo + rng.Uniform(0, 0.5);
        if (start > hi) start = hi - rng.Uniform(0, 0.7);
        const double slope = (end - start - rise) / (history - 1 - first);
        const double shift = start - fair[first];
        for (int t = first; t < days; ++t) fair[t] += shift + slope * (t - first);
    }

    const int limit = s.st ? 5 : 10;
    double shares = s.floatShares, pending = 1, level = 0;
    bool ipoRun = s.newIssue;
    int64_t prev = 0;
    for (int t = first; t < days; ++t) {
        for (const auto& ex : s.exRights)
            if (ex.day == t) pending *= ex.factor;
        DenseDay& d = out[t];
        d.listed = true;
        d.shares = shares;
        if (s.suspendedOn(t)) {
            d.open = d.high = d.low = d.close = static_cast<int32_t>(prev);
            continue;
        }
        d.traded = true;
        const double target = std::exp(fair[t]) * 100;
        const double sig = sigma[t];
        int64_t open, high, low, close;
        double turnover;
        level = 0.97 * level + 0.12 * rng.Normal();
        if (t == first && s.newIssue) {
            // Listing day: opens 20 % above the issue price and is capped at 44 %.
            open = low = Round(s.ipoPrice * 120);
            close = high = Round(s.ipoPrice * 144);
            turnover = rng.Uniform(0.01, 0.05);
        } else {
            const int64_t ref = t == first ? Round(target * std::exp(-0.01 * rng.Normal()))
                                           : Round(static_cast<double>(prev) / pending);
            d.factor = t == first ? 1 : pending;
            shares *= d.factor;
            d.shares = shares;
            pending = 1;
            const int64_t up = LimitPrice(ref, limit), down = LimitPrice(ref, -limit);
            const double wanted = std::log(target / static_cast<double>(ref));
            close = std::clamp(Round(target), down, up);
            double gap = 0.35 * wanted + 0.3 * sig * rng.Normal();
            if (rng.Chance(0.03)) gap += 1.5 * sig * rng.Normal();
            open = std::clamp(Round(static_cast<double>(ref) * std::exp(gap)), down, up);
            const double beyond = 0.025;
            const bool locked =
                (close == up &&
                 (ipoRun || (wanted > std::log(1 + limit / 100.0) + beyond && rng.Chance(0.65)))) ||
                (close == down && wanted < std::log(1 - limit / 100.0) - beyond && rng.Chance(0.5));
            if (locked) {  // sealed at the limit all day
                open = high = low = close;
            } else {
                const double top = static_cast<double>(std::max(open, close));
                const double bottom = static_cast<double>(std::min(open, close));
                high = std::clamp(Round(top * std::exp(0.5 * sig * std::fabs(rng.Normal()))),
                                  std::max(open, close), up);
                low = std::clamp(Round(bottom * std::exp(-0.5 * sig * std::fabs(rng.Normal()))),
                                 down, std::min(open, close));
                low = std::max<int64_t>(low, 1);
            }
            // Volume follows the size of the move, the market's mood and volatility, and a slow
            // company-specific level.
            const double size = std::min(
                std::fabs(std::log(static_cast<double>(close) / static_cast<double>(ref))) / sig,
                4.0);
            const double mood = std::clamp(f.momentum[t], -0.4, 0.4);
            turnover = s.turnover * std::exp(level + 0.25 * rng.Normal() + 0.55 * size - 0.45 +
                                             2.0 * mood + 0.7 * std::log(f.vol[t] / kMarketVol));
            if (locked) turnover *= 0.08;
            if (ipoRun) {
                // After the sealed days the first open day changes hands heavily.
                turnover = locked ? rng.Uniform(0.002, 0.01) : rng.Uniform(0.25, 0.55);
                ipoRun = locked;
            }
        }
        turnover = std::min(turnover, 0.7);
        const double volume = std::max(1.0, std::round(shares * 100 * turnover));
        const double mid = static_cast<double>(open + high + low + close) / 4;
        const double vwap = std::clamp(mid * (1 + 0.003 * rng.Normal()), static_cast<double>(low),
                                       static_cast<double>(high));
        d.open = static_cast<int32_t>(open);
        d.high = static_cast<int32_t>(high);
        d.low = static_cast<int32_t>(low);
        d.close = static_cast<int32_t>(close);
        d.volume = ClampInt32(volume);
        d.amount = ClampInt32(volume * vwap / 1000);
        prev = close;
    }
}

// A capitalisation-weighted, chain-linked index of its members: a stock counts from the day
// after its first bar; suspended stocks stay in at their last close; bonus shares change the
// weight, not the level. Volume and amount are the members' sums.
std::vector<DayRecord> BuildIndex(const Security& index,
                                  const std::vector<std::vector<DenseDay>>& dense,
                                  const TradingCalendar& calendar) {
    const int days = static_cast<int>(calendar.dates.size());
    std::vector<double> o(days), h(days), l(days), c(days);
    std::vector<int64_t> volume(days, 0), amount(days, 0);
    double level = 1;
    for (int t = 0; t < days; ++t) {
        double den = 0, no = 0, nh = 0, nl = 0, nc = 0;
        for (const int m : index.members) {
            const DenseDay& d = dense[m][t];
            if (!d.listed) continue;
            volume[t] += d.traded ? d.volume : 0;
            amount[t] += d.traded ? d.amount : 0;
            double ref;
            if (t > 0 && dense[m][t - 1].listed)
                ref = dense[m][t - 1].close / d.factor;
            else if (t == 0)
                ref = d.open;
            else
                continue;
            den += d.shares * ref;
            no += d.shares * d.open;
            nh += d.shares * d.high;
            nl += d.shares * d.low;
            nc += d.shares * d.close;
        }
        if (den <= 0) den = no = nh = nl = nc = 1;
        o[t] = level * no / den;
        c[t] = level * nc / den;
        // The members' highs do not all come at the same minute.
        const double top = std::max(o[t], c[t]), bottom = std::min(o[t], c[t]);
        h[t] = top + 0.55 * (level * nh / den - top);
        l[t] = bottom - 0.55 * (bottom - level * nl / den);
        level = c[t];
    }
    const double scale = index.endLevel / c[calendar.historyDays - 1];
    std::vector<DayRecord> bars(days);
    for (int t = 0; t < days; ++t) {
        DayRecord& r = bars[t];
        r.date = calendar.dates[t];
        r.open = static_cast<int32_t>(Round(o[t] * scale * 100) * 10);
        r.high = static_cast<int32_t>(Round(h[t] * scale * 100) * 10);
        r.low = static_cast<int32_t>(Round(l[t] * scale * 100) * 10);
        r.close = static_cast<int32_t>(Round(c[t] * scale * 100) * 10);
        r.volume = ClampInt32(static_cast<double>(volume[t]));
        r.amount = ClampInt32(static_cast<double>(amount[t]));
    }
    return bars;
}

}  // namespace

int64_t LimitPrice(int64_t reference, int percent) {
    return (reference * (100 + percent) + 50) / 100;
}

MarketBars GeneratePrices(const Universe& universe, uint64_t seed) {
    const Random root = Random(seed).Fork("prices");
    const Factors factors =
        MakeFactors(universe.days(), universe.historyDays(), root.Fork("factors"));
    const auto& all = universe.securities;
    std::vector<std::vector<DenseDay>> dense(all.size());
    MarketBars bars(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].isIndex) continue;
        SimulateStock(all[i], factors, universe.historyDays(), root.Fork("stock" + all[i].code),
                      dense[i]);
        for (int t = 0; t < universe.days(); ++t) {
            const DenseDay& d = dense[i][t];
            if (!d.traded) continue;
            DayRecord r;
            r.date = universe.calendar.dates[t];
            r.open = d.open * 10;
            r.high = d.high * 10;
            r.low = d.low * 10;
            r.close = d.close * 10;
            r.volume = d.volume;
            r.amount = d.amount;
            bars[i].push_back(r);
        }
    }
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].isIndex) bars[i] = BuildIndex(all[i], dense, universe.calendar);
    return bars;
}

}  // namespace wex::demo
