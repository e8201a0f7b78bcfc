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

void SetResult(IndicatorLines& lines, int lineCount, int firstValid, int styleCode) {
    lines.lineCount = lineCount;
    lines.firstValid = firstValid;
    lines.styleCode = styleCode;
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
// Every out[i] is finished exactly once, so the blocks need no particular order.
template <typename Pick>
void SlidingOrdinary(const float* src, int from, int to, int n, float* out, Pick pick) {
    for (int start = from; start <= to; start += n) {
        const int end = std::min(start + n - 1, to);
        float prefix = src[start];
        out[start] = prefix;
        for (int i = start + 1; i <= end; ++i) {
            prefix = pick(prefix, src[i]);
            out[i] = prefix;
        }
    }
    for (int start = from; start <= to - n + 1; start += n) {
        const int end = start + n - 1;
        const int lastWindowStart = std::min(end, to - n + 1);
        float suffix = src[end];
        for (int p = end - 1; p > lastWindowStart; --p) suffix = pick(suffix, src[p]);
        for (int p = lastWindowStart; p >= start; --p) {
            suffix = pick(suffix, src[p]);
            out[p + n - 1] = pick(out[p + n - 1], suffix);
        }
    }
}

// On ordinary values the order of the operands does not matter. These forms map onto the
// processor's max and min instructions.
struct Larger {
    float operator()(float a, float b) const { return a < b ? b : a; }
};
struct Smaller {
    float operator()(float a, float b) const { return b < a ? b : a; }
};
struct Plus {
    float operator()(float a, float b) const { return a + b; }
};

// Windows side by side: kBlock neighbouring windows keep their running results in registers
// and share the loads; each window still takes its terms one by one from the oldest bar.
// out[j] = op(...op(op(init, v[j-n+1]), v[j-n+2])..., v[j]); with kFromFirst the first term
// is the start value instead of op(init, v[j-n+1]).
template <int kBlock, bool kFromFirst, typename Op>
[[gnu::always_inline]] inline void WindowBlock(const float* v, int j, int n, float* out, Op op) {
    const float* base = v + j - n + 1;
    float acc[kBlock];
    int k = 0;
    if constexpr (kFromFirst) {
        for (int b = 0; b < kBlock; ++b) acc[b] = base[b];
        k = 1;
    } else {
        for (int b = 0; b < kBlock; ++b) acc[b] = 0.0F;
    }
    for (; k < n; ++k) {
        const float* row = base + k;
        for (int b = 0; b < kBlock; ++b) acc[b] = op(acc[b], row[b]);
    }
    for (int b = 0; b < kBlock; ++b) out[j + b] = acc[b];
}

template <int kBlock, bool kFromFirst, typename Op>
[[gnu::always_inline]] inline void Windows(const float* v, int from, int to, int n, float* out,
                                           Op op) {
    if (to - from + 1 >= kBlock) {
        int j = from;
        for (; j + kBlock - 1 <= to; j += kBlock) WindowBlock<kBlock, kFromFirst>(v, j, n, out, op);
        // The rest as one more block ending at `to`: windows it shares with the previous block
        // come out the same again.
        if (j <= to) WindowBlock<kBlock, kFromFirst>(v, to - kBlock + 1, n, out, op);
        return;
    }
    for (int j = from; j <= to; ++j) {
        int k = j - n + 1;
        float a = kFromFirst ? v[k++] : 0.0F;
        for (; k <= j; ++k) a = op(a, v[k]);
        out[j] = a;
    }
}

// The same loops for three instruction sets; the widest the processor has is chosen once.
using WindowsFn = void (*)(const float*, int, int, int, float*);

template <bool kFromFirst, typename Op>
void WindowsSse2(const float* v, int from, int to, int n, float* out) {
    Windows<32, kFromFirst>(v, from, to, n, out, Op());
}
template <bool kFromFirst, typename Op>
[[gnu::target("avx2")]] void WindowsAvx2(const float* v, int from, int to, int n, float* out) {
    Windows<64, kFromFirst>(v, from, to, n, out, Op());
}
template <bool kFromFirst, typename Op>
[[gnu::target("avx512f")]] void WindowsAvx512(const float* v, int from, int to, int n, float* out) {
    Windows<64, kFromFirst>(v, from, to, n, out, Op());
}

template <bool kFromFirst, typename Op>
WindowsFn ChooseWindows() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return WindowsAvx512<kFromFirst, Op>;
    if (__builtin_cpu_supports("avx2")) return WindowsAvx2<kFromFirst, Op>;
    return WindowsSse2<kFromFirst, Op>;
}

// Up to this window length the side-by-side search beats the linear van Herk pass.
constexpr int kShortWindow = 48;

}  // namespace

void WindowSums(const float* v, int from, int to, int n, float* out) {
    static const WindowsFn sums = ChooseWindows<false, Plus>();
    sums(v, from, to, n, out);
}

void SlidingMaxValues(const float* src, int from, int to, int n, float* out) {
    if (n < 1 || to - from + 1 < n) return;
    if (OrdinaryValues(src, from, to)) {
        if (n <= kShortWindow) {
            static const WindowsFn windows = ChooseWindows<true, Larger>();
            windows(src, from + n - 1, to, n, out);
        } else {
            SlidingOrdinary(src, from, to, n, out, Larger());
        }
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
        if (n <= kShortWindow) {
            static const WindowsFn windows = ChooseWindows<true, Smaller>();
            windows(src, from + n - 1, to, n, out);
        } else {
            SlidingOrdinary(src, from, to, n, out, Smaller());
        }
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
