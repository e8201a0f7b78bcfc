#include "data/day_decoder.h"

#include "core/binary_record.h"
#include "data/day_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define WEX_DAY_DECODER_AVX2 1
#endif

namespace wex {

namespace {

// The cleaning rules of CleanBarSeries for one value; applied in either order they give the
// same result, as a replaced value lies inside both limits.
float CleanPrice(float price, float close) {
    return PriceTooLow(price) || price > kHighestPrice ? close : price;
}
float CleanQuantity(float q) {
    return !(q >= 1.0F) || q > kHighestQuantity ? 1.0F : q;  // also catches NaN
}

// The stored prices (x 1000) whose price is neither too low nor too high for CleanBarSeries and
// the reader: the price grows with the integer, so they form one interval.
constexpr int32_t kLowestStoredPrice = 11;
constexpr int32_t kHighestStoredPrice = 1000000031;
static_assert(!(static_cast<double>(static_cast<float>(10 * 0.001)) >= 0.01));
static_assert(static_cast<double>(static_cast<float>(11 * 0.001)) >= 0.01);
static_assert(static_cast<float>(1000000031 * 0.001) <= kHighestPrice);
static_assert(!(static_cast<float>(1000000032 * 0.001) <= kHighestPrice));
constexpr uint32_t kStoredPriceSpan =
    static_cast<uint32_t>(kHighestStoredPrice) - static_cast<uint32_t>(kLowestStoredPrice);

bool UsablePrice(int32_t stored) {
    return static_cast<uint32_t>(stored) - static_cast<uint32_t>(kLowestStoredPrice) <=
           kStoredPriceSpan;
}

// x * 0.001 rounded to float equals x / 1000.0 rounded to float for every 32-bit x (checked
// for all of them), and a multiplication costs a fraction of a division.
constexpr double kPriceScale = 0.001;
float PriceOf(int32_t stored) {
    return static_cast<float>(stored * kPriceScale);
}

// The record at p through the rule; false once it shows that the window holds more bars than
// the limit. `span` is endDate - startDate, so that the date test is one unsigned comparison.
inline bool KeepOne(const char* p, const KeepRule& rule, uint32_t span, KeptBars& out) {
    const int32_t d = ReadLe32(p);
    if (static_cast<uint32_t>(d) - static_cast<uint32_t>(rule.startDate) > span) return true;
    const int32_t rawClose = ReadLe32(p + 16);
    if (out.count >= rule.limit) {
        // One more bar of the range is enough to know that some were left out.
        if (!UsablePrice(rawClose)) return true;
        out.capped = true;
        return false;
    }
    const int k = ++out.count;
    const int32_t rawOpen = ReadLe32(p + 4);
    const int32_t rawHigh = ReadLe32(p + 8);
    const int32_t rawLow = ReadLe32(p + 12);
    const int32_t rawAmount = ReadLe32(p + 20);
    const int32_t rawVolume = ReadLe32(p + 24);
    out.date[k] = d;
    out.open[k] = PriceOf(rawOpen);
    out.high[k] = PriceOf(rawHigh);
    out.low[k] = PriceOf(rawLow);
    out.close[k] = PriceOf(rawClose);
    out.amount[k] = static_cast<float>(rawAmount);
    out.volume[k] = static_cast<float>(rawVolume);
    // Nearly every record is usable as it is: one test, nothing to clean. (Bitwise "&" keeps
    // it one branch.)
    if (UsablePrice(rawClose) & UsablePrice(rawOpen) & UsablePrice(rawHigh) & UsablePrice(rawLow) &
        (rawAmount >= 1) & (rawVolume >= 1))
        return true;
    if (!UsablePrice(rawClose)) {
        --out.count;  // the next kept record takes the place of a bar with an absurd close
        return true;
    }
    if (rule.clean) {
        const float c = out.close[k];
        out.open[k] = CleanPrice(out.open[k], c);
        out.high[k] = CleanPrice(out.high[k], c);
        out.low[k] = CleanPrice(out.low[k], c);
        out.amount[k] = CleanQuantity(out.amount[k]);
        out.volume[k] = CleanQuantity(out.volume[k]);
    }
    return true;
}

#if defined(__SSE2__)

// The tests of KeepOne for four records side by side. Unsigned "x - low <= span" is a signed
// comparison once both sides have their sign bit flipped.
struct FourRule {
    __m128i startDate;
    __m128i dateSpan;  // flipped
    __m128i lowestPrice;
    __m128i priceSpan;  // flipped
};

FourRule FourRuleOf(const KeepRule& rule, uint32_t span) {
    const auto flip = [](uint32_t v) { return _mm_set1_epi32(static_cast<int>(v ^ 0x80000000U)); };
    return {_mm_set1_epi32(rule.startDate), flip(span), _mm_set1_epi32(kLowestStoredPrice),
            flip(kStoredPriceSpan)};
}

// All ones in the lanes where v - low > span, unsigned.
__m128i Outside(__m128i v, __m128i low, __m128i flippedSpan) {
    const __m128i shifted = _mm_xor_si128(_mm_sub_epi32(v, low), _mm_set1_epi32(INT32_MIN));
    return _mm_cmpgt_epi32(shifted, flippedSpan);
}

// Four stored prices as KeepOne's PriceOf gives them: exact in double, multiplied in double
// and rounded to float to nearest, as static_cast does.
__m128 PricesOf(__m128i stored) {
    const __m128d scale = _mm_set1_pd(kPriceScale);
    const __m128 lo = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(stored), scale));
    const __m128 hi =
        _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(stored, 0xEE)), scale));
    return _mm_movelh_ps(lo, hi);
}

// The four records at p as bars count+1..count+4, when each of them is a bar of the window
// that needs no cleaning and the limit leaves room for all four; otherwise nothing is written
// and KeepOne must take them one by one.
inline bool KeepFour(const char* p, const FourRule& rule, int limit, KeptBars& out) {
    if (out.count + 4 > limit) return false;
    // Each record's date, open, high, low, then its close, amount, volume and a reserved
    // field; the file is little-endian, as is every processor with SSE2.
    const auto load = [p](size_t offset) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset));
    };
    const __m128i a0 = load(0), a1 = load(40), a2 = load(80), a3 = load(120);
    const __m128i b0 = load(16), b1 = load(56), b2 = load(96), b3 = load(136);
    // Transposed: one field of the four records per register.
    const __m128i s0 = _mm_unpacklo_epi32(a0, a1), s1 = _mm_unpacklo_epi32(a2, a3);
    const __m128i s2 = _mm_unpackhi_epi32(a0, a1), s3 = _mm_unpackhi_epi32(a2, a3);
    const __m128i t0 = _mm_unpacklo_epi32(b0, b1), t1 = _mm_unpacklo_epi32(b2, b3);
    const __m128i t2 = _mm_unpackhi_epi32(b0, b1), t3 = _mm_unpackhi_epi32(b2, b3);
    const __m128i date = _mm_unpacklo_epi64(s0, s1);
    const __m128i open = _mm_unpackhi_epi64(s0, s1);
    const __m128i high = _mm_unpacklo_epi64(s2, s3);
    const __m128i low = _mm_unpackhi_epi64(s2, s3);
    const __m128i close = _mm_unpacklo_epi64(t0, t1);
    const __m128i amount = _mm_unpackhi_epi64(t0, t1);
    const __m128i volume = _mm_unpacklo_epi64(t2, t3);

    const __m128i one = _mm_set1_epi32(1);
    const __m128i bad = _mm_or_si128(
        _mm_or_si128(Outside(date, rule.startDate, rule.dateSpan),
                     _mm_or_si128(_mm_cmplt_epi32(amount, one), _mm_cmplt_epi32(volume, one))),
        _mm_or_si128(_mm_or_si128(Outside(open, rule.lowestPrice, rule.priceSpan),
                                  Outside(high, rule.lowestPrice, rule.priceSpan)),
                     _mm_or_si128(Outside(low, rule.lowestPrice, rule.priceSpan),
                                  Outside(close, rule.lowestPrice, rule.priceSpan))));
    if (_mm_movemask_epi8(bad) != 0) return false;

    const int k = out.count + 1;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.date + k), date);
    _mm_storeu_ps(out.open + k, PricesOf(open));
    _mm_storeu_ps(out.high + k, PricesOf(high));
    _mm_storeu_ps(out.low + k, PricesOf(low));
    _mm_storeu_ps(out.close + k, PricesOf(close));
    // Rounded to nearest under the default rounding mode, as static_cast<float> of an int32.
    _mm_storeu_ps(out.amount + k, _mm_cvtepi32_ps(amount));
    _mm_storeu_ps(out.volume + k, _mm_cvtepi32_ps(volume));
    out.count += 4;
    return true;
}

// A group of four records, together when it can be, else one by one; false once capped.
inline bool KeepGroupOfFour(const char* p, const FourRule& four, const KeepRule& rule,
                            uint32_t span, KeptBars& out) {
    if (KeepFour(p, four, rule.limit, out)) return true;
    // A group with anything unusual goes record by record, in order.
    for (int n = 0; n < 4; ++n, p += kDayRecordSize)
        if (!KeepOne(p, rule, span, out)) return false;
    return true;
}

#endif

#if defined(WEX_DAY_DECODER_AVX2)

// KeepFour for eight records on processors with AVX2 (chosen at run time; the program is built
// for the x86-64 baseline). The same operations on wider registers: the same bits.
__attribute__((target("avx2"))) inline __m256 PricesOf8(__m256i stored) {
    const __m256d scale = _mm256_set1_pd(kPriceScale);
    const __m128 lo =
        _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(stored)), scale));
    const __m128 hi = _mm256_cvtpd_ps(
        _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(stored, 1)), scale));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
}

__attribute__((target("avx2"))) inline __m256i Outside8(__m256i v, __m256i low,
                                                        __m256i flippedSpan) {
    const __m256i shifted =
        _mm256_xor_si256(_mm256_sub_epi32(v, low), _mm256_set1_epi32(INT32_MIN));
    return _mm256_cmpgt_epi32(shifted, flippedSpan);
}

// 16 bytes at `offset` of record n in the low half and of record n + 4 in the high half, so
// that the in-lane transpose leaves the eight records in order.
__attribute__((target("avx2"))) inline __m256i LoadPair(const char* p, size_t n, size_t offset) {
    const auto* first = reinterpret_cast<const __m128i*>(p + n * kDayRecordSize + offset);
    const auto* second = reinterpret_cast<const __m128i*>(p + (n + 4) * kDayRecordSize + offset);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(first)),
                                   _mm_loadu_si128(second), 1);
}

__attribute__((target("avx2"))) inline bool KeepEight(const char* p, const KeepRule& rule,
                                                      uint32_t span, KeptBars& out) {
    if (out.count + 8 > rule.limit) return false;
    const __m256i a0 = LoadPair(p, 0, 0), a1 = LoadPair(p, 1, 0);
    const __m256i a2 = LoadPair(p, 2, 0), a3 = LoadPair(p, 3, 0);
    const __m256i b0 = LoadPair(p, 0, 16), b1 = LoadPair(p, 1, 16);
    const __m256i b2 = LoadPair(p, 2, 16), b3 = LoadPair(p, 3, 16);
    const __m256i s0 = _mm256_unpacklo_epi32(a0, a1), s1 = _mm256_unpacklo_epi32(a2, a3);
    const __m256i s2 = _mm256_unpackhi_epi32(a0, a1), s3 = _mm256_unpackhi_epi32(a2, a3);
    const __m256i t0 = _mm256_unpacklo_epi32(b0, b1), t1 = _mm256_unpacklo_epi32(b2, b3);
    const __m256i t2 = _mm256_unpackhi_epi32(b0, b1), t3 = _mm256_unpackhi_epi32(b2, b3);
    const __m256i date = _mm256_unpacklo_epi64(s0, s1);
    const __m256i open = _mm256_unpackhi_epi64(s0, s1);
    const __m256i high = _mm256_unpacklo_epi64(s2, s3);
    const __m256i low = _mm256_unpackhi_epi64(s2, s3);
    const __m256i close = _mm256_unpacklo_epi64(t0, t1);
    const __m256i amount = _mm256_unpackhi_epi64(t0, t1);
    const __m256i volume = _mm256_unpacklo_epi64(t2, t3);

    const __m256i lowest = _mm256_set1_epi32(kLowestStoredPrice);
    const __m256i priceSpan = _mm256_set1_epi32(static_cast<int>(kStoredPriceSpan ^ 0x80000000U));
    const __m256i bad = _mm256_or_si256(
        _mm256_or_si256(Outside8(date, _mm256_set1_epi32(rule.startDate),
                                 _mm256_set1_epi32(static_cast<int>(span ^ 0x80000000U))),
                        _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(1), amount),
                                        _mm256_cmpgt_epi32(_mm256_set1_epi32(1), volume))),
        _mm256_or_si256(
            _mm256_or_si256(Outside8(open, lowest, priceSpan), Outside8(high, lowest, priceSpan)),
            _mm256_or_si256(Outside8(low, lowest, priceSpan), Outside8(close, lowest, priceSpan))));
    if (!_mm256_testz_si256(bad, bad)) return false;

    const int k = out.count + 1;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.date + k), date);
    _mm256_storeu_ps(out.open + k, PricesOf8(open));
    _mm256_storeu_ps(out.high + k, PricesOf8(high));
    _mm256_storeu_ps(out.low + k, PricesOf8(low));
    _mm256_storeu_ps(out.close + k, PricesOf8(close));
    _mm256_storeu_ps(out.amount + k, _mm256_cvtepi32_ps(amount));
    _mm256_storeu_ps(out.volume + k, _mm256_cvtepi32_ps(volume));
    out.count += 8;
    return true;
}

// Runs whole groups of eight records; the number of records taken (meaningless once capped).
__attribute__((target("avx2"))) size_t KeepEights(const char* bytes, size_t records,
                                                  const KeepRule& rule, uint32_t span,
                                                  KeptBars& out) {
    const FourRule four = FourRuleOf(rule, span);
    size_t i = 0;
    for (; i + 8 <= records && !out.capped; i += 8) {
        const char* p = bytes + i * kDayRecordSize;
        if (KeepEight(p, rule, span, out)) continue;
        if (KeepGroupOfFour(p, four, rule, span, out))
            KeepGroupOfFour(p + 4 * kDayRecordSize, four, rule, span, out);
    }
    return i;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

}  // namespace

void KeepDayRecords(const char* bytes, size_t records, const KeepRule& rule, KeptBars& out,
                    bool vector) {
    // An inverted window keeps nothing.
    if (rule.startDate > rule.endDate || out.capped) return;
    const uint32_t span =
        static_cast<uint32_t>(rule.endDate) - static_cast<uint32_t>(rule.startDate);
    size_t i = 0;
#if defined(__SSE2__)
    if (vector) {
#if defined(WEX_DAY_DECODER_AVX2)
        if (HasAvx2()) {
            i = KeepEights(bytes, records, rule, span, out);
            if (out.capped) return;
        }
#endif
        const FourRule four = FourRuleOf(rule, span);
        for (; i + 4 <= records; i += 4)
            if (!KeepGroupOfFour(bytes + i * kDayRecordSize, four, rule, span, out)) return;
    }
#else
    (void)vector;
#endif
    for (const char* p = bytes + i * kDayRecordSize; i < records; ++i, p += kDayRecordSize)
        if (!KeepOne(p, rule, span, out)) return;
}

}  // namespace wex
