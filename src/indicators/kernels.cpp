#include "indicators/kernels.h"

#include <cmath>
#include <cstring>

namespace wex::kernels {

void Fill(FloatSeries& a, int from, int to, float value) {
    from = std::max(from, kSeriesFirst);
    to = std::min(to, kSeriesLast);
    float* p = a.Bar0();
    for (int i = from; i <= to; ++i) p[i] = value;
}

void SetResult(IndicatorLines& lines, ViewState& view, int lineCount, int firstValid,
               int styleCode) {
    lines.lineCount = lineCount;
    lines.firstValid = firstValid;
    lines.styleCode = styleCode;
    view.calcLineCount = lineCount;
    view.calcFirstValid = firstValid;
    view.calcStyle = styleCode;
}

void WindowSums(const float* v, int from, int to, int n, float* out) {
    // Blocks of neighbouring windows share the loads and keep their sums in registers; each sum
    // still adds its own terms one by one from the oldest bar.
    constexpr int kBlock = 32;
    int j = from;
    for (; j + kBlock - 1 <= to; j += kBlock) {
        float acc[kBlock] = {};
        const float* base = v + j - n + 1;
        for (int k = 0; k < n; ++k) {
            const float* row = base + k;
            for (int b = 0; b < kBlock; ++b) acc[b] += row[b];
        }
        for (int b = 0; b < kBlock; ++b) out[j + b] = acc[b];
    }
    for (; j <= to; ++j) {
        float s = 0.0F;
        for (int k = j - n + 1; k <= j; ++k) s += v[k];
        out[j] = s;
    }
}

bool OrdinaryValues(const float* v, int from, int to) {
    int bad = 0;
    for (int i = from; i <= to; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v[i], sizeof bits);
        bad |= static_cast<int>(!(std::fabs(v[i]) < 1e32F)) | static_cast<int>(bits == 0x80000000U);
    }
    return bad == 0;
}

namespace {

// van Herk / Gil-Werman, in place in out: blocks of n bars from `from`; a window is the tail of
// one block and the head of the next, so its extreme is that of a suffix and of a prefix.
// Prefixes go forward into out, suffixes are carried backwards while out[i] is finished.
template <typename Better>
void SlidingOrdinary(const float* src, int from, int to, int n, float* out, Better better) {
    float prefix = 0.0F;
    int blockPos = 0;
    for (int i = from; i <= to; ++i) {
        if (blockPos == 0 || better(src[i], prefix)) prefix = src[i];
        out[i] = prefix;
        if (++blockPos == n) blockPos = 0;
    }
    int p = to - n + 1;  // start of the window ending at i
    int pPos = (p - from) % n;
    const int blockEnd = std::min(p - pPos + n - 1, to);
    float suffix = src[blockEnd];
    for (int q = blockEnd - 1; q >= p; --q) {
        if (better(src[q], suffix)) suffix = src[q];
    }
    for (int i = to; i >= from + n - 1; --i) {
        const float head = out[i];
        out[i] = better(head, suffix) ? head : suffix;
        if (p == from) break;
        if (pPos == 0) {
            suffix = src[p - 1];  // p - 1 ends the previous block
            pPos = n - 1;
        } else {
            if (better(src[p - 1], suffix)) suffix = src[p - 1];
            --pPos;
        }
        --p;
    }
}

}  // namespace

void SlidingMaxValues(const float* src, int from, int to, int n, float* out) {
    if (n < 1 || to - from + 1 < n) return;
    if (OrdinaryValues(src, from, to)) {
        SlidingOrdinary(src, from, to, n, out, [](float a, float b) { return a > b; });
        return;
    }
    for (int i = from + n - 1; i <= to; ++i) {
        float best = src[i - n + 1];
        for (int k = i - n + 2; k <= i; ++k) {
            if (src[k] > best && src[k] < 1e32F) best = src[k];
        }
        out[i] = best;
    }
}

void SlidingMinValues(const float* src, int from, int to, int n, float* out) {
    if (n < 1 || to - from + 1 < n) return;
    if (OrdinaryValues(src, from, to)) {
        SlidingOrdinary(src, from, to, n, out, [](float a, float b) { return a < b; });
        return;
    }
    for (int i = from + n - 1; i <= to; ++i) {
        float best = src[i - n + 1];
        for (int k = i - n + 2; k <= i; ++k) {
            if (src[k] < best) best = src[k];
        }
        out[i] = best;
    }
}

}  // namespace wex::kernels
