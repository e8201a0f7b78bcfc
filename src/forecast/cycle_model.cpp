#include "forecast/cycle_model.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "indicators/primitives.h"

namespace wex {

namespace {

constexpr int kLanes = 8;  // phases summed side by side by FindBestPeriod

constexpr std::array<float, 7> kLevelFractions = {0.0F, 0.25F, 0.38F, 0.5F, 0.62F, 0.75F, 1.0F};

// The percentage base of a swing: the extreme itself, or 1 when it is too close to zero.
float SwingBase(float extreme) {
    const float size = std::fabs(extreme);
    return static_cast<double>(size) < 0.0001 ? 1.0F : size;
}

// One bar of a swing pass. direction +1 tracks a low (the bar is on a falling leg) and waits
// for a rise of threshold percent; -1 tracks a high and waits for a fall.
struct SwingTracker {
    int direction = 1;
    float extreme = 0.0F;
    int bars = 0;

    void Step(float value, float threshold, int minBars, float& flag) {
        ++bars;
        if (direction == 1) {
            flag = kFalling;
            if (value < extreme) {
                extreme = value;
                bars = 0;
            }
            const float percent = (value - extreme) * 100.0F / SwingBase(extreme);
            if (percent >= threshold && bars >= minBars) {
                flag = kRising;
                direction = -1;
                extreme = value;
                bars = 0;
            }
        } else {
            flag = kRising;
            if (value > extreme) {
                extreme = value;
                bars = 0;
            }
            const float percent = (extreme - value) * 100.0F / SwingBase(extreme);
            if (percent >= threshold && bars >= minBars) {
                flag = kFalling;
                direction = 1;
                extreme = value;
                bars = 0;
            }
        }
    }
};

bool IsPivot(float flag) {
    return flag == kTop || flag == kBottom;
}

// The flat continuation a series gets when it cannot be modelled.
int FlatContinuation(BarRange bars, const FloatSeries& source, FloatSeries& result) {
    const int first = std::max(bars.firstBar, static_cast<int>(BarSeries::kFirstSlot));
    const int last =
        std::clamp(bars.lastBar, static_cast<int>(BarSeries::kFirstSlot), kForecastLastBar);
    for (int i = first; i <= last; ++i) result[i] = source[i];
    for (int i = last; i <= kForecastLastBar; ++i) result[i] = source[last];
    return 1;
}

}  // namespace

float SnapToLevel(std::array<float, 15>& levels, float value) {
    for (size_t k = 1; k <= 7; ++k) levels[k + 7] = std::fabs(value - levels[k]);
    size_t best = 1;
    for (size_t k = 2; k <= 7; ++k) {
        if (levels[k + 7] < levels[best + 7]) best = k;
    }
    return levels[best];
}

bool MarkSwings(int& p, int& q, const FloatSeries& series, FloatSeries& work, float threshold,
                int minBars, FloatSeries& flags, bool fitLine, std::array<float, 15>& levels) {
    work.v.fill(0.0F);
    flags.v.fill(0.0F);
    const int low = *WindowMin(series, p, q);
    flags[low] = kFalling;

    // Backward from the lowest bar: only the direction in force at p matters.
    SwingTracker tracker{1, series[low], 0};
    for (int j = low; j >= p; --j) tracker.Step(series[j], threshold, minBars, flags[j]);

    SwingTracker forward{tracker.direction, series[p], 0};
    for (int a = p; a <= q; ++a) forward.Step(series[a], threshold, minBars, flags[a]);

    // The extreme of each finished leg; the last leg gets none here.
    int start = p;
    for (int k = p; k < q; ++k) {
        if (flags[k] == flags[k + 1]) continue;
        if (flags[k] >= 0.0F) {
            flags[*WindowMax(series, start, k)] = kTop;
        } else {
            flags[*WindowMin(series, start, k)] = kBottom;
        }
        start = k + 1;
    }
    if (flags[q] > 0.0F && flags[q - 1] < 0.0F) flags[q] = kTop;
    if (flags[q] < 0.0F && flags[q - 1] > 0.0F) flags[q] = kBottom;

    int firstPivot = 0;
    int lastPivot = 0;
    bool any = false;
    for (int i = p; i <= q; ++i) {
        if (!IsPivot(flags[i])) continue;
        if (!any) firstPivot = i;
        lastPivot = i;
        any = true;
    }
    if (!fitLine) return any;
    if (any) {
        p = firstPivot;
        q = lastPivot;
    }

    // The swing line: straight joints of the pivots, each snapped to the nearest level.
    const float lo = series[*WindowMin(series, p, q)];
    const float hi = series[*WindowMax(series, p, q)];
    for (size_t k = 1; k <= 7; ++k) levels[k] = lo + kLevelFractions[k - 1] * (hi - lo);
    work[p] = SnapToLevel(levels, series[p]);
    int previous = p;
    float previousValue = work[p];
    for (int c = p + 1; c <= q; ++c) {
        if (!IsPivot(flags[c])) continue;
        const float value = SnapToLevel(levels, series[c]);
        const auto span = static_cast<float>(c - previous);
        for (int i = previous; i <= c; ++i)
            work[i] =
                previousValue - (previousValue - value) * static_cast<float>(i - previous) / span;
        previous = c;
        previousValue = value;
    }
    return any;
}

TrendLine FitTrendLine(const FloatSeries& series, int start, int end) {
    float sx = 0.0F;
    float sxx = 0.0F;
    float sy = 0.0F;
    float sxy = 0.0F;
    for (int i = start; i <= end; ++i) {
        const auto x = static_cast<float>(i);
        sx += x;
        sxx += x * x;
        sy += series[i];
        sxy += x * series[i];
    }
    const auto n = static_cast<float>(end - start + 1);
    TrendLine line;
    line.intercept = (sx * sxy / sxx - sy) / (sx * sx / sxx - n);
    line.slope = (sxy - line.intercept * sx) / sxx;
    return line;
}

int FindBestPeriod(FloatSeries& residual, int p, int q, int maxPeriod, FloatSeries& ratio) {
    if (p >= q) return 0;
    const int n = q - p + 1;
    float sum = 0.0F;
    for (int j = p; j <= q; ++j) sum += residual[j];
    const float mean = sum / static_cast<float>(n);
    for (int j = p; j <= q; ++j) residual[j] = residual[j] - mean;

    float ss = 0.0F;
    float total = 0.0F;
    for (int j = p; j <= q; ++j) {
        ss += residual[j] * residual[j];
        total += residual[j];
    }
    const float d = total * total / static_cast<float>(n);
    if (maxPeriod < 2) return 0;

    // The phases are summed eight at a time in registers, one row of eight bars after the other,
    // each phase still adding its members in bar order. The rows read a copy padded with zeros,
    // so that a row may run past the last bar.
    std::array<float, BarSeries::kSlots + kLanes> padded{};
    std::copy(residual.Bar0() + p, residual.Bar0() + q + 1, padded.begin());
    std::array<float, BarSeries::kSlots> sums{};
    for (int k = 2; k <= maxPeriod; ++k) {
        for (int g0 = 0; g0 < k; g0 += kLanes) {
            std::array<float, kLanes> acc{};
            for (int row = g0; row < n; row += k) {
                const float* x = padded.data() + row;
                for (size_t l = 0; l < kLanes; ++l) acc[l] += x[l];
            }
            // A lane past its phase's last member adds zeros; lanes past the last phase are
            // left unused.
            for (int l = 0; l < std::min(kLanes, k - g0); ++l)
                sums[static_cast<size_t>(g0 + l)] = acc[static_cast<size_t>(l)];
        }
        // The first n mod k phases have one member more. The terms first, then their sum in
        // order.
        const int longer = n % k;
        const auto few = static_cast<float>(n / k);
        const float more = few + 1.0F;
        for (int g = 0; g < k; ++g) {
            const float s = sums[static_cast<size_t>(g)];
            sums[static_cast<size_t>(g)] = s * s / (g < longer ? more : few);
        }
        float between = 0.0F;
        for (int g = 0; g < k; ++g) between += sums[static_cast<size_t>(g)];
        const float h = (ss - between) * static_cast<float>(k - 1);
        const float w = (between - d) * static_cast<float>(n - k);
        ratio[k] = static_cast<double>(std::fabs(h)) > 0.0001 ? w / h : 1e29F;
    }
    return *WindowMax(ratio, 2, maxPeriod);
}

void AddCyclePasses(int p, int q, const FloatSeries& work, FloatSeries& result, int passes,
                    CycleScratch& scratch) {
    FloatSeries& residual = scratch.residual;
    FloatSeries& profile = scratch.profile;
    scratch.periods.clear();
    for (int pass = 0; pass < passes; ++pass) {
        for (int j = p; j <= q; ++j) residual[j] = work[j] - result[j];
        const int maxPeriod = (q - p) / 2;
        const int k = FindBestPeriod(residual, p, q, maxPeriod, scratch.ratio);
        if (k == 0) return;
        scratch.periods.push_back(k);
        for (int l = p; l < p + k; ++l) {
            float sum = 0.0F;
            int members = 0;
            for (int j = l; j <= q; j += k) {
                sum += residual[j];
                ++members;
            }
            profile[l] = sum / static_cast<float>(members);
        }
        for (int i = p + k; i <= kForecastLastBar; ++i) profile[i] = profile[i - k];
        for (int j = p; j <= kForecastLastBar; ++j) result[j] = result[j] + profile[j];
    }
}

int ProjectSeries(BarRange bars, int first, int end, int length, const FloatSeries& source,
                  FloatSeries& result, bool useSwings, int passes, CycleScratch& scratch,
                  int* fittedStart) {
    result.v.fill(0.0F);
    // Bars before firstBar hold no data; a line needs two bars.
    first = std::max({first, bars.firstBar, static_cast<int>(BarSeries::kFirstSlot)});
    if (end - first + 1 < length || length < 2 || end > bars.lastBar || end > kForecastLastBar)
        return FlatContinuation(bars, source, result);
    int start = end - length + 1;
    int stop = end;
    FloatSeries& work = scratch.work;
    if (useSwings) {
        const bool pivots = MarkSwings(start, stop, source, work, kSwingThreshold, kSwingMinBars,
                                       scratch.flags, true, scratch.levels);
        // Without any pivot there is no swing line to model (it would collapse to zero).
        if (!pivots || stop - start < kMinPivotSpan) return FlatContinuation(bars, source, result);
    } else {
        for (int i = start; i <= stop; ++i) work[i] = source[i];
    }
    if (fittedStart != nullptr) *fittedStart = start;

    const TrendLine trend = FitTrendLine(work, start, stop);
    for (int i = start; i <= kForecastLastBar; ++i)
        result[i] = trend.slope * static_cast<float>(i) + trend.intercept;
    AddCyclePasses(start, stop, work, result, passes, scratch);
    // A degenerate fit (a short window far out, huge values) divides by zero: no model then.
    for (int i = start; i <= kForecastLastBar; ++i) {
        if (!std::isfinite(result[i])) return FlatContinuation(bars, source, result);
    }
    for (int i = std::max(bars.firstBar, static_cast<int>(BarSeries::kFirstSlot)); i < start; ++i)
        result[i] = source[i];
    return 0;
}

CycleWindow CycleWindowOf(BarRange bars, const std::array<int32_t, 4>& markBars, int markCount,
                          int length) {
    CycleWindow window{bars.lastBar, length};
    const auto loaded = [&](int32_t bar) { return bar >= bars.firstBar && bar <= bars.lastBar; };
    const auto forward = std::find_if(markBars.begin(), markBars.end(), loaded);
    if (forward == markBars.end()) return window;
    if (markCount == 1) {
        window.end = *forward;
    } else if (markCount == 2) {
        const int a = *forward;
        const int b = *std::find_if(markBars.rbegin(), markBars.rend(), loaded);
        window.end = std::max(a, b);
        window.length = std::abs(a - b) + 1;
    }
    return window;
}

void ForecastClose(const FloatSeries& close, BarRange bars, CycleWindow window, int passes,
                   CloseForecast& out, CycleScratch& scratch) {
    FloatSeries& forecast = out.forecast;
    out.status = ProjectSeries(bars, bars.firstBar, window.end, window.length, close, forecast,
                               true, passes, scratch);
    out.windowStart = std::max(window.end - window.length + 1, bars.firstBar);
    for (int i = BarSeries::kFirstSlot; i < std::min(bars.firstBar, kForecastLastBar + 1); ++i)
        forecast[i] = NoValue;
    for (int i = std::max(bars.firstBar, static_cast<int>(BarSeries::kFirstSlot));
         i <= kForecastLastBar; ++i) {
        float& f = forecast[i];
        if (!(static_cast<double>(f) >= 0.01)) f = 0.01F;
        if (static_cast<double>(f) > 1000000.0) f = 1000000.0F;
    }
}

CloseForecast ForecastClose(const FloatSeries& close, BarRange bars, CycleWindow window,
                            int passes) {
    const auto scratch = std::make_unique<CycleScratch>();
    CloseForecast out;
    ForecastClose(close, bars, window, passes, out, *scratch);
    return out;
}

}  // namespace wex
