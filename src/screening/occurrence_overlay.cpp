/*
 * Averages the charts of the securities behind a set of occurrence rows into one series in
 * ws.bars. Each row is split at ".." into a list text and a date, and the security is matched back
 * through RowSecurity. That security is loaded with LoadBarSeries after the view's end date is set
 * to the occurrence date. Its last length bars are scaled to its own window and summed per
 * position. The averages then overwrite bars 1..length and the view range. Loading changes
 * ws.securities.position, ws.view and ws.bars even when fewer than two securities are added.
 */
#include "screening/occurrence_overlay.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "core/numeric.h"
#include "screening/result_lists.h"
#include "session/securities.h"
#include "session/workspace.h"
#include "session/workspace_bars.h"

namespace wex {

namespace {

constexpr int32_t kFirstOverlayDate = 10000001;
constexpr float kPriceTop = 100.0F;
constexpr float kAmountTop = 1000.0F;
constexpr float kSmallestScale = 0.0001F;

// Divides the window's largest value down to `top`. A highest high of 25 gives a scale of 0.25, so
// prices divided by it put that high at 100. A largest below top × 0.0001, such as a window of
// zero volume, gives 1, which avoids dividing by zero.
float Scale(float largest, float top) {
    const float scale = largest / top;
    return scale < kSmallestScale ? 1.0F : scale;
}

// The SecurityList index of the row's security, or -1; the code look-up gives 0 for none.
int32_t RowSecurity(const Workspace& ws, std::string_view listText, int market) {
    // The look-up's 0 for "not found" is also a real index, so the found entry's code is compared
    // with the row's code to tell a real match at 0 from none.
    const int32_t index = FindSecurityByCode(ws, listText, market);
    if (index < 0 || index >= ws.securities.Count()) return -1;
    const std::string code = FileCodeOf(ws, listText, market);
    if (code.empty() ||
        FileCodeOf(ws, ws.securities.entries[static_cast<size_t>(index)], market) != code)
        return -1;
    return index;
}

}  // namespace

int32_t OccurrenceRowDate(const std::string& row) {
    // The eight characters after ".." hold the right-aligned date.
    const size_t p = row.find("..");
    return p == std::string::npos ? 0 : ValInt(std::string_view(row).substr(p + 2, 8));
}

int AverageOccurrenceCharts(Workspace& ws, std::span<const std::string> rows,
                            std::span<const int32_t> markets, int length) {
    // Positions 1..length must fit in the series slots.
    if (length < 1 || length > BarSeries::kLastSlot) return 0;
    const auto slots = static_cast<size_t>(length) + 1;  // positions 1..length
    std::array<std::vector<float>, 6> sum;               // open, close, high, low, amount, volume
    for (auto& s : sum) s.assign(slots, 0.0F);
    int count = 0;
    ViewState& v = ws.view;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        const size_t p = row.find("..");
        // A row with no entry in markets is given market 0.
        const int market = r < markets.size() ? markets[r] : 0;
        if (p == std::string::npos) continue;
        const int32_t index = RowSecurity(ws, std::string_view(row).substr(0, p), market);
        if (index < 0) continue;
        // The position and end date are set to the row before loading and are left that way
        // afterwards.
        ws.securities.position = index;
        v.endDate = OccurrenceRowDate(row);
        std::string status;
        LoadBarSeries(ws, -1, market, status, ws.securities.entries[static_cast<size_t>(index)]);
        // A series still loading, empty, or with fewer than `length` bars in firstBar..lastBar is
        // skipped and does not count.
        if (v.loadingFlag || v.lastBar <= 0 || v.lastBar - v.firstBar + 1 < length) continue;

        const BarSeries& b = ws.bars;
        // The window is the last `length` bars: with lastBar 250 and length 60 it runs 191..250.
        const int first = v.lastBar - length + 1;
        // The maxima come from this window only, so each security is scaled by its own recent
        // range.
        float highest = b.high[first];
        float amount = b.amount[first];
        float volume = b.volume[first];
        for (int j = first + 1; j <= v.lastBar; ++j) {
            highest = std::max(highest, b.high[j]);
            amount = std::max(amount, b.amount[j]);
            volume = std::max(volume, b.volume[j]);
        }
        const float price = Scale(highest, kPriceTop);
        const float amountScale = Scale(amount, kAmountTop);
        const float volumeScale = Scale(volume, kAmountTop);
        for (int k = 1; k <= length; ++k) {
            const int j = first + k - 1;
            const auto at = static_cast<size_t>(k);
            sum[0][at] += b.open[j] / price;
            sum[1][at] += b.close[j] / price;
            sum[2][at] += b.high[j] / price;
            sum[3][at] += b.low[j] / price;
            sum[4][at] += b.amount[j] / amountScale;
            sum[5][at] += b.volume[j] / volumeScale;
        }
        ++count;
    }
    // With 0 or 1 securities added, ws.bars keeps whatever the last load left there and nothing is
    // averaged.
    if (count < 2) return count;

    const auto n = static_cast<float>(count);
    BarSeries& b = ws.bars;
    for (int k = 1; k <= length; ++k) {
        const auto at = static_cast<size_t>(k);
        // Only positions 1..length are overwritten; the view range set below hides the older bars
        // beyond them.
        b.date[k] = kFirstOverlayDate + k - 1;
        b.open[k] = sum[0][at] / n;
        b.close[k] = sum[1][at] / n;
        b.high[k] = sum[2][at] / n;
        b.low[k] = sum[3][at] / n;
        b.amount[k] = sum[4][at] / n;
        b.volume[k] = sum[5][at] / n;
    }
    v.firstBar = 1;
    v.lastBar = length;
    // The flag is cleared so the averaged series reads as fully loaded.
    v.loadingFlag = false;
    return count;
}

}  // namespace wex
